#pragma once
// The scales' options and their keys of the options file (tavri.ini):
//
//   [Display]
//   Scales=false           true: scales, a light grid and the reading
//                          under the pointer over the display
//   SonagraphClock=false   true: the sonagraph's time scale in UTC clock
//                          time instead of seconds before the newest row
//
// Both default to off, so a missing file changes nothing.

namespace tavri {

class OptionsStore;

struct ScalesOptions {
  bool scales = false;          // scales, grid and pointer reading shown
  bool sonagraphClock = false;  // sonagraph time scale in UTC clock time

  friend bool operator==(const ScalesOptions&, const ScalesOptions&) = default;
};

// The keys; a key that is missing or malformed gives that option's default.
ScalesOptions LoadScalesOptions(const OptionsStore& store);

// Sets both keys.
void StoreScalesOptions(const ScalesOptions& options, OptionsStore& store);

}  // namespace tavri
