/*
 * Replaces each measuring frequency that is not finite or lies outside its allowed range with its
 * default, leaving every other option as given.
 */
#include "settings/Options.h"

#include <cmath>

namespace tavri {
namespace {

// `value` when finite and within lo..hi, otherwise `fallback`.
double Within(double value, double lo, double hi, double fallback) {
  // NaN fails the checks, so it and infinities give the fallback; both bounds are inclusive.
  return std::isfinite(value) && value >= lo && value <= hi ? value : fallback;
}

}  // namespace

Options ValidOptions(Options options) {
  const Options defaults;
  MeasureOptions& m = options.measure;
  m.cwTargetHz = Within(m.cwTargetHz, 0, MaxMeasureHz, defaults.measure.cwTargetHz);
  m.fskCentreHz = Within(m.fskCentreHz, 0, MaxMeasureHz, defaults.measure.fskCentreHz);
  m.fskShiftHz = Within(m.fskShiftHz, MinFskShiftHz, MaxMeasureHz, defaults.measure.fskShiftHz);
  return options;
}

}  // namespace tavri
