#include "display/TraceRenderer.h"

#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRectF>
#include <QRegion>

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

#include "display/ColumnTrace.h"
#include "platform/qt/ImageView.h"

namespace tavri {

namespace {

// Every drawing below takes logical coordinates on a painter whose device
// may have a pixel ratio above 1 (the painter then scales by it).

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

// Where a polyline through `points` may leave pixels: for each band of
// columns, the rows its segments crossing the band span (a pixel of margin
// all round); neighbouring bands whose rectangles join into one not much
// larger are joined, so that a flat trace gives a few long rectangles and a
// peak one tall one.
QRegion LineBounds(std::span<const Point> points) {
  constexpr int Band = 32;  // pixels
  struct Span {
    int top = INT_MAX;
    int bottom = INT_MIN;
  };
  if (points.empty()) return {};
  int left = INT_MAX;
  int right = INT_MIN;
  for (const Point& point : points) {
    left = std::min(left, point.x);
    right = std::max(right, point.x);
  }
  left -= 1;
  right += 1;
  const auto band = [left](int x) { return (x - left) / Band; };
  std::vector<Span> spans(static_cast<std::size_t>(band(right) + 1));
  const auto mark = [&](int x0, int x1, int y0, int y1) {
    for (int b = band(std::min(x0, x1) - 1); b <= band(std::max(x0, x1) + 1); ++b) {
      Span& span = spans[static_cast<std::size_t>(b)];
      span.top = std::min({span.top, y0 - 1, y1 - 1});
      span.bottom = std::max({span.bottom, y0 + 1, y1 + 1});
    }
  };
  mark(points[0].x, points[0].x, points[0].y, points[0].y);
  for (std::size_t i = 1; i < points.size(); ++i) mark(points[i - 1].x, points[i].x, points[i - 1].y, points[i].y);
  QRegion bounds;
  QRect joined;
  long long joinedArea = 0;  // of the bands' own rectangles
  for (std::size_t b = 0; b < spans.size(); ++b) {
    if (spans[b].top > spans[b].bottom) continue;
    const QRect own(left + static_cast<int>(b) * Band, spans[b].top, Band, spans[b].bottom - spans[b].top + 1);
    const QRect both = joined | own;
    const long long ownArea = static_cast<long long>(own.width()) * own.height();
    if (!joined.isNull() && static_cast<long long>(both.width()) * both.height() > (joinedArea + ownArea) * 5 / 4) {
      bounds += joined;
      joined = own;
      joinedArea = ownArea;
    } else {
      joined = both;
      joinedArea += ownArea;
    }
  }
  return bounds + joined;
}

}  // namespace

void FillBackground(ImageView& view, int width, int height) {
  if (width <= 0 || height <= 0) {
    return;
  }
  view.Fill(QRect(0, 0, width, height), BackgroundColour);
}

void DrawTracePolyline(ImageView& view, const Polyline& points, const QColor& colour) {
  view.Draw(LineBounds(std::span<const Point>(points.data() + 1, PointCount)),
            [&](QPainter& painter) { PaintTrace(painter, points, colour); });
}

// A trace of one point a column (the long transform's) is written a column
// run at a time where the view allows it: the painter's polyline steps
// through such a trace a pixel at a time, which on a busy trace costs more
// than all else the refresh does.
void DrawTracePoints(ImageView& view, std::span<const Point> points, const QColor& colour) {
  if (points.size() < 2) return;
  if (IsColumnTrace(points)) {
    const bool written = view.Write(LineBounds(points), [&](QImage& bitmap) {
      WriteColumnTrace(PixelBuffer{reinterpret_cast<std::uint32_t*>(bitmap.bits()), bitmap.width(), bitmap.height(),
                                   static_cast<int>(bitmap.bytesPerLine() / 4)},
                       points, colour.rgb());
    });
    if (written) return;
  }
  std::vector<QPoint> corners;
  corners.reserve(points.size());
  for (const Point& point : points) corners.emplace_back(point.x, point.y);
  view.Draw(LineBounds(points), [&](QPainter& painter) {
    PaintCorners(painter, corners.data(), static_cast<int>(corners.size()), colour);
  });
}

void DrawCursorLines(ImageView& view, int height, std::uint16_t markPos, std::uint16_t spacePos) {
  if (height <= 0) {
    return;
  }
  const QRegion bounds = QRegion(markPos, 0, 1, height) + QRegion(spacePos, 0, 1, height);
  view.Draw(bounds, [&](QPainter& painter) { PaintCursors(painter, height, markPos, spacePos); });
}

}  // namespace tavri
