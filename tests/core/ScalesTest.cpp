/*
 * Tests the display scales derived from an AnalyserState: ApplyScales fills HalfRate, HzPerBin,
 * PixelsPerBin and MaxDisplayFreq from SampleRate and Bandwidth, MaxAudioFreqText gives a label
 * for each setting of its flag, and BinStep gives the pixel step per bin used in drawing.
 */
#include "core/Scales.h"

#include <gtest/gtest.h>

namespace tavri {
namespace {

TEST(ScalesTest, ApplyScalesAndLabelsAtEachRate) {
  struct Case {
    std::uint16_t rate, bandwidth;
    std::uint16_t halfRate;
    double hzPerBin, pixelsPerBin, maxDisplayFreq;
    const char* label;
    const char* waveLabel;
  };
  // The 11025 Hz row shows the rounding: HalfRate 5512 is 11025/2 truncated, HzPerBin is 5512/256
  // = 21.53125, PixelsPerBin is 11025/4000, MaxDisplayFreq is 512 / 2.75625 × 21.53125 = 3999.64,
  // and the label truncates that to 3999.
  const Case cases[] = {
      {8000, 4000, 4000, 15.625, 2.0, 4000.0, "4000", "64"},
      {11025, 4000, 5512, 21.53125, 2.75625, 3999.6371882086, "3999", "46"},
      {22050, 11025, 11025, 43.06640625, 2.0, 11025.0, "11025", "23"},
      {44100, 11025, 22050, 86.1328125, 4.0, 11025.0, "11025", "12"},
      {48000, 24000, 24000, 93.75, 2.0, 24000.0, "24000", "11"},
      {48000, 12000, 24000, 93.75, 4.0, 12000.0, "12000", "11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, bandwidth " << c.bandwidth);
    AnalyserState s;
    s.SampleRate = c.rate;
    s.Bandwidth = c.bandwidth;
    ApplyScales(s);
    EXPECT_EQ(s.HalfRate, c.halfRate);
    EXPECT_EQ(s.Bandwidth, c.bandwidth);
    EXPECT_EQ(s.HzPerBin, c.hzPerBin);
    EXPECT_DOUBLE_EQ(s.PixelsPerBin, c.pixelsPerBin);
    EXPECT_NEAR(s.MaxDisplayFreq, c.maxDisplayFreq, 1e-9);
    EXPECT_EQ(MaxAudioFreqText(s, false), c.label);
    EXPECT_EQ(MaxAudioFreqText(s, true), c.waveLabel);
  }
}

TEST(ScalesTest, BinStepDiffersFromPixelsPerBinAtOddRates) {
  struct Case {
    std::uint16_t halfRate, bandwidth;
    double step;
  };
  // BinStep is 2 × halfRate / bandwidth, so 5512/4000 gives 2.756 where PixelsPerBin, taken from
  // the full rate 11025, gives 2.75625; both inputs zero still gives 2.
  const Case cases[] = {
      {4000, 4000, 2.0},   {4000, 2000, 4.0}, {5512, 4000, 2.756},
      {24000, 12000, 4.0}, {0, 4000, 1.0},  // a zero step becomes 1
      {4000, 0, 2.0},                       // a zero bandwidth is taken as the Nyquist bandwidth
      {0, 0, 2.0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(BinStep(c.halfRate, c.bandwidth), c.step) << c.halfRate << "/" << c.bandwidth;
  }
}

TEST(ScalesTest, ZeroBandwidthFromADamagedFileBecomesTheNyquistBandwidth) {
  AnalyserState s;
  s.SampleRate = 11025;
  s.Bandwidth = 0;
  ApplyScales(s);
  // The bandwidth becomes the half rate 5512, so PixelsPerBin is 11025/5512, just above 2, while
  // BinStep, built from the half rate, is exactly 2.
  EXPECT_EQ(s.Bandwidth, 5512);
  EXPECT_DOUBLE_EQ(s.PixelsPerBin, 11025.0 / 5512.0);
  EXPECT_EQ(MaxAudioFreqText(s, false), "5511");  // 512 / 2.000181 * 21.53125 = 5511.5
  EXPECT_DOUBLE_EQ(BinStep(s.HalfRate, s.Bandwidth), 2.0);
}

}  // namespace
}  // namespace tavri
