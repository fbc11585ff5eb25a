// GdiPlayer: the drawing operations, text, bitmaps and paths.

#include <QFontMetricsF>
#include <QLineF>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "snapshot/GdiGeometry.h"
#include "snapshot/GdiPlayer.h"

namespace tavri {
namespace {

using namespace gdi;

constexpr int MaxFontPixels = 2048;
constexpr int DefaultFontPixels = 12;

// Pixels per logical unit along y: the length that the unit vector (0,1) maps to, so rotation and
// shear are counted. Text turns a font height in logical units into pixels with it.
double VerticalScale(const QTransform& t) {
  return QLineF(t.map(QPointF(0, 0)), t.map(QPointF(0, 1))).length();
}

// Qt's raster operations combine the source colour S (the pen's or
// brush's) with the destination D bit by bit, as the binary raster
// operations do.
QPainter::CompositionMode CompositionMode(std::uint32_t rop2) {
  // R2CopyPen falls to the default, since plain source-over drawing copies the pen; R2Nop lands
  // there too, but Paint returns before drawing for it.
  switch (rop2) {
    case R2Black: return QPainter::RasterOp_ClearDestination;
    case R2NotMergePen: return QPainter::RasterOp_NotSourceAndNotDestination;
    case R2MaskNotPen: return QPainter::RasterOp_NotSourceAndDestination;
    case R2NotCopyPen: return QPainter::RasterOp_NotSource;
    case R2MaskPenNot: return QPainter::RasterOp_SourceAndNotDestination;
    case R2Not: return QPainter::RasterOp_NotDestination;
    case R2XorPen: return QPainter::RasterOp_SourceXorDestination;
    case R2NotMaskPen: return QPainter::RasterOp_NotSourceOrNotDestination;
    case R2MaskPen: return QPainter::RasterOp_SourceAndDestination;
    case R2NotXorPen: return QPainter::RasterOp_NotSourceXorDestination;
    case R2MergeNotPen: return QPainter::RasterOp_NotSourceOrDestination;
    case R2MergePenNot: return QPainter::RasterOp_SourceOrNotDestination;
    case R2MergePen: return QPainter::RasterOp_SourceOrDestination;
    case R2White: return QPainter::RasterOp_SetDestination;
    default: return QPainter::CompositionMode_SourceOver;
  }
}

// An empty vector gives an empty path, which Paint does not draw.
QPainterPath PolylinePath(const std::vector<QPointF>& points) {
  QPainterPath path;
  if (points.empty()) return path;
  path.moveTo(points.front());
  for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(points[i]);
  return path;
}

// One cubic per three points from `first`, each starting at the path's last point; a trailing
// group of one or two points is left out. With 7 points and first 1, the curves use points 1 to 3
// and 4 to 6.
void AppendBeziers(QPainterPath& path, const std::vector<QPointF>& points, std::size_t first) {
  for (std::size_t i = first; i + 2 < points.size(); i += 3) path.cubicTo(points[i], points[i + 1], points[i + 2]);
}

}  // namespace

// Between BeginPath and EndPath the mapped path is added to path_, in picture pixels, for
// StrokePath or FillPath to draw later. When no transform can be formed the call is dropped.
void GdiPlayer::Draw(const QPainterPath& logical, bool fill, bool stroke) {
  const std::optional<QTransform> t = LogicalToPicture();
  if (!t) return;
  const QPainterPath mapped = t->map(logical);
  if (inPath_) {
    path_.addPath(mapped);
    return;
  }
  // The pen scales with the transform's average enlargement, so a geometric pen keeps its width
  // relative to the shapes.
  Paint(mapped, fill, stroke, LengthScale(*t));
}

void GdiPlayer::Paint(const QPainterPath& picturePath, bool fill, bool stroke, double penScale) {
  // A path with any coordinate not finite or beyond CoordinateLimit is skipped whole rather than
  // clipped.
  if (picturePath.isEmpty() || !Drawable(picturePath.controlPointRect())) return;
  if (state_.rop2 == R2Nop) return;
  // Set per call and reset to source-over at the end, so text and other painting outside Paint is
  // not combined with the picture.
  painter_.setCompositionMode(CompositionMode(state_.rop2));
  QPainterPath path = picturePath;
  // The fill rule decides whether overlapping figures, as from PolyPolygon, leave holes.
  path.setFillRule(state_.fillMode == Winding ? Qt::WindingFill : Qt::OddEvenFill);
  if (fill && state_.brush.style != BsNull) {
    const bool hatched = state_.brush.style == BsHatched;
    // Qt fills the gaps of a hatch pattern with the painter's background only in opaque mode;
    // solid brushes have no gaps.
    painter_.setBackgroundMode(hatched && state_.backMode == Opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    painter_.setBackground(state_.backColour);
    painter_.fillPath(path, MakeBrush());
  }
  if (stroke && (state_.pen.style & PsStyleMask) != PsNull) {
    // Stroking is always transparent, so the gaps of dashed pens show what lies beneath.
    painter_.setBackgroundMode(Qt::TransparentMode);
    painter_.strokePath(path, MakePen(penScale));
  }
  painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void GdiPlayer::MoveTo(QPointF point) {
  state_.current = point;
  if (inPath_) {
    if (const std::optional<QTransform> t = LogicalToPicture()) path_.moveTo(t->map(point));
  }
}

void GdiPlayer::LineTo(QPointF point) {
  // A one-point PolylineTo: it draws from the current position and then moves it.
  PolylineTo({point});
}

void GdiPlayer::Polyline(const std::vector<QPointF>& points) {
  if (points.size() >= 2) Draw(PolylinePath(points), false, true);
}

void GdiPlayer::PolylineTo(const std::vector<QPointF>& points) {
  if (points.empty()) return;
  if (inPath_) {
    if (const std::optional<QTransform> t = LogicalToPicture()) {
      // An empty path has no current point, so the figure first starts at the current position;
      // otherwise the lines continue from the path's last point.
      if (path_.elementCount() == 0) path_.moveTo(t->map(state_.current));
      for (const QPointF& p : points) path_.lineTo(t->map(p));
    }
  } else {
    // Outside a path the line starts at the current position, so one point after MoveTo gives one
    // segment.
    std::vector<QPointF> all;
    all.reserve(points.size() + 1);
    all.push_back(state_.current);
    all.insert(all.end(), points.begin(), points.end());
    Draw(PolylinePath(all), false, true);
  }
  state_.current = points.back();
}

void GdiPlayer::PolyBezier(const std::vector<QPointF>& points) {
  // A start point and at least one group of three are needed; the first point opens the path.
  if (points.size() < 4) return;
  QPainterPath path;
  path.moveTo(points.front());
  AppendBeziers(path, points, 1);
  Draw(path, false, true);
}

void GdiPlayer::PolyBezierTo(const std::vector<QPointF>& points) {
  if (points.size() < 3) return;
  if (inPath_) {
    // The curves continue the path's current figure, or the figure that a
    // move or a closed figure has just begun: never a line to them.
    if (const std::optional<QTransform> t = LogicalToPicture()) {
      if (path_.elementCount() == 0) path_.moveTo(t->map(state_.current));
      for (std::size_t i = 0; i + 2 < points.size(); i += 3) {
        path_.cubicTo(t->map(points[i]), t->map(points[i + 1]), t->map(points[i + 2]));
      }
    }
  } else {
    QPainterPath path;
    // The curves start from the current position, so the groups begin at index 0.
    path.moveTo(state_.current);
    AppendBeziers(path, points, 0);
    Draw(path, false, true);
  }
  // The end of the last complete curve: with 7 points, (7/3)*3-1 = 5, the end of the second curve;
  // point 6 is dropped.
  state_.current = points[(points.size() / 3) * 3 - 1];
}

void GdiPlayer::Polygon(const std::vector<QPointF>& points) {
  if (points.size() < 2) return;
  QPainterPath path = PolylinePath(points);
  path.closeSubpath();
  Draw(path, true, true);
}

void GdiPlayer::PolyPolygon(const std::vector<std::vector<QPointF>>& polygons) {
  QPainterPath path;
  for (const std::vector<QPointF>& points : polygons) {
    if (points.size() < 2) continue;
    // All polygons share one path, so the fill rule decides their overlaps and one Paint call
    // fills and strokes them together.
    path.addPath(PolylinePath(points));
    path.closeSubpath();
  }
  Draw(path, true, true);
}

void GdiPlayer::PolyPolyline(const std::vector<std::vector<QPointF>>& polylines) {
  QPainterPath path;
  for (const std::vector<QPointF>& points : polylines) {
    if (points.size() >= 2) path.addPath(PolylinePath(points));
  }
  Draw(path, false, true);
}

void GdiPlayer::Rectangle(const QRectF& box) {
  QPainterPath path;
  // Normalizing draws a box given with right < left or bottom < top the same as its swapped form.
  path.addRect(box.normalized());
  Draw(path, true, true);
}

void GdiPlayer::RoundRect(const QRectF& box, QSizeF corner) {
  QPainterPath path;
  // The corner size is the full width and height of the rounding ellipse, while Qt takes radii:
  // corner (20,10) gives radii 10 and 5.
  path.addRoundedRect(box.normalized(), std::fabs(corner.width()) / 2, std::fabs(corner.height()) / 2);
  Draw(path, true, true);
}

void GdiPlayer::Ellipse(const QRectF& box) {
  QPainterPath path;
  path.addEllipse(box.normalized());
  Draw(path, true, true);
}

void GdiPlayer::Arc(ArcKind kind, const QRectF& box, QPointF start, QPointF end) {
  const QRectF r = box.normalized();
  // An empty box has no ellipse, and the divisions by the radii below would be by zero.
  if (r.width() <= 0 || r.height() <= 0) return;
  const QPointF c = r.center();
  const double rx = r.width() / 2;
  const double ry = r.height() / 2;
  // The arc runs counter-clockwise from the radial through `start` to the
  // radial through `end`; angles are on the ellipse's own parameter.
  auto angle = [&](QPointF p) {
    // Dividing by the radii gives the ellipse's parameter angle; y is negated because picture y
    // grows downward while Qt's arc angles run counter-clockwise. For box (0,0,100,50), point
    // (100,25) gives 0 and (50,0) gives 90.
    return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx) * 180 / std::numbers::pi;
  };
  const double from = angle(start);
  double sweep = angle(end) - from;
  // An end behind the start wraps around; equal start and end radials give a full 360-degree
  // ellipse.
  if (sweep <= 0) sweep += 360;
  QPainterPath path;
  if (kind == ArcKind::Pie) {
    // From the centre, arcTo adds the line to the arc's start and closing adds the line back: the
    // pie's two radii.
    path.moveTo(c);
    path.arcTo(r, from, sweep);
    path.closeSubpath();
  } else {
    // arcMoveTo places the current point at the arc's start, so no line leads to it; a chord then
    // closes with the straight line between the ends.
    path.arcMoveTo(r, from);
    path.arcTo(r, from, sweep);
    if (kind == ArcKind::Chord) path.closeSubpath();
  }
  // Only a chord or pie is filled.
  Draw(path, kind != ArcKind::Arc, true);
}

void GdiPlayer::SetPixel(QPointF point, QColor colour) {
  const std::optional<QTransform> t = LogicalToPicture();
  if (!t) return;
  const QPointF p = t->map(point);
  if (!Drawable(QRectF(p, p))) return;
  // The picture pixel holding the mapped point is filled, whatever the pen or brush.
  painter_.fillRect(QRectF(std::floor(p.x()), std::floor(p.y()), 1, 1), colour);
}

void GdiPlayer::Text(QPointF reference, const QString& text, const std::vector<double>& advances, std::uint32_t options,
                     const std::optional<QRectF>& rect) {
  const std::optional<QTransform> t = LogicalToPicture();
  if (!t) return;
  const State& s = state_;
  // The opaque box is filled first, even when the text is empty.
  if (rect && (options & EtoOpaque) != 0) {
    const QRectF box = t->mapRect(rect->normalized());
    if (Drawable(box)) painter_.fillRect(box, s.backColour);
  }
  if (text.isEmpty()) return;
  const bool updateCp = (s.textAlign & TaUpdateCp) != 0;
  // With TaUpdateCp the reference point is ignored and the text starts at the current position,
  // which it advances afterwards.
  const QPointF origin = t->map(updateCp ? s.current : reference);
  if (!Drawable(QRectF(origin, origin))) return;

  QFont font(s.font.face.isEmpty() ? QStringLiteral("Sans Serif") : s.font.face);
  font.setStyleHint(QFont::SansSerif);
  // The height maps through the vertical scale: height -20 at 1.5 pixels per unit gives 30 pixels.
  const double pixels = s.font.height == 0 ? DefaultFontPixels : std::fabs(s.font.height) * VerticalScale(*t);
  // A positive height is the cell height, which includes the internal leading.
  const double em = s.font.height > 0 ? pixels * 0.8 : pixels;
  // Sizes under one pixel or not finite draw nothing; large ones are capped at MaxFontPixels.
  if (!std::isfinite(em) || em < 1) return;
  font.setPixelSize(static_cast<int>(std::lround(std::min(em, static_cast<double>(MaxFontPixels)))));
  // Weight 0 means 400; other values are clamped to the range QFont accepts.
  font.setWeight(static_cast<QFont::Weight>(std::clamp(s.font.weight == 0 ? 400 : s.font.weight, 1, 1000)));
  font.setItalic(s.font.italic);
  font.setUnderline(s.font.underline);
  font.setStrikeOut(s.font.strikeOut);
  const QFontMetricsF metrics(font);

  // Pixels per logical unit along x, turning the advances into pixels and the width back into
  // logical units.
  const double xScale = QLineF(t->map(QPointF(0, 0)), t->map(QPointF(1, 0))).length();
  std::vector<double> offsets;  // pixels from the origin, one per character
  double width = 0;
  // Advances are used only when there is exactly one per UTF-16 unit; otherwise Qt measures and
  // draws the string as one run. Advances 10 and 12 at xScale 2 give offsets 0 and 20 and width
  // 44.
  if (advances.size() == static_cast<std::size_t>(text.size())) {
    for (double a : advances) {
      offsets.push_back(width);
      width += a * xScale;
    }
  } else {
    width = metrics.horizontalAdvance(text);
  }
  if (!std::isfinite(width) || std::fabs(width) > CoordinateLimit) return;

  double x = 0;
  // Right alignment starts the text a whole width left of the origin, centring half a width; left
  // starts at 0.
  switch (s.textAlign & TaHorizontalMask) {
    case TaRight: x = -width; break;
    case TaCenter: x = -width / 2; break;
    default: break;
  }
  // The baseline's y offset from the origin: top alignment puts it an ascent below the origin,
  // bottom puts the descent's bottom on the origin, baseline puts it at the origin.
  double baseline = metrics.ascent();
  switch (s.textAlign & TaVerticalMask) {
    case TaBottom: baseline = -metrics.descent(); break;
    case TaBaseline: baseline = 0; break;
    default: break;
  }

  // Saving and restoring keep the text's clip, translation, rotation, font and pen from reaching
  // later drawing.
  painter_.save();
  if (rect && (options & EtoClipped) != 0) {
    const QRectF box = t->mapRect(rect->normalized());
    // Intersected with any current clip; a box not drawable leaves the clip as it is.
    if (Drawable(box)) painter_.setClipRect(box, Qt::IntersectClip);
  }
  painter_.translate(origin);
  // Escapement is counter-clockwise in tenths of a degree, while Qt rotates clockwise in degrees
  // on a y-down picture, hence the sign and the division.
  if (s.font.escapement != 0) painter_.rotate(-s.font.escapement / 10);
  painter_.setFont(font);
  if (s.backMode == Opaque) {
    // The background box spans the text's full height from its top, aligned as the text is.
    painter_.fillRect(QRectF(x, baseline - metrics.ascent(), width, metrics.height()), s.backColour);
  }
  painter_.setPen(s.textColour);
  if (offsets.empty()) {
    painter_.drawText(QPointF(x, baseline), text);
  } else {
    for (qsizetype i = 0; i < text.size(); ++i) {
      // Each character is drawn alone at its accumulated offset, keeping the record's spacing
      // instead of Qt's.
      painter_.drawText(QPointF(x + offsets[static_cast<std::size_t>(i)], baseline), QString(text[i]));
    }
  }
  painter_.restore();
  if (updateCp) {
    // The width goes back to logical units and moves only the x of the current position; with a
    // zero x scale it stays.
    if (xScale > 0) state_.current.rx() += width / xScale;
  }
}

// ---- Paths ----

void GdiPlayer::BeginPath() {
  // Starting a path discards any earlier one.
  inPath_ = true;
  path_ = QPainterPath();
}

void GdiPlayer::AbortPath() {
  inPath_ = false;
  path_ = QPainterPath();
}

void GdiPlayer::CloseFigure() {
  if (inPath_) path_.closeSubpath();
}

void GdiPlayer::StrokePath() {
  const std::optional<QTransform> t = LogicalToPicture();
  // Paints only after EndPath; path_ is already in picture pixels, so only the pen's scale comes
  // from the current transform. The path is discarded either way, as in FillPath and
  // StrokeAndFillPath.
  if (t && !inPath_) Paint(path_, false, true, LengthScale(*t));
  path_ = QPainterPath();
}

void GdiPlayer::FillPath() {
  // Only fills, so the pen scale passed is not used.
  if (!inPath_) Paint(path_, true, false, 1);
  path_ = QPainterPath();
}

void GdiPlayer::StrokeAndFillPath() {
  const std::optional<QTransform> t = LogicalToPicture();
  if (t && !inPath_) Paint(path_, true, true, LengthScale(*t));
  path_ = QPainterPath();
}

}  // namespace tavri
