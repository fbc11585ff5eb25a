#pragma once
// GdiPlayer: draws the operations of a metafile (Windows graphics interface
// calls, in logical units) onto a picture with QPainter.
//
// It keeps the object table, the device context state with its save stack
// and the mapping from logical units to the picture's pixels. The record
// readers (EmfReader, WmfReader) decode and bounds-check the records and call
// the operations here; the player checks what the values mean: object
// indices, transforms and coordinates that are not finite or far outside
// the picture are ignored rather than drawn, so that no value from a file
// can make the drawing misbehave. Lines are drawn without antialiasing, as
// the Windows graphics interface draws them.

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "snapshot/GdiState.h"

namespace tavri {

class GdiPlayer {
 public:
  // `picture` must outlive the player and is painted until the player is
  // destroyed. `objectSlots` is the size of the object table (capped).
  GdiPlayer(QImage& picture, std::size_t objectSlots);

  // Enhanced metafiles: logical units pass through the world transform and
  // the page mapping (mapping mode, window, viewport) to reference-device
  // pixels, which `deviceToPicture` maps to the picture. The metric mapping
  // modes use `devicePixelsPerMm`.
  void UseEnhancedMapping(const QTransform& deviceToPicture, QSizeF devicePixelsPerMm);
  // Windows metafiles: the window, starting as `window` (logical units), is
  // mapped onto the whole picture; viewport and mapping mode are the
  // player's own and records do not change them.
  void UseWindowsMapping(const QRectF& window);

  // Mapping.
  void SetMapMode(std::uint32_t mode);
  void SetWindowOrg(QPointF origin);
  void SetWindowExt(QSizeF extent);
  void SetViewportOrg(QPointF origin);
  void SetViewportExt(QSizeF extent);
  void OffsetWindowOrg(QPointF offset);
  void ScaleWindowExt(double xNum, double xDenom, double yNum, double yDenom);
  void ScaleViewportExt(double xNum, double xDenom, double yNum, double yDenom);
  void SetWorldTransform(const QTransform& transform);
  // Modes of ModifyWorldTransform: 1 identity, 2 left-multiply, 3 right-multiply, 4 set.
  void ModifyWorldTransform(const QTransform& transform, std::uint32_t mode);

  // Objects. Enhanced metafiles name the slot; Windows metafiles take the
  // lowest free one. Stock objects are indices with the top bit set.
  void PutObject(std::uint32_t index, gdi::Object object);
  void AddObject(gdi::Object object);
  void SelectObject(std::uint32_t index);
  void DeleteObject(std::uint32_t index);

  // Device context state.
  void SetTextColour(QColor colour) { state_.textColour = colour; }
  void SetBackColour(QColor colour) { state_.backColour = colour; }
  void SetBackMode(std::uint32_t mode) { state_.backMode = mode; }
  void SetTextAlign(std::uint32_t align) { state_.textAlign = align; }
  void SetFillMode(std::uint32_t mode) { state_.fillMode = mode; }
  // Binary raster operation of lines and fills (R2Black..R2White; others
  // are ignored). The picture must be opaque for it to mean anything: see
  // MetafileCanvas.h.
  void SetRop2(std::uint32_t rop);
  void SaveDC();
  // Negative: that many levels back; positive: the numbered saved state.
  void RestoreDC(std::int32_t which);
  void IntersectClip(const QRectF& logical);
  void ResetClip();

