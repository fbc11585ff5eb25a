#include "settings/OptionsFile.h"

#include "settings/OptionsStore.h"

namespace tavri {
namespace {

constexpr auto kDbSpectrum = "Display/DbSpectrum";
constexpr auto kDbRange = "Display/DbRange";
constexpr auto kColourSonagraph = "Display/ColourSonagraph";
constexpr auto kPeakHold = "Display/PeakHold";
constexpr auto kMeasureVisible = "Measure/Visible";
constexpr auto kCwTargetHz = "Measure/CwTargetHz";
constexpr auto kFskCentreHz = "Measure/FskCentreHz";
constexpr auto kFskShiftHz = "Measure/FskShiftHz";

}  // namespace

Options ReadOptions(const std::filesystem::path& file) {
  const Options defaults;
  const OptionsStore store = ReadOptionsStore(file);
  Options o;
  o.dbSpectrum = store.Flag(kDbSpectrum, defaults.dbSpectrum);
  o.dbRange = store.Integer(kDbRange, defaults.dbRange);
  o.colourSonagraph = store.Flag(kColourSonagraph, defaults.colourSonagraph);
  o.peakHold = store.Flag(kPeakHold, defaults.peakHold);
  o.measure.visible = store.Flag(kMeasureVisible, defaults.measure.visible);
  o.measure.cwTargetHz = store.Real(kCwTargetHz, defaults.measure.cwTargetHz);
  o.measure.fskCentreHz = store.Real(kFskCentreHz, defaults.measure.fskCentreHz);
  o.measure.fskShiftHz = store.Real(kFskShiftHz, defaults.measure.fskShiftHz);
  return ValidOptions(o);
}

bool WriteOptions(const Options& options, const std::filesystem::path& file) {
  OptionsStore store;
  store.SetFlag(kDbSpectrum, options.dbSpectrum);
  store.SetInteger(kDbRange, options.dbRange);
  store.SetFlag(kColourSonagraph, options.colourSonagraph);
  store.SetFlag(kPeakHold, options.peakHold);
  store.SetFlag(kMeasureVisible, options.measure.visible);
  store.SetReal(kCwTargetHz, options.measure.cwTargetHz);
  store.SetReal(kFskCentreHz, options.measure.fskCentreHz);
  store.SetReal(kFskShiftHz, options.measure.fskShiftHz);
  return WriteOptionsStore(store, file);
}

}  // namespace tavri
