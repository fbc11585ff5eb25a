#pragma once
// The general number format of the read-outs.

#include <string>

namespace tavri {

// `value` rounded to `significantDigits` significant digits (values below 1
// count as 1; 17 and more keep every digit), halves away from zero, with
// trailing zeros and a trailing separator removed:
//   FormatGeneral(12.125, 4, '.')     == "12.13"
//   FormatGeneral(0.0226757, 4, ',')  == "0,02268"
//   FormatGeneral(160.0, 6, '.')      == "160"
// Rounding works on the value's shortest round-trip decimal text (the
// shortest digits that read back as the same double), not on its exact
// binary expansion: 0.0225 is stored as 0.02249999..., yet it is the decimal
// 0.0225 that a user sees and expects rounded, so 3 digits give "0.0225" and
// 2 give "0.023".
// Scientific notation ("1.5E-07", "1.235E+05": at least two exponent digits)
// is used only when the rounded value's integer part has more digits than
// `significantDigits` or the rounded value is below 0.00001.
// Zero of either sign gives "0"; infinities and NaN give "INF", "-INF", "NAN".
std::string FormatGeneral(double value, int significantDigits, char decimalSeparator);

}  // namespace tavri
