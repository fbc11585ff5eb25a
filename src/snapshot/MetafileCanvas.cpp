#include "snapshot/MetafileCanvas.h"

#include <algorithm>

namespace tavri {
namespace {

QImage Blank(QSize size, Qt::GlobalColor colour) {
  QImage picture(size, QImage::Format_ARGB32_Premultiplied);
  if (!picture.isNull()) picture.fill(colour);
  return picture;
}

// Over white a pixel of colour c and coverage a comes out as
// w = a*c + (1-a)*255, over black as b = a*c, so that w - b = (1-a)*255 in
// every channel. A raster operation over the empty background breaks that
// rule (XOR with red gives cyan over white and red over black); such a
// pixel is shown as it comes out over white, the page that a metafile is
// drawn for. Both cases meet in one rule: the coverage is the least that
// explains both results, 255 - min(w - b), but at least enough for the
// result over white (255 - min(w)); the premultiplied colour is then
// w - 255 + coverage, which lays on white exactly as w.
// `onBlack` becomes the picture.
void Combine(const QImage& onWhite, QImage& onBlack) {
  for (int y = 0; y < onBlack.height(); ++y) {
    const auto* white = reinterpret_cast<const QRgb*>(onWhite.constScanLine(y));
    auto* black = reinterpret_cast<QRgb*>(onBlack.scanLine(y));
    for (int x = 0; x < onBlack.width(); ++x) {
      const QRgb w = white[x];
      const QRgb b = black[x];
      const int least = std::min({qRed(w) - qRed(b), qGreen(w) - qGreen(b), qBlue(w) - qBlue(b)});
      const int darkest = std::min({qRed(w), qGreen(w), qBlue(w)});
      const int alpha = std::clamp(std::max(255 - least, 255 - darkest), 0, 255);
      black[x] = qRgba(qRed(w) - 255 + alpha, qGreen(w) - 255 + alpha, qBlue(w) - 255 + alpha, alpha);
    }
  }
}

}  // namespace

PictureResult PlayOnCanvas(QSize size, bool rasterOps, const PlayOnto& play) {
  const QString noMemory = QStringLiteral("not enough memory for the picture");
  if (!rasterOps) {
    QImage picture = Blank(size, Qt::transparent);
    if (picture.isNull()) return {{}, noMemory};
    const QString error = play(picture);
    if (!error.isEmpty()) return {{}, error};
    return {picture, {}};
  }
  QImage onWhite = Blank(size, Qt::white);
  QImage onBlack = Blank(size, Qt::black);
  if (onWhite.isNull() || onBlack.isNull()) return {{}, noMemory};
  QString error = play(onWhite);
  if (error.isEmpty()) error = play(onBlack);
  if (!error.isEmpty()) return {{}, error};
  Combine(onWhite, onBlack);
  return {onBlack, {}};
}

}  // namespace tavri
