#include "platform/qt/ImageView.h"

#include <QPainter>

#include <algorithm>

namespace tavri {

ImageView::ImageView(QWidget* parent, Fit fit) : QWidget(parent), fit_(fit) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageView::ResizeBitmap(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (bitmap_.width() == width && bitmap_.height() == height) {
    return;
  }
  QImage resized(width, height, QImage::Format_RGB32);
  resized.fill(Qt::white);
  const int keepWidth = std::min(width, bitmap_.width());
  const int keepHeight = std::min(height, bitmap_.height());
  for (int row = 0; row < keepHeight; ++row) {
    std::copy_n(reinterpret_cast<const QRgb*>(bitmap_.constScanLine(row)), keepWidth,
                reinterpret_cast<QRgb*>(resized.scanLine(row)));
  }
  bitmap_ = std::move(resized);
  update();
}

void ImageView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (bitmap_.isNull()) {
    painter.fillRect(rect(), palette().color(QPalette::Window));
    return;
  }
  if (fit_ == Fit::Stretch) {
    painter.drawImage(rect(), bitmap_);
    return;
  }
  painter.fillRect(rect(), palette().color(QPalette::Window));
  painter.drawImage(QPoint(0, 0), bitmap_);
}

}  // namespace tavri
