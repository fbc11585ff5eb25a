#pragma once
// The two conversions from a real to an integer that the analyser uses, and
// the precision rule for real formulas.
//
// Every real formula is evaluated in extended precision (Extended, which is
// the x87 80-bit type on x86) and its result is stored as a 64-bit double.
// Conversions to integers are either Trunc (towards zero) or Round (to the
// nearest integer, halves to the even neighbour); each caller says which.

#include <cmath>
#include <cstdint>

namespace tavri {

using Extended = long double;

// Cuts towards zero: Trunc(2.9) == 2, Trunc(-2.9) == -2.
// The value must lie within the range of int64_t.
inline std::int64_t Trunc(Extended value) {
  return static_cast<std::int64_t>(value);
}

// Nearest integer, halves to the even neighbour: Round(2.5) == 2,
// Round(3.5) == 4, Round(-2.5) == -2. Independent of the FPU rounding mode.
// The value must lie within the range of int64_t.
inline std::int64_t Round(Extended value) {
  const Extended floor = std::floor(value);
  const Extended diff = value - floor;
  auto result = static_cast<std::int64_t>(floor);
  if (diff > 0.5L || (diff == 0.5L && (result % 2) != 0)) {
    ++result;
  }
  return result;
}

}  // namespace tavri
