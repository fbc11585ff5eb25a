// TForm1: the toolbar's save and open buttons. The save writes the frozen
// display (SnapshotSaver, which keeps the save dialog's last name for this
// window's life); the open shows a saved picture in the image viewer.

#include <QFile>
#include <QPainter>

#include <utility>

#include "features/SnapshotWriter.h"
#include "platform/qt/ImageView.h"
#include "platform/qt/Label.h"
#include "platform/qt/Panel.h"
#include "shell/MainWindow.h"
#include "snapshot/ImageViewer.h"
#include "snapshot/PictureOpener.h"
#include "snapshot/SnapshotFolderQt.h"

namespace tavri {

// The annotation stays on the display until it is next redrawn; the cursors
// go back over it unless the sonagraph is shown (its cursors live on the
// strip). The image is repainted to show both.
void TForm1::SaveButtonClick() {
  if (SnapshotWriter* writer = FeatureSnapshotWriter()) {
    const OwnSnapshotFormat own{writer->Extension(), [this, writer](const QString& fileName, QString& error) {
                                  return writer->WriteSnapshot(ShownScene(), fileName, error);
                                }};
    const std::optional<QString> saved =
        saver_->SaveButtonClick(SpecDisplay->Bitmap(), Shown(), state_, SnapshotFolder(), {}, {}, std::nullopt, &own);
    if (saved) FeatureFileSaved(QFile::encodeName(*saved).toStdString());
    return;
  }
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
  tavri::OpenButtonClick(*snapshotDialogs_, SnapshotFolder(), *editForm_,
                         FeatureSnapshotWriter() ? PictureKinds::WithPngJpeg : PictureKinds::Specified);
}

// The picture with the features' overlays painted on a copy, as the display
// shows it, and the cursor bar's texts.
SnapshotScene TForm1::ShownScene() const {
  SnapshotScene scene;
  scene.picture = SpecDisplay->Bitmap().convertToFormat(QImage::Format_RGB32);
  if (!scene.picture.isNull()) {
    QPainter painter(&scene.picture);
    for (Feature* feature : features_) feature->PaintOverlay(painter, scene.picture.width(), scene.picture.height());
  }
  scene.shown = Shown();
  scene.mark = MarkLabel->Caption();
  scene.markUnit = Label1->Caption();
  scene.space = SpaceLabel->Caption();
  scene.spaceUnit = Label3->Caption();
  scene.middleTitle = Label10->Caption();
  scene.middle = Panel5->Caption();
  scene.middleUnit = Label5->Caption();
  scene.scaleLow = Label4->Caption();
  scene.scaleHigh = MaxAudioFreq->Caption();
  return scene;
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
