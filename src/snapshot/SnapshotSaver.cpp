#include "snapshot/SnapshotSaver.h"

#include <QFile>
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

bool WriteBitmap(const QImage& bitmap, const QString& fileName, std::string* error) {
  const QImage pixels =
      bitmap.format() == QImage::Format_RGB32 ? bitmap : bitmap.convertToFormat(QImage::Format_RGB32);
  return WriteBmp32File(QFile::encodeName(fileName).toStdString(),
                        reinterpret_cast<const std::uint32_t*>(pixels.constBits()), pixels.width(), pixels.height(),
                        static_cast<int>(pixels.bytesPerLine() / 4), error);
}

}  // namespace

QFont AnnotationFont() {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setStyleHint(QFont::SansSerif, QFont::NoAntialias);
  font.setPixelSize(11);
  return font;
}

void DrawAnnotation(QImage& bitmap, const Annotation& annotation) {
  if (bitmap.isNull()) return;
  QPainter painter(&bitmap);
  const QFont font = AnnotationFont();
  painter.setFont(font);
  painter.setBackgroundMode(Qt::OpaqueMode);
  painter.setBackground(BackgroundColour);
  const int ascent = QFontMetrics(font, &bitmap).ascent();
  const int x = bitmap.width() - AnnotationRightOffset;
  const std::string* texts[] = {&annotation.rate, &annotation.mark, &annotation.space};
  const QColor colours[] = {AnnotationBlack, MarkColour, SpaceColour};
  for (int i = 0; i < 3; ++i) {
    painter.setPen(colours[i]);
    painter.drawText(QPoint(x, AnnotationTops[i] + ascent), QString::fromStdString(*texts[i]));
  }
}

void SnapshotSaver::SaveButtonClick(QImage& bitmap, ShownMode shown, const AnalyserState& state,
                                    const std::filesystem::path& folder, const std::function<void()>& drawCursors) {
  CreateSnapshotFolder(folder);
  const std::optional<QString> chosen =
      dialogs_.AskSaveName(QFile::decodeName(folder.c_str()), fileName_, SaveDialogFilter);
  if (!chosen) return;
  fileName_ = *chosen + QString::fromStdString(SnapshotSuffix(shown));

  DrawAnnotation(bitmap, ComputeAnnotation(state));

  std::string error;
  if (!WriteBitmap(bitmap, fileName_, &error)) {
    dialogs_.ShowError(QString::fromStdString(error));
    return;
  }
  if (shown != ShownMode::Sonagraph) drawCursors();
}

}  // namespace tavri
