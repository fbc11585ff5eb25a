#pragma once
// A figure written with its standard uncertainty, to the digits the
// uncertainty supports: the uncertainty to one significant digit (two when
// that digit is 1 or 2), the value to the same decimal place, "." decimals
// whatever the locale:
//   1415.0312 ± 0.04  -> "1415.03 ± 0.04 Hz"
//   12.3 ± 3.2        -> "12 ± 3 dB"
//   2210.05 ± 0.096   -> "2210.05 ± 0.10 Hz"
// An uncertainty of ten or more keeps the value to whole units and its own
// significant digits ("1415 ± 50 Hz", never "1420 ± 50.0"). Without an
// uncertainty (none, 0, not finite) the value is written to the caller's
// decimals, as before uncertainties were known.

#include <optional>
#include <string>
#include <string_view>

namespace tavri {

// The most decimals a figure is written to, however small its uncertainty:
// an uncertainty under 10^-MaxUncertainDecimals is written as that bound.
constexpr int MaxUncertainDecimals = 6;

// The decimal place the uncertainty's kept digits reach: 2 for 0.04 and for
// 0.15, 0 for 3 and 23, -1 for 46 (tens). sigma must be above 0 and finite.
int UncertaintyDecimals(double sigma);

struct UncertainFormat {
  int decimals = 1;       // without an uncertainty
  std::string_view unit;  // after a space; none when empty
  bool sign = false;      // '+' before a value above 0
};

// "value ± sigma unit", or "value unit" without a usable sigma. UTF-8.
std::string WithUncertainty(double value, std::optional<double> sigma, const UncertainFormat& format);

// The uncertainty alone, for a log's column: two significant digits and at
// least `decimals` places ("0.042", "3.2", "46.0" at one decimal); empty
// without a usable sigma.
std::string UncertaintyField(std::optional<double> sigma, int decimals);

}  // namespace tavri
