// TForm1: the toolbar's save and open buttons. The save writes the frozen
// display (SnapshotSaver, which keeps the save dialog's last name for this
// window's life); the open shows a saved picture in the image viewer.

#include <QFile>

#include <utility>

#include "platform/qt/ImageView.h"
#include "shell/MainWindow.h"
#include "snapshot/ImageViewer.h"
#include "snapshot/PictureOpener.h"
#include "snapshot/SnapshotFolderQt.h"

namespace tavri {

// The annotation stays on the display until it is next redrawn; the cursors
// go back over it unless the sonagraph is shown (its cursors live on the
// strip). The image is repainted to show both.
void TForm1::SaveButtonClick() {
  // The annotation goes through the view, so that on a high-density screen
  // it is also drawn at device resolution; the saved bitmap gets the same.
  const std::optional<QString> saved = saver_->SaveButtonClick(
      SpecDisplay->Bitmap(), Shown(), state_, SnapshotFolder(), [this] { DrawCursor(*SpecDisplay); },
      [this](const Annotation& annotation) {
        SpecDisplay->Draw([&](QPainter& painter) { PaintAnnotation(painter, SpecDisplay->Bitmap(), annotation); });
      },
      FeatureCursorMap());
  SpecDisplay->Changed();
  if (saved) FeatureFileSaved(QFile::encodeName(*saved).toStdString());
}

// Needs the viewer attached (AttachImageViewer).
void TForm1::OpenButtonClick() {
  tavri::OpenButtonClick(*snapshotDialogs_, SnapshotFolder(), *editForm_);
}

void TForm1::UseSnapshotDialogs(SnapshotDialogs& dialogs, std::filesystem::path folder) {
  snapshotDialogs_ = &dialogs;
  saver_.emplace(dialogs);
  snapshotFolder_ = std::move(folder);
}

// Asked anew at every click: whether the program's folder can be written
// may change while the program runs.
std::filesystem::path TForm1::SnapshotFolder() const {
  return snapshotFolder_.empty() ? SnapshotFolderForThisProcess() : snapshotFolder_;
}

}  // namespace tavri
