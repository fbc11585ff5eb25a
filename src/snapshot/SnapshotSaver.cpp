#include "snapshot/SnapshotSaver.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <cstdint>
#include <optional>
#include <string>

#include "display/TraceRenderer.h"
#include "snapshot/BmpWriter.h"
#include "snapshot/SnapshotDialogs.h"
#include "snapshot/SnapshotFolderQt.h"

namespace tavri {
namespace {

constexpr int AnnotationRightOffset = 80;
constexpr int AnnotationTops[] = {5, 25, 45};
const QColor AnnotationBlack{0, 0, 0};

// The fourth byte of each pixel is unused in an uncompressed 32-bit bitmap,
// but the sonagraph keeps each row's grey value there, and some readers
// take the byte for alpha: the file gets 255 in it, the display keeps its
// bytes.
bool WriteBitmap(const QImage& bitmap, const QString& fileName, std::string* error) {
  QImage pixels = bitmap.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < pixels.height(); ++y) {
    auto* line = reinterpret_cast<std::uint32_t*>(pixels.scanLine(y));
    for (int x = 0; x < pixels.width(); ++x) line[x] |= 0xFF000000u;
  }
  return WriteBmp32File(QFile::encodeName(fileName).toStdString(),
                        reinterpret_cast<const std::uint32_t*>(pixels.constBits()), pixels.width(), pixels.height(),
                        static_cast<int>(pixels.bytesPerLine() / 4), error);
}

}  // namespace

QFont AnnotationFont() {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setStyleHint(QFont::SansSerif, QFont::NoAntialias);
  font.setPixelSize(11);
  // Qt drops hinting when it scales for a high-density screen; asking for it
  // keeps the saved glyphs the same at every device pixel ratio.
  font.setHintingPreference(QFont::PreferVerticalHinting);
  return font;
}

void DrawAnnotation(QImage& bitmap, const Annotation& annotation) {
  if (bitmap.isNull()) return;
  QPainter painter(&bitmap);
  PaintAnnotation(painter, bitmap, annotation);
}

void PaintAnnotation(QPainter& painter, const QImage& bitmap, const Annotation& annotation) {
  const QFont font = AnnotationFont();
  painter.setFont(font);
  painter.setBackgroundMode(Qt::OpaqueMode);
  painter.setBackground(BackgroundColour);
  const int ascent = QFontMetrics(font, const_cast<QImage*>(&bitmap)).ascent();
  const int x = bitmap.width() - AnnotationRightOffset;
  const std::string* texts[] = {&annotation.rate, &annotation.mark, &annotation.space};
  const QColor colours[] = {AnnotationBlack, MarkColour, SpaceColour};
  for (int i = 0; i < 3; ++i) {
    painter.setPen(colours[i]);
    painter.drawText(QPoint(x, AnnotationTops[i] + ascent), QString::fromStdString(*texts[i]));
  }
}

std::optional<QString> SnapshotSaver::SaveButtonClick(QImage& bitmap, ShownMode shown, const AnalyserState& state,
                                                      const std::filesystem::path& folder,
                                                      const std::function<void()>& drawCursors,
                                                      const std::function<void(const Annotation&)>& annotate,
                                                      const std::optional<PixelHzMap>& map,
                                                      const OwnSnapshotFormat* own) {
  CreateSnapshotFolder(folder);
  // After a failed save the dialog proposes the name alone, so that it
  // opens in the snapshot folder rather than where the save failed.
  QString proposed = lastSaveFailed_ ? QFileInfo(fileName_).fileName() : fileName_;
  QString target;
  for (;;) {
    const std::optional<QString> chosen =
        dialogs_.AskSaveName(QFile::decodeName(folder.c_str()), proposed, SaveDialogFilter);
    if (!chosen) return std::nullopt;
    target = *chosen + QString::fromStdString(own ? SnapshotSuffix(shown, own->extension) : SnapshotSuffix(shown));
    // The suffix makes the name: the dialog never saw this file, so the
    // question is asked here. No goes back to the dialog with the name as
    // chosen, as a desktop save dialog does. A folder of that name is no
    // file to replace: the write fails and says so.
    const QFileInfo existing(target);
    if (!existing.exists() || existing.isDir() || dialogs_.AskReplace(target)) break;
    proposed = *chosen;
  }
  fileName_ = target;

  if (own) {
    QString reason;
    lastSaveFailed_ = !own->write(fileName_, reason);
    if (lastSaveFailed_) {
      dialogs_.ShowError(reason);
      return std::nullopt;
    }
    return fileName_;
  }

  if (annotate) {
    annotate(ComputeAnnotation(state, map));
  } else {
    DrawAnnotation(bitmap, ComputeAnnotation(state, map));
  }

  std::string error;
  lastSaveFailed_ = !WriteBitmap(bitmap, fileName_, &error);
  if (lastSaveFailed_) {
    dialogs_.ShowError(QString::fromStdString(error));
    return std::nullopt;
  }
  if (shown != ShownMode::Sonagraph) drawCursors();
  return fileName_;
}

}  // namespace tavri
