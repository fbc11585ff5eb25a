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
// a*c + (1-a)*255, over black as a*c: the difference gives a, the result
// over black the premultiplied colour. `onBlack` becomes the picture.
void Combine(const QImage& onWhite, QImage& onBlack) {
  for (int y = 0; y < onBlack.height(); ++y) {
    const auto* white = reinterpret_cast<const QRgb*>(onWhite.constScanLine(y));
    auto* black = reinterpret_cast<QRgb*>(onBlack.scanLine(y));
    for (int x = 0; x < onBlack.width(); ++x) {
      const QRgb w = white[x];
      const QRgb b = black[x];
      const int spread = std::max({qRed(w) - qRed(b), qGreen(w) - qGreen(b), qBlue(w) - qBlue(b), 0});
      const int alpha = 255 - spread;
      black[x] = qRgba(std::min(qRed(b), alpha), std::min(qGreen(b), alpha), std::min(qBlue(b), alpha), alpha);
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
