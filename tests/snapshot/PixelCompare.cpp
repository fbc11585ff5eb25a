#include "PixelCompare.h"

#include <QPainter>

#include <algorithm>

namespace tavri::test {
namespace {

// Whether `colour` lies, channel by channel and within the tolerance,
// between the darkest and lightest values of the pixels of `b` within one
// pixel of (x, y): a smoothed edge mixes the colours on either side of it.
bool WithinNeighbours(QRgb colour, const QImage& b, int x, int y) {
  int low[3] = {255, 255, 255};
  int high[3] = {0, 0, 0};
  for (int by = std::max(0, y - 1); by <= std::min(b.height() - 1, y + 1); ++by) {
    for (int bx = std::max(0, x - 1); bx <= std::min(b.width() - 1, x + 1); ++bx) {
      const QRgb near = b.pixel(bx, by);
      const int channels[3] = {qRed(near), qGreen(near), qBlue(near)};
      for (int c = 0; c < 3; ++c) {
        low[c] = std::min(low[c], channels[c]);
        high[c] = std::max(high[c], channels[c]);
      }
    }
  }
  const int channels[3] = {qRed(colour), qGreen(colour), qBlue(colour)};
  for (int c = 0; c < 3; ++c) {
    if (channels[c] < low[c] - SameColourTolerance || channels[c] > high[c] + SameColourTolerance) return false;
  }
  return true;
}

// Pixels of `a` whose colour is not found around the same place in `b`.
int Unmatched(const QImage& a, const QImage& b) {
  int count = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (!WithinNeighbours(a.pixel(x, y), b, x, y)) ++count;
    }
  }
  return count;
}

}  // namespace

QImage OnWhite(const QImage& picture) {
  QImage flat(picture.size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  QPainter painter(&flat);
  painter.drawImage(0, 0, picture);
  return flat;
}

int AllowedStrayPixels(QSize size) {
  return std::max(4, size.width() * size.height() / 100);
}

int StrayPixels(const QImage& ours, const QImage& reference) {
  if (ours.size() != reference.size()) return -1;
  const QImage a = OnWhite(ours);
  const QImage b = OnWhite(reference);
  return Unmatched(a, b) + Unmatched(b, a);
}

}  // namespace tavri::test
