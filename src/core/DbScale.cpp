#include "core/DbScale.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Numeric.h"

namespace tavri {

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

std::int32_t DbY(std::int32_t magnitude, const DbWindow& window, int displayHeight) {
  const std::int32_t base = displayHeight - 2;
  return static_cast<std::int32_t>(Trunc(base - static_cast<Extended>(DbLevel(magnitude, window)) * base));
}

}  // namespace tavri
