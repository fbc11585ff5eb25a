#pragma once
// The tuning targets as lines on the display: which targets a tracking mode
// shows and the pixel each falls on.
//
// FSK shows its mark (centre - shift / 2) and space (centre + shift / 2)
// targets, CW its tone; without tracking, the target the measurement view
// last showed (its kind: Fsk or Cw; None counts as FSK, the view's start).
#include <vector>

#include "core/PixelHzMap.h"
#include "measure/MeasurementFigures.h"

namespace tavri {

struct TuningLine {
  enum class Role { Mark, Space, Cw } role = Role::Cw;
  double hz = 0;  // the target, Hz
  int x = 0;      // the display's pixel column showing it
  bool operator==(const TuningLine&) const = default;
};

struct TuningTargets {
  double cwHz = 0;
  double fskCentreHz = 0;
  double fskShiftHz = 0;
};

// The lines of `tracking`'s targets (else of `shown`'s), each at the pixel
// `map` gives rounded to the nearest column; a target outside columns
// 0..width-1 (or where the map gives no pixel: 0 Hz and below on a
// logarithmic axis) has no line.
std::vector<TuningLine> TuningLinesFor(MeasurementFigures::Kind tracking, MeasurementFigures::Kind shown,
                                       const TuningTargets& targets, const PixelHzMap& map, int width);

}  // namespace tavri
