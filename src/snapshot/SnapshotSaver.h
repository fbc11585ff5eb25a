#pragma once
// Saving the frozen display: SaveButtonClick of the main window and the
// state of its save dialog (SaveDialog1).
//
// The main window keeps one SnapshotSaver for its whole life, so that the
// save dialog proposes the last saved name again.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

#include <filesystem>
#include <functional>
#include <string>

#include "core/AnalyserState.h"
#include "core/Modes.h"
#include "snapshot/SnapshotText.h"

namespace tavri {

class SnapshotDialogs;

// A file format in place of the annotated Windows bitmap: the extension of
// its suffix ("png") and the write of the file at the name given, which on
// failure returns false with the reason in its second argument.
struct OwnSnapshotFormat {
  std::string extension;
  std::function<bool(const QString& fileName, QString& error)> write;
};

// "MS Sans Serif", 8 points, default character set: at 96 dots per inch a
// character height of 11 pixels. The face is the closest sans-serif face
// the system has; like the bitmap face it stands for, it is drawn without
// smoothing, so the texts keep their exact colours.
QFont AnnotationFont();

// The three annotation texts at x = width - 80 and y = 5, 25 and 45 (the top
// of each text), in black, green (0, 128, 0) and red, each on an opaque
// white background.
void DrawAnnotation(QImage& bitmap, const Annotation& annotation);
// The same texts through `painter`, placed and measured for `bitmap` in its
// logical pixels: for a painter on a view that draws on the bitmap and on a
// device-resolution image of it at once.
void PaintAnnotation(QPainter& painter, const QImage& bitmap, const Annotation& annotation);

class SnapshotSaver {
 public:
  explicit SnapshotSaver(SnapshotDialogs& dialogs) : dialogs_(dialogs) {}

  // SaveButtonClick, in this order: create `folder` when missing (failure
  // not reported); run the save dialog in `folder` with the current file
  // name (after a failed save its name alone, so that the dialog does not
  // open in the folder where the save failed), and stop if the user
  // cancels; append the suffix of `shown` (".Spec.bmp", ".Wave.bmp",
  // ".Sona.bmp"); if a file (not a folder) of that name exists, ask
  // whether to replace it (AskReplace), and on No run the dialog again with
  // the name as chosen (nothing is kept or drawn until a name is accepted);
  // keep the suffixed name as the dialog's file name; draw the annotation
  // of `state` on `bitmap` (it stays there until the display is next
  // redrawn); write `bitmap` to the suffixed name as a 32-bit Windows
  // bitmap, replacing the file the user agreed to replace; then,
  // unless the sonagraph is shown, call `drawCursors` to draw both cursors
  // on the bitmap again. A failed write shows the error box with the reason
  // and skips the cursors. Returns the file written; nullopt when the user
  // cancelled or the write failed.
  //
  // `bitmap` is SpecDisplay's bitmap, QImage::Format_RGB32 (another format
  // is written as converted to it); the file has 255 in the fourth byte of
  // every pixel whatever the bitmap holds there. The caller repaints the
  // display afterwards. `annotate`, when given, draws the annotation on
  // `bitmap` in place of DrawAnnotation (and may draw it elsewhere too).
  // `map`, when given, is how the cursors' pixels read as frequencies
  // (ComputeAnnotation).
  //
  // With `own`, the suffix ends in its extension (".Spec.png") and `own`
  // writes the file in place of the steps from the annotation on: `bitmap`
  // is neither annotated nor written, and the cursors are not drawn again.
  // A failed write shows its reason in the error box, as above.
  std::optional<QString> SaveButtonClick(QImage& bitmap, ShownMode shown, const AnalyserState& state,
                                         const std::filesystem::path& folder, const std::function<void()>& drawCursors,
                                         const std::function<void(const Annotation&)>& annotate = {},
                                         const std::optional<PixelHzMap>& map = std::nullopt,
                                         const OwnSnapshotFormat* own = nullptr);

  // The save dialog's file name: "Untitled" until the first save, then the
  // last suffixed name.
  const QString& FileName() const { return fileName_; }

 private:
  SnapshotDialogs& dialogs_;
  QString fileName_ = QStringLiteral("Untitled");
  bool lastSaveFailed_ = false;
};

}  // namespace tavri
