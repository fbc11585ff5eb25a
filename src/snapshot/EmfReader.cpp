// Enhanced metafiles: the header record gives the picture's frame in
// hundredths of a millimetre and the reference device; the records that
// follow are played through GdiPlayer.

#include <uemf.h>
#include <uemf_safe.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "snapshot/AnsiText.h"
#include "snapshot/DibDecoder.h"
#include "snapshot/GdiPlayer.h"
#include "snapshot/MetafileCanvas.h"
#include "snapshot/MetafileReaders.h"
#include "snapshot/PictureLimits.h"

namespace tavri {
namespace {

// The header record carries this value at byte 40; ReadEnhancedMetafile rejects a file whose
// header lacks it.
constexpr std::uint32_t EmfSignature = 0x464D4520;  // " EMF"
// ReadEnhancedMetafile reads header fields up to the 4 bytes at 84 (the reference device's height
// in millimetres), so both the bytes present and the header's declared size must reach 88.
constexpr std::uint32_t HeaderMinSize = 88;
// Usage value for bitmaps whose colour table holds palette indices; Dib draws nothing for them.
constexpr std::uint32_t DibPalColors = 1;
// Region mode of EXTSELECTCLIPRGN; only a copy of an empty region (region data size 0) is played,
// and it removes the clip.
constexpr std::uint32_t RgnCopy = 5;
// Text option bit: when set, the advance array holds an x and a y advance for each character, so
// Text steps 8 bytes per character and keeps only the x advance.
constexpr std::uint32_t EtoPdy = 0x2000;

// Record types played here; libUEMF checks each of them before it is read.
constexpr std::array<std::uint32_t, 64> PlayedTypes = {U_EMR_HEADER,
                                                       U_EMR_POLYBEZIER,
                                                       U_EMR_POLYGON,
                                                       U_EMR_POLYLINE,
                                                       U_EMR_POLYBEZIERTO,
                                                       U_EMR_POLYLINETO,
                                                       U_EMR_POLYPOLYLINE,
                                                       U_EMR_POLYPOLYGON,
                                                       U_EMR_SETWINDOWEXTEX,
                                                       U_EMR_SETWINDOWORGEX,
                                                       U_EMR_SETVIEWPORTEXTEX,
                                                       U_EMR_SETVIEWPORTORGEX,
                                                       U_EMR_EOF,
                                                       U_EMR_SETPIXELV,
                                                       U_EMR_SETMAPMODE,
                                                       U_EMR_SETBKMODE,
                                                       U_EMR_SETPOLYFILLMODE,
                                                       U_EMR_SETTEXTALIGN,
                                                       U_EMR_SETTEXTCOLOR,
                                                       U_EMR_SETBKCOLOR,
                                                       U_EMR_MOVETOEX,
                                                       U_EMR_INTERSECTCLIPRECT,
                                                       U_EMR_SCALEVIEWPORTEXTEX,
                                                       U_EMR_SCALEWINDOWEXTEX,
                                                       U_EMR_SAVEDC,
                                                       U_EMR_RESTOREDC,
                                                       U_EMR_SETWORLDTRANSFORM,
                                                       U_EMR_MODIFYWORLDTRANSFORM,
                                                       U_EMR_SELECTOBJECT,
                                                       U_EMR_CREATEPEN,
                                                       U_EMR_CREATEBRUSHINDIRECT,
                                                       U_EMR_DELETEOBJECT,
                                                       U_EMR_ELLIPSE,
                                                       U_EMR_RECTANGLE,
                                                       U_EMR_ROUNDRECT,
                                                       U_EMR_ARC,
                                                       U_EMR_CHORD,
                                                       U_EMR_PIE,
                                                       U_EMR_LINETO,
                                                       U_EMR_BEGINPATH,
                                                       U_EMR_ENDPATH,
                                                       U_EMR_CLOSEFIGURE,
                                                       U_EMR_FILLPATH,
                                                       U_EMR_STROKEANDFILLPATH,
                                                       U_EMR_STROKEPATH,
                                                       U_EMR_ABORTPATH,
                                                       U_EMR_EXTSELECTCLIPRGN,
                                                       U_EMR_BITBLT,
                                                       U_EMR_STRETCHBLT,
                                                       U_EMR_SETDIBITSTODEVICE,
                                                       U_EMR_STRETCHDIBITS,
                                                       U_EMR_EXTCREATEFONTINDIRECTW,
                                                       U_EMR_EXTTEXTOUTA,
                                                       U_EMR_EXTTEXTOUTW,
                                                       U_EMR_POLYBEZIER16,
                                                       U_EMR_POLYGON16,
                                                       U_EMR_POLYLINE16,
                                                       U_EMR_POLYBEZIERTO16,
                                                       U_EMR_POLYLINETO16,
                                                       U_EMR_POLYPOLYLINE16,
                                                       U_EMR_POLYPOLYGON16,
                                                       U_EMR_EXTCREATEPEN,
                                                       U_EMR_CREATEDIBPATTERNBRUSHPT,
                                                       U_EMR_SETROP2};

// Linear search over the 64 types, made once per record by ForEachRecord; types not listed get
// only the framing check there, and Play ignores them.
bool Played(std::uint32_t type) {
  return std::find(PlayedTypes.begin(), PlayedTypes.end(), type) != PlayedTypes.end();
}

// Reads the red, green and blue bytes in that order; the fourth byte is not read.
QColor Colour(const ByteView& r, std::uint64_t at) {
  return QColor(r.U8(at), r.U8(at + 1), r.U8(at + 2));
}
QPointF Point32(const ByteView& r, std::uint64_t at) {
  return QPointF(r.I32(at), r.I32(at + 4));
}
QSizeF Size32(const ByteView& r, std::uint64_t at) {
  return QSizeF(r.I32(at), r.I32(at + 4));
}
// Built from two corners, so the width is right minus left with no extra pixel: corners (0,0) and
// (10,5) give a 10 by 5 rectangle, unlike the header bounds, which add 1.
QRectF Rect32(const ByteView& r, std::uint64_t at) {
  return QRectF(QPointF(r.I32(at), r.I32(at + 4)), QPointF(r.I32(at + 8), r.I32(at + 12)));
}
// Six floats taken in the order QTransform's six-value constructor expects: m11, m12, m21, m22,
// dx, dy.
QTransform Xform(const ByteView& r, std::uint64_t at) {
  return QTransform(r.F32(at), r.F32(at + 4), r.F32(at + 8), r.F32(at + 12), r.F32(at + 16), r.F32(at + 20));
}

// `count` points of two 32-bit or two 16-bit coordinates; empty when they
// do not fit in the record.
std::vector<QPointF> Points(const ByteView& r, std::uint64_t at, std::uint64_t count, bool wide) {
  const std::size_t size = wide ? 8 : 4;
  // Callers detect a failure by comparing the result's size with `count`; a count of 0 returns an
  // empty list that still matches.
  if (count > MaxPointsPerRecord || !r.HasArray(at, count, size)) return {};
  std::vector<QPointF> points;
  points.reserve(static_cast<std::size_t>(count));
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t p = at + i * size;
    // The 16-bit forms are read as signed values, like the 32-bit ones.
    points.emplace_back(wide ? QPointF(r.I32(p), r.I32(p + 4)) : QPointF(r.I16(p), r.I16(p + 2)));
  }
  return points;
}

// Poly-polygon records: nPolys at 24, the total point count at 28, the
// counts from 32, then the points. The counts must add up to the total.
std::vector<std::vector<QPointF>> PolyPoints(const ByteView& r, bool wide) {
  const std::uint64_t polys = r.U32(24);
  const std::uint64_t total = r.U32(28);
  // The per-polygon count array must fit in the record before it is read.
  if (polys > MaxPointsPerRecord || !r.HasArray(32, polys, 4)) return {};
  // The points follow the counts directly: with 2 polygons they start at byte 40.
  const std::uint64_t pointsAt = 32 + 4 * polys;
  const std::vector<QPointF> all = Points(r, pointsAt, total, wide);
  // A size mismatch here means Points failed. A total of 0 passes with no points, and every
  // polygon must then have a count of 0.
  if (all.size() != total) return {};
  std::vector<std::vector<QPointF>> result;
  std::uint64_t used = 0;
  for (std::uint64_t i = 0; i < polys; ++i) {
    const std::uint64_t n = r.U32(32 + 4 * i);
    // `used` never exceeds `total`, so the subtraction cannot wrap. With a total of 5 and counts 3
    // and 3, the second count fails this test and the whole record yields nothing.
    if (n > total - used) return {};
    result.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(used),
                        all.begin() + static_cast<std::ptrdiff_t>(used + n));
    used += n;
  }
  return result;
}

