/*
 * Works out where the bottom and left scale labels stand, choosing per mode: milliseconds for the
 * waveform, frequency for spectrum and sonagraph, level (dB or relative) for the spectrum, and row
 * times for the sonagraph. A strip lineHeight tall is kept at the bottom for the bottom labels,
 * and left labels end gap pixels above it. PointerReading builds the text under the pointer from
 * the same inputs and the same level and row mappings.
 */
#include "scales/ScaleLayout.h"

#include <algorithm>
#include <cmath>

#include "scales/ScaleTexts.h"

namespace tavri {
namespace {

// Seconds-ago steps of the sonagraph, and the clock's boundaries.
const std::vector<double> AgeSteps = {0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000};
// Clock steps in seconds: 15 s, a minute, ten minutes, an hour.
const std::vector<double> ClockSteps = {15, 60, 600, 3600};

// What each row reads on the time scale: seconds before the newest row, or
// the row's own time for the clock.
std::vector<double> RowValues(const ScaleInputs& inputs, double& secondsPerRow) {
  std::vector<double> values = inputs.rowTimes;
  double oldest = INFINITY;
  double newest = -INFINITY;
  int written = 0;
  for (const double t : values) {
    if (!std::isfinite(t)) continue;
    oldest = std::min(oldest, t);
    newest = std::max(newest, t);
    ++written;
  }
  // Mean spacing of the written rows, e.g. three rows spanning 2 s give 1 s per row; fewer than
  // two written rows give 0, so RowStep picks the first step.
  secondsPerRow = written >= 2 ? (newest - oldest) / (written - 1) : 0;
  if (!inputs.clock) {
    // The newest row reads 0 and older rows positive seconds; NaN rows stay NaN.
    for (double& v : values) v = newest - v;
  }
  return values;
}

}  // namespace

int TraceBase(int height) {
  // At least 1, so the divisions by the baseline below never divide by zero.
  return std::max(height - 2, 1);
}

ScaleLayout LayOutScales(const ScaleInputs& inputs, const LabelExtent& width, double lineHeight, double gap) {
  ScaleLayout layout;
  if (inputs.width <= 0 || inputs.height <= 0) return layout;
  const char separator = inputs.decimalSeparator;
  layout.stripTop = inputs.height - lineHeight;
  // Along a vertical axis each label's extent is its height, the same for every text.
  const LabelExtent line = [lineHeight](const std::string&) { return lineHeight; };
  const double leftLimit = layout.stripTop - gap;
  switch (inputs.mode) {
    case ScaleMode::Waveform:
      if (inputs.msPerPixel > 0) {
        layout.bottom = LinearLabels(
            0, inputs.width * inputs.msPerPixel, 0, inputs.width,
            [separator](double v, double step) { return MsTickText(v, step, separator); }, width, gap);
      }
      break;
    case ScaleMode::Spectrum:
    case ScaleMode::Sonagraph: {
      // A log map needs a positive start, a linear one a positive Hz per pixel.
      const bool mapped = inputs.map.Log() ? inputs.map.startHz > 0 : inputs.map.hzPerPixel > 0;
      if (mapped) {
        layout.bottom = FrequencyLabels(
            inputs.map, inputs.width,
            [separator](double v, double step) { return FrequencyTickText(v, step, separator); }, width, gap);
      }
      if (inputs.mode == ScaleMode::Spectrum) {
        // The level scale runs from the top (y 0) down to the trace's
        // baseline; only its part above the strip is labelled.
        const double base = TraceBase(inputs.height);
        // Pixel `shown` reads topDbfs - shown/base*rangeDb; e.g. base 98, shown 80, top 0, range
        // 100 gives about -81.6 at pixel 80.
        const double shown = std::min(leftLimit, base);
        if (inputs.db) {
          const DbWindow& w = inputs.dbWindow;
          layout.left = LinearLabels(
              w.topDbfs - shown / base * w.rangeDb, w.topDbfs, shown, 0,
              [separator](double v, double step) { return DbTickText(v, step, separator); }, line, gap);
        } else {
          layout.left = LinearLabels(
              1 - shown / base, 1, shown, 0,
              [separator](double v, double step) { return RelativeTickText(v, step, separator); }, line, gap);
        }
      } else {
        double secondsPerRow = 0;
        const std::vector<double> values = RowValues(inputs, secondsPerRow);
        const double step = RowStep(inputs.clock ? ClockSteps : AgeSteps, secondsPerRow, lineHeight + gap);
        // Only the 15 s clock step shows seconds.
        const bool withSeconds = step < 60;
        const LabelText text = [&](double v, double s) {
          return inputs.clock ? ClockText(v, withSeconds) : AgeTickText(v, s, separator);
        };
        // Only rows above the strip are labelled, and never more rows than are stored.
        const auto rows = static_cast<std::size_t>(std::clamp(leftLimit, 0.0, static_cast<double>(values.size())));
        layout.left = RowLabels(std::vector<double>(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(rows)),
                                step, text, line, gap);
      }
      break;
    }
  }
  return layout;
}

std::string PointerReading(const ScaleInputs& inputs, double x, double y) {
  const char separator = inputs.decimalSeparator;
  if (inputs.mode == ScaleMode::Waveform) {
    return FormatTrimmed(x * inputs.msPerPixel, std::max(DecimalsFor(inputs.msPerPixel), 2), separator) + " ms";
  }
  const double hz = inputs.map.Hz(x);
  // The larger of one pixel's frequency step and one bin.
  const double resolution = std::max(std::fabs(inputs.map.Hz(x + 1) - hz), inputs.binHz);
  std::string reading = FrequencyReading(hz, resolution, separator);
  if (inputs.mode == ScaleMode::Spectrum) {
    // 0 at the top, 1 at the trace's baseline.
    const double fromTop = y / TraceBase(inputs.height);
    if (inputs.db) {
      reading += "  " + DbReading(inputs.dbWindow.topDbfs - fromTop * inputs.dbWindow.rangeDb, separator);
    } else {
      reading += "  " + RelativeReading(1 - fromTop, separator);
    }
    return reading;
  }
  // The whole height of a row's pixel reads that row.
  const auto row = static_cast<std::ptrdiff_t>(std::floor(y));
  if (row < 0 || row >= static_cast<std::ptrdiff_t>(inputs.rowTimes.size())) return reading;
  const double t = inputs.rowTimes[static_cast<std::size_t>(row)];
  if (!std::isfinite(t)) return reading;
  if (inputs.clock) return reading + "  " + ClockText(t, true);
  double newest = -INFINITY;
  for (const double v : inputs.rowTimes) {
    if (std::isfinite(v)) newest = std::max(newest, v);
  }
  // An age is shown as negative seconds before the newest row, to one decimal.
  return reading + "  " + FormatTrimmed(-(newest - t), 1, separator) + " s";
}

}  // namespace tavri
