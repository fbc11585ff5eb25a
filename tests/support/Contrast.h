#pragma once
// The contrast ratio of two colours as the web's accessibility guidelines
// measure it: (L1 + 0.05) / (L2 + 0.05) of the relative luminances, lighter
// over darker, from 1 (the same) to 21 (black on white). Text needs 4.5,
// the parts of a control that show its state need 3.

#include <QColor>

#include <algorithm>
#include <cmath>

namespace tavri::test {

// Relative luminance of an sRGB colour, 0 (black) to 1 (white).
inline double Luminance(const QColor& colour) {
  const auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) + 0.0722 * linear(colour.blue());
}

inline double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace tavri::test
