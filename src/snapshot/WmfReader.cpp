// Windows metafiles with the placeable header: the header gives the
// picture's box in logical units and the units per inch; the records that
// follow are played through GdiPlayer, with the window mapped onto the
// whole picture. Record parameters are 16-bit words, many of them in
// reverse order (y before x, bottom-right before top-left).

#include <uemf.h>
#include <uwmf.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "snapshot/AnsiText.h"
#include "snapshot/DibDecoder.h"
#include "snapshot/GdiPlayer.h"
#include "snapshot/MetafileCanvas.h"
#include "snapshot/MetafileReaders.h"
#include "snapshot/PictureLimits.h"

namespace tavri {
namespace {

// The first four bytes must hold this value for the placeable header, which carries the picture's
// size, to be present.
constexpr std::uint32_t PlaceableKey = 0x9AC6CDD7;
constexpr std::uint64_t PlaceableSize = 22;
constexpr std::uint64_t HeaderSize = 18;
// The 22-byte placeable header and the 18-byte standard header come first, so the records start at
// byte 40.
constexpr std::uint64_t RecordsStart = PlaceableSize + HeaderSize;
// Used when the header's units-per-inch field is zero; at 96 dots per inch this makes 15 units a
// pixel.
constexpr std::uint16_t DefaultUnitsPerInch = 1440;
// Bitmap records with this usage value are not drawn; Blit returns before decoding them.
constexpr std::uint32_t DibPalColors = 1;

// Three bytes read as red, green and blue; the fourth byte of the stored colour is not read.
QColor Colour(const ByteView& r, std::uint64_t at) {
  return QColor(r.U8(at), r.U8(at + 1), r.U8(at + 2));
}
// A point stored as y, x.
QPointF PointYX(const ByteView& r, std::uint64_t at) {
  return QPointF(r.I16(at + 2), r.I16(at));
}
// A rectangle stored as bottom, right, top, left.
QRectF RectBRTL(const ByteView& r, std::uint64_t at) {
  return QRectF(QPointF(r.I16(at + 6), r.I16(at + 4)), QPointF(r.I16(at + 2), r.I16(at)));
}

// Unlike PointYX, the points here are stored x before y. An empty vector comes back when the count
// exceeds MaxPointsPerRecord or the record is too short for count pairs of words. Callers compare
// the size with the count to tell this case from a real empty list.
std::vector<QPointF> Points(const ByteView& r, std::uint64_t at, std::uint64_t count) {
  if (count > MaxPointsPerRecord || !r.HasArray(at, count, 4)) return {};
  std::vector<QPointF> points;
  points.reserve(static_cast<std::size_t>(count));
  for (std::uint64_t i = 0; i < count; ++i) points.emplace_back(r.I16(at + 4 * i), r.I16(at + 4 * i + 2));
  return points;
}

// Turns each record's function and parameter bytes into calls on the borrowed GdiPlayer. The
// GdiPlayer holds the object table, the drawing state and the picture; WmfPlayer keeps no state of
// its own.
class WmfPlayer {
 public:
  explicit WmfPlayer(GdiPlayer& player) : p_(player) {}
  void Play(std::uint16_t function, const ByteView& r);

 private:
  void PolyPolygon(const ByteView& r);
  void TextOut(const ByteView& r);
  void ExtTextOut(const ByteView& r);
  void Font(const ByteView& r);
  void Blit(std::uint16_t function, const ByteView& r);

