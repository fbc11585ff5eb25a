#include "snapshot/BmpWriter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace tavri {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t Junk = 0xDEADBEEF;  // beyond the width: never written

// 3 x 2 pixels in rows of 4: top row blue, green, red; bottom row three
// pixels whose four bytes all differ.
constexpr std::array<std::uint32_t, 8> Picture3x2 = {
    0xFF0000FF, 0xFF00FF00, 0xFFFF0000, Junk, 0x00112233, 0x44556677, 0x8899AABB, Junk,
};

TEST(BmpWriterTest, EncodesThreeByTwoByteForByte) {
  const Bytes expected = {
      // BITMAPFILEHEADER: "BM", file size 78, reserved, pixel offset 54.
      0x42,
      0x4D,
      0x4E,
      0x00,
      0x00,
      0x00,
      0x00,
      0x00,
      0x00,
      0x00,
      0x36,
      0x00,
      0x00,
      0x00,
      // BITMAPINFOHEADER: size 40, width 3, height 2, 1 plane, 32 bits, BI_RGB,
      // image size 24, 3780 x 3780 pixels per metre, no palette.
      0x28,
      0x00,
      0x00,
      0x00,
      0x03,
      0x00,
      0x00,
      0x00,
      0x02,
      0x00,
      0x00,
      0x00,
      0x01,
      0x00,
      0x20,
      0x00,
      0x00,
      0x00,
      0x00,
      0x00,
      0x18,
      0x00,
      0x00,
      0x00,
      0xC4,
      0x0E,
      0x00,
      0x00,
      0xC4,
      0x0E,
      0x00,
      0x00,
      0x00,
      0x00,
      0x00,
      0x00,
      0x00,
      0x00,
      0x00,
      0x00,
      // Bottom row first, each pixel blue, green, red, fourth byte.
      0x33,
      0x22,
      0x11,
      0x00,
      0x77,
      0x66,
      0x55,
      0x44,
      0xBB,
      0xAA,
      0x99,
      0x88,
      // Then the top row.
      0xFF,
      0x00,
      0x00,
      0xFF,
      0x00,
      0xFF,
      0x00,
      0xFF,
      0x00,
      0x00,
      0xFF,
      0xFF,
  };
  EXPECT_EQ(EncodeBmp32(Picture3x2.data(), 3, 2, 4), expected);
}

TEST(BmpWriterTest, RefusesPicturesItCannotEncode) {
  struct Row {
    const char* what;
    const std::uint32_t* pixels;
    int width, height, stride;
  };
  const std::uint32_t* p = Picture3x2.data();
  const Row rows[] = {
      {"no pixels", nullptr, 3, 2, 4},
      {"zero width", p, 0, 2, 4},
      {"zero height", p, 3, 0, 4},
      {"negative height", p, 3, -2, 4},
      {"stride below width", p, 3, 2, 2},
      // Checked before any pixel is read: the size alone exceeds 4 GiB.
      {"file above 4 GiB", p, 65536, 16384, 65536},
  };
  for (const Row& row : rows) {
    EXPECT_TRUE(EncodeBmp32(row.pixels, row.width, row.height, row.stride).empty()) << row.what;
  }
}

class BmpFileTest : public ::testing::Test {
 protected:
  static Bytes ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  test::TempFolder folder_{"tavri-bmp"};
  const fs::path dir_ = folder_.Path();
};

TEST_F(BmpFileTest, WritesTheEncodedBytesReplacingAnOldFile) {
  const fs::path file = dir_ / "test.Spec.bmp";
  std::ofstream(file) << std::string(500, 'x');
  std::string error = "untouched";
  ASSERT_TRUE(WriteBmp32File(file, Picture3x2.data(), 3, 2, 4, &error));
  EXPECT_EQ(ReadFile(file), EncodeBmp32(Picture3x2.data(), 3, 2, 4));
  EXPECT_EQ(error, "untouched");
}

TEST_F(BmpFileTest, ReportsAFileItCannotWrite) {
  struct Row {
    const char* what;
    fs::path file;
    int width;
  };
  const Row rows[] = {
      {"missing folder", dir_ / "missing" / "a.bmp", 3},
      {"folder in the file's place", dir_, 3},
      {"invalid picture", dir_ / "b.bmp", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string error;
    EXPECT_FALSE(WriteBmp32File(row.file, Picture3x2.data(), row.width, 2, 4, &error));
    EXPECT_NE(error.find(row.file.string()), std::string::npos) << error;
    EXPECT_FALSE(WriteBmp32File(row.file, Picture3x2.data(), row.width, 2, 4, nullptr));
  }
  EXPECT_FALSE(fs::exists(dir_ / "b.bmp"));
}

// An independent reader accepts the file, sees its size, and finds the top
// left pixel where it was drawn, in its colours.
TEST_F(BmpFileTest, ImageMagickReadsTheFileAsDrawn) {
  const char* identify = "/usr/bin/identify";
  if (::access(identify, X_OK) != 0) GTEST_SKIP() << "ImageMagick's identify is not installed";

  constexpr int Width = 5;
  constexpr int Height = 3;
  std::vector<std::uint32_t> pixels(Width * Height, 0xFFFFFFFF);  // white
  pixels[0] = 0xFFFF0000;                                         // top left red
  pixels[Width - 1] = 0xFF00FF00;                                 // top right green
  pixels[(Height - 1) * Width] = 0xFF0000FF;                      // bottom left blue
  const fs::path file = dir_ / "picture.bmp";
  ASSERT_TRUE(WriteBmp32File(file, pixels.data(), Width, Height, Width, nullptr));

  const std::string command = std::string(identify) +
                              " -format '%w %h %[pixel:p{0,0}] %[pixel:p{4,0}] %[pixel:p{0,2}] %[pixel:p{2,1}]' '" +
                              file.string() + "' 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  ASSERT_NE(pipe, nullptr);
  std::string output;
  std::array<char, 256> chunk{};
  while (std::fgets(chunk.data(), static_cast<int>(chunk.size()), pipe.get()) != nullptr) {
    output += chunk.data();
  }
  EXPECT_EQ(output, "5 3 srgba(255,0,0,1) srgba(0,255,0,1) srgba(0,0,255,1) srgba(255,255,255,1)");
}

}  // namespace
}  // namespace tavri