// Gives the source rectangle in the decoded image's rows, which run top-down.
QRectF DibSource(const ByteView& info, const QImage& bitmap, double x, double y, double w, double h) {
  // Source rows of a bottom-up bitmap count from its last row.
  const bool bottomUp = info.U32(0) == 12 || info.I32(8) > 0;
  // Flips the rectangle for bottom-up bitmaps: in a 100-row bitmap, y 10 and height 20 give a top
  // of 100 - 10 - 20 = 70.
  return QRectF(x, bottomUp ? bitmap.height() - y - h : y, w, h);
}

// Turns the fields of one record at a time into GdiPlayer calls. It keeps only a reference to the
// player, so the player must outlive it.
class EmfPlayer {
 public:
  explicit EmfPlayer(GdiPlayer& player) : p_(player) {}
  void Play(std::uint32_t type, const ByteView& r);

 private:
  void Poly(std::uint32_t type, const ByteView& r);
  void Text(const ByteView& r, bool wide);
  void Blit(std::uint32_t type, const ByteView& r);
  void Dib(const ByteView& r, QRectF destination, QRectF source, std::uint32_t usage, std::uint64_t infoAt,
           std::uint32_t rop);

  GdiPlayer& p_;
};

void EmfPlayer::Play(std::uint32_t type, const ByteView& r) {
  // Record offsets count from the record's start, where the type and size take the first 8 bytes;
  // each case first checks that the record holds every field it reads.
  auto need = [&r](std::uint64_t size) { return r.Has(0, size); };
  switch (type) {
    case U_EMR_POLYBEZIER:
    case U_EMR_POLYGON:
    case U_EMR_POLYLINE:
    case U_EMR_POLYBEZIERTO:
    case U_EMR_POLYLINETO:
    case U_EMR_POLYBEZIER16:
    case U_EMR_POLYGON16:
    case U_EMR_POLYLINE16:
    case U_EMR_POLYBEZIERTO16:
    case U_EMR_POLYLINETO16:
      // 28 bytes: 8 of type and size, 16 of bounds and 4 of point count; Poly checks the points
      // themselves.
      if (need(28)) Poly(type, r);
      break;
    case U_EMR_POLYPOLYLINE:
    case U_EMR_POLYPOLYLINE16:
      // The 32-bit type selects 4-byte coordinates; its 16-bit twin selects 2-byte ones.
      if (need(32)) p_.PolyPolyline(PolyPoints(r, type == U_EMR_POLYPOLYLINE));
      break;
    case U_EMR_POLYPOLYGON:
    case U_EMR_POLYPOLYGON16:
      if (need(32)) p_.PolyPolygon(PolyPoints(r, type == U_EMR_POLYPOLYGON));
      break;
    case U_EMR_SETWINDOWEXTEX:
      if (need(16)) p_.SetWindowExt(Size32(r, 8));
      break;
    case U_EMR_SETWINDOWORGEX:
      if (need(16)) p_.SetWindowOrg(Point32(r, 8));
      break;
    case U_EMR_SETVIEWPORTEXTEX:
      if (need(16)) p_.SetViewportExt(Size32(r, 8));
      break;
    case U_EMR_SETVIEWPORTORGEX:
      if (need(16)) p_.SetViewportOrg(Point32(r, 8));
      break;
    case U_EMR_SETPIXELV:
      if (need(20)) p_.SetPixel(Point32(r, 8), Colour(r, 16));
      break;
    case U_EMR_SETMAPMODE:
      if (need(12)) p_.SetMapMode(r.U32(8));
      break;
    case U_EMR_SETBKMODE:
      if (need(12)) p_.SetBackMode(r.U32(8));
      break;
    case U_EMR_SETPOLYFILLMODE:
      if (need(12)) p_.SetFillMode(r.U32(8));
      break;
    case U_EMR_SETROP2:
      if (need(12)) p_.SetRop2(r.U32(8));
      break;
    case U_EMR_SETTEXTALIGN:
      if (need(12)) p_.SetTextAlign(r.U32(8));
      break;
    case U_EMR_SETTEXTCOLOR:
      if (need(12)) p_.SetTextColour(Colour(r, 8));
      break;
    case U_EMR_SETBKCOLOR:
      if (need(12)) p_.SetBackColour(Colour(r, 8));
      break;
    case U_EMR_MOVETOEX:
      if (need(16)) p_.MoveTo(Point32(r, 8));
      break;
    case U_EMR_LINETO:
      if (need(16)) p_.LineTo(Point32(r, 8));
      break;
    case U_EMR_INTERSECTCLIPRECT:
      if (need(24)) p_.IntersectClip(Rect32(r, 8));
      break;
    case U_EMR_EXTSELECTCLIPRGN:
      // Byte 8 is the region data size and byte 12 the mode. Every other region selection is
      // ignored.
      if (need(16) && r.U32(8) == 0 && r.U32(12) == RgnCopy) p_.ResetClip();
      break;
    case U_EMR_SCALEVIEWPORTEXTEX:
      if (need(24)) p_.ScaleViewportExt(r.I32(8), r.I32(12), r.I32(16), r.I32(20));
      break;
    case U_EMR_SCALEWINDOWEXTEX:
      if (need(24)) p_.ScaleWindowExt(r.I32(8), r.I32(12), r.I32(16), r.I32(20));
      break;
    // Reads no fields, so it needs no size check.
    case U_EMR_SAVEDC: p_.SaveDC(); break;
    case U_EMR_RESTOREDC:
      // Only negative levels, relative to the current state, are played; positive absolute levels
      // are ignored.
      if (need(12) && r.I32(8) < 0) p_.RestoreDC(r.I32(8));
      break;
    case U_EMR_SETWORLDTRANSFORM:
      if (need(32)) p_.SetWorldTransform(Xform(r, 8));
      break;
    case U_EMR_MODIFYWORLDTRANSFORM:
      // 36 bytes: the 24-byte transform from 8, then the mode at 32.
      if (need(36)) p_.ModifyWorldTransform(Xform(r, 8), r.U32(32));
      break;
    case U_EMR_SELECTOBJECT:
      if (need(12)) p_.SelectObject(r.U32(8));
      break;
    case U_EMR_DELETEOBJECT:
      if (need(12)) p_.DeleteObject(r.U32(8));
      break;
    case U_EMR_CREATEPEN:
      if (need(28)) {
        // The handle is at 8, then the pen style at 12, its width (the x of a point) at 16 and its
        // colour at 24.
        p_.PutObject(r.U32(8), gdi::Pen{r.U32(12), static_cast<double>(r.I32(16)), true, Colour(r, 24), {}});
      }
      break;
    case U_EMR_EXTCREATEPEN:
      // LOGPEN32 from 28: style, width, brush style, colour, hatch, the
      // count of style entries and the entries.
      if (need(52)) {
        // The extended pen's handle is at 8, and the offset and size pairs of its brush bitmap run
        // from 12 to 27.
        const std::uint32_t style = r.U32(28);
        // A hollow brush makes the pen null, whatever style the record gives.
        const bool hollow = r.U32(36) == gdi::BsNull;
        gdi::Pen pen{hollow ? gdi::PsNull : style,
                     static_cast<double>(r.U32(32)),
                     (style & 0x000F0000) == gdi::PsGeometric,
                     Colour(r, 40),
                     {}};
        const std::uint64_t entries = r.U32(48);
        // Dashes are read only for user styles whose entry count is within the cap and fits in the
        // record; otherwise the pen keeps an empty dash list.
        if ((style & gdi::PsStyleMask) == gdi::PsUserStyle && entries <= gdi::MaxStyleEntries &&
            r.HasArray(52, entries, 4)) {
          for (std::uint64_t i = 0; i < entries; ++i) pen.dashes.push_back(r.U32(52 + 4 * i));
        }
        p_.PutObject(r.U32(8), pen);
      }
      break;
    case U_EMR_CREATEBRUSHINDIRECT:
      // Brush style at 12, colour at 16, hatch at 20.
      if (need(24)) p_.PutObject(r.U32(8), gdi::Brush{r.U32(12), Colour(r, 16), r.U32(20)});
      break;
    case U_EMR_CREATEDIBPATTERNBRUSHPT:
      // Stores a Placeholder under the handle, so that later select and delete records find the
      // slot filled; the pattern bitmap itself is not read.
      if (need(12)) p_.PutObject(r.U32(8), gdi::Placeholder{});
      break;
    case U_EMR_EXTCREATEFONTINDIRECTW:
      // 104 bytes: the handle at 8, then a 92-byte LOGFONTW from 12. Its width at 16 and
      // orientation at 24 are not read.
      if (need(104)) {
        gdi::Font font;
        font.height = r.I32(12);
        font.escapement = r.I32(20);
        font.weight = r.I32(28);
        font.italic = r.U8(32) != 0;
        font.underline = r.U8(33) != 0;
        font.strikeOut = r.U8(34) != 0;
        font.charset = r.U8(35);
        // The face name takes up to 32 UTF-16 units from 40 and stops at the first zero unit.
        for (std::uint64_t i = 0; i < 32 && r.U16(40 + 2 * i) != 0; ++i) font.face += QChar(r.U16(40 + 2 * i));
        p_.PutObject(r.U32(8), font);
      }
      break;
    case U_EMR_ELLIPSE:
      if (need(24)) p_.Ellipse(Rect32(r, 8));
      break;
    case U_EMR_RECTANGLE:
      if (need(24)) p_.Rectangle(Rect32(r, 8));
      break;
    case U_EMR_ROUNDRECT:
      // The corner ellipse's width and height follow the rectangle, at 24.
      if (need(32)) p_.RoundRect(Rect32(r, 8), Size32(r, 24));
      break;
    case U_EMR_ARC:
    case U_EMR_CHORD:
    case U_EMR_PIE:
      if (need(40)) {
        const auto kind = type == U_EMR_ARC     ? GdiPlayer::ArcKind::Arc
                          : type == U_EMR_CHORD ? GdiPlayer::ArcKind::Chord
                                                : GdiPlayer::ArcKind::Pie;
        // The rectangle, then the start point at 24 and the end point at 32.
        p_.Arc(kind, Rect32(r, 8), Point32(r, 24), Point32(r, 32));
      }
      break;
    case U_EMR_BEGINPATH: p_.BeginPath(); break;
    case U_EMR_ENDPATH: p_.EndPath(); break;
    case U_EMR_CLOSEFIGURE: p_.CloseFigure(); break;
    case U_EMR_FILLPATH: p_.FillPath(); break;
    case U_EMR_STROKEANDFILLPATH: p_.StrokeAndFillPath(); break;
    case U_EMR_STROKEPATH: p_.StrokePath(); break;
    case U_EMR_ABORTPATH: p_.AbortPath(); break;
    case U_EMR_EXTTEXTOUTA:
    case U_EMR_EXTTEXTOUTW:
      // 76 bytes: type and size, the 16-byte bounds, the graphics mode and two scale values, then
      // the 40-byte EMRTEXT from 36.
      if (need(76)) Text(r, type == U_EMR_EXTTEXTOUTW);
      break;
    case U_EMR_BITBLT:
    case U_EMR_STRETCHBLT:
    case U_EMR_SETDIBITSTODEVICE:
    // Blit checks each type's size itself, because the four layouts differ.
    case U_EMR_STRETCHDIBITS: Blit(type, r); break;
    default: break;
  }
}

