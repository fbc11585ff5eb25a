#pragma once
// Limits on pictures read from files, checked before any pixel memory is
// taken, so that a hostile or damaged file cannot make the program allocate
// gigabytes.

#include <QString>

#include <cstdint>

namespace tavri {

constexpr std::int64_t MaxPictureSide = 16384;                 // pixels, either side
constexpr std::int64_t MaxPicturePixels = 32LL * 1024 * 1024;  // 128 MiB at 4 bytes a pixel
// A picture file is read into memory whole: the largest bitmap allowed,
// with room for its headers, or a metafile of that size.
constexpr std::int64_t MaxPictureFileBytes = MaxPicturePixels * 4 + 64 * 1024;
// Points of one metafile record, and polygons of one poly-polygon record:
// each point costs some tens of bytes while it is drawn, so a record that
// claims more is skipped.
constexpr std::uint64_t MaxPointsPerRecord = 1u << 20;

inline bool PictureSizeAllowed(std::int64_t width, std::int64_t height) {
  return width >= 1 && height >= 1 && width <= MaxPictureSide && height <= MaxPictureSide &&
         width * height <= MaxPicturePixels;
}

// The reason given when a picture is refused for its size, naming the
// limit it exceeds: the side, or else the total.
inline QString PictureTooLargeText(std::int64_t width, std::int64_t height) {
  const QString picture = QStringLiteral("a picture of %1 x %2 pixels is larger than allowed").arg(width).arg(height);
  if (width > MaxPictureSide || height > MaxPictureSide) {
    return picture + QStringLiteral(" (at most %1 pixels a side)").arg(MaxPictureSide);
  }
  return picture + QStringLiteral(" (at most %1 pixels in all)").arg(MaxPicturePixels);
}

}  // namespace tavri