  // A reference, so the GdiPlayer must outlive this WmfPlayer.
  GdiPlayer& p_;
};

void WmfPlayer::Play(std::uint16_t function, const ByteView& r) {
  // A record starts with its 4-byte size and its 2-byte function, so parameters begin at byte 6.
  // need(n) checks that the record reaches byte n; a record that is too short is ignored without
  // an error.
  auto need = [&r](std::uint64_t size) { return r.Has(0, size); };
  // The low byte of the function selects the record. The high byte is the parameter word count,
  // which Blit relies on.
  switch (function & 0xFF) {
    case U_WMR_SETBKCOLOR:
      if (need(10)) p_.SetBackColour(Colour(r, 6));
      break;
    case U_WMR_SETBKMODE:
      if (need(8)) p_.SetBackMode(r.U16(6));
      break;
    case U_WMR_SETPOLYFILLMODE:
      if (need(8)) p_.SetFillMode(r.U16(6));
      break;
    case U_WMR_SETROP2:
      if (need(8)) p_.SetRop2(r.U16(6));
      break;
    case U_WMR_SETTEXTCOLOR:
      if (need(10)) p_.SetTextColour(Colour(r, 6));
      break;
    case U_WMR_SETTEXTALIGN:
      if (need(8)) p_.SetTextAlign(r.U16(6));
      break;
    case U_WMR_SETWINDOWORG:
      if (need(10)) p_.SetWindowOrg(PointYX(r, 6));
      break;
    case U_WMR_SETWINDOWEXT: {
      if (need(10)) {
        const QPointF e = PointYX(r, 6);
        // The extent is stored y then x, so the point's x and y become the width and the height.
        p_.SetWindowExt(QSizeF(e.x(), e.y()));
      }
      break;
    }
    case U_WMR_OFFSETWINDOWORG:
      if (need(10)) p_.OffsetWindowOrg(PointYX(r, 6));
      break;
    case U_WMR_SCALEWINDOWEXT:
      // The four words are passed in the reverse of their stored order, the last one stored first.
      if (need(14)) p_.ScaleWindowExt(r.I16(12), r.I16(10), r.I16(8), r.I16(6));
      break;
    case U_WMR_LINETO:
      if (need(10)) p_.LineTo(PointYX(r, 6));
      break;
    case U_WMR_MOVETO:
      if (need(10)) p_.MoveTo(PointYX(r, 6));
      break;
    case U_WMR_INTERSECTCLIPRECT:
      if (need(14)) p_.IntersectClip(RectBRTL(r, 6));
      break;
    case U_WMR_ARC:
    case U_WMR_PIE:
    case U_WMR_CHORD:
      if (need(22)) {
        const auto kind = (function & 0xFF) == U_WMR_ARC   ? GdiPlayer::ArcKind::Arc
                          : (function & 0xFF) == U_WMR_PIE ? GdiPlayer::ArcKind::Pie
                                                           : GdiPlayer::ArcKind::Chord;
        // The rectangle stored at byte 14 is passed first, then the point at 10, then the point at
        // 6, each read y before x.
        p_.Arc(kind, RectBRTL(r, 14), PointYX(r, 10), PointYX(r, 6));
      }
      break;
    case U_WMR_ELLIPSE:
      if (need(14)) p_.Ellipse(RectBRTL(r, 6));
      break;
    case U_WMR_RECTANGLE:
      if (need(14)) p_.Rectangle(RectBRTL(r, 6));
      break;
    case U_WMR_ROUNDRECT:
      // The rectangle sits at byte 10; the corner size takes its width from byte 8 and its height
      // from byte 6.
      if (need(18)) p_.RoundRect(RectBRTL(r, 10), QSizeF(r.I16(8), r.I16(6)));
      break;
    case U_WMR_PATBLT:
      // The raster operation comes first, at byte 6. The rectangle follows as height, width, y and
      // x, so it is read x from byte 16, y from 14, width from 12 and height from 10.
      if (need(18)) p_.PatternFill(QRectF(r.I16(16), r.I16(14), r.I16(12), r.I16(10)), r.U32(6));
      break;
    // SAVEDC has no parameters, so it needs no length check.
    case U_WMR_SAVEDC: p_.SaveDC(); break;
    case U_WMR_RESTOREDC:
      if (need(8)) p_.RestoreDC(r.I16(6));
      break;
    case U_WMR_SETPIXEL:
      if (need(14)) p_.SetPixel(PointYX(r, 10), Colour(r, 6));
      break;
    case U_WMR_POLYGON:
    case U_WMR_POLYLINE:
      if (need(8)) {
        const std::uint64_t count = r.U16(6);
        const std::vector<QPointF> points = Points(r, 8, count);
        // A shorter result means the record was too short or over the limit, and then nothing of
        // it is drawn.
        if (points.size() != count) break;
        if ((function & 0xFF) == U_WMR_POLYGON) {
          p_.Polygon(points);
        } else {
          p_.Polyline(points);
        }
      }
      break;
    case U_WMR_POLYPOLYGON:
      if (need(8)) PolyPolygon(r);
      break;
    case U_WMR_TEXTOUT:
      if (need(8)) TextOut(r);
      break;
    case U_WMR_EXTTEXTOUT:
      if (need(14)) ExtTextOut(r);
      break;
    case U_WMR_SELECTOBJECT:
      if (need(8)) p_.SelectObject(r.U16(6));
      break;
    case U_WMR_DELETEOBJECT:
      if (need(8)) p_.DeleteObject(r.U16(6));
      break;
    case U_WMR_CREATEPENINDIRECT:
      // Style at byte 6, width at 8 and colour at 12; the word at 10 is not read.
      if (need(16)) p_.AddObject(gdi::Pen{r.U16(6), static_cast<double>(r.I16(8)), true, Colour(r, 12), {}});
      break;
    case U_WMR_CREATEBRUSHINDIRECT:
      // Style at byte 6, colour at 8 and a further word at 12.
      if (need(14)) p_.AddObject(gdi::Brush{r.U16(6), Colour(r, 8), r.U16(12)});
      break;
    case U_WMR_CREATEFONTINDIRECT:
      if (need(24)) Font(r);
      break;
    // Objects the player does not draw with still take their slot, so that
    // the indices of later objects stay right.
    case U_WMR_CREATEPALETTE:
    case U_WMR_CREATEPATTERNBRUSH:
    case U_WMR_DIBCREATEPATTERNBRUSH:
    case U_WMR_CREATEREGION:
    case U_WMR_CREATEBITMAPINDIRECT:
    case U_WMR_CREATEBITMAP: p_.AddObject(gdi::Placeholder{}); break;
    case U_WMR_DIBBITBLT:
    case U_WMR_DIBSTRETCHBLT:
    case U_WMR_STRETCHDIB:
    // Blit checks the lengths itself, because the layout depends on the record type and on whether
    // a bitmap follows.
    case U_WMR_SETDIBTODEV: Blit(function, r); break;
    default: break;
  }
}

// Layout: the polygon count at byte 6, one point count for each polygon, then all the points as x,
// y pairs. The sum is taken in 64 bits, so it cannot overflow, and Points caps it. Example: counts
// 3 and 4 read 7 points from byte 12 and split them into points 0 to 2 and points 3 to 6.
void WmfPlayer::PolyPolygon(const ByteView& r) {
  const std::uint64_t polys = r.U16(6);
  if (!r.HasArray(8, polys, 2)) return;
  std::uint64_t total = 0;
  for (std::uint64_t i = 0; i < polys; ++i) total += r.U16(8 + 2 * i);
  const std::vector<QPointF> all = Points(r, 8 + 2 * polys, total);
  if (all.size() != total) return;
  std::vector<std::vector<QPointF>> polygons;
  std::uint64_t used = 0;
  for (std::uint64_t i = 0; i < polys; ++i) {
    const std::uint64_t n = r.U16(8 + 2 * i);
    polygons.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(used),
                          all.begin() + static_cast<std::ptrdiff_t>(used + n));
    used += n;
  }
  p_.PolyPolygon(polygons);
}

// Count, string padded to an even length, then y and x.
void WmfPlayer::TextOut(const ByteView& r) {
  const std::uint64_t count = r.U16(6);
  // Example: "Hi" (count 2) puts the coordinates at byte 10; "Hey" (count 3, padded to 4) puts
  // them at byte 12.
  const std::uint64_t after = 8 + count + (count & 1);
  // This check also proves that the string bytes are there, since they lie before `after`.
  if (!r.Has(after, 4)) return;
  std::vector<double> advances;
  // The text is decoded with the character set of the font currently selected.
  const QString text = DecodeAnsiText(r.Sub(8, count), p_.FontCharset(), advances);
  p_.Text(PointYX(r, after), text, {}, 0, std::nullopt);
}

// y, x, count, options, the rectangle when the options use it, the string
// padded to an even length, then optionally one 16-bit advance a character.
void WmfPlayer::ExtTextOut(const ByteView& r) {
  const std::uint64_t count = r.U16(10);
  const std::uint32_t options = r.U16(12);
  std::uint64_t at = 14;
  std::optional<QRectF> rect;
  // The rectangle is present only with the opaque or clipped option. It is read left, top, right,
  // bottom, unlike the reversed rectangles of the other records.
  if ((options & (gdi::EtoOpaque | gdi::EtoClipped)) != 0) {
    if (!r.Has(at, 8)) return;
    rect = QRectF(QPointF(r.I16(at), r.I16(at + 2)), QPointF(r.I16(at + 4), r.I16(at + 6)));
    at += 8;
  }
  if (!r.Has(at, count)) return;
  std::vector<double> advances;
  // The advances follow the padded string: for count 3 starting at byte 14 they begin at byte 18.
  // If the record is too short for all of them, none are used and the list stays empty.
  const std::uint64_t dxAt = at + count + (count & 1);
  if (r.HasArray(dxAt, count, 2)) {
    for (std::uint64_t i = 0; i < count; ++i) advances.push_back(r.I16(dxAt + 2 * i));
  }
  const QString text = DecodeAnsiText(r.Sub(at, count), p_.FontCharset(), advances);
  p_.Text(PointYX(r, 6), text, advances, options, rect);
}

void WmfPlayer::Font(const ByteView& r) {
  gdi::Font font;
  // The font record holds height at byte 6, escapement at 10, weight at 14, the three style bytes
  // at 16 to 18 and the character set at 19. The words at 8 and 12 and the bytes 20 to 23 are not
  // read.
  font.height = r.I16(6);
  font.escapement = r.I16(10);
  font.weight = r.I16(14);
  font.italic = r.U8(16) != 0;
  font.underline = r.U8(17) != 0;
  font.strikeOut = r.U8(18) != 0;
  font.charset = r.U8(19);
  // The face name ends at its first zero byte, at the record's end, or after 32 bytes, whichever
  // comes first.
  std::uint64_t length = 0;
  while (length < 32 && r.Has(24 + length, 1) && r.U8(24 + length) != 0) ++length;
  std::vector<double> none;
  font.face = DecodeAnsiText(r.Sub(24, length), font.charset, none);
  p_.AddObject(font);
}

void WmfPlayer::Blit(std::uint16_t function, const ByteView& r) {
  // Without a bitmap the record is one word longer than its function's
  // parameter count says (a reserved word) and is a pattern fill.
  const std::uint64_t paramWords = function >> 8;
  // Example: when the high byte gives 8 parameter words, a 22-byte record, (8 + 3) x 2, has no
  // bitmap. Those 22 bytes are 6 header bytes, the 8 words and the reserved word.
  const bool noBitmap = r.Size() == (paramWords + 3) * 2;
  const std::uint16_t type = function & 0xFF;
  QRectF destination;
  QRectF source;
  std::uint64_t dibAt = 0;
  std::uint32_t usage = 0;
  // SETDIBTODEV carries no raster operation and copies; the other records hold the operation at
  // byte 6.
  const std::uint32_t rop = type == U_WMR_SETDIBTODEV ? gdi::RopSrcCopy : r.U32(6);
  if (type == U_WMR_DIBBITBLT) {
    const std::uint64_t base = noBitmap ? 12 : 10;  // after the rop (and the reserved word)
    if (!r.Has(0, base + 12)) return;
    // From the base on, the words are source y, source x, then destination height, width, y and x.
    // The destination's size also serves as the source's size.
    destination = QRectF(r.I16(base + 10), r.I16(base + 8), r.I16(base + 6), r.I16(base + 4));
    source = QRectF(r.I16(base + 2), r.I16(base), destination.width(), destination.height());
    dibAt = base + 12;
  } else if (type == U_WMR_DIBSTRETCHBLT) {
    const std::uint64_t base = noBitmap ? 12 : 10;
    if (!r.Has(0, base + 16)) return;
    destination = QRectF(r.I16(base + 14), r.I16(base + 12), r.I16(base + 10), r.I16(base + 8));
    source = QRectF(r.I16(base + 6), r.I16(base + 4), r.I16(base + 2), r.I16(base));
    dibAt = base + 16;
  } else if (type == U_WMR_STRETCHDIB) {
    // STRETCHDIB has its usage at byte 10. Source height, width, y and x are at bytes 12 to 18,
    // destination height, width, y and x at bytes 20 to 26, and the bitmap starts at byte 28.
    if (!r.Has(0, 28)) return;
    usage = r.U16(10);
    destination = QRectF(r.I16(26), r.I16(24), r.I16(22), r.I16(20));
    source = QRectF(r.I16(18), r.I16(16), r.I16(14), r.I16(12));
    dibAt = 28;
  } else {
    // SETDIBTODEV has its usage at byte 6 and two words that are not read. Source y and x are at
    // bytes 12 and 14, destination height, width, y and x at bytes 16 to 22.
    if (!r.Has(0, 24)) return;
    usage = r.U16(6);
    destination = QRectF(r.I16(22), r.I16(20), r.I16(18), r.I16(16));
    source = QRectF(r.I16(14), r.I16(12), destination.width(), destination.height());
    dibAt = 24;
  }
  // Only the two blit records are read in a form without a bitmap; for the other records noBitmap
  // is not acted on.
  if (noBitmap && (type == U_WMR_DIBBITBLT || type == U_WMR_DIBSTRETCHBLT)) {
    p_.PatternFill(destination, rop);
    return;
  }
  if (usage == DibPalColors) return;
  const ByteView packed = r.From(dibAt);
  const QImage bitmap = DecodePackedDib(packed);
  if (bitmap.isNull()) return;
  // Source rows of a bottom-up bitmap count from its last row.
  const bool bottomUp = packed.U32(0) == 12 || packed.I32(8) > 0;
  // Example: a 100-row bitmap with source y 10 and height 20 draws the rows starting at 100 - 10 -
  // 20 = 70 from the top.
  const double top = bottomUp ? bitmap.height() - source.y() - source.height() : source.y();
  p_.Bitmap(destination, bitmap, QRectF(source.x(), top, source.width(), source.height()), rop);
}

QString Invalid(const QString& why) {
  return QStringLiteral("invalid metafile: %1").arg(why);
}

// Calls `visit` with each record's function and bytes, up to the end
// record; the reason when the records are damaged or end too soon.
QString ForEachRecord(ByteView file, const std::function<void(std::uint16_t, const ByteView&)>& visit) {
  // Points one past the file's last byte; this is the bound that U_WMRRECSAFE_get checks records
  // against.
  const char* end = reinterpret_cast<const char*>(file.Data()) + file.Size();
  std::uint64_t offset = RecordsStart;
  while (file.Has(offset, 6)) {
    // The size field counts 16-bit words, so it is doubled; in 64 bits this cannot overflow.
    const std::uint64_t size = std::uint64_t{file.U32(offset)} * 2;
    const auto* record = reinterpret_cast<const char*>(file.Data()) + offset;
    // The size-below-6 test stops a zero size from repeating the same offset forever. The record
    // must also pass U_WMRRECSAFE_get with the same size.
    if (size < 6 || !file.Has(offset, size) || U_WMRRECSAFE_get(record, end) != size) {
      return Invalid(QStringLiteral("damaged record at byte %1").arg(offset));
    }
    const std::uint16_t function = file.U16(offset + 4);
    // A zero function is the end record. Reaching it is the only way to succeed, and any bytes
    // after it are ignored.
    if (function == 0) return {};
    visit(function, file.Sub(offset, size));
    offset += size;
  }
  return Invalid(QStringLiteral("the file ends before its last record"));
}

// Whether a record sets a binary raster operation other than copying, or
// draws a bitmap or a block fill with a raster operation that reads the
// picture.
bool UsesRasterOps(ByteView file) {
  // The reason ForEachRecord returns is dropped here; the play in ReadWindowsMetafile walks the
  // records again and returns it.
  bool found = false;
  ForEachRecord(file, [&found](std::uint16_t function, const ByteView& record) {
    switch (function & 0xFF) {
      case U_WMR_SETROP2: found = found || (record.Has(0, 8) && record.U16(6) != gdi::R2CopyPen); break;
      case U_WMR_PATBLT:
      case U_WMR_DIBBITBLT:
      case U_WMR_DIBSTRETCHBLT:
      // SETDIBTODEV is left out because its operation is always a copy.
      case U_WMR_STRETCHDIB: found = found || (record.Has(0, 10) && gdi::RopUsesDestination(record.U32(6))); break;
      default: break;
    }
  });
  return found;
}

}  // namespace

