#include "scales/ScaleLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FixedFont.h"

namespace tavri {
namespace {

constexpr double Gap = 6;

// Every label inside [0, limit] along its axis, as wide as its text
// measures, in order and at least the gap clear of the one before.
void ExpectApart(const std::vector<AxisLabel>& labels, const LabelExtent& extent, double limit,
                 const std::string& where) {
  double end = -INFINITY;
  for (const AxisLabel& label : labels) {
    EXPECT_DOUBLE_EQ(label.extent, extent(label.text)) << where << " " << label.text;
    EXPECT_GE(label.start, 0) << where << " " << label.text;
    EXPECT_LE(label.start + label.extent, limit + 1e-9) << where << " " << label.text;
    EXPECT_GE(label.start, end + Gap - 1e-9) << where << " " << label.text;
    end = label.start + label.extent;
  }
}

// The rows of a flowing sonagraph written one refresh a buffer (512 samples)
// at `rate`, the newest at the top, two rows a refresh.
std::vector<double> FlowTimes(int height, int rate, double newest) {
  std::vector<double> times(static_cast<std::size_t>(height));
  for (int r = 0; r < height; ++r) times[static_cast<std::size_t>(r)] = newest - (r / 2) * 512.0 / rate;
  return times;
}

// Every mode, rate, span and size at font widths from a scale factor of 1
// to 2: no two labels meet, none leaves the picture, the left scale stays
// above the bottom strip, a picture 200 pixels wide still has a frequency
// scale and a level scale with room for them has two labels at least.
TEST(ScaleLayout, LabelsNeverOverlapInAnyModeRateSpanOrSize) {
  const std::vector<int> rates = {8000, 11025, 22050, 44100, 48000};
  const std::vector<std::pair<int, int>> sizes = {{200, 100}, {512, 152}, {800, 400}, {1600, 900}, {3000, 1200}};
  int walked = 0;
  for (const double charWidth : {5.0, 6.0, 8.0, 10.0, 12.0}) {
    const LabelExtent width = FixedWidth(charWidth);
    const double lineHeight = 2 * charWidth;
    const LabelExtent line = [lineHeight](const std::string&) { return lineHeight; };
    for (const int rate : rates) {
      for (const double bandwidthShare : {0.25, 0.5}) {
        const double bandwidth = rate * bandwidthShare;
        for (const auto& [w, h] : sizes) {
          std::vector<PixelHzMap> maps = {
              {0, 2 * bandwidth / 1024},                // whole bins, 512 columns
              {0, bandwidth / w},                       // the bandwidth over the whole width
              {1000, 50.0 / w},                         // a 50 Hz span
              {20, 0, std::log10(bandwidth / 20) / w},  // logarithmic from 20 Hz
              {rate / 8.0, 0, std::log10(4.0) / w},     // two octaves
          };
          for (const PixelHzMap& map : maps) {
            for (const ScaleMode mode : {ScaleMode::Spectrum, ScaleMode::Sonagraph, ScaleMode::Waveform}) {
              for (const bool variant : {false, true}) {
                ScaleInputs inputs;
                inputs.mode = mode;
                inputs.width = w;
                inputs.height = h;
                inputs.map = map;
                inputs.db = variant;
                inputs.dbWindow = DbWindowFor(static_cast<std::uint16_t>(1 + walked % 100), DbRanges[walked % 4]);
                inputs.msPerPixel = (variant ? 250.0 : 500.0) / (rate / 2);
                inputs.rowTimes = FlowTimes(h, rate, 1700000000.0 + walked);
                inputs.clock = variant;
                const ScaleLayout layout = LayOutScales(inputs, width, lineHeight, Gap);
                const std::string where = std::to_string(rate) + " " + std::to_string(w) + "x" + std::to_string(h) +
                                          " char " + std::to_string(charWidth) + " mode " +
                                          std::to_string(static_cast<int>(mode)) + " map " +
                                          std::to_string(map.startHz) + (variant ? " variant" : "");
                ExpectApart(layout.bottom, width, w, where);
                ExpectApart(layout.left, line, layout.stripTop - Gap, where);
                EXPECT_DOUBLE_EQ(layout.stripTop, h - lineHeight);
                if (mode != ScaleMode::Sonagraph || w >= 512) {
                  EXPECT_GE(layout.bottom.size(), 2u) << where;
                }
                // Five label pitches hold two ticks of any 1-2-5 step.
                if (mode == ScaleMode::Spectrum && layout.stripTop - Gap >= 5 * (lineHeight + Gap)) {
                  EXPECT_GE(layout.left.size(), 2u) << where;
                }
                ++walked;
              }
            }
          }
        }
      }
    }
  }
  EXPECT_EQ(walked, 5 * 5 * 2 * 5 * 5 * 3 * 2);
}

ScaleInputs Spectrum8000(bool db) {
  ScaleInputs inputs;
  inputs.width = 512;
  inputs.height = 152;  // baseline at y 150
  inputs.map = PixelHzMap{0, 7.8125};
  inputs.db = db;
  inputs.dbWindow = DbWindowFor(1, 80);  // 0 dBFS at the top, -80 at the baseline
  return inputs;
}

TEST(PointerReading, ReadsFrequencyAndLevelAtKnownPixels) {
  EXPECT_EQ(PointerReading(Spectrum8000(true), 128, 0), "1000 Hz  0.0 dB");
  EXPECT_EQ(PointerReading(Spectrum8000(true), 128, 75), "1000 Hz  -40.0 dB");
  EXPECT_EQ(PointerReading(Spectrum8000(true), 320, 150), "2500 Hz  -80.0 dB");
  EXPECT_EQ(PointerReading(Spectrum8000(false), 128, 75), "1000 Hz  0.50");
  EXPECT_EQ(PointerReading(Spectrum8000(false), 50, 150), "391 Hz  0.00");

  // A span with half a hertz a pixel reads to 0.1 Hz, where the transform's
  // bins are as narrow; whole Hz over the 15.6 Hz bins of 512 points.
  ScaleInputs span = Spectrum8000(false);
  span.map = PixelHzMap{900, 0.5};
  EXPECT_EQ(PointerReading(span, 201, 0), "1000.5 Hz  1.00");
  span.binHz = 48000.0 / 65536;
  EXPECT_EQ(PointerReading(span, 201, 0), "1000.5 Hz  1.00");
  span.binHz = 15.625;
  EXPECT_EQ(PointerReading(span, 201, 0), "1000 Hz  1.00");
  // On a log axis the precision follows the pixel's own span.
  span.map = PixelHzMap{20, 0, 3.0 / 600};
  span.binHz = 48000.0 / 65536;
  EXPECT_EQ(PointerReading(span, 0, 0), "20.0 Hz  1.00");
  EXPECT_EQ(PointerReading(span, 400, 0), "2000 Hz  1.00");
}

TEST(PointerReading, ReadsTheWaveformsTimeAndTheSonagraphsRows) {
  ScaleInputs wave;
  wave.mode = ScaleMode::Waveform;
  wave.msPerPixel = 500.0 / 4000;  // 8000 Hz, no trigger
  EXPECT_EQ(PointerReading(wave, 100, 10), "12.5 ms");
  EXPECT_EQ(PointerReading(wave, 50, 10), "6.25 ms");
  wave.msPerPixel = 500.0 / 22050;  // 44100 Hz: 0.0227 ms a pixel
  EXPECT_EQ(PointerReading(wave, 1, 10), "0.02 ms");

  ScaleInputs sona = Spectrum8000(false);
  sona.mode = ScaleMode::Sonagraph;
  sona.rowTimes = FlowTimes(152, 8000, 1700000000);  // a refresh every 64 ms
  sona.rowTimes[151] = NAN;
  EXPECT_EQ(PointerReading(sona, 128, 0), "1000 Hz  0 s");
  EXPECT_EQ(PointerReading(sona, 128, 21), "1000 Hz  -0.6 s");  // 10 refreshes: 0.64 s
  EXPECT_EQ(PointerReading(sona, 128, 151), "1000 Hz");
  sona.clock = true;
  EXPECT_EQ(PointerReading(sona, 128, 1), "1000 Hz  22:13:20");
  EXPECT_EQ(PointerReading(sona, 128, 2), "1000 Hz  22:13:19");
}

// The clock's marks are on quarter minutes at the buffer rate, on whole
// minutes at a row a second; ages count seconds back from the newest row.
TEST(ScaleLayout, SonagraphTimeMarksFollowTheSpeed) {
  const LabelExtent width = FixedWidth(6);
  ScaleInputs sona = Spectrum8000(false);
  sona.mode = ScaleMode::Sonagraph;
  sona.height = 400;
  sona.clock = true;
  sona.rowTimes = FlowTimes(400, 8000, 1700000000);  // 64 ms a refresh: 12.8 s over the picture
  ScaleLayout layout = LayOutScales(sona, width, 12, Gap);
  ASSERT_EQ(layout.left.size(), 1u);
  EXPECT_EQ(layout.left[0].text, "22:13:15");
  EXPECT_DOUBLE_EQ(layout.left[0].pos, 2 * std::ceil(5 / 0.064));  // the first row older than :15

  for (std::size_t r = 0; r < sona.rowTimes.size(); ++r) sona.rowTimes[r] = 1700000000.0 - static_cast<double>(r);
  layout = LayOutScales(sona, width, 12, Gap);
  ASSERT_GE(layout.left.size(), 5u);
  EXPECT_EQ(layout.left[0].text, "22:13");
  EXPECT_EQ(layout.left[1].text, "22:12");
  EXPECT_DOUBLE_EQ(layout.left[0].pos, 21);

  sona.clock = false;
  sona.rowTimes = FlowTimes(400, 8000, 1700000000);
  layout = LayOutScales(sona, width, 12, Gap);
  ASSERT_FALSE(layout.left.empty());
  EXPECT_EQ(layout.left[0].text, "-1 s");
}

}  // namespace
}  // namespace tavri
