// GdiPlayer: bitmaps and block fills, with their raster operations.

#include <algorithm>
#include <cmath>

#include "snapshot/GdiGeometry.h"
#include "snapshot/GdiPlayer.h"

namespace tavri {
namespace {

using namespace gdi;

constexpr std::uint32_t ColourBits = 0x00FFFFFF;

// The whole pixels that a target box in picture pixels covers: those whose
// centres lie inside it, as the rasteriser fills a rectangle.
QRect PixelBox(const QRectF& target) {
  const int left = static_cast<int>(std::lround(target.left()));
  const int top = static_cast<int>(std::lround(target.top()));
  const int right = static_cast<int>(std::lround(target.right()));
  const int bottom = static_cast<int>(std::lround(target.bottom()));
  return {left, top, right - left, bottom - top};
}

}  // namespace

void GdiPlayer::Bitmap(const QRectF& destination, const QImage& bitmap, const QRectF& source, std::uint32_t rop) {
  if (bitmap.isNull() || inPath_) return;
  const std::optional<QTransform> t = LogicalToPicture();
  if (!t) return;
  const QRectF target = t->mapRect(destination.normalized());
  if (!Drawable(target) || target.isEmpty()) return;
  const QRectF src = source.normalized().intersected(QRectF(bitmap.rect()));
  if (src.isEmpty()) return;
  if (rop == RopSrcCopy) {
    mask_.reset();
    painter_.drawImage(target, bitmap, src);
    return;
  }
  const QRect box = PixelBox(target).intersected(picture_.rect());
  if (box.isEmpty()) return;
  // The source as it lands on the target's pixels, opaque (a bitmap's
  // alpha takes no part in raster operations); the box's pixels that it
  // does not reach stay transparent and are left alone.
  QImage landed(box.size(), QImage::Format_ARGB32_Premultiplied);
  landed.fill(Qt::transparent);
  QPainter onto(&landed);
  onto.setCompositionMode(QPainter::CompositionMode_Source);
  onto.drawImage(target.translated(-box.topLeft()), bitmap.convertToFormat(QImage::Format_RGB32), src);
  onto.end();
  std::optional<PendingMask> mask = std::move(mask_);
  mask_.reset();
  if (rop == RopSrcAnd && mask && mask->box == box && picture_.copy(box) == mask->after) {
    BlendThroughMask(*mask, landed);
    return;
  }
  if (rop == RopSrcPaint) {
    PendingMask pending{box, landed, picture_.copy(box), {}};
    CombineBlock(box, &landed, rop);
    pending.after = picture_.copy(box);
    mask_ = std::move(pending);
    return;
  }
  CombineBlock(box, &landed, rop);
}

void GdiPlayer::PatternFill(const QRectF& destination, std::uint32_t rop) {
  if (inPath_ || RopUsesSource(rop)) return;
  const std::optional<QTransform> t = LogicalToPicture();
  if (!t) return;
  const QRectF target = t->mapRect(destination.normalized());
  if (!Drawable(target)) return;
  if (rop == RopBlackness) {
    painter_.fillRect(target, Qt::black);
  } else if (rop == RopWhiteness) {
    painter_.fillRect(target, Qt::white);
  } else if (rop == RopPatCopy) {
    if (state_.brush.style != BsNull) painter_.fillRect(target, MakeBrush());
  } else {
    const QRect box = PixelBox(target).intersected(picture_.rect());
    if (!box.isEmpty()) CombineBlock(box, nullptr, rop);
  }
}

void GdiPlayer::CombineBlock(const QRect& target, const QImage* source, std::uint32_t rop) {
  const std::uint32_t pattern = PatternColour();
  QImage result = picture_.copy(target).convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < result.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(result.scanLine(y));
    const auto* from = source != nullptr ? reinterpret_cast<const QRgb*>(source->constScanLine(y)) : nullptr;
    for (int x = 0; x < result.width(); ++x) {
      if (from != nullptr && qAlpha(from[x]) == 0) continue;  // not reached by the source
      const std::uint32_t s = from != nullptr ? from[x] & ColourBits : 0;
      row[x] = 0xFF000000u | (ApplyRop3(rop, pattern, s, row[x] & ColourBits) & ColourBits);
    }
  }
  // Drawn as a copy, so that the clip still applies.
  painter_.setCompositionMode(QPainter::CompositionMode_Source);
  painter_.drawImage(target.topLeft(), result);
  painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// The mask's grey level g is the source's coverage, and the source has
// been laid on white by that coverage: s = c*g + 255*(255 - g) (in 255ths).
// ORing the mask and ANDing the source give exactly s where the picture was
// white, but over colours they only darken it; the picture d gets instead
// c*g + d*(255 - g) = s - (255 - d)*(255 - g). A mask of only black and
// white gives the same as the raster operations.
void GdiPlayer::BlendThroughMask(const PendingMask& mask, const QImage& source) {
  QImage result = mask.before.convertToFormat(QImage::Format_RGB32);
  const QImage grey = mask.mask.convertToFormat(QImage::Format_RGB32);
  auto mix = [](int s, int d, int g) { return std::max(0, s - ((255 - d) * (255 - g) + 127) / 255); };
  for (int y = 0; y < result.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(result.scanLine(y));
    const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    const auto* level = reinterpret_cast<const QRgb*>(grey.constScanLine(y));
    for (int x = 0; x < result.width(); ++x) {
      if (qAlpha(from[x]) == 0) continue;  // not reached by the source
      const QRgb s = from[x];
      const QRgb d = row[x];
      const QRgb g = level[x];
      row[x] =
          qRgb(mix(qRed(s), qRed(d), qRed(g)), mix(qGreen(s), qGreen(d), qGreen(g)), mix(qBlue(s), qBlue(d), qBlue(g)));
    }
  }
  painter_.setCompositionMode(QPainter::CompositionMode_Source);
  painter_.drawImage(mask.box.topLeft(), result);
  painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// The brush's colour (a hatched brush counts as its lines' colour); black
// without a brush.
std::uint32_t GdiPlayer::PatternColour() const {
  if (state_.brush.style == BsNull) return 0;
  return state_.brush.colour.rgb() & ColourBits;
}

}  // namespace tavri
