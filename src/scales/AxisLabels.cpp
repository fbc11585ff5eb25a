#include "scales/AxisLabels.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavri {
namespace {

// Steps tried before an axis gives up: from the finest step that could fit
// upwards, 60 steps of the series cover twenty decades.
constexpr int MaxStepsTried = 60;

struct Tick {
  double pos;
  double value;
  double step;  // passed to the text
};

// Lays the ticks' labels out within [low, high] as AxisLabels.h describes.
// `all`: true only if every tick got its label; else the overlapping ones
// are dropped, or with `stopAtMisfit` the layout ends at the first of them
// (a step still too fine costs only the labels up to there).
std::vector<AxisLabel> LayOut(const std::vector<Tick>& ticks, double low, double high, const LabelText& text,
                              const LabelExtent& extent, double gap, bool& all, bool stopAtMisfit = false) {
  std::vector<AxisLabel> labels;
  all = true;
  double end = -INFINITY;  // first pixel after the last label kept
  for (const Tick& tick : ticks) {
    AxisLabel label;
    label.pos = tick.pos;
    label.value = tick.value;
    label.text = text(tick.value, tick.step);
    label.extent = extent(label.text);
    if (label.extent > high - low) {
      all = false;
      if (stopAtMisfit) break;
      continue;
    }
    label.start = std::clamp(tick.pos - label.extent / 2, low, high - label.extent);
    if (label.start < end + gap) {
      all = false;
      if (stopAtMisfit) break;
      continue;
    }
    end = label.start + label.extent;
    labels.push_back(std::move(label));
  }
  return labels;
}

}  // namespace

double StepAtLeast(double minimum) {
  if (!(minimum > 0) || !std::isfinite(minimum)) return 1;
  double decade = std::pow(10.0, std::floor(std::log10(minimum)));
  for (;;) {
    for (const double m : {1.0, 2.0, 5.0}) {
      // A relative margin keeps 0.2 from reading as just above 0.2.
      if (m * decade >= minimum * (1 - 1e-9)) return m * decade;
    }
    decade *= 10;
  }
}

double NextStep(double step) {
  return StepAtLeast(step * 1.5);
}

std::vector<AxisLabel> LinearLabels(double lo, double hi, double pixelLo, double pixelHi, const LabelText& text,
                                    const LabelExtent& extent, double gap) {
  if (lo == hi || !std::isfinite(lo) || !std::isfinite(hi) || pixelLo == pixelHi) return {};
  const double low = std::min(pixelLo, pixelHi);
  const double high = std::max(pixelLo, pixelHi);
  const double pixelsPerUnit = (pixelHi - pixelLo) / (hi - lo);
  const double minValue = std::min(lo, hi);
  const double maxValue = std::max(lo, hi);
  // The finest step worth trying puts two pixels between ticks.
  double step = StepAtLeast(2 / std::fabs(pixelsPerUnit));
  for (int tried = 0; tried < MaxStepsTried; ++tried, step = NextStep(step)) {
    std::vector<Tick> ticks;
    const double first = std::ceil(minValue / step - 1e-9);
    const double final = std::floor(maxValue / step + 1e-9);
    for (double k = first; k <= final; ++k) {
      const double value = k * step + 0.0;  // + 0.0: no "-0"
      ticks.push_back(Tick{pixelLo + (value - lo) * pixelsPerUnit, value, step});
    }
    std::sort(ticks.begin(), ticks.end(), [](const Tick& a, const Tick& b) { return a.pos < b.pos; });
    bool all = false;
    std::vector<AxisLabel> labels = LayOut(ticks, low, high, text, extent, gap, all, true);
    if (all) return labels;
  }
  return {};
}

std::vector<AxisLabel> FrequencyLabels(const PixelHzMap& map, int width, const LabelText& text,
                                       const LabelExtent& extent, double gap) {
  if (width <= 0) return {};
  if (!map.Log()) return LinearLabels(map.Hz(0), map.Hz(width), 0, width, text, extent, gap);
  const double lo = map.Hz(0);
  const double hi = map.Hz(width);
  const int firstDecade = static_cast<int>(std::floor(std::log10(lo)));
  const int lastDecade = static_cast<int>(std::floor(std::log10(hi)));
  const std::array<std::vector<int>, 3> mantissas = {std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9},
                                                     std::vector<int>{1, 2, 5}, std::vector<int>{1}};
  // Densest first: every mantissa set over every decade, then the decades
  // alone, every 2nd, 5th, 10th, ... of them.
  for (int attempt = 0; attempt < static_cast<int>(mantissas.size()) + 4; ++attempt) {
    const std::vector<int>& set = mantissas[std::min<std::size_t>(attempt, mantissas.size() - 1)];
    const int decadeStep = attempt < static_cast<int>(mantissas.size()) ? 1 : std::array{2, 5, 10, 20}[attempt - 3];
    std::vector<Tick> ticks;
    for (int decade = firstDecade; decade <= lastDecade; ++decade) {
      if (decade % decadeStep != 0) continue;
      const double power = std::pow(10.0, decade);
      for (const int m : set) {
        const double value = m * power;
        const double pos = map.Pixel(value);
        if (pos >= -1e-6 && pos <= width + 1e-6) ticks.push_back(Tick{pos, value, power});
      }
    }
    bool all = false;
    std::vector<AxisLabel> labels = LayOut(ticks, 0, width, text, extent, gap, all, true);
    if (all) return labels;
  }
  return {};
}

std::vector<AxisLabel> RowLabels(const std::vector<double>& rowValues, double step, const LabelText& text,
                                 const LabelExtent& extent, double gap) {
  std::vector<Tick> ticks;
  if (!(step > 0)) return {};
  for (std::size_t r = 1; r < rowValues.size(); ++r) {
    const double a = rowValues[r - 1];
    const double b = rowValues[r];
    if (!std::isfinite(a) || !std::isfinite(b) || std::fabs(b - a) >= step) continue;
    const double ka = std::floor(a / step);
    const double kb = std::floor(b / step);
    if (ka != kb) ticks.push_back(Tick{static_cast<double>(r), std::max(ka, kb) * step + 0.0, step});
  }
  bool all = false;
  return LayOut(ticks, 0, static_cast<double>(rowValues.size()), text, extent, gap, all);
}

double RowStep(const std::vector<double>& steps, double secondsPerRow, double minPixels) {
  if (steps.empty()) return 0;
  if (!(secondsPerRow > 0)) return steps.front();
  for (const double step : steps) {
    if (step / secondsPerRow >= minPixels) return step;
  }
  return steps.back();
}

}  // namespace tavri
