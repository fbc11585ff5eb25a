/*
 * Runs the open command: makes sure the snapshot folder exists, asks for a picture name with the
 * filter that matches the accepted kinds, then either reports the load's error or gives the
 * picture to the viewer and brings it forward. Cancelling the dialog does nothing.
 */
#include "snapshot/PictureOpener.h"

#include <QFile>

#include <optional>

#include "snapshot/ImageViewer.h"
#include "snapshot/PictureLoader.h"
#include "snapshot/SnapshotDialogs.h"
#include "snapshot/SnapshotFolderQt.h"

namespace tavri {

void OpenButtonClick(SnapshotDialogs& dialogs, const std::filesystem::path& folder, TEditForm& viewer,
                     PictureKinds kinds) {
  CreateSnapshotFolder(folder);
  const QString& filter = kinds == PictureKinds::WithPngJpeg ? PngJpegPictureFilter : PictureDialogFilter;
  const std::optional<QString> chosen =
      dialogs.AskPictureName(QFile::decodeName(folder.c_str()), QtNameFilters(filter));
  if (!chosen) return;
  const PictureResult loaded = LoadPicture(*chosen, kinds);
  if (!loaded.error.isEmpty()) {
    dialogs.ShowError(loaded.error);
    return;
  }
  viewer.SetPicture(loaded.picture);
  // An already visible viewer gets no new show event, so it keeps its size; raise brings it in
  // front.
  viewer.show();
  viewer.raise();
}

}  // namespace tavri
