#pragma once
// A font every character of which is `charWidth` pixels wide and two of
// that tall: 6 is about the program's 8-point font at a scale factor of 1,
// 12 the same at 2.
#include <string>

#include "scales/AxisLabels.h"

namespace tavri {

inline LabelExtent FixedWidth(double charWidth) {
  return [charWidth](const std::string& text) { return charWidth * static_cast<double>(text.size()); };
}

}  // namespace tavri
