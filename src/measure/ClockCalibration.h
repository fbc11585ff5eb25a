#pragma once
// The sound card's clock error and the frequencies corrected for it.
//
// The error e, in parts per million, is how far the card's clock makes a
// tone read from its true frequency: a tone of f Hz measures
// f * (1 + e*1e-6) Hz (a card whose clock runs slow reads every tone high).
// The user calibrates on a tone of known frequency: e = (measured / known -
// 1) * 1e6, and every frequency shown or logged is then f_measured / (1 +
// e*1e-6). An error of 0 leaves every figure as measured.

#include "measure/MeasurementFigures.h"

namespace tavri {

// Limits of a calibration, ppm either side of 0: beyond this the "reference"
// is another tone, not the same one read by a card a little off.
constexpr double MaxClockPpm = 10000;

// (measuredHz / referenceHz - 1) * 1e6. Both must be above 0.
double ClockPpm(double measuredHz, double referenceHz);

// measuredHz / (1 + ppm * 1e-6).
double CalibratedHz(double measuredHz, double ppm);

// `figures` with every frequency corrected by `ppm`: the pitch, the FSK
// tones, centre and shift, the drift (Hz per minute), and the offset from
// `targetHz` (the target is a true frequency: the offset is taken again
// from the corrected centre), with their standard uncertainties scaled
// alike. ppm 0 gives the figures unchanged.
MeasurementFigures CalibratedFigures(MeasurementFigures figures, double ppm, double targetHz);

}  // namespace tavri
