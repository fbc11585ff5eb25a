// The measurement pieces on signals made by independent programs
// (fixtures/README.md gives the commands): minimodem's RTTY and Bell 103,
// ebook2cw's Morse. The pipeline is the analyser's: the 512-point transform
// per buffer, the averaged spectrum, the program's own peak tracking, then
// the estimates of the tracked peaks.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "core/BufferProcessing.h"
#include "core/Fourier.h"
#include "core/PeakTracking.h"
#include "measure/BaudEstimator.h"
#include "measure/DriftMeter.h"
#include "measure/FskFigures.h"
#include "measure/SignalToNoise.h"
#include "support/WavFile.h"

namespace tavri {
namespace {

struct Measured {
  FskFigures fsk;
  ToneEstimate pitch;
  std::optional<double> baud;
  std::optional<KeyedTones> keyed;  // the keying estimator's tones
  std::optional<double> driftHzPerMinute;
  std::optional<double> snrDb;
};

// Runs the fixture through the analyser at 8000 Hz, bandwidth 4000 (a bin
// is two pixels), averaging 4, tracking FSK or CW.
// For FSK the keying-speed estimator is tuned to knownTones when given (as
// from the tuning target), otherwise to the measured tones.
Measured Measure(const char* file, bool fsk, std::optional<std::pair<double, double>> knownTones = {}) {
  int rate = 0;
  const auto samples = test::ReadMonoWav(std::string(TAVRI_FIXTURES) + "/" + file, rate);
  EXPECT_EQ(rate, 8000);
  EXPECT_GT(samples.size(), 8000U) << file;

  AnalyserState s;
  s.SampleRate = 8000;
  s.HalfRate = 4000;
  s.Bandwidth = 4000;
  s.AvgCount = 4;
  ComplexBins bins;
  ToneAverager low, high;
  BaudEstimator baud;
  DriftMeter drift(30000, 3000);
  Measured m;
  for (std::size_t at = 0; at + BufferSamples <= samples.size(); at += BufferSamples) {
    FFTMagnitudesAndBins(BufferSamples, BinCount, samples.data() + at, s.Magnitudes.data(), bins.Re.data(),
                         bins.Im.data());
    AverageBuffers(s);
    const std::int64_t ms = static_cast<std::int64_t>(at) * 1000 / rate;
    if (fsk) {
      TrackPoints(s);
      low.Add(RefinePeak(bins, s.MarkPos / 2, rate), rate);
      high.Add(RefinePeak(bins, s.SpacePos / 2, rate), rate);
      if (!baud.Tuned() && knownTones) baud.Tune(knownTones->first, knownTones->second, rate);
      if (!baud.Tuned()) {
        const auto spectrum = MakeFskFigures(low.Mean(), high.Mean(), rate);
        if (spectrum.Resolved) baud.Tune(spectrum.MarkHz, spectrum.SpaceHz, rate);
      }
      baud.Process(samples.data() + at, BufferSamples);
      m.fsk = MakeFskFigures(low.Mean(), high.Mean(), rate, baud.Tones());
      m.keyed = baud.Tones();
      const std::array peaks{s.MarkPos / 2, s.SpacePos / 2};
      m.snrDb = SignalToNoiseDb(s.Spectrum, peaks, rate);
    } else {
      TrackCWPoints(s);
      const auto e = RefinePeak(bins, s.MarkPos / 2, rate);
      // Key-up buffers carry no tone: only keyed ones feed the pitch.
      if (e.Valid && e.Amplitude > 1000) {
        low.Add(e, rate);
        drift.Add(ms, e.Hz);
      }
      const std::array peaks{s.MarkPos / 2};
      m.snrDb = SignalToNoiseDb(s.Spectrum, peaks, rate);
    }
  }
  m.baud = baud.Baud();
  m.pitch = low.Mean();
  m.driftHzPerMinute = drift.HzPerMinute();
  return m;
}

// The tones come from the keying estimator's steady runs (a transform over a
// buffer of keyed signal pulls the pair towards each other by several hertz).
TEST(RealSignals, MinimodemRttyReadsItsTonesShiftAndSpeed) {
  const auto m = Measure("rtty-45-170.wav", true);
  ASSERT_TRUE(m.fsk.Resolved);
  ASSERT_TRUE(m.keyed.has_value());
  EXPECT_NEAR(m.fsk.MarkHz, 2125, 0.1);
  EXPECT_NEAR(m.fsk.SpaceHz, 2295, 0.1);
  EXPECT_NEAR(m.fsk.ShiftHz, 170, 0.2);
  EXPECT_NEAR(m.fsk.CentreHz, 2210, 0.1);
  EXPECT_NEAR(m.fsk.LevelDifferenceDb, 0, 0.5);
  ASSERT_TRUE(m.baud.has_value());
  EXPECT_NEAR(*m.baud, 45.45, 1);
  ASSERT_TRUE(m.snrDb.has_value());
  EXPECT_GT(*m.snrDb, 15);
  std::printf("RTTY: mark %.3f space %.3f shift %.3f level %.2f dB baud %.2f SNR %.1f dB\n", m.fsk.MarkHz,
              m.fsk.SpaceHz, m.fsk.ShiftHz, m.fsk.LevelDifferenceDb, *m.baud, *m.snrDb);
}

// At 300 Bd with a 200 Hz shift the spectrum is one hump without tone peaks,
// so the keying speed is measured between the known tones (the target).
TEST(RealSignals, MinimodemBell103ReadsItsSpeedBetweenTheKnownTones) {
  const auto m = Measure("bell103-300.wav", true, std::pair(1070.0, 1270.0));
  ASSERT_TRUE(m.baud.has_value());
  EXPECT_NEAR(*m.baud, 300, 10);
  std::printf("Bell 103: baud %.2f\n", *m.baud);
  // Its spectrum has no tone peaks, but tuned near the tones the keying
  // estimator finds them on the steady runs of two bits or more.
  ASSERT_TRUE(m.keyed.has_value());
  EXPECT_NEAR(m.keyed->Mark.Hz, 1070, 0.5);
  EXPECT_NEAR(m.keyed->Space.Hz, 1270, 0.5);
  std::printf("Bell 103 tones: %.2f %.2f Hz\n", m.keyed->Mark.Hz, m.keyed->Space.Hz);
}

TEST(RealSignals, Ebook2cwMorseReadsItsPitchWithoutDrift) {
  const auto m = Measure("cw-700.wav", false);
  ASSERT_TRUE(m.pitch.Valid);
  EXPECT_NEAR(m.pitch.Hz, 700, 0.5);
  ASSERT_TRUE(m.driftHzPerMinute.has_value());
  EXPECT_NEAR(*m.driftHzPerMinute, 0, 6);
  ASSERT_TRUE(m.snrDb.has_value());
  EXPECT_GT(*m.snrDb, 20);
  std::printf("CW: pitch %.2f Hz drift %.2f Hz/min SNR %.1f dB\n", m.pitch.Hz, *m.driftHzPerMinute, *m.snrDb);
}

}  // namespace
}  // namespace tavri
