#include "display/TraceRenderer.h"

#include <QPainter>
#include <QPen>
#include <QPoint>

#include <array>

namespace tavri {

void FillBackground(QImage& bitmap, int width, int height) {
  if (bitmap.isNull() || width <= 0 || height <= 0) {
    return;
  }
  QPainter painter(&bitmap);
  painter.fillRect(QRect(0, 0, width, height), BackgroundColour);
}

void DrawTracePolyline(QImage& bitmap, const Polyline& points, const QColor& colour) {
  if (bitmap.isNull()) {
    return;
  }
  std::array<QPoint, PointCount> corners;
  for (int i = 1; i <= PointCount; ++i) {
    corners[i - 1] = QPoint(points[i].x, points[i].y);
  }
  QPainter painter(&bitmap);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // A flat cap on a 1-pixel pen leaves out the end point of each stroke:
  // the line rule of TraceRenderer.h.
  QPen pen(colour, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  painter.setPen(pen);
  painter.drawPolyline(corners.data(), PointCount);
}

void DrawCursorLines(QImage& bitmap, int height, std::uint16_t markPos, std::uint16_t spacePos) {
  if (bitmap.isNull() || height <= 0) {
    return;
  }
  QPainter painter(&bitmap);
  painter.fillRect(QRect(markPos, 0, 1, height), MarkColour);
  painter.fillRect(QRect(spacePos, 0, 1, height), SpaceColour);
}

}  // namespace tavri
