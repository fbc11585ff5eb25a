/*
 * Builds a PNG snapshot. Flow lays the caption fields left to right in lines no wider than the
 * picture. ComposeSnapshot draws the picture above a strip tall enough for those lines, paints
 * each field in its role's colour and attaches the text chunks. WritePng then saves the result.
 */
#include "pictures/PngSnapshot.h"

#include <QFontMetrics>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>

#include "display/Colours.h"

namespace tavri {
namespace {

constexpr int Margin = 4;     // pixels around the strip's text
constexpr int FieldGap = 12;  // pixels between two fields on a line

QColor RoleColour(CaptionRole role) {
  switch (role) {
    case CaptionRole::Mark: return MarkColour;
    case CaptionRole::Space: return SpaceColour;
    default: return QColor(0, 0, 0);
  }
}

struct PlacedField {
  QString text;
  QColor colour;
  int x = 0;
  int line = 0;
};

// Flows the fields into lines of at most `width` pixels.
std::vector<PlacedField> Flow(const std::vector<CaptionField>& fields, const QFontMetrics& metrics, int width,
                              int& lines) {
  std::vector<PlacedField> placed;
  int x = Margin;
  int line = 0;
  for (const CaptionField& field : fields) {
    const QString text = QString::fromStdString(field.text);
    const int advance = metrics.horizontalAdvance(text);
    // A field wraps only when it is not first on its line, so a field wider than the picture still
    // gets a line of its own. For example, at width 200 a field at x 150 with advance 60 ends at
    // 210, past 196, and moves down.
    if (x > Margin && x + advance > width - Margin) {
      ++line;
      x = Margin;
    }
    placed.push_back({text, RoleColour(field.role), x, line});
    x += advance + FieldGap;
  }
  // No fields gives zero lines, and so no strip under the picture.
  lines = fields.empty() ? 0 : line + 1;
  return placed;
}

}  // namespace

QFont CaptionFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  // Drawn without smoothing, so each field keeps its exact colour (the
  // cursors' green and red) and reads crisply at the picture's own size.
  font.setStyleHint(QFont::SansSerif, QFont::NoAntialias);
  font.setPixelSize(12);
  return font;
}

QImage ComposeSnapshot(const QImage& picture, const std::vector<CaptionField>& fields,
                       const std::vector<TextChunk>& chunks) {
  const QImage top = picture.convertToFormat(QImage::Format_RGB32);
  const QFont font = CaptionFont();
  const QFontMetrics metrics(font);
  int lines = 0;
  const std::vector<PlacedField> placed = Flow(fields, metrics, top.width(), lines);
  // For example, 2 lines at a line spacing of 15 give a 38-pixel strip: 30 pixels plus a 4-pixel
  // margin above and below.
  const int strip = lines == 0 ? 0 : lines * metrics.lineSpacing() + 2 * Margin;

  QImage composed(top.width(), top.height() + strip, QImage::Format_RGB32);
  composed.fill(BackgroundColour);
  {
    QPainter painter(&composed);
    painter.drawImage(0, 0, top);
    painter.setFont(font);
    // The clip confines text to the strip, so a field wider than the picture is cut at the right
    // edge.
    painter.setClipRect(0, top.height(), composed.width(), strip);
    for (const PlacedField& field : placed) {
      painter.setPen(field.colour);
      const int baseline = top.height() + Margin + field.line * metrics.lineSpacing() + metrics.ascent();
      painter.drawText(QPoint(field.x, baseline), field.text);
    }
  }
  for (const TextChunk& chunk : chunks) {
    composed.setText(QString::fromStdString(chunk.keyword), QString::fromStdString(chunk.value));
  }
  return composed;
}

bool WritePng(const QImage& composed, const QString& fileName, QString& error) {
  QImageWriter writer(fileName, "png");
  if (writer.write(composed)) return true;
  error = QStringLiteral("Cannot write \"%1\": %2").arg(fileName, writer.errorString());
  return false;
}

}  // namespace tavri
