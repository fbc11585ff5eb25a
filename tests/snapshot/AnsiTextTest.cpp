// 8-bit text of metafile records decoded in the code page of its font's
// character set, and its advances regrouped a character.

#include <gtest/gtest.h>

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

#include "snapshot/AnsiText.h"

namespace tavri {
namespace {

ByteView View(const std::string& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

TEST(AnsiText, CharacterSetNamesTheCodePage) {
  struct Case {
    std::uint8_t charset;
    std::string bytes;
    const char* text;  // UTF-8
  };
  const Case cases[] = {
      {0, "\x80\x96\x84\x93\x85\x99\x8c", "€–„“…™Œ"},  // ANSI: Windows-1252, as LibreOffice writes
      {1,
       "\xb0"
       "C \x96 day",
       "°C – day"},                                 // DEFAULT, as gnuplot writes
      {204, "\xcf\xf0\xe8\xe2\xe5\xf2", "Привет"},  // RUSSIAN: Windows-1251
      {238, "\x8a\xe8\xf8", "Ščř"},                 // EASTEUROPE: Windows-1250
      {161, "\xc1\xe8", "Αθ"},                      // GREEK: Windows-1253
      {255, "\xb0\xdb", "░█"},                      // OEM: code page 437
      {128,
       "\x82\xa0"
       "A",
       "あA"},                              // SHIFTJIS: two bytes a character
      {2, "\x80\xe0", "\xc2\x80\xc3\xa0"},  // SYMBOL: one character a byte, unchanged
  };
  for (const Case& c : cases) {
    std::vector<double> advances;
    EXPECT_EQ(DecodeAnsiText(View(c.bytes), c.charset, advances), QString::fromUtf8(c.text))
        << "charset " << int{c.charset};
    EXPECT_TRUE(advances.empty());
  }
}

// One advance a byte comes back as one a character: a double-byte
// character's two advances add up.
TEST(AnsiText, AdvancesFollowTheCharacters) {
  std::vector<double> advances = {5, 6, 7, 8};
  EXPECT_EQ(DecodeAnsiText(View("\x82\xa0"
                                "A\x82"),
                           128, advances),
            QString::fromUtf8("あA"));
  EXPECT_EQ(advances, (std::vector<double>{11, 7})) << "an unfinished last character is dropped";
  advances = {5, 6, 7};
  EXPECT_EQ(DecodeAnsiText(View("\x80\x96x"), 0, advances), QString::fromUtf8("€–x"));
  EXPECT_EQ(advances, (std::vector<double>{5, 6, 7}));
  advances = {5, 6};
  EXPECT_EQ(DecodeAnsiText(View("\x80\x96x"), 0, advances), QString::fromUtf8("€–x"));
  EXPECT_TRUE(advances.empty()) << "advances that do not match the bytes are dropped";
}

}  // namespace
}  // namespace tavri
