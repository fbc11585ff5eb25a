// GdiPlayer: the mapping, the object table, the device context state and
// the pens and brushes made from it.

#include "snapshot/GdiPlayer.h"

#include <algorithm>
#include <cmath>

#include "snapshot/GdiGeometry.h"

namespace tavri {
namespace {

using namespace gdi;

// Cap on the object table's size, whatever size the file asks for.
constexpr std::size_t MaxObjectSlots = 65536;
// SaveDC beyond this depth is ignored.
constexpr std::size_t MaxSavedStates = 1024;
// Pen widths in pixels are capped at this.
constexpr double MaxPenWidth = 4096;
// Each dash or gap is capped at this, in pen widths; lengths that are not finite become it too.
constexpr double MaxDashLength = 1.0e6;  // pen widths
// The top bit marks a stock object in enhanced metafiles; the low bits give its number.
constexpr std::uint32_t StockObject = 0x80000000u;

// Hatch numbers 0 to 5 map to Qt's patterns; any other number fills solid.
Qt::BrushStyle HatchPattern(std::uint32_t hatch) {
  switch (hatch) {
    case 0: return Qt::HorPattern;
    case 1: return Qt::VerPattern;
    case 2: return Qt::FDiagPattern;
    case 3: return Qt::BDiagPattern;
    case 4: return Qt::CrossPattern;
    case 5: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
  }
}

// Qt's dash pattern from style entries: each entry times `scale`; an odd
// count is repeated once, as the entries run on from gap to dash. Empty
// (a solid line) when there are no entries or they add up to nothing.
QList<qreal> DashPattern(const std::vector<double>& entries, double scale) {
  QList<qreal> pattern;
  double total = 0;
  // Entries 3, 1, 2 give 3, 1, 2, 3, 1, 2, so the second pass starts with a gap where the first
  // started with a dash. Negative products become 0.
  for (int pass = 0; pass < (entries.size() % 2 == 1 ? 2 : 1); ++pass) {
    for (double e : entries) {
      const double length = std::max(e * scale, 0.0);
      pattern.append(std::isfinite(length) ? std::min(length, MaxDashLength) : MaxDashLength);
      total += pattern.back();
    }
  }
  // MakePen turns the empty list into a solid line.
  if (total <= 0) return {};
  return pattern;
}

// Scale of a metric mapping mode in millimetres per logical unit.
std::optional<double> MillimetresPerUnit(std::uint32_t mode) {
  switch (mode) {
    case MmLoMetric: return 0.1;
    case MmHiMetric: return 0.01;
    case MmLoEnglish: return 0.254;
    case MmHiEnglish: return 0.0254;
    // A twip is a 1440th of an inch, which is 25.4 millimetres.
    case MmTwips: return 25.4 / 1440;
    default: return std::nullopt;
  }
}

}  // namespace

// Every slot starts empty (monostate) and the table's size is capped; painting on picture_ starts
// at once. Lines and shapes are aliased, text is smoothed.
GdiPlayer::GdiPlayer(QImage& picture, std::size_t objectSlots)
    : picture_(picture), painter_(&picture), objects_(std::min(objectSlots, MaxObjectSlots)) {
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
}

void GdiPlayer::UseEnhancedMapping(const QTransform& deviceToPicture, QSizeF devicePixelsPerMm) {
  mapping_ = Mapping::Enhanced;
  deviceToPicture_ = deviceToPicture;
  devicePixelsPerMm_ = devicePixelsPerMm;
}

void GdiPlayer::UseWindowsMapping(const QRectF& window) {
  mapping_ = Mapping::Windows;
  // The window lives in state_, so SaveDC, RestoreDC and the window records act on it as in
  // enhanced mapping.
  state_.windowOrg = window.topLeft();
  state_.windowExt = window.size();
}

// ---- Mapping ----

void GdiPlayer::SetMapMode(std::uint32_t mode) {
  // Modes outside MmText..MmAnisotropic are ignored; in Windows mapping LogicalToPicture does not
  // read the mode.
  if (mapping_ == Mapping::Enhanced && mode >= MmText && mode <= MmAnisotropic) state_.mapMode = mode;
}

void GdiPlayer::SetWindowOrg(QPointF origin) {
  state_.windowOrg = origin;
}
void GdiPlayer::SetWindowExt(QSizeF extent) {
  state_.windowExt = extent;
}
void GdiPlayer::SetViewportOrg(QPointF origin) {
  // Windows mapping has no viewport, so viewport records are ignored there.
  if (mapping_ == Mapping::Enhanced) state_.viewportOrg = origin;
}
void GdiPlayer::SetViewportExt(QSizeF extent) {
  if (mapping_ == Mapping::Enhanced) state_.viewportExt = extent;
}
void GdiPlayer::OffsetWindowOrg(QPointF offset) {
  state_.windowOrg += offset;
}

void GdiPlayer::ScaleWindowExt(double xNum, double xDenom, double yNum, double yDenom) {
  // A zero denominator leaves the extent as it is; extent (100,50) scaled by 2/1 and 1/2 becomes
  // (200,25).
  if (xDenom == 0 || yDenom == 0) return;
  state_.windowExt = QSizeF(state_.windowExt.width() * xNum / xDenom, state_.windowExt.height() * yNum / yDenom);
}

void GdiPlayer::ScaleViewportExt(double xNum, double xDenom, double yNum, double yDenom) {
  if (mapping_ != Mapping::Enhanced || xDenom == 0 || yDenom == 0) return;
  state_.viewportExt = QSizeF(state_.viewportExt.width() * xNum / xDenom, state_.viewportExt.height() * yNum / yDenom);
}

void GdiPlayer::SetWorldTransform(const QTransform& transform) {
  if (Finite(transform)) state_.world = transform;
}

void GdiPlayer::ModifyWorldTransform(const QTransform& transform, std::uint32_t mode) {
  // Mode 1 resets to identity and ignores the given transform, finite or not.
  if (mode == 1) {
    state_.world = QTransform();
    return;
  }
  if (!Finite(transform)) return;
  QTransform result;
  if (mode == 2) {
    // Qt maps row vectors, so transform * world applies the given transform first and then the old
    // world transform.
    result = transform * state_.world;
  } else if (mode == 3) {
    result = state_.world * transform;
  } else if (mode == 4) {
    result = transform;
  } else {
    return;
  }
  // A product that overflows is discarded too.
  if (Finite(result)) state_.world = result;
}

QTransform GdiPlayer::PageTransform() const {
  const State& s = state_;
  double sx = 1;
  double sy = 1;
  // Metric modes scale by device pixels per millimetre and flip y so it grows upward: LoMetric at
  // 96 dpi gives 0.1 × 3.78 ≈ 0.378 pixels per unit, and -0.378 vertically. MmText keeps scale 1.
  if (const std::optional<double> mm = MillimetresPerUnit(s.mapMode)) {
    sx = *mm * devicePixelsPerMm_.width();
    sy = -*mm * devicePixelsPerMm_.height();
  } else if (s.mapMode == MmIsotropic || s.mapMode == MmAnisotropic) {
    // A zero window extent gives an infinite scale, which LogicalToPicture's finiteness check
    // rejects.
    sx = s.viewportExt.width() / s.windowExt.width();
    sy = s.viewportExt.height() / s.windowExt.height();
    if (s.mapMode == MmIsotropic) {
      // The smaller magnitude serves both axes, each keeping its sign: sx 2 and sy -3 become 2 and
      // -2.
      const double m = std::min(std::fabs(sx), std::fabs(sy));
      sx = std::copysign(m, sx);
      sy = std::copysign(m, sy);
    }
  }
  return QTransform::fromTranslate(-s.windowOrg.x(), -s.windowOrg.y()) * QTransform::fromScale(sx, sy) *
         QTransform::fromTranslate(s.viewportOrg.x(), s.viewportOrg.y());
}

std::optional<QTransform> GdiPlayer::LogicalToPicture() const {
  QTransform t;
  if (mapping_ == Mapping::Windows) {
    const QSizeF ext = state_.windowExt;
    // The window fills the whole picture: window size (1000,500) on a 200×100 picture scales both
    // axes by 0.2. A zero extent gives no transform, and callers then draw nothing.
    if (ext.width() == 0 || ext.height() == 0) return std::nullopt;
    t = QTransform::fromTranslate(-state_.windowOrg.x(), -state_.windowOrg.y()) *
        QTransform::fromScale(picture_.width() / ext.width(), picture_.height() / ext.height());
  } else {
    // Applied in order: world transform, page mapping, then device to picture.
    t = state_.world * PageTransform() * deviceToPicture_;
  }
  if (!Finite(t)) return std::nullopt;
  return t;
}

// ---- Objects ----

void GdiPlayer::PutObject(std::uint32_t index, Object object) {
  // Indices past the table are ignored; an object already in the slot is replaced.
  if (index < objects_.size()) objects_[index] = std::move(object);
}

void GdiPlayer::AddObject(Object object) {
  std::size_t slot = 0;
  if (!freed_.empty()) {
    // std::set is ordered, so the lowest freed slot comes first, then the next never-used one;
    // with the table full the object is dropped.
    slot = *freed_.begin();
    freed_.erase(freed_.begin());
  } else if (highWater_ < objects_.size()) {
    slot = highWater_++;
  } else {
    return;
  }
  objects_[slot] = std::move(object);
}

void GdiPlayer::SelectObject(std::uint32_t index) {
  // Only enhanced mapping reads the top bit; in Windows mapping such an index lies past the table
  // and is ignored.
  if (mapping_ == Mapping::Enhanced && (index & StockObject) != 0) {
    SelectStockObject(index & ~StockObject);
    return;
  }
  if (index >= objects_.size()) return;
  const Object& object = objects_[index];
  // Only the matching part of the state changes; an empty or placeholder slot changes nothing. The
  // object is copied into state_, so deleting the slot keeps the selection.
  if (const auto* pen = std::get_if<Pen>(&object)) state_.pen = *pen;
  if (const auto* brush = std::get_if<Brush>(&object)) state_.brush = *brush;
  if (const auto* font = std::get_if<Font>(&object)) state_.font = *font;
}

void GdiPlayer::SelectStockObject(std::uint32_t index) {
  auto brush = [this](QColor colour, std::uint32_t style) { state_.brush = Brush{style, colour, 0}; };
  auto pen = [this](QColor colour, std::uint32_t style) { state_.pen = Pen{style, 0, false, colour, {}}; };
  switch (index) {
    case 0: brush(Qt::white, BsSolid); break;
    case 1: brush(QColor(192, 192, 192), BsSolid); break;
    case 2: brush(QColor(128, 128, 128), BsSolid); break;
    case 3: brush(QColor(64, 64, 64), BsSolid); break;
    case 4: brush(Qt::black, BsSolid); break;
    case 5: brush(Qt::white, BsNull); break;
    case 6: pen(Qt::white, PsSolid); break;
    case 7: pen(Qt::black, PsSolid); break;
    case 8: pen(Qt::black, PsNull); break;
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 16:
    // These stock fonts reset to the default font; unlisted numbers are ignored.
    case 17: state_.font = Font{}; break;
    default: break;
  }
}

void GdiPlayer::DeleteObject(std::uint32_t index) {
  // An empty slot is left alone, so no slot enters freed_ twice.
  if (index >= objects_.size() || std::holds_alternative<std::monostate>(objects_[index])) return;
  objects_[index] = std::monostate{};
  if (index < highWater_) freed_.insert(index);
}

// ---- State ----

void GdiPlayer::SetRop2(std::uint32_t rop) {
  if (rop >= R2Black && rop <= R2White) state_.rop2 = rop;
}

void GdiPlayer::SaveDC() {
  if (saved_.size() < MaxSavedStates) saved_.push_back(state_);
}

void GdiPlayer::RestoreDC(std::int32_t which) {
  const auto depth = static_cast<std::int64_t>(saved_.size());
  // Negative counts back from the top: depth 3 and -1 give index 2. Positive is one-based: 1 gives
  // index 0. Zero gives -1 and is ignored.
  const std::int64_t target = which < 0 ? depth + which : static_cast<std::int64_t>(which) - 1;
  if (target < 0 || target >= depth) return;
  state_ = saved_[static_cast<std::size_t>(target)];
  // The restored state and every one saved after it leave the stack.
  saved_.resize(static_cast<std::size_t>(target));
  // The painter's clip is held by the painter, not state_, so it is set again from the restored
  // state.
  ApplyClip();
}

void GdiPlayer::IntersectClip(const QRectF& logical) {
  const std::optional<QTransform> t = LogicalToPicture();
  if (!t) return;
  // mapRect gives the bounding box, so under rotation the clip is that box; held in picture
  // pixels, it stays put when the mapping changes later.
  const QRectF rect = t->mapRect(logical.normalized());
  if (!Drawable(rect)) return;
  // Each call narrows the clip; only ResetClip or RestoreDC widens it.
  state_.clip = state_.clip ? state_.clip->intersected(rect) : rect;
  ApplyClip();
}

void GdiPlayer::ResetClip() {
  state_.clip.reset();
  ApplyClip();
}

void GdiPlayer::ApplyClip() {
  if (state_.clip) {
    painter_.setClipRect(*state_.clip);
  } else {
    painter_.setClipping(false);
  }
}

// ---- Pens and brushes ----

QPen GdiPlayer::MakePen(double scale) const {
  const Pen& p = state_.pen;
  const std::uint32_t style = p.style & PsStyleMask;
  if (style == PsNull) return QPen(Qt::NoPen);
  // The graphics interface draws lines whole pixels wide.
  double width = p.geometric ? std::round(p.width * scale) : 0;
  // Qt's cosmetic pen is one pixel at any scale.
  if (!std::isfinite(width) || width <= 1) width = 0;  // Qt's cosmetic one-pixel pen
  QPen pen(p.colour, std::min(width, MaxPenWidth));
  // Dash entries are logical units for geometric pens and pixels for cosmetic ones, while Qt wants
  // pen widths: a geometric pen of width 4 at scale 1 turns entries 8 and 4 into 2 and 1.
  const double pixelsPerUnit = p.geometric ? scale : 1;
  const double dashUnit = width > 0 ? width : 1;  // Qt measures dashes in pen widths
  switch (style) {
    case PsUserStyle: {
      const QList<qreal> pattern = DashPattern(p.dashes, pixelsPerUnit / dashUnit);
      if (pattern.isEmpty()) {
        pen.setStyle(Qt::SolidLine);
      } else {
        pen.setDashPattern(pattern);
      }
      break;
    }
    case PsAlternate: pen.setDashPattern({1, 1}); break;
    case PsDash: pen.setStyle(Qt::DashLine); break;
    case PsDot: pen.setStyle(Qt::DotLine); break;
    case PsDashDot: pen.setStyle(Qt::DashDotLine); break;
    case PsDashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
    default: pen.setStyle(Qt::SolidLine); break;
  }
  switch (p.style & PsEndcapMask) {
    case PsEndcapSquare: pen.setCapStyle(Qt::SquareCap); break;
    case PsEndcapFlat: pen.setCapStyle(Qt::FlatCap); break;
    // Endcap and join bits of 0 both give round.
    default: pen.setCapStyle(Qt::RoundCap); break;
  }
  switch (p.style & PsJoinMask) {
    case PsJoinBevel: pen.setJoinStyle(Qt::BevelJoin); break;
    case PsJoinMiter: pen.setJoinStyle(Qt::MiterJoin); break;
    default: pen.setJoinStyle(Qt::RoundJoin); break;
  }
  return pen;
}

QBrush GdiPlayer::MakeBrush() const {
  const Brush& b = state_.brush;
  if (b.style == BsNull) return QBrush(Qt::NoBrush);
  // Paint sets the background that shows in the hatch's gaps.
  if (b.style == BsHatched) return QBrush(b.colour, HatchPattern(b.hatch));
  return QBrush(b.colour);
}

}  // namespace tavri