void EmfPlayer::Poly(std::uint32_t type, const ByteView& r) {
  // Only the ten poly types reach here, and each 16-bit type has a larger number than all five
  // 32-bit ones, so this comparison splits them.
  const bool wide = type < U_EMR_POLYBEZIER16;
  const std::uint64_t count = r.U32(24);
  const std::vector<QPointF> points = Points(r, 28, count, wide);
  // A mismatch means the points did not fit or exceeded the cap, and nothing is drawn.
  if (points.size() != count) return;
  switch (type) {
    case U_EMR_POLYBEZIER:
    case U_EMR_POLYBEZIER16: p_.PolyBezier(points); break;
    case U_EMR_POLYGON:
    case U_EMR_POLYGON16: p_.Polygon(points); break;
    case U_EMR_POLYLINE:
    case U_EMR_POLYLINE16: p_.Polyline(points); break;
    case U_EMR_POLYBEZIERTO:
    case U_EMR_POLYBEZIERTO16: p_.PolyBezierTo(points); break;
    // Only POLYLINETO and POLYLINETO16 remain for this branch.
    default: p_.PolylineTo(points); break;
  }
}

// EMRTEXT from 36: reference point, character count, string offset,
// options, rectangle, offset of the advances.
void EmfPlayer::Text(const ByteView& r, bool wide) {
  const std::uint64_t count = r.U32(44);
  const std::uint64_t stringAt = r.U32(48);
  const std::uint32_t options = r.U32(52);
  const std::uint64_t dxAt = r.U32(72);
  // The characters must fit in the record; a count of 0 passes and draws an empty string.
  if (!r.HasArray(stringAt, count, wide ? 2 : 1)) return;
  std::vector<double> advances;
  const std::size_t step = (options & EtoPdy) != 0 ? 8 : 4;
  // An offset of 0 means the record has no advances. Advances that do not fit are dropped, and the
  // text is still drawn.
  if (dxAt != 0 && r.HasArray(dxAt, count, step)) {
    for (std::uint64_t i = 0; i < count; ++i) advances.push_back(r.I32(dxAt + step * i));
  }
  QString text;
  if (wide) {
    text.reserve(static_cast<qsizetype>(count));
    for (std::uint64_t i = 0; i < count; ++i) text += QChar(r.U16(stringAt + 2 * i));
  } else {
    // Single-byte text is decoded with the charset of the selected font, and is given the
    // advances.
    text = DecodeAnsiText(r.Sub(stringAt, count), p_.FontCharset(), advances);
  }
  std::optional<QRectF> rect;
  // The rectangle is read only when the opaque or clipped option asks for it.
  if ((options & (gdi::EtoOpaque | gdi::EtoClipped)) != 0) rect = Rect32(r, 56);
  p_.Text(Point32(r, 36), text, advances, options, rect);
}

