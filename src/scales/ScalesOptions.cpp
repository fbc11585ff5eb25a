/*
 * Translates ScalesOptions to and from two flags of the options store, using the same two keys
 * both ways so a stored set reads back equal.
 */
#include "scales/ScalesOptions.h"

#include "settings/OptionsStore.h"

namespace tavri {
namespace {

constexpr auto ScalesKey = "Display/Scales";
constexpr auto SonagraphClockKey = "Display/SonagraphClock";

}  // namespace

ScalesOptions LoadScalesOptions(const OptionsStore& store) {
  // Defaults supply each fallback, so a missing key stays off.
  const ScalesOptions defaults;
  ScalesOptions options;
  options.scales = store.Flag(ScalesKey, defaults.scales);
  options.sonagraphClock = store.Flag(SonagraphClockKey, defaults.sonagraphClock);
  return options;
}

void StoreScalesOptions(const ScalesOptions& options, OptionsStore& store) {
  store.SetFlag(ScalesKey, options.scales);
  store.SetFlag(SonagraphClockKey, options.sonagraphClock);
}

}  // namespace tavri
