#pragma once
// OpenButtonClick of the main window: choose a picture and show it in the
// image viewer.

#include <filesystem>

#include "snapshot/PictureLoader.h"

namespace tavri {

class SnapshotDialogs;
class TEditForm;

// In this order: create `folder` when missing; run the picture dialog in
// `folder` and stop if the user cancels; load the chosen file (see
// PictureLoader.h) into the viewer, or show the error box and stop, the
// viewer then keeping its picture and its visibility; show the viewer, not
// modally. A viewer already shown gets the new picture without a resize.
// With PictureKinds::WithPngJpeg the dialog's filter (PngJpegPictureFilter)
// and the load take PNG and JPEG pictures too.
void OpenButtonClick(SnapshotDialogs& dialogs, const std::filesystem::path& folder, TEditForm& viewer,
                     PictureKinds kinds = PictureKinds::Specified);

}  // namespace tavri