void EmfPlayer::Blit(std::uint32_t type, const ByteView& r) {
  if (type == U_EMR_BITBLT || type == U_EMR_STRETCHBLT) {
    // Source fields run to 100 bytes for BitBlt; StretchBlt adds the source width and height at
    // 100 and 104, so it needs 108.
    if (!r.Has(0, type == U_EMR_BITBLT ? 100 : 108)) return;
    const QRectF destination(r.I32(24), r.I32(28), r.I32(32), r.I32(36));
    // A source header size of 0 means the record has no bitmap, and the raster operation at 40 is
    // applied as a block fill.
    if (r.U32(88) == 0) {
      p_.PatternFill(destination, r.U32(40));
      return;
    }
    // BitBlt copies without scaling, so its source has the destination's size.
    const double sw = type == U_EMR_BITBLT ? destination.width() : r.I32(100);
    const double sh = type == U_EMR_BITBLT ? destination.height() : r.I32(104);
    // Source origin at 44, usage at 80, and the header and bits offset and size pairs from 84. The
    // source transform and background colour, between 52 and 79, are not read.
    Dib(r, destination, QRectF(r.I32(44), r.I32(48), sw, sh), r.U32(80), 84, r.U32(40));
    return;
  }
  // SetDIBitsToDevice ends at 76. StretchDIBits adds the destination width and height at 72 and
  // 76, so it needs 80.
  if (!r.Has(0, type == U_EMR_SETDIBITSTODEVICE ? 76 : 80)) return;
  const QRectF source(r.I32(32), r.I32(36), r.I32(40), r.I32(44));
  // Only StretchDIBits scales. SetDIBitsToDevice draws at the source's size with a plain copy, and
  // its start scan and scan count fields are not read.
  const QRectF destination(r.I32(24), r.I32(28), type == U_EMR_STRETCHDIBITS ? r.I32(72) : source.width(),
                           type == U_EMR_STRETCHDIBITS ? r.I32(76) : source.height());
  Dib(r, destination, source, r.U32(64), 48, type == U_EMR_STRETCHDIBITS ? r.U32(68) : gdi::RopSrcCopy);
}

