/*
 * Paints the program's icon into a transparent image: a rounded white frame, then the grey
 * sonagraph strip, then the blue trace with its two cursor lines. Everything is drawn in 32-unit
 * grid coordinates that the painter scales to the size asked for. ProgramWindowIcon gathers five
 * such images into one QIcon.
 */
#include "shell/ProgramIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

#include <cmath>

namespace tavri {

namespace {

// The design is laid out on a 32 x 32 grid and scaled to the size asked for.
constexpr qreal Grid = 32;

void DrawSonagraphStrip(QPainter& painter) {
  // Columns of grey, darkest where the trace above has its peaks.
  for (int x = 4; x < 28; ++x) {
    // Two Gaussian bumps at the trace's peaks. At x = 11 the value is about 1, giving grey 30. At
    // x = 21 it is about 0.6, giving grey 110. Far from both, at x = 4, it is near 0, giving grey
    // 230.
    const qreal nearPeak = std::exp(-std::pow((x - 11) / 2.0, 2)) + 0.6 * std::exp(-std::pow((x - 21) / 2.0, 2));
    const int grey = 230 - static_cast<int>(200 * nearPeak);
    painter.fillRect(QRectF(x, 22, 1, 6), QColor(grey, grey, grey));
  }
}

void DrawSpectrum(QPainter& painter) {
  const QPolygonF trace{{4, 19},  {7, 18},  {9, 15},  {11, 5},  {13, 15}, {16, 18},
                        {19, 16}, {21, 10}, {23, 16}, {25, 18}, {28, 19}};
  painter.setPen(QPen(QColor(0, 0, 255), 1.5));
  painter.drawPolyline(trace);
  painter.setPen(QPen(QColor(0, 128, 0), 1));
  painter.drawLine(QPointF(11, 4), QPointF(11, 20));
  painter.setPen(QPen(QColor(255, 0, 0), 1));
  painter.drawLine(QPointF(21, 4), QPointF(21, 20));
}

}  // namespace

QImage ProgramIconImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / Grid, size / Grid);
  painter.setPen(QPen(QColor(64, 64, 64), 1));
  painter.setBrush(Qt::white);
  painter.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 4, 4);
  DrawSonagraphStrip(painter);
  DrawSpectrum(painter);
  return image;
}

QIcon ProgramWindowIcon() {
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64}) {
    icon.addPixmap(QPixmap::fromImage(ProgramIconImage(size)));
  }
  return icon;
}

}  // namespace tavri
