#pragma once
// ByteView: a read-only window on bytes from an untrusted file.
//
// Every read is bounds-checked: a value that lies partly or wholly outside
// the view reads as 0, and a sub-view that does not fit is empty. Callers
// check a record's minimum size first (Has), so that a 0 from a short record
// never stands in for real data. Multi-byte values are little-endian.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tavri {

class ByteView {
 public:
  ByteView() = default;
  ByteView(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::size_t Size() const { return size_; }
  const std::uint8_t* Data() const { return data_; }

  // True when `count` bytes starting at `offset` lie inside the view.
  bool Has(std::uint64_t offset, std::uint64_t count) const { return offset <= size_ && count <= size_ - offset; }
  // True when `count` elements of `elementSize` bytes starting at `offset`
  // lie inside the view; safe against overflow of count x elementSize.
  bool HasArray(std::uint64_t offset, std::uint64_t count, std::size_t elementSize) const {
    if (offset > size_) return false;
    return elementSize == 0 || count <= (size_ - offset) / elementSize;
  }

  // The bytes [offset, offset + count), or an empty view when they do not fit.
  ByteView Sub(std::uint64_t offset, std::uint64_t count) const {
    if (!Has(offset, count)) return {};
    return {data_ + offset, static_cast<std::size_t>(count)};
  }
  // The bytes from `offset` to the end, or an empty view past the end.
  ByteView From(std::uint64_t offset) const {
    if (offset > size_) return {};
    return {data_ + offset, size_ - static_cast<std::size_t>(offset)};
  }

  std::uint8_t U8(std::uint64_t offset) const { return Has(offset, 1) ? data_[offset] : 0; }
  std::uint16_t U16(std::uint64_t offset) const {
    if (!Has(offset, 2)) return 0;
    return static_cast<std::uint16_t>(data_[offset] | (data_[offset + 1] << 8));
  }
  std::int16_t I16(std::uint64_t offset) const { return static_cast<std::int16_t>(U16(offset)); }
  std::uint32_t U32(std::uint64_t offset) const {
    if (!Has(offset, 4)) return 0;
    return static_cast<std::uint32_t>(data_[offset]) | (static_cast<std::uint32_t>(data_[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(data_[offset + 2]) << 16) |
           (static_cast<std::uint32_t>(data_[offset + 3]) << 24);
  }
  std::int32_t I32(std::uint64_t offset) const { return static_cast<std::int32_t>(U32(offset)); }
  // An IEEE single; may be NaN or infinite, callers check.
  float F32(std::uint64_t offset) const {
    const std::uint32_t bits = U32(offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

 private:
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace tavri
