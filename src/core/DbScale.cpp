#include "core/DbScale.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "core/Numeric.h"

namespace tavri {
namespace {

// 20 log10(2): dB per doubling of a magnitude.
constexpr double DbPerLog2 = 6.020599913279624;

// Table for Log2: for the 9 bits after a number's leading one, the log2 of
// 1 + k / 512 and its reciprocal.
constexpr int kLogBits = 9;
struct Log2Table {
  std::array<double, 1 << kLogBits> log2;
  std::array<double, 1 << kLogBits> inverse;
  std::array<double, 32> scale;  // 2^-e
};

const Log2Table& TableOfLog2() {
  static const Log2Table table = [] {
    Log2Table t{};
    for (int k = 0; k < (1 << kLogBits); ++k) {
      const Extended point = 1 + static_cast<Extended>(k) / (1 << kLogBits);
      t.log2[k] = static_cast<double>(std::log2(point));
      t.inverse[k] = static_cast<double>(1 / point);
    }
    for (int e = 0; e < 32; ++e) t.scale[e] = std::ldexp(1.0, -e);
    return t;
  }();
  return table;
}

// log2 of a positive magnitude, within about 1e-15: the exponent, the
// table entry for the next 9 bits and a five-term series for the rest
// (|u| < 2^-9, so the first term left out is below 1e-17).
double Log2(std::uint32_t m) {
  const int exponent = std::bit_width(m) - 1;
  const std::uint32_t index = (exponent >= kLogBits ? m >> (exponent - kLogBits) : m << (kLogBits - exponent)) &
                              ((1u << kLogBits) - 1);
  const Log2Table& table = TableOfLog2();
  const double u = static_cast<double>(m) * table.scale[exponent] * table.inverse[index] - 1;
  const double series = u * (1 + u * (-1.0 / 2 + u * (1.0 / 3 + u * (-1.0 / 4 + u * (1.0 / 5)))));
  return exponent + table.log2[index] + series * 1.4426950408889634;  // 1 / ln 2
}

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

DbPixelScale::DbPixelScale(const DbWindow& window, int displayHeight)
    : window_(window), base_(displayHeight - 2) {
  // y = base - (dbfs - bottom) / range * base, dbfs = DbPerLog2 * (log2 m - log2 FS)
  const double perLog2 = DbPerLog2 * base_ / window.rangeDb;
  const double bottom = window.topDbfs - window.rangeDb;
  slope_ = perLog2;
  offset_ = base_ + (bottom / window.rangeDb) * base_ + perLog2 * std::log2(FullScaleMagnitude);
}

std::int32_t DbPixelScale::Y(std::int32_t magnitude) const {
  // Fast path: the formula in double precision, rearranged to one multiply.
  // Its error is many orders of magnitude below a pixel, so its Trunc
  // agrees with the extended one unless the value lies within a hair of a
  // whole pixel or of the window's edges; only those take the extended path.
  if (magnitude > 0) {
    const double y = offset_ - slope_ * Log2(static_cast<std::uint32_t>(magnitude));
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
