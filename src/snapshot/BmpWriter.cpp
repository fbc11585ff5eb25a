/*
 * Serialises a 32-bit picture to BMP bytes and saves them. EncodeBmp32 builds the whole file in
 * memory through ByteWriter, which appends fields little-endian. WriteBmp32File encodes first, so
 * an invalid picture never creates a file, then writes with POSIX calls and reports failures
 * through SetError and ErrnoText.
 */
#include "snapshot/BmpWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <limits>
#include <system_error>
#include <utility>

namespace tavri {
namespace {

constexpr std::uint32_t FileHeaderSize = 14;
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint32_t PixelOffset = FileHeaderSize + InfoHeaderSize;
constexpr std::int32_t PixelsPerMetre = 3780;  // 96 dpi
constexpr std::uint32_t BiRgb = 0;

// Splits each value into its low half and then its high half, so the bytes come out little-endian
// on any host.
class ByteWriter {
 public:
  explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  void U8(std::uint8_t v) { out_.push_back(v); }
  void U16(std::uint16_t v) {
    U8(static_cast<std::uint8_t>(v));
    U8(static_cast<std::uint8_t>(v >> 8));
  }
  void U32(std::uint32_t v) {
    U16(static_cast<std::uint16_t>(v));
    U16(static_cast<std::uint16_t>(v >> 16));
  }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }

 private:
  std::vector<std::uint8_t>& out_;
};

void SetError(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
}

std::string ErrnoText(int code) {
  return std::error_code(code, std::generic_category()).message();
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp32(const std::uint32_t* pixels, int width, int height, int stride) {
  if (pixels == nullptr || width < 1 || height < 1 || stride < width) return {};
  const std::uint64_t imageSize =
      std::uint64_t{4} * static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
  // The file-size field is 32 bits: a 32768 x 32768 picture needs 4 GiB of pixels and is refused.
  if (imageSize > std::numeric_limits<std::uint32_t>::max() - PixelOffset) return {};
  const auto fileSize = static_cast<std::uint32_t>(PixelOffset + imageSize);

  std::vector<std::uint8_t> out;
  out.reserve(fileSize);
  ByteWriter w(out);
  // BITMAPFILEHEADER
  w.U8('B');
  w.U8('M');
  w.U32(fileSize);
  w.U16(0);
  w.U16(0);
  w.U32(PixelOffset);
  // BITMAPINFOHEADER
  w.U32(InfoHeaderSize);
  w.I32(width);
  w.I32(height);
  w.U16(1);   // planes
  w.U16(32);  // bits per pixel
  w.U32(BiRgb);
  w.U32(static_cast<std::uint32_t>(imageSize));
  w.I32(PixelsPerMetre);
  w.I32(PixelsPerMetre);
  w.U32(0);  // colours used
  w.U32(0);  // important colours
  // Rows bottom-up.
  for (int row = height - 1; row >= 0; --row) {
    // The row offset is computed in ptrdiff_t so that row x stride cannot overflow int.
    const std::uint32_t* line = pixels + static_cast<std::ptrdiff_t>(row) * stride;
    for (int x = 0; x < width; ++x) w.U32(line[x]);
  }
  return out;
}

bool WriteBmp32File(const std::filesystem::path& file, const std::uint32_t* pixels, int width, int height, int stride,
                    std::string* error) {
  const std::vector<std::uint8_t> bytes = EncodeBmp32(pixels, width, height, stride);
  if (bytes.empty()) {
    SetError(error, "Cannot save " + file.string() + ": the picture has no valid size");
    return false;
  }
  // O_TRUNC replaces an existing file; the 0666 mode is further reduced by the process umask.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    SetError(error, "Cannot create " + file.string() + ": " + ErrnoText(errno));
    return false;
  }
  std::size_t done = 0;
  int failure = 0;
  // write may store fewer bytes than asked, so the loop resumes at done; EINTR retries, and any
  // other error stops the loop and keeps its code.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      failure = errno;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // A full disk may surface only when the file is closed.
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure != 0) {
    SetError(error, "Cannot write " + file.string() + ": " + ErrnoText(failure));
    return false;
  }
  return true;
}

}  // namespace tavri
