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

}  // namespace

ResolutionOptions LoadResolutionOptions(const OptionsStore& store) {
  const ResolutionOptions defaults;
  ResolutionOptions options;
  options.length = store.Integer(LengthKey, defaults.length);
  if (!IsTransformLength(options.length)) options.length = defaults.length;
  options.window = ParseWindow(store.Text(WindowKey, WindowName(defaults.window))).value_or(defaults.window);
  const double start = store.Real(SpanStartKey, defaults.spanStartHz);
  const double stop = store.Real(SpanStopKey, defaults.spanStopHz);
  if (std::isfinite(start) && std::isfinite(stop) && start >= 0 && stop >= 0) {
    options.spanStartHz = start;
    options.spanStopHz = stop;
  }
  options.logFrequency = store.Flag(LogFrequencyKey, defaults.logFrequency);
  return options;
}

void StoreResolutionOptions(const ResolutionOptions& options, OptionsStore& store) {
  store.SetInteger(LengthKey, options.length);
  store.SetText(WindowKey, WindowName(options.window));
  store.SetReal(SpanStartKey, options.spanStartHz);
  store.SetReal(SpanStopKey, options.spanStopHz);
  store.SetFlag(LogFrequencyKey, options.logFrequency);
}

}  // namespace tavri
