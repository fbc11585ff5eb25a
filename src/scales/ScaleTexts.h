#pragma once
// The texts of the scales and of the reading under the pointer. Numbers
// carry as many decimals as their step (or resolution) needs and no more,
// trailing zeros dropped; the decimal separator is the caller's.

#include <cstdint>
#include <string>

namespace tavri {

// Decimals that show a quantity to `resolution` (0 for 1 and above, 1 for
// 0.1 to 0.99..., 2 for 0.01 to 0.099..., at most 6).
int DecimalsFor(double resolution);

// `value` with `decimals` decimals (halves to even), trailing zeros and a
// trailing separator dropped; "-0" reads "0".
std::string FormatTrimmed(double value, int decimals, char decimalSeparator);

// A frequency tick `stepHz` from its neighbours: "0 Hz", "250 Hz", "1 kHz",
// "1.5 kHz", "12.5 kHz"; kHz from 1000 Hz up.
std::string FrequencyTickText(double hz, double stepHz, char decimalSeparator);
// A level tick in dB: "0 dB", "-20 dB", "-2.5 dB".
std::string DbTickText(double db, double stepDb, char decimalSeparator);
// A tick of the relative scale (0 at the baseline, 1 at the top): "0",
// "0.5", "1".
std::string RelativeTickText(double value, double step, char decimalSeparator);
// A waveform time tick: "0 ms", "2.5 ms".
std::string MsTickText(double ms, double stepMs, char decimalSeparator);
// A sonagraph age tick, seconds before the newest row: "-5 s", "-0.5 s".
std::string AgeTickText(double seconds, double stepSeconds, char decimalSeparator);
// A clock time, UTC, from seconds since 1970: "14:05" on whole minutes and
// "14:05:15" otherwise (and always when withSeconds).
std::string ClockText(double secondsSinceEpoch, bool withSeconds);

// The reading of a frequency under the pointer, to `resolutionHz` (whole Hz
// from 1 Hz up, 0.1 Hz below): "1234 Hz", "1234.5 Hz".
std::string FrequencyReading(double hz, double resolutionHz, char decimalSeparator);
// A level: "-42.5 dB" (one decimal), or the relative reading "0.42" (two).
std::string DbReading(double db, char decimalSeparator);
std::string RelativeReading(double value, char decimalSeparator);

}  // namespace tavri
