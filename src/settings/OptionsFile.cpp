#include "settings/OptionsFile.h"

#include "settings/OptionsStore.h"

namespace tavri {
namespace {

constexpr auto kDevice = "Input/Device";
constexpr auto kMeasureVisible = "Measure/Visible";
constexpr auto kCwTargetHz = "Measure/CwTargetHz";
constexpr auto kFskCentreHz = "Measure/FskCentreHz";
constexpr auto kFskShiftHz = "Measure/FskShiftHz";

}  // namespace

Options ReadOptions(const std::filesystem::path& file) {
  const Options defaults;
  const OptionsStore store = ReadOptionsStore(file);
  Options o;
  o.input = store.Text(kDevice);
  o.measure.visible = store.Flag(kMeasureVisible, defaults.measure.visible);
  o.measure.cwTargetHz = store.Real(kCwTargetHz, defaults.measure.cwTargetHz);
  o.measure.fskCentreHz = store.Real(kFskCentreHz, defaults.measure.fskCentreHz);
  o.measure.fskShiftHz = store.Real(kFskShiftHz, defaults.measure.fskShiftHz);
  return ValidOptions(o);
}

bool WriteOptions(const Options& options, const std::filesystem::path& file) {
  OptionsStore store;
  store.SetText(kDevice, options.input);
  store.SetFlag(kMeasureVisible, options.measure.visible);
  store.SetReal(kCwTargetHz, options.measure.cwTargetHz);
  store.SetReal(kFskCentreHz, options.measure.fskCentreHz);
  store.SetReal(kFskShiftHz, options.measure.fskShiftHz);
  return WriteOptionsStore(store, file);
}

}  // namespace tavri
