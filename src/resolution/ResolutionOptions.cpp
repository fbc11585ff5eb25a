/*
 * Reads and writes the resolution options through an OptionsStore under seven fixed keys. Loading
 * starts from a default-constructed ResolutionOptions and keeps a stored value only when it passes
 * that option's check, so one bad key falls back to its own default without touching the others.
 * Storing writes every key, whatever its value.
 */
#include "resolution/ResolutionOptions.h"

#include <cmath>
#include <string>

#include "settings/OptionsStore.h"

namespace tavri {
namespace {

constexpr auto LengthKey = "Analysis/Length";
constexpr auto WindowKey = "Analysis/Window";
constexpr auto SpanStartKey = "Display/SpanStartHz";
constexpr auto SpanStopKey = "Display/SpanStopHz";
constexpr auto LogFrequencyKey = "Display/LogFrequency";
constexpr auto RowsPerSecondKey = "Display/SonagraphRowsPerSecond";
constexpr auto RowCombineKey = "Display/SonagraphRowCombine";

}  // namespace

ResolutionOptions LoadResolutionOptions(const OptionsStore& store) {
  const ResolutionOptions defaults;
  ResolutionOptions options;
  options.length = store.Integer(LengthKey, defaults.length);
  if (!IsTransformLength(options.length)) options.length = defaults.length;
  options.window = ParseWindow(store.Text(WindowKey, WindowName(defaults.window))).value_or(defaults.window);
  const double start = store.Real(SpanStartKey, defaults.spanStartHz);
  const double stop = store.Real(SpanStopKey, defaults.spanStopHz);
  // Both ends must be finite and not negative, or both keep their defaults (0 and 0, the whole
  // band): a start of 100 with a stop of -5 leaves the span at 0 and 0.
  if (std::isfinite(start) && std::isfinite(stop) && start >= 0 && stop >= 0) {
    options.spanStartHz = start;
    options.spanStopHz = stop;
  }
  options.logFrequency = store.Flag(LogFrequencyKey, defaults.logFrequency);
  const double rows = store.Real(RowsPerSecondKey, defaults.sonagraphRowsPerSecond);
  // Zero is accepted on its own because it lies below MinRowsPerSecond; 0.05 or NaN leaves the
  // default rate.
  if (rows == 0 || (std::isfinite(rows) && rows >= MinRowsPerSecond)) options.sonagraphRowsPerSecond = rows;
  // The field is reset to the default explicitly when the text is unknown.
  if (!ParseRowCombine(store.Text(RowCombineKey, RowCombineName(defaults.sonagraphRowCombine)),
                       options.sonagraphRowCombine)) {
    options.sonagraphRowCombine = defaults.sonagraphRowCombine;
  }
  return options;
}

void StoreResolutionOptions(const ResolutionOptions& options, OptionsStore& store) {
  store.SetInteger(LengthKey, options.length);
  store.SetText(WindowKey, WindowName(options.window));
  store.SetReal(SpanStartKey, options.spanStartHz);
  store.SetReal(SpanStopKey, options.spanStopHz);
  store.SetFlag(LogFrequencyKey, options.logFrequency);
  store.SetReal(RowsPerSecondKey, options.sonagraphRowsPerSecond);
  store.SetText(RowCombineKey, RowCombineName(options.sonagraphRowCombine));
}

}  // namespace tavri
