#pragma once
// The display options and their keys of the options file (tavri.ini):
//
//   [Display]
//   DbSpectrum=false        true: spectrum trace in dB
//   DbRange=80              dB shown top to bottom: 60, 80, 100 or 120
//   ColourSonagraph=false   true: sonagraph in the inferno colours
//   PeakHold=false          true: peak-hold trace under the live spectrum
//
// Every default is the plain display (linear trace, grey sonagraph, no held
// peaks), so a missing file changes nothing.

#include "core/DbScale.h"

namespace tavri {

class OptionsStore;

struct DisplayOptions {
  bool dbSpectrum = false;       // spectrum trace in dB instead of linear
  int dbRange = DefaultDbRange;  // dB shown top to bottom: one of DbRanges
  bool colourSonagraph = false;  // inferno colours instead of the grey rule
  bool peakHold = false;         // peak-hold trace with the live spectrum

  friend bool operator==(const DisplayOptions&, const DisplayOptions&) = default;
};

// The [Display] keys; a key that is missing or malformed, and a range not in
// DbRanges, gives that option's default.
DisplayOptions LoadDisplayOptions(const OptionsStore& store);

// Sets every [Display] key.
void StoreDisplayOptions(const DisplayOptions& options, OptionsStore& store);

}  // namespace tavri