// The bitmap's info and bits are given as offset/size pairs from `infoAt`.
void EmfPlayer::Dib(const ByteView& r, QRectF destination, QRectF source, std::uint32_t usage, std::uint64_t infoAt,
                    std::uint32_t rop) {
  // Palette-index bitmaps refer to a palette that is not kept, so nothing is drawn.
  if (usage == DibPalColors) return;
  const ByteView info = r.Sub(r.U32(infoAt), r.U32(infoAt + 4));
  const ByteView bits = r.Sub(r.U32(infoAt + 8), r.U32(infoAt + 12));
  // When either part comes out empty, nothing is drawn.
  if (info.Size() == 0 || bits.Size() == 0) return;
  const QImage bitmap = DecodeDib(info, bits);
  // DecodeDib returns a null image for damaged, oversized or unsupported bitmaps, and the record
  // is then skipped.
  if (bitmap.isNull()) return;
  // The record's source rectangle counts rows from the bitmap's stored order, so it is flipped to
  // match the top-down image.
  p_.Bitmap(destination, bitmap, DibSource(info, bitmap, source.x(), source.y(), source.width(), source.height()), rop);
}

QString Invalid(const QString& why) {
  return QStringLiteral("invalid enhanced metafile: %1").arg(why);
}

// Calls `visit` with each record's type and bytes, up to the end-of-file
// record; the reason when the records are damaged or end too soon.
QString ForEachRecord(ByteView file, const std::function<void(std::uint32_t, const ByteView&)>& visit) {
  std::uint64_t offset = 0;
  while (file.Has(offset, 8)) {
    const std::uint32_t type = file.U32(offset);
    const std::uint32_t size = file.U32(offset + 4);
    // A record shorter than its own type and size fields, not a multiple of 4, or running past the
    // file makes the whole file invalid.
    if (size < 8 || size % 4 != 0 || !file.Has(offset, size)) {
      return Invalid(QStringLiteral("damaged record at byte %1").arg(offset));
    }
    const ByteView record = file.Sub(offset, size);
    // Played types are also checked field by field by libUEMF before Play reads them.
    if (Played(type) && U_emf_record_safe(reinterpret_cast<const char*>(record.Data())) == 0) {
      return Invalid(QStringLiteral("damaged record at byte %1").arg(offset));
    }
    // An empty reason means success; bytes after the end-of-file record are never visited.
    if (type == U_EMR_EOF) return {};
    // The header record at offset 0 is passed over, because ReadEnhancedMetafile reads it
    // directly.
    if (offset != 0) visit(type, record);
    // Because every size is at least 8, the offset always moves forward and the loop ends.
    offset += size;
  }
  // Reached when the bytes run out before an end-of-file record.
  return Invalid(QStringLiteral("the file ends before its last record"));
}