  // Drawing, in logical units.
  void MoveTo(QPointF point);
  void LineTo(QPointF point);
  void Polyline(const std::vector<QPointF>& points);
  void PolylineTo(const std::vector<QPointF>& points);
  void PolyBezier(const std::vector<QPointF>& points);
  void PolyBezierTo(const std::vector<QPointF>& points);
  void Polygon(const std::vector<QPointF>& points);
  void PolyPolygon(const std::vector<std::vector<QPointF>>& polygons);
  void PolyPolyline(const std::vector<std::vector<QPointF>>& polylines);
  void Rectangle(const QRectF& box);
  void RoundRect(const QRectF& box, QSizeF corner);
  void Ellipse(const QRectF& box);
  enum class ArcKind { Arc, Chord, Pie };
  void Arc(ArcKind kind, const QRectF& box, QPointF start, QPointF end);
  void SetPixel(QPointF point, QColor colour);
  // `advances` (logical units, one per character) may be empty.
  void Text(QPointF reference, const QString& text, const std::vector<double>& advances, std::uint32_t options,
            const std::optional<QRectF>& rect);
  // `source` in the bitmap's pixels, top-left origin; `rop` a ternary
  // raster operation (RasterOps.h) combining the bitmap, the brush and
  // the picture. An operation that reads the picture needs an opaque one:
  // see MetafileCanvas.h.
  void Bitmap(const QRectF& destination, const QImage& bitmap, const QRectF& source, std::uint32_t rop);
  // A block fill with a raster operation that uses no source bitmap
  // (black, white, the brush, the brush combined with the picture...);
  // one that needs a source is ignored.
  void PatternFill(const QRectF& destination, std::uint32_t rop);

  // The character set of the selected font, which says how the 8-bit
  // text of text records is encoded.
  std::uint8_t FontCharset() const { return state_.font.charset; }

  // Paths: between BeginPath and EndPath the drawing operations add to the
  // path instead of drawing.
  void BeginPath();
  void EndPath() { inPath_ = false; }
  void AbortPath();
  void CloseFigure();
  void StrokePath();
  void FillPath();
  void StrokeAndFillPath();

 private:
  // The last bitmap ORed onto the picture (SRCPAINT), which an ANDed
  // bitmap (SRCAND) on the same pixels, with nothing drawn there in
  // between, turns into a mask: LibreOffice writes bitmaps with
  // transparency so (shadows, pictures imported from SVG), the mask's grey
  // levels giving the coverage of smoothed edges.
  struct PendingMask {
    QRect box;      // picture pixels
    QImage mask;    // as it landed on the box
    QImage before;  // the box's pixels before the mask
    QImage after;   // and after it
  };

  std::optional<QTransform> LogicalToPicture() const;
  QTransform PageTransform() const;
  void Draw(const QPainterPath& logical, bool fill, bool stroke);
  void Paint(const QPainterPath& picturePath, bool fill, bool stroke, double penScale);
  void ApplyClip();
  QPen MakePen(double scale) const;
  QBrush MakeBrush() const;
  void SelectStockObject(std::uint32_t index);
  // Replaces the pixels under `target` by the raster operation `rop` of
  // the brush's colour, `source` (as large as the target's pixel box,
  // transparent where the bitmap does not reach; or null for none) and
  // the picture, within the clip.
  void CombineBlock(const QRect& target, const QImage* source, std::uint32_t rop);
  // Lays `source` over the pixels under the mask's box as they were
  // before the mask, the mask's grey level giving the source's coverage.
  void BlendThroughMask(const PendingMask& mask, const QImage& source);
  std::uint32_t PatternColour() const;

  QImage& picture_;
  QPainter painter_;
  enum class Mapping { Enhanced, Windows } mapping_ = Mapping::Windows;
  QTransform deviceToPicture_;
  QSizeF devicePixelsPerMm_{96.0 / 25.4, 96.0 / 25.4};
  gdi::State state_;
  std::vector<gdi::State> saved_;
  std::vector<gdi::Object> objects_;
  // Windows metafiles fill the lowest free slot: slots from highWater_ up
  // have never been used, and freed_ holds the deleted ones below it.
  std::size_t highWater_ = 0;
  std::set<std::size_t> freed_;
  bool inPath_ = false;
  QPainterPath path_;  // picture pixels

  std::optional<PendingMask> mask_;  // see PendingMask
};

}  // namespace tavri
