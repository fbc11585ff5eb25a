#pragma once
// 8-bit text of metafile records (EMR_EXTTEXTOUTA, META_TEXTOUT,
// META_EXTTEXTOUT, font names of Windows metafiles), encoded in the
// Windows code page that the font's character set names: ANSI_CHARSET is
// Windows-1252, so 0x80 is the euro sign and 0x96 an en dash, not the
// Latin-1 control characters; DEFAULT_CHARSET is taken as Windows-1252 too,
// the code page of the systems that write such files. Double-byte code
// pages (Japanese, Chinese, Korean) take one or two bytes a character.
//
// Symbol fonts (SYMBOL_CHARSET) and character sets without a code page
// that Qt's converters know keep one character a byte, as Latin-1.

#include <QString>

#include <cstdint>
#include <vector>

#include "snapshot/ByteView.h"

namespace tavri {

// The name of the code page, as Qt's converters know it, of a font's
// character set; nullptr when it names none (symbol fonts, unknown sets).
const char* CodePageOfCharset(std::uint8_t charset);

// `bytes` decoded in the code page of `charset`. `advances` holds one
// advance a byte (or is empty); it comes back with one a character of the
// result, a character's being the sum of its bytes' advances.
QString DecodeAnsiText(ByteView bytes, std::uint8_t charset, std::vector<double>& advances);

}  // namespace tavri
