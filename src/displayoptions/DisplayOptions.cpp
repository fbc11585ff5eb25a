/*
 * Reads and writes the four display options through OptionsStore, each under its own key. The
 * values of a default-constructed DisplayOptions are passed as the fallbacks when loading. A
 * loaded range failing IsDbRange is replaced by its default, so the rest of the program only sees
 * an allowed range.
 */
#include "displayoptions/DisplayOptions.h"

#include "settings/OptionsStore.h"

namespace tavri {
namespace {

constexpr auto DbSpectrumKey = "Display/DbSpectrum";
constexpr auto DbRangeKey = "Display/DbRange";
constexpr auto ColourSonagraphKey = "Display/ColourSonagraph";
constexpr auto PeakHoldKey = "Display/PeakHold";

}  // namespace

DisplayOptions LoadDisplayOptions(const OptionsStore& store) {
  const DisplayOptions defaults;
  DisplayOptions options;
  options.dbSpectrum = store.Flag(DbSpectrumKey, defaults.dbSpectrum);
  options.dbRange = store.Integer(DbRangeKey, defaults.dbRange);
  if (!IsDbRange(options.dbRange)) options.dbRange = defaults.dbRange;
  options.colourSonagraph = store.Flag(ColourSonagraphKey, defaults.colourSonagraph);
  options.peakHold = store.Flag(PeakHoldKey, defaults.peakHold);
  return options;
}

void StoreDisplayOptions(const DisplayOptions& options, OptionsStore& store) {
  store.SetFlag(DbSpectrumKey, options.dbSpectrum);
  store.SetInteger(DbRangeKey, options.dbRange);
  store.SetFlag(ColourSonagraphKey, options.colourSonagraph);
  store.SetFlag(PeakHoldKey, options.peakHold);
}

}  // namespace tavri
