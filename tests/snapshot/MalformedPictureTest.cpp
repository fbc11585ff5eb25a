// Damaged and hostile picture files never crash the loader: a generated,
// seeded corpus per format (valid files cut short at many lengths, with
// bytes flipped at random, with sizes, counts and offsets set to extreme
// values, and random bytes behind a valid start) gives for every case either
// a picture within the limits or a reason. Run under the sanitizers too.

#include <gtest/gtest.h>

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "TestPictures.h"
#include "snapshot/ByteView.h"
#include "snapshot/PictureLimits.h"
#include "snapshot/PictureLoader.h"

namespace tavri {
namespace {

// A field of the valid file to set to extreme values: offset and width in bytes.
struct Field {
  int offset;
  int width;
};

struct Format {
  const char* name;
  const char* extension;
  std::function<QByteArray()> valid;
  // Fields holding sizes, counts and offsets.
  std::function<std::vector<Field>(const QByteArray&)> fields;
  std::uint32_t seed;
  friend void PrintTo(const Format& c, std::ostream* out) { *out << c.name; }
};

ByteView View(const QByteArray& b) {
  return {reinterpret_cast<const std::uint8_t*>(b.constData()), static_cast<std::size_t>(b.size())};
}

std::vector<Field> BmpFields(const QByteArray&) {
  // File size, pixel offset; header size, width, height, bit count,
  // compression, image size, colours used.
  return {{2, 4}, {10, 4}, {14, 4}, {18, 4}, {22, 4}, {28, 2}, {30, 4}, {34, 4}, {46, 4}};
}

std::vector<Field> IcoFields(const QByteArray& file) {
  // Image count; the first entry's width, height, colour count, size and
  // offset; the embedded bitmap's header size, width, height and bit count.
  const int image = static_cast<int>(View(file).U32(18));
  return {{4, 2},  {6, 1},     {7, 1},         {8, 1},         {14, 4},
          {18, 4}, {image, 4}, {image + 4, 4}, {image + 8, 4}, {image + 14, 2}};
}

std::vector<Field> EmfFields(const QByteArray& file) {
  // Every record's size and its first eight parameter words (counts,
  // offsets, sizes, indices, coordinates).
  std::vector<Field> fields;
  const ByteView v = View(file);
  for (std::uint64_t at = 0; v.Has(at, 8) && v.U32(at + 4) >= 8;) {
    const std::uint32_t size = v.U32(at + 4);
    fields.push_back({static_cast<int>(at + 4), 4});
    for (std::uint32_t p = 8; p < size && p < 40; p += 4) fields.push_back({static_cast<int>(at + p), 4});
    at += size;
  }
  fields.push_back({56, 2});  // object count
  return fields;
}

std::vector<Field> WmfFields(const QByteArray& file) {
  // The placeable box and units per inch, the object count, then every
  // record's size and its first eight parameter words.
  std::vector<Field> fields = {{6, 2}, {8, 2}, {10, 2}, {12, 2}, {14, 2}, {32, 2}};
  const ByteView v = View(file);
  for (std::uint64_t at = 40; v.Has(at, 6) && v.U32(at) >= 3;) {
    const std::uint64_t size = std::uint64_t{v.U32(at)} * 2;
    fields.push_back({static_cast<int>(at), 4});
    for (std::uint64_t p = 6; p < size && p < 22; p += 2) fields.push_back({static_cast<int>(at + p), 2});
    at += size;
  }
  return fields;
}

const Format Formats[] = {
    {"bmp32", "bmp", test::SceneBmp32, BmpFields, 11}, {"bmp8", "bmp", test::SceneBmp8, BmpFields, 12},
    {"ico", "ico", test::SceneIco, IcoFields, 13},     {"emf", "emf", test::SceneEmf, EmfFields, 14},
    {"wmf", "wmf", test::SceneWmf, WmfFields, 15},
};

class Malformed : public testing::TestWithParam<Format> {
 protected:
  // Either a picture within the limits and no reason, or a reason and no picture.
  PictureResult Decode(const QByteArray& bytes, const std::string& what) {
    const PictureResult r = DecodePicture(QString::fromLatin1(GetParam().extension), bytes);
    if (r.error.isEmpty()) {
      EXPECT_FALSE(r.picture.isNull()) << what;
      EXPECT_TRUE(PictureSizeAllowed(r.picture.width(), r.picture.height())) << what;
    } else {
      EXPECT_TRUE(r.picture.isNull()) << what;
    }
    return r;
  }
};

TEST_P(Malformed, CutShortIsRefused) {
  const QByteArray valid = GetParam().valid();
  ASSERT_TRUE(DecodePicture(QString::fromLatin1(GetParam().extension), valid).error.isEmpty());
  const qsizetype step = std::max<qsizetype>(1, valid.size() / 300);
  for (qsizetype length = 0; length < valid.size(); length += step) {
    const std::string what = "cut to " + std::to_string(length) + " of " + std::to_string(valid.size());
    EXPECT_FALSE(Decode(valid.left(length), what).error.isEmpty()) << what;
  }
}

TEST_P(Malformed, FlippedBytesAreReadOrRefused) {
  const QByteArray valid = GetParam().valid();
  std::mt19937 random(GetParam().seed);
  for (int n = 0; n < 300; ++n) {
    QByteArray bytes = valid;
    const int flips = std::uniform_int_distribution<int>(1, 8)(random);
    for (int f = 0; f < flips; ++f) {
      const auto at = std::uniform_int_distribution<qsizetype>(0, bytes.size() - 1)(random);
      bytes[at] = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
    }
    Decode(bytes, "flip case " + std::to_string(n));
  }
}

TEST_P(Malformed, ExtremeSizesCountsAndOffsetsAreReadOrRefused) {
  const QByteArray valid = GetParam().valid();
  const std::uint32_t extremes[] = {0, 1, 0x7FFF, 0x8000, 0xFFFF, 16385, 0x10000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
  for (const Field& field : GetParam().fields(valid)) {
    ASSERT_LE(field.offset + field.width, valid.size());
    for (const std::uint32_t value : extremes) {
      QByteArray bytes = valid;
      for (int i = 0; i < field.width; ++i) bytes[field.offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
      Decode(bytes, "field at " + std::to_string(field.offset) + " = " + std::to_string(value));
    }
  }
}

TEST_P(Malformed, RandomBytesBehindAValidStartAreReadOrRefused) {
  const QByteArray valid = GetParam().valid();
  std::mt19937 random(GetParam().seed + 100);
  for (int n = 0; n < 100; ++n) {
    const auto kept = std::uniform_int_distribution<qsizetype>(0, std::min<qsizetype>(valid.size(), 120))(random);
    QByteArray bytes = valid.left(kept);
    const int extra = std::uniform_int_distribution<int>(0, 4000)(random);
    for (int i = 0; i < extra; ++i) bytes.append(static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random)));
    Decode(bytes, "random case " + std::to_string(n));
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, Malformed, testing::ValuesIn(Formats),
                         [](const testing::TestParamInfo<Format>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavri
