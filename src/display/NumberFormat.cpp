/*
 * Formats a double to a set number of significant digits. NaN, infinity, zero and the sign are
 * settled first, so the helpers only see positive finite values. The shortest round-trip
 * scientific text from std::to_chars is split into a digit string and a decimal exponent. Those
 * digits are rounded half away from zero and stripped of trailing zeros. The result is then laid
 * out in fixed or scientific form with the given separator.
 */
#include "display/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace tavri {
namespace {

// A positive value as decimal digits d0 d1 d2 ... meaning d0.d1d2... x 10^exponent.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// The shortest decimal that reads back as `value` (> 0, finite).
Decimal ShortestDecimal(double value) {
  char text[32];
  // The shortest scientific text of a positive double stays well under 32 characters.
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
  const std::string_view shortest(text, static_cast<std::size_t>(result.ptr - text));
  const std::size_t e = shortest.find('e');

  Decimal decimal;
  for (char c : shortest.substr(0, e)) {
    if (c != '.') decimal.digits.push_back(c);
  }
  std::string_view exponent = shortest.substr(e + 1);
  // std::from_chars does not accept a leading '+', so it is removed first.
  if (exponent.front() == '+') exponent.remove_prefix(1);
  std::from_chars(exponent.data(), exponent.data() + exponent.size(), decimal.exponent);
  return decimal;
}

// Keeps `count` significant digits, rounding halves away from zero, then
// drops trailing zeros.
void RoundToDigits(Decimal& decimal, std::size_t count) {
  std::string& digits = decimal.digits;
  if (digits.size() > count) {
    // Only the first dropped digit decides; for example, "12125" kept to 4 digits sees '5' and
    // becomes "1213", that is 12.13.
    const bool up = digits[count] >= '5';
    digits.resize(count);
    if (up) {
      std::size_t i = count;
      while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
      // For example, "999" kept to 2 digits becomes "00", then "100", then "10" with the exponent
      // raised by one; the trim below leaves "1".
      if (i == 0) {  // 99.9 -> 100: one more integer digit
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++decimal.exponent;
      } else {
        ++digits[i - 1];
      }
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

std::string Fixed(const Decimal& decimal, char separator) {
  const std::string& digits = decimal.digits;
  if (decimal.exponent < 0) {
    // For example, digits "2268" with exponent -2 give "0" + "." + "0" + "2268" = "0.02268".
    return "0" + std::string(1, separator) + std::string(static_cast<std::size_t>(-decimal.exponent - 1), '0') + digits;
  }
  const auto integerDigits = static_cast<std::size_t>(decimal.exponent) + 1;
  if (digits.size() <= integerDigits) {
    // For example, digits "16" with exponent 2 are padded to "160", with no separator.
    return digits + std::string(integerDigits - digits.size(), '0');
  }
  return digits.substr(0, integerDigits) + separator + digits.substr(integerDigits);
}

std::string Scientific(const Decimal& decimal, char separator) {
  std::string text(1, decimal.digits.front());
  if (decimal.digits.size() > 1) text += separator + decimal.digits.substr(1);
  text += decimal.exponent < 0 ? "E-" : "E+";
  const std::string exponent = std::to_string(std::abs(decimal.exponent));
  if (exponent.size() < 2) text += '0';
  return text + exponent;
}

}  // namespace

std::string FormatGeneral(double value, int significantDigits, char decimalSeparator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";

  const int precision = std::max(significantDigits, 1);
  Decimal decimal = ShortestDecimal(std::fabs(value));
  RoundToDigits(decimal, static_cast<std::size_t>(precision));

  // Fixed while the integer part has at most `precision` digits and the
  // value is at least 0.00001 (exponent -5).
  const bool fixed = decimal.exponent < precision && decimal.exponent >= -5;
  const std::string text = fixed ? Fixed(decimal, decimalSeparator) : Scientific(decimal, decimalSeparator);
  return value < 0 ? "-" + text : text;
}

}  // namespace tavri
