/*
 * Picks the tracking kind's targets, or the shown kind's when tracking is None (every kind but Cw
 * meaning FSK's mark and space), and maps each to a rounded pixel column, dropping those that fall
 * off the display.
 */
#include "measure/TuningLines.h"

#include <cmath>

#include "core/Numeric.h"

namespace tavri {

std::vector<TuningLine> TuningLinesFor(MeasurementFigures::Kind tracking, MeasurementFigures::Kind shown,
                                       const TuningTargets& targets, const PixelHzMap& map, int width) {
  using Kind = MeasurementFigures::Kind;
  using Role = TuningLine::Role;
  const Kind kind = tracking != Kind::None ? tracking : shown;
  std::vector<TuningLine> lines;
  const auto add = [&](Role role, double hz) {
    const double x = map.Pixel(hz);
    // A kept x must round into columns 0..width-1: at width 400, x 399.4 gives column 399, while
    // 399.5 or more is dropped, as is a non-finite pixel.
    if (!std::isfinite(x) || x < -0.5 || x >= width - 0.5) return;
    lines.push_back({role, hz, static_cast<int>(Round(static_cast<Extended>(x)))});
  };
  if (kind == Kind::Cw) {
    add(Role::Cw, targets.cwHz);
  } else {
    const Extended half = static_cast<Extended>(targets.fskShiftHz) / 2;
    add(Role::Mark, static_cast<double>(targets.fskCentreHz - half));
    add(Role::Space, static_cast<double>(targets.fskCentreHz + half));
  }
  return lines;
}

}  // namespace tavri
