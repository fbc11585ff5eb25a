#pragma once
// The resolution options and their keys of the options file (tavri.ini):
//
//   [Analysis]
//   Length=512              points of the transform: a power of two, 512..65536
//   Window=rectangular      rectangular, hann, blackman-harris or flat-top
//   [Display]
//   SpanStartHz=0           lowest frequency shown, Hz
//   SpanStopHz=0            highest frequency shown, Hz; 0 and 0: the whole band
//   LogFrequency=false      frequencies on a logarithmic axis (spectrum, sonagraph)
//   SonagraphRowsPerSecond=0   sonagraph rows a second, 0.1 up to the buffers'
//                              rate; 0: one row a refresh, as without the option
//   SonagraphRowCombine=max    what a row of several buffers shows: max or average
//
// Every default is the display as it is without the options (512 points,
// no window, 0 Hz to the bandwidth), so a missing file changes nothing.

#include "core/LongSpectrum.h"
#include "core/WindowFunction.h"
#include "resolution/RowPacer.h"

namespace tavri {

class OptionsStore;

struct ResolutionOptions {
  int length = MinTransformLength;
  WindowKind window = WindowKind::Rectangular;
  double spanStartHz = 0;
  double spanStopHz = 0;
  bool logFrequency = false;
  double sonagraphRowsPerSecond = 0;  // 0 or MinRowsPerSecond and up
  RowCombine sonagraphRowCombine = RowCombine::Maximum;

  // The specified transform: 512 points, no window.
  bool DefaultTransform() const { return length == MinTransformLength && window == WindowKind::Rectangular; }

  friend bool operator==(const ResolutionOptions&, const ResolutionOptions&) = default;
};

// The keys; a length that is not a transform length, an unknown window and a
// span that is not two finite frequencies from 0 up each give that option's
// default (a span's two keys together); so do a row rate that is not 0 or a
// finite number from MinRowsPerSecond up, and an unknown row combination.
ResolutionOptions LoadResolutionOptions(const OptionsStore& store);

// Sets every key.
void StoreResolutionOptions(const ResolutionOptions& options, OptionsStore& store);

}  // namespace tavri
