/*
 * Reads, range-checks and writes the [Measure] options through the options store. Loading takes
 * every key with the struct's default as its fallback and then passes the whole set through
 * ValidMeasureOptions, which puts a field's default back wherever a number is out of its range or
 * not finite. The three flags have no range and pass through unchanged. Storing writes every field
 * as it stands, without checking it.
 */
#include "measure/MeasureOptions.h"

#include <cmath>

#include "measure/ClockCalibration.h"
#include "settings/OptionsStore.h"

namespace tavri {
namespace {

// Loading and storing share these constants, so renaming one key changes both directions at once.
constexpr auto VisibleKey = "Measure/Visible";
constexpr auto CwTargetKey = "Measure/CwTargetHz";
constexpr auto FskCentreKey = "Measure/FskCentreHz";
constexpr auto FskShiftKey = "Measure/FskShiftHz";
constexpr auto TuningLinesKey = "Measure/TuningLines";
constexpr auto LevelMeterKey = "Measure/LevelMeter";
constexpr auto LogIntervalKey = "Measure/LogIntervalS";
constexpr auto ClockPpmKey = "Measure/ClockPpm";
constexpr auto SmoothingKey = "Measure/SmoothingS";

// `value` when finite and within lo..hi, otherwise `fallback`.
double Within(double value, double lo, double hi, double fallback) {
  // The bounds are inclusive: 0 and MaxMeasureHz both pass. A NaN or an infinity gives the
  // fallback. For example, a smoothing of 0.05 becomes the default 1, while 30 stays 30.
  return std::isfinite(value) && value >= lo && value <= hi ? value : fallback;
}

}  // namespace

MeasureOptions ValidMeasureOptions(MeasureOptions options) {
  // A value-initialised MeasureOptions, so each fallback is that field's member initialiser.
  const MeasureOptions defaults;
  options.cwTargetHz = Within(options.cwTargetHz, 0, MaxMeasureHz, defaults.cwTargetHz);
  options.fskCentreHz = Within(options.fskCentreHz, 0, MaxMeasureHz, defaults.fskCentreHz);
  // The shift has its own lower bound, so a stored shift of 0 reads back as 170.
  options.fskShiftHz = Within(options.fskShiftHz, MinFskShiftHz, MaxMeasureHz, defaults.fskShiftHz);
  options.logIntervalS = Within(options.logIntervalS, MinLogIntervalS, MaxLogIntervalS, defaults.logIntervalS);
  // The clock error's range is symmetric about 0, with MaxClockPpm taken from the calibration
  // code.
  options.clockPpm = Within(options.clockPpm, -MaxClockPpm, MaxClockPpm, defaults.clockPpm);
  options.smoothingS = Within(options.smoothingS, MinSmoothingS, MaxSmoothingS, defaults.smoothingS);
  return options;
}

MeasureOptions LoadMeasureOptions(const OptionsStore& store) {
  const MeasureOptions defaults;
  MeasureOptions options;
  options.visible = store.Flag(VisibleKey, defaults.visible);
  options.cwTargetHz = store.Real(CwTargetKey, defaults.cwTargetHz);
  options.fskCentreHz = store.Real(FskCentreKey, defaults.fskCentreHz);
  options.fskShiftHz = store.Real(FskShiftKey, defaults.fskShiftHz);
  options.tuningLines = store.Flag(TuningLinesKey, defaults.tuningLines);
  options.levelMeter = store.Flag(LevelMeterKey, defaults.levelMeter);
  options.logIntervalS = store.Real(LogIntervalKey, defaults.logIntervalS);
  options.clockPpm = store.Real(ClockPpmKey, defaults.clockPpm);
  options.smoothingS = store.Real(SmoothingKey, defaults.smoothingS);
  // Every key is read first and range-checked here, so a bad key costs only that one option.
  return ValidMeasureOptions(options);
}

// Nothing is checked here; the values come from the feature's own options.
void StoreMeasureOptions(const MeasureOptions& options, OptionsStore& store) {
  store.SetFlag(VisibleKey, options.visible);
  store.SetReal(CwTargetKey, options.cwTargetHz);
  store.SetReal(FskCentreKey, options.fskCentreHz);
  store.SetReal(FskShiftKey, options.fskShiftHz);
  store.SetFlag(TuningLinesKey, options.tuningLines);
  store.SetFlag(LevelMeterKey, options.levelMeter);
  store.SetReal(LogIntervalKey, options.logIntervalS);
  store.SetReal(ClockPpmKey, options.clockPpm);
  store.SetReal(SmoothingKey, options.smoothingS);
}

}  // namespace tavri
