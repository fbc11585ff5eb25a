#pragma once
// The input and measurement options kept beside the settings record: every
// default is the program's plain behaviour (the system's default input, no
// measurement view), so a missing options file changes nothing.

#include <string>


namespace tavri {

// The measurement view's settings, kept in the options file's [Measure]
// group. Frequencies in Hz.
struct MeasureOptions {
  bool visible = false;
  double cwTargetHz = 700;      // CW tuning target
  double fskCentreHz = 2210;    // FSK centre: 2125 / 2295 Hz RTTY tones
  double fskShiftHz = 170;      // FSK shift, mark to space

  friend bool operator==(const MeasureOptions&, const MeasureOptions&) = default;
};

// Limits of the measurement frequencies: within the highest capture rate's
// Nyquist band; a shift of at least 1 Hz.
constexpr double MaxMeasureHz = 24000;
constexpr double MinFskShiftHz = 1;

struct Options {
  std::string input;              // input identifier; empty: system default
  MeasureOptions measure;

  friend bool operator==(const Options&, const Options&) = default;
};

// `options` with every field that is out of range replaced by its default:
// a CW target or FSK centre outside
// 0..MaxMeasureHz, a shift outside MinFskShiftHz..MaxMeasureHz, and any
// frequency that is not a finite number.
Options ValidOptions(Options options);

}  // namespace tavri
