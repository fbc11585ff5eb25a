#pragma once
// The drawing state of a metafile being played: the graphics objects that
// records create (pens, brushes, fonts), the selected ones, colours and
// modes, and the coordinate mapping from logical units to the picture's
// pixels. Values and codes are those of the Windows graphics interface that
// metafiles record.

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "snapshot/RasterOps.h"

namespace tavri::gdi {

// Pen styles (low four bits of the style word).
constexpr std::uint32_t PsSolid = 0;
constexpr std::uint32_t PsDash = 1;
constexpr std::uint32_t PsDot = 2;
constexpr std::uint32_t PsDashDot = 3;
constexpr std::uint32_t PsDashDotDot = 4;
constexpr std::uint32_t PsNull = 5;
constexpr std::uint32_t PsUserStyle = 7;  // dashes from the pen's style entries
constexpr std::uint32_t PsAlternate = 8;  // every other pixel (cosmetic pens)
constexpr std::uint32_t PsStyleMask = 0x0F;
constexpr std::uint32_t PsEndcapMask = 0x0F00;
constexpr std::uint32_t PsEndcapSquare = 0x0100;
constexpr std::uint32_t PsEndcapFlat = 0x0200;
constexpr std::uint32_t PsJoinMask = 0xF000;
constexpr std::uint32_t PsJoinBevel = 0x1000;
constexpr std::uint32_t PsJoinMiter = 0x2000;
constexpr std::uint32_t PsGeometric = 0x00010000;

// Brush styles and hatches.
constexpr std::uint32_t BsSolid = 0;
constexpr std::uint32_t BsNull = 1;
constexpr std::uint32_t BsHatched = 2;

// Background modes, fill modes, text alignment, text options.
constexpr std::uint32_t Transparent = 1;
constexpr std::uint32_t Opaque = 2;
constexpr std::uint32_t Alternate = 1;
constexpr std::uint32_t Winding = 2;
constexpr std::uint32_t TaUpdateCp = 1;
constexpr std::uint32_t TaRight = 2;
constexpr std::uint32_t TaCenter = 6;
constexpr std::uint32_t TaHorizontalMask = 6;
constexpr std::uint32_t TaBottom = 8;
constexpr std::uint32_t TaBaseline = 24;
constexpr std::uint32_t TaVerticalMask = 24;
constexpr std::uint32_t EtoOpaque = 2;
constexpr std::uint32_t EtoClipped = 4;

// Mapping modes.
constexpr std::uint32_t MmText = 1;
constexpr std::uint32_t MmLoMetric = 2;
constexpr std::uint32_t MmHiMetric = 3;
constexpr std::uint32_t MmLoEnglish = 4;
constexpr std::uint32_t MmHiEnglish = 5;
constexpr std::uint32_t MmTwips = 6;
constexpr std::uint32_t MmIsotropic = 7;
constexpr std::uint32_t MmAnisotropic = 8;

// Binary raster operations (SetROP2): how a pen's or brush's colour P
// combines with the picture's colour D.
constexpr std::uint32_t R2Black = 1;         // 0
constexpr std::uint32_t R2NotMergePen = 2;   // ~(P | D)
constexpr std::uint32_t R2MaskNotPen = 3;    // ~P & D
constexpr std::uint32_t R2NotCopyPen = 4;    // ~P
constexpr std::uint32_t R2MaskPenNot = 5;    // P & ~D
constexpr std::uint32_t R2Not = 6;           // ~D
constexpr std::uint32_t R2XorPen = 7;        // P ^ D
constexpr std::uint32_t R2NotMaskPen = 8;    // ~(P & D)
constexpr std::uint32_t R2MaskPen = 9;       // P & D
constexpr std::uint32_t R2NotXorPen = 10;    // ~(P ^ D)
constexpr std::uint32_t R2Nop = 11;          // D
constexpr std::uint32_t R2MergeNotPen = 12;  // ~P | D
constexpr std::uint32_t R2CopyPen = 13;      // P
constexpr std::uint32_t R2MergePenNot = 14;  // P | ~D
constexpr std::uint32_t R2MergePen = 15;     // P | D
constexpr std::uint32_t R2White = 16;        // 1

struct Pen {
  std::uint32_t style = PsSolid;
  double width = 0;  // logical units when geometric; 0 = one pixel
  bool geometric = false;
  QColor colour = Qt::black;
  // PsUserStyle: lengths of dash, gap, dash, gap... in logical units for a
  // geometric pen, in pixels for a cosmetic one.
  std::vector<double> dashes;
};

// The most style entries a pen may have.
constexpr std::size_t MaxStyleEntries = 16;

struct Brush {
  std::uint32_t style = BsSolid;
  QColor colour = Qt::white;
  std::uint32_t hatch = 0;
};

// The character set of fonts made without one (stock fonts): ANSI.
constexpr std::uint8_t AnsiCharset = 0;

struct Font {
  double height = 0;      // logical units; < 0 character height, > 0 cell height, 0 default
  double escapement = 0;  // tenths of a degree, counter-clockwise
  int weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  std::uint8_t charset = AnsiCharset;  // how 8-bit text in this font is encoded (AnsiText.h)
  QString face;
};

// An object that takes a slot in the object table but that the player does
// not draw with (palettes, regions, pattern brushes).
struct Placeholder {};

using Object = std::variant<std::monostate, Pen, Brush, Font, Placeholder>;

// The device context's state, saved and restored as a whole.
struct State {
  Pen pen;
  Brush brush;
  Font font;
  QColor textColour = Qt::black;
  QColor backColour = Qt::white;
  std::uint32_t backMode = Opaque;
  std::uint32_t textAlign = 0;
  std::uint32_t fillMode = Alternate;
  std::uint32_t rop2 = R2CopyPen;
  std::uint32_t mapMode = MmText;
  QPointF windowOrg;
  QSizeF windowExt{1, 1};
  QPointF viewportOrg;
  QSizeF viewportExt{1, 1};
  QTransform world;
  QPointF current;             // current position, logical units
  std::optional<QRectF> clip;  // picture pixels
};

}  // namespace tavri::gdi
