#include "core/DbScale.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Numeric.h"

namespace tavri {
namespace {

// 20 log10(2): dB per doubling of a magnitude.
constexpr double DbPerLog2 = 6.020599913279624;

}  // namespace

bool IsDbRange(int rangeDb) {
  return std::ranges::find(DbRanges, rangeDb) != DbRanges.end();
}

DbWindow DbWindowFor(std::uint16_t gain, int rangeDb) {
  const Extended top = -(static_cast<Extended>(gain) - 1) * DbPerGainStep;
  return {static_cast<double>(top), static_cast<double>(rangeDb)};
}

double MagnitudeDbfs(std::int32_t magnitude) {
  if (magnitude <= 0) return -std::numeric_limits<double>::infinity();
  return static_cast<double>(20 * std::log10(static_cast<Extended>(magnitude) / FullScaleMagnitude));
}

double DbLevel(std::int32_t magnitude, const DbWindow& window) {
  if (magnitude <= 0) return 0;
  const Extended bottom = static_cast<Extended>(window.topDbfs) - window.rangeDb;
  const Extended level = (MagnitudeDbfs(magnitude) - bottom) / window.rangeDb;
  return static_cast<double>(std::clamp<Extended>(level, 0, 1));
}

DbPixelScale::DbPixelScale(const DbWindow& window, int displayHeight) : window_(window), base_(displayHeight - 2) {
  // y = base - (dbfs - bottom) / range * base, dbfs = DbPerLog2 * (log2 m - log2 FS)
  const double bottom = window.topDbfs - window.rangeDb;
  slope_ = DbPerLog2 * base_ / window.rangeDb;
  offset_ = base_ + (bottom / window.rangeDb) * base_ + slope_ * std::log2(FullScaleMagnitude);
}

std::int32_t DbPixelScale::Y(std::int32_t magnitude) const {
  // Fast path: the formula in double precision, rearranged to one multiply.
  // Its error is many orders of magnitude below a pixel, so its Trunc
  // agrees with the extended one unless the value lies within a hair of a
  // whole pixel or of the window's edges; only those take the extended path.
  if (magnitude > 0) {
    const double y = offset_ - slope_ * std::log2(static_cast<double>(magnitude));
    if (y > 1e-6 && y < base_ - 1e-6) {
      const auto whole = static_cast<std::int32_t>(y);
      const double fraction = y - whole;
      if (fraction > 1e-6 && fraction < 1 - 1e-6) return whole;
    }
  }
  return static_cast<std::int32_t>(Trunc(base_ - static_cast<Extended>(DbLevel(magnitude, window_)) * base_));
}

std::int32_t DbY(std::int32_t magnitude, const DbWindow& window, int displayHeight) {
  return DbPixelScale(window, displayHeight).Y(magnitude);
}

}  // namespace tavri
