#pragma once
// The measurement view's options and their keys of the options file
// (tavri.ini). Frequencies in Hz.
//
//   [Measure]
//   Visible=false           measurement view shown
//   CwTargetHz=700          CW tuning target, 0 to 24000
//   FskCentreHz=2210        FSK centre, 0 to 24000
//   FskShiftHz=170          FSK shift, 1 to 24000
//   TuningLines=false       the targets drawn as lines on the spectrum and sonagraph
//   LevelMeter=false        input level meter in the main window's toolbar,
//                           and the levels in the spectrum export
//   LogIntervalS=1          seconds between the measurement log's rows, 0.1 to 3600
//   ClockPpm=0              sound card clock correction, -10000 to 10000 ppm
//   SmoothingS=1            the measurement's own smoothing time, 0.1 to 30 s

namespace tavri {

class OptionsStore;

struct MeasureOptions {
  bool visible = false;
  double cwTargetHz = 700;    // CW tuning target
  double fskCentreHz = 2210;  // FSK centre: 2125 / 2295 Hz RTTY tones
  double fskShiftHz = 170;    // FSK shift, mark to space
  bool tuningLines = false;   // targets drawn on the display
  bool levelMeter = false;    // the level meter beside the main window's indicators
  double logIntervalS = 1;    // seconds between log rows
  double clockPpm = 0;        // the sound card's clock error; 0: uncalibrated
  double smoothingS = 1;      // time constant of the measurement's own spectrum, s

  friend bool operator==(const MeasureOptions&, const MeasureOptions&) = default;
};

// Limits of the measurement frequencies: within the highest capture rate's
// Nyquist band; a shift of at least 1 Hz.
constexpr double MaxMeasureHz = 24000;
constexpr double MinFskShiftHz = 1;
// Limits of the log interval, seconds.
constexpr double MinLogIntervalS = 0.1;
constexpr double MaxLogIntervalS = 3600;
// Limits of the measurement's smoothing time, seconds.
constexpr double MinSmoothingS = 0.1;
constexpr double MaxSmoothingS = 30;

// `options` with every field that is out of range replaced by its default:
// a CW target or FSK centre outside 0..MaxMeasureHz, a shift outside
// MinFskShiftHz..MaxMeasureHz, a log interval outside
// MinLogIntervalS..MaxLogIntervalS, a smoothing time outside
// MinSmoothingS..MaxSmoothingS, a clock error beyond MaxClockPpm either
// side, and any number that is not finite.
MeasureOptions ValidMeasureOptions(MeasureOptions options);

// The [Measure] keys; a key that is missing, malformed or out of range gives
// that option's default.
MeasureOptions LoadMeasureOptions(const OptionsStore& store);

// Sets every [Measure] key.
void StoreMeasureOptions(const MeasureOptions& options, OptionsStore& store);

}  // namespace tavri
