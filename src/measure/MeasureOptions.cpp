#include "measure/MeasureOptions.h"

#include <cmath>

#include "settings/OptionsStore.h"

namespace tavri {
namespace {

constexpr auto VisibleKey = "Measure/Visible";
constexpr auto CwTargetKey = "Measure/CwTargetHz";
constexpr auto FskCentreKey = "Measure/FskCentreHz";
constexpr auto FskShiftKey = "Measure/FskShiftHz";
constexpr auto TuningLinesKey = "Measure/TuningLines";

// `value` when finite and within lo..hi, otherwise `fallback`.
double Within(double value, double lo, double hi, double fallback) {
  return std::isfinite(value) && value >= lo && value <= hi ? value : fallback;
}

}  // namespace

MeasureOptions ValidMeasureOptions(MeasureOptions options) {
  const MeasureOptions defaults;
  options.cwTargetHz = Within(options.cwTargetHz, 0, MaxMeasureHz, defaults.cwTargetHz);
  options.fskCentreHz = Within(options.fskCentreHz, 0, MaxMeasureHz, defaults.fskCentreHz);
  options.fskShiftHz = Within(options.fskShiftHz, MinFskShiftHz, MaxMeasureHz, defaults.fskShiftHz);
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
  return ValidMeasureOptions(options);
}

void StoreMeasureOptions(const MeasureOptions& options, OptionsStore& store) {
  store.SetFlag(VisibleKey, options.visible);
  store.SetReal(CwTargetKey, options.cwTargetHz);
  store.SetReal(FskCentreKey, options.fskCentreHz);
  store.SetReal(FskShiftKey, options.fskShiftHz);
  store.SetFlag(TuningLinesKey, options.tuningLines);
}

}  // namespace tavri
