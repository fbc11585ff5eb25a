#pragma once
// `tavri spectrum`: the spectrum of one file between FromSeconds and
// ToSeconds (or its end), written as the measurement view's CSV export does.
// The transforms of the chosen length and window are taken every half length
// (at least every 512 samples) over the range, as far as it fills them, and
// averaged with equal weights (a range shorter than the length gives one
// transform, the missing samples zero); the header's averaging is their
// number; no gains apply, so spectrum_gain and waveform_gain read 0. The
// samples are streamed; only the transform's ring is held.

#include <ostream>

#include "cli/CommandOptions.h"

namespace tavri {

// ExitDone; ExitUnreadable when the file cannot be read, holds no samples
// in the range, or the output cannot be written.
int RunSpectrum(const CommandOptions& options, std::ostream& err);

}  // namespace tavri
