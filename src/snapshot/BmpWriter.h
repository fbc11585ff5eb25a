#pragma once
// Windows bitmap files (BMP), 32 bits per pixel, uncompressed.
//
// Layout: a 14-byte file header ("BM", file size, two reserved zeros, pixel
// offset 54) and a 40-byte BITMAPINFOHEADER (positive height, so rows are
// stored bottom-up; 1 plane; 32 bits; BI_RGB; image size width*height*4;
// 3780 pixels per metre, that is 96 dpi, in both directions; no palette),
// then the rows, each pixel as the bytes blue, green, red, fourth byte.
// A 32-bit row is always a multiple of 4 bytes, so rows need no padding.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tavri {

// Encodes a picture of width x height pixels whose top row starts at
// `pixels`; each row starts `stride` pixels (not bytes) after the one above
// it. A pixel is 0xAARRGGBB (the layout of a 32-bit QImage) and is stored as
// the bytes BB, GG, RR, AA whatever the host's byte order.
// Returns an empty vector when the picture cannot be encoded: no pixels, a
// width or height below 1, a stride below the width, or a file above 4 GiB.
std::vector<std::uint8_t> EncodeBmp32(const std::uint32_t* pixels, int width, int height, int stride);

// Encodes the picture as above and writes it to `file`, replacing an existing
// file. Returns true when the whole file was written. On failure returns
// false and, when `error` is not null, puts a text naming the file and the
// reason into it; a write that fails part way may leave a partial file.
bool WriteBmp32File(const std::filesystem::path& file, const std::uint32_t* pixels, int width, int height, int stride,
                    std::string* error);

}  // namespace tavri