PictureResult ReadWindowsMetafile(ByteView file) {
  // Only placeable metafiles are read, because without that header the picture has no size.
  if (file.U32(0) != PlaceableKey) {
    return {{}, Invalid(QStringLiteral("no placeable header, so the picture has no size"))};
  }
  // Byte 22 is the standard header's type, which must be 1 or 2. Byte 24 is its size in words,
  // which must be 9.
  if (!file.Has(0, RecordsStart) || (file.U16(22) != 1 && file.U16(22) != 2) || file.U16(24) != HeaderSize / 2) {
    return {{}, Invalid(QStringLiteral("damaged header"))};
  }
  // The box is read as left, top, right and bottom from bytes 6 to 12, in logical units.
  const QRectF box(QPointF(file.I16(6), file.I16(8)), QPointF(file.I16(10), file.I16(12)));
  const std::int64_t unitsPerInch = file.U16(14) != 0 ? file.U16(14) : DefaultUnitsPerInch;
  // Scaled to 96 dots per inch, rounding half up: 2880 units at 1440 units per inch give (2880 x
  // 96 + 720) / 1440 = 192 pixels. llabs lets a box stored right to left or bottom to top count as
  // well.
  const std::int64_t width = (std::llabs(static_cast<long long>(box.width())) * 96 + unitsPerInch / 2) / unitsPerInch;
  const std::int64_t height = (std::llabs(static_cast<long long>(box.height())) * 96 + unitsPerInch / 2) / unitsPerInch;
  if (width <= 0 || height <= 0) return {{}, Invalid(QStringLiteral("the picture has no size"))};
  if (!PictureSizeAllowed(width, height)) return {{}, PictureTooLargeText(width, height)};

  // The object count in the standard header, at byte 32, sets the size of the player's object
  // table.
  const std::uint16_t objectSlots = file.U16(32);
  return PlayOnCanvas(
      QSize(static_cast<int>(width), static_cast<int>(height)), UsesRasterOps(file), [&](QImage& picture) {
        GdiPlayer player(picture, objectSlots);
        player.UseWindowsMapping(box);
        WmfPlayer wmf(player);
        return ForEachRecord(file,
                             [&wmf](std::uint16_t function, const ByteView& record) { wmf.Play(function, record); });
      });
}

}  // namespace tavri
