#include "measure/UncertainText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/Numeric.h"

namespace tavri {

namespace {

bool Usable(std::optional<double> sigma) {
  return sigma && std::isfinite(*sigma) && *sigma > 0;
}

// `value` with `decimals` places (0 or more), "-0" written as "0".
std::string Decimal(double value, int decimals) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
  std::string out(text, end);
  if (out.front() == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
  return out;
}

std::string Signed(double value, int decimals, bool sign) {
  std::string out = Decimal(value, decimals);
  if (sign && out.front() != '-' && out.find_first_not_of("0.") != std::string::npos) out.insert(0, 1, '+');
  return out;
}

// The power of ten of the leading digit: -2 for 0.04, 1 for 23.
int LeadingPower(double sigma) {
  return static_cast<int>(std::floor(std::log10(sigma)));
}

}  // namespace

int UncertaintyDecimals(double sigma) {
  int power = LeadingPower(sigma);
  std::int64_t digit = Round(static_cast<Extended>(sigma) / std::pow(10.0L, power));
  // 0.096 rounds to 0.1: its leading digit is then a 1 a place higher (a
  // log10 a hair off lands here too).
  while (digit >= 10) {
    ++power;
    digit = Round(static_cast<Extended>(sigma) / std::pow(10.0L, power));
  }
  while (digit < 1) {
    --power;
    digit = Round(static_cast<Extended>(sigma) / std::pow(10.0L, power));
  }
  return digit <= 2 ? 1 - power : -power;
}

std::string WithUncertainty(double value, std::optional<double> sigma, const UncertainFormat& format) {
  std::string out;
  if (!Usable(sigma)) {
    out = Signed(value, format.decimals, format.sign);
  } else {
    const int place = std::min(UncertaintyDecimals(*sigma), MaxUncertainDecimals);
    const int decimals = std::max(place, 0);
    // The uncertainty rounded at its place: tens stay tens ("50", not "46").
    const Extended scale = std::pow(10.0L, place);
    double shown = static_cast<double>(static_cast<Extended>(Round(static_cast<Extended>(*sigma) * scale)) / scale);
    if (shown <= 0) shown = static_cast<double>(1 / scale);  // under the last place written
    out = Signed(value, decimals, format.sign) + " \u00b1 " + Decimal(shown, decimals);
  }
  if (!format.unit.empty()) {
    out += ' ';
    out += format.unit;
  }
  return out;
}

std::string UncertaintyField(std::optional<double> sigma, int decimals) {
  if (!Usable(sigma)) return {};
  const int twoDigits = 1 - LeadingPower(*sigma);
  return Decimal(*sigma, std::clamp(twoDigits, decimals, 9));
}

}  // namespace tavri
