#include "display/TraceRenderer.h"

#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRectF>

#include <array>
#include <vector>

#include "platform/qt/ImageView.h"

namespace tavri {

namespace {

// Every drawing below takes logical coordinates on a painter whose device
// may have a pixel ratio above 1 (the painter then scales by it).

void PaintBackground(QPainter& painter, int width, int height) {
  painter.fillRect(QRect(0, 0, width, height), BackgroundColour);
}

void PaintCorners(QPainter& painter, const QPoint* corners, int count, const QColor& colour) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  // A flat cap on a 1-pixel pen leaves out the end point of each stroke:
  // the line rule of TraceRenderer.h. Cosmetic, the pen stays one device
  // pixel wide whatever the painter's scale (at scale 1 it draws the same
  // pixels as a plain 1-pixel pen).
  QPen pen(colour, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  pen.setCosmetic(true);
  painter.setPen(pen);
  painter.drawPolyline(corners, count);
}

void PaintTrace(QPainter& painter, const Polyline& points, const QColor& colour) {
  std::array<QPoint, PointCount> corners;
  for (int i = 1; i <= PointCount; ++i) {
    corners[i - 1] = QPoint(points[i].x, points[i].y);
  }
  PaintCorners(painter, corners.data(), PointCount, colour);
}

// Each cursor a filled column one device pixel wide: 1 / ratio logical pixels.
void PaintCursors(QPainter& painter, int height, std::uint16_t markPos, std::uint16_t spacePos) {
  const qreal width = 1.0 / painter.device()->devicePixelRatioF();
  painter.fillRect(QRectF(markPos, 0, width, height), MarkColour);
  painter.fillRect(QRectF(spacePos, 0, width, height), SpaceColour);
}

}  // namespace

void FillBackground(ImageView& view, int width, int height) {
  if (width <= 0 || height <= 0) {
    return;
  }
  view.Draw([&](QPainter& painter) { PaintBackground(painter, width, height); });
}

void DrawTracePolyline(ImageView& view, const Polyline& points, const QColor& colour) {
  view.Draw([&](QPainter& painter) { PaintTrace(painter, points, colour); });
}

void DrawTracePoints(ImageView& view, std::span<const Point> points, const QColor& colour) {
  if (points.size() < 2) return;
  std::vector<QPoint> corners;
  corners.reserve(points.size());
  for (const Point& point : points) corners.emplace_back(point.x, point.y);
  view.Draw(
      [&](QPainter& painter) { PaintCorners(painter, corners.data(), static_cast<int>(corners.size()), colour); });
}

void DrawCursorLines(ImageView& view, int height, std::uint16_t markPos, std::uint16_t spacePos) {
  if (height <= 0) {
    return;
  }
  view.Draw([&](QPainter& painter) { PaintCursors(painter, height, markPos, spacePos); });
}

}  // namespace tavri