// Whether a record sets a binary raster operation other than copying, or
// draws a bitmap or a block fill with a raster operation that reads the
// picture.
bool UsesRasterOps(ByteView file) {
  bool found = false;
  // The reason ForEachRecord returns is ignored here; records met before any damage still count.
  ForEachRecord(file, [&found](std::uint32_t type, const ByteView& record) {
    auto readsPicture = [&record](std::uint64_t at) {
      return record.Has(at, 4) && gdi::RopUsesDestination(record.U32(at));
    };
    switch (type) {
      // Any binary raster mode other than copying the pen counts, even when no drawing follows it.
      case U_EMR_SETROP2: found = found || (record.Has(0, 12) && record.U32(8) != gdi::R2CopyPen); break;
      case U_EMR_BITBLT:
      // The operation at 40 is checked even when the record has no bitmap, which is the block-fill
      // case.
      case U_EMR_STRETCHBLT: found = found || readsPicture(40); break;
      // SetDIBitsToDevice is not listed, since it always copies.
      case U_EMR_STRETCHDIBITS: found = found || readsPicture(68); break;
      default: break;
    }
  });
  return found;
}

}  // namespace

PictureResult ReadEnhancedMetafile(ByteView file) {
  const std::uint32_t headerSize = file.U32(4);
  // The header record's type and the signature at byte 40 must match, and the file must hold at
  // least 88 bytes.
  if (!file.Has(0, HeaderMinSize) || file.U32(0) != U_EMR_HEADER || file.U32(40) != EmfSignature) {
    return {{}, Invalid(QStringLiteral("no enhanced metafile header"))};
  }
  // The declared header size must also be at least 88, a multiple of 4, and fit in the file.
  if (headerSize < HeaderMinSize || headerSize % 4 != 0 || !file.Has(0, headerSize)) {
    return {{}, Invalid(QStringLiteral("damaged header"))};
  }
  // The bounds hold inclusive corners, so 1 is added: corners (0,0) and (99,49) give 100 by 50.
  const QRectF bounds(QPointF(file.I32(8), file.I32(12)), QPointF(file.I32(16) + 1.0, file.I32(20) + 1.0));
  const std::int64_t frameLeft = file.I32(24);
  const std::int64_t frameTop = file.I32(28);
  // The frame is in hundredths of a millimetre; 64-bit arithmetic keeps the difference of two
  // 32-bit values from overflowing.
  const std::int64_t frameWidth = std::int64_t{file.I32(32)} - frameLeft;
  const std::int64_t frameHeight = std::int64_t{file.I32(36)} - frameTop;
  // The reference device's size in pixels at 72 and in millimetres at 80 give its pixels per
  // millimetre.
  const std::int64_t deviceW = file.I32(72);
  const std::int64_t deviceH = file.I32(76);
  const std::int64_t mmW = file.I32(80);
  const std::int64_t mmH = file.I32(84);
  // When any of the four reference fields is not positive, 96 pixels per inch is assumed.
  QSizeF pixelsPerMm(96.0 / 25.4, 96.0 / 25.4);
  if (deviceW > 0 && deviceH > 0 && mmW > 0 && mmH > 0) {
    pixelsPerMm = QSizeF(static_cast<double>(deviceW) / mmW, static_cast<double>(deviceH) / mmH);
  }

  // The picture's size: the frame at 96 pixels per inch, rounded as MulDiv
  // rounds; when the frame is empty, the bounds in device pixels.
  std::int64_t width = (frameWidth * 96 + 1270) / 2540;
  // Adding 1270 before dividing by 2540 rounds to the nearest value: a 2540 frame width gives
  // (243840 + 1270) / 2540 = 96.5, kept as 96. A negative frame gives a non-positive size and
  // falls back to the bounds.
  std::int64_t height = (frameHeight * 96 + 1270) / 2540;
  // The frame in reference-device pixels: hundredths of a millimetre times pixels per millimetre,
  // divided by 100.
  QRectF deviceFrame(frameLeft * pixelsPerMm.width() / 100, frameTop * pixelsPerMm.height() / 100,
                     frameWidth * pixelsPerMm.width() / 100, frameHeight * pixelsPerMm.height() / 100);
  // The bounds then supply both the picture's size and the area mapped onto it.
  if (width <= 0 || height <= 0) {
    width = static_cast<std::int64_t>(bounds.width());
    height = static_cast<std::int64_t>(bounds.height());
    deviceFrame = bounds;
  }
  if (width <= 0 || height <= 0) return {{}, Invalid(QStringLiteral("the picture has no size"))};
  if (!PictureSizeAllowed(width, height)) {
    return {{}, PictureTooLargeText(width, height)};
  }

  // The translation applies first, then the scale: a device frame at the origin 200 by 100 mapped
  // onto a 96 by 48 picture is scaled by 0.48 both ways.
  const QTransform deviceToPicture = QTransform::fromTranslate(-deviceFrame.left(), -deviceFrame.top()) *
                                     QTransform::fromScale(width / deviceFrame.width(), height / deviceFrame.height());
  // The header's 16-bit handle count at 56 sets how many object slots the player keeps.
  const std::uint16_t objectSlots = file.U16(56);
  return PlayOnCanvas(
      QSize(static_cast<int>(width), static_cast<int>(height)), UsesRasterOps(file), [&](QImage& picture) {
        GdiPlayer player(picture, objectSlots);
        player.UseEnhancedMapping(deviceToPicture, pixelsPerMm);
        EmfPlayer emf(player);
        // The second pass plays every record. Its reason, empty on success, is what the canvas
        // callback returns.
        return ForEachRecord(file, [&emf](std::uint32_t type, const ByteView& record) { emf.Play(type, record); });
      });
}

}  // namespace tavri
