#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "DirectSpectrum.h"
#include "core/WindowFunction.h"
#include "resolution/ColumnSpectrum.h"

namespace tavri {
namespace {

using testing_spectra::DirectSpectrum;
using testing_spectra::Tone;
using testing_spectra::Tones;

constexpr double kRate = 48000;
constexpr double kBand = kRate / 2;
constexpr WindowKind kWindows[] = {WindowKind::Rectangular, WindowKind::Hann, WindowKind::BlackmanHarris,
                                   WindowKind::FlatTop};

// How near the refined frequencies come, in bins. Without noise the
// window-matched interpolator is far closer (ToneInterpolation.h); what is
// left is the other tone's leakage, which the rectangular window spreads
// furthest (0.04 bin for a tone beside one 14 dB stronger, 29 bins away).
// A whole-bin answer misses these tones by 0.2 bin or more, an interpolator
// for another window by more than 0.005 bin.
double ToleranceBins(WindowKind window) {
  return window == WindowKind::Rectangular ? 0.06 : 0.005;
}

// Magnitudes of `length` samples of `tones`, windowed, worked out directly
// for the bins from loHz to hiHz (the rest 0).
std::vector<double> Spectrum(const std::vector<Tone>& tones, int length, WindowKind window, double loHz, double hiHz) {
  const double hzPerBin = kRate / length;
  const auto samples = Tones(tones, kRate, length, WindowCoefficients(window, length));
  return DirectSpectrum(samples, static_cast<int>(loHz / hzPerBin), static_cast<int>(hiHz / hzPerBin) + 1);
}

SpanMap Span(double startHz, double stopHz) {
  return {startHz, stopHz, 640};
}

// An FSK pair 170 Hz apart, off the bins' centres, either tone the stronger:
// the mark goes to the lower tone and the space to the higher, each refined
// to within the interpolator's accuracy (a whole-bin answer would miss by
// 0.2 bin or more).
TEST(ColumnPeaksTest, FskFindsTwoTones170HzApartAndMarksTheLower) {
  struct Case {
    int length;
    double markHz;
    double markAmplitude, spaceAmplitude;
  };
  const Case cases[] = {
      {8192, 2125.7, 16000, 16000},
      {8192, 1275.3, 4000, 20000},   // the space stronger
      {65536, 2125.7, 20000, 3000},  // the mark stronger
  };
  for (const WindowKind window : kWindows) {
    for (const Case& c : cases) {
      const double spaceHz = c.markHz + 170;
      SCOPED_TRACE(testing::Message() << WindowName(window) << ", " << c.length << " points, mark " << c.markHz);
      const double hzPerBin = kRate / c.length;
      const auto magnitudes = Spectrum({{c.markHz, c.markAmplitude}, {spaceHz, c.spaceAmplitude}}, c.length, window,
                                       c.markHz - 60, spaceHz + 60);
      const SpanPeaks peaks = TrackFskPeaks(magnitudes, hzPerBin, Span(0, kBand), window);
      EXPECT_NEAR(peaks.markHz, c.markHz, ToleranceBins(window) * hzPerBin);
      EXPECT_NEAR(peaks.spaceHz, spaceHz, ToleranceBins(window) * hzPerBin);

      const SpanPeaks cw = TrackCwPeak(magnitudes, hzPerBin, Span(0, kBand), window);
      if (c.markAmplitude != c.spaceAmplitude) {
        EXPECT_NEAR(cw.markHz, c.markAmplitude > c.spaceAmplitude ? c.markHz : spaceHz,
                    ToleranceBins(window) * hzPerBin);
      }
      EXPECT_EQ(cw.spaceHz, -1);
    }
  }
}

// One tone alone: CW finds it; FSK has it as one of its two peaks and takes
// for the other (a sidelobe, if any is a peak) nothing on the tone's own
// main lobe. With nothing else in the spectrum at all there is no second
// peak: the mark is the tone.
TEST(ColumnPeaksTest, OneToneOnly) {
  constexpr int kLength = 8192;
  constexpr double kHzPerBin = kRate / kLength;
  constexpr double kToneHz = 1500.4;
  for (const WindowKind window : kWindows) {
    SCOPED_TRACE(WindowName(window));
    const auto magnitudes = Spectrum({{kToneHz, 20000}}, kLength, window, 1200, 1800);
    const SpanPeaks cw = TrackCwPeak(magnitudes, kHzPerBin, Span(0, kBand), window);
    EXPECT_NEAR(cw.markHz, kToneHz, ToleranceBins(window) * kHzPerBin);
    EXPECT_EQ(cw.spaceHz, -1);

    const SpanPeaks fsk = TrackFskPeaks(magnitudes, kHzPerBin, Span(0, kBand), window);
    if (fsk.spaceHz < 0) {  // no second peak at all (a rectangular tone's bins fall away on both sides)
      EXPECT_NEAR(fsk.markHz, kToneHz, ToleranceBins(window) * kHzPerBin);
    } else {
      const bool markIsTone = std::abs(fsk.markHz - kToneHz) < std::abs(fsk.spaceHz - kToneHz);
      EXPECT_NEAR(markIsTone ? fsk.markHz : fsk.spaceHz, kToneHz, ToleranceBins(window) * kHzPerBin);
      EXPECT_GT(std::abs((markIsTone ? fsk.spaceHz : fsk.markHz) - kToneHz), 1.5 * kHzPerBin);
      EXPECT_LT(fsk.markHz, fsk.spaceHz);
    }
  }

  std::vector<double> alone(64, 0.0);
  alone[29] = 500;
  alone[30] = 1000;
  alone[31] = 500;
  const SpanPeaks fsk = TrackFskPeaks(alone, 10, Span(0, 630), WindowKind::Hann);
  EXPECT_NEAR(fsk.markHz, 300, 1e-9);  // symmetric about bin 30
  EXPECT_EQ(fsk.spaceHz, -1);
}

// Tones outside the span do not count, however strong, and neither does the
// flank of one just outside an edge.
TEST(ColumnPeaksTest, TonesOutsideTheSpanAreIgnored) {
  constexpr int kLength = 8192;
  constexpr double kHzPerBin = kRate / kLength;
  const std::vector<Tone> tones = {{1000.2, 30000}, {2125.7, 6000}, {2295.7, 3000}, {3500.5, 30000}};
  for (const WindowKind window : kWindows) {
    SCOPED_TRACE(WindowName(window));
    const double tolerance = ToleranceBins(window) * kHzPerBin;
    const auto magnitudes = Spectrum(tones, kLength, window, 900, 3600);

    const SpanPeaks pair = TrackFskPeaks(magnitudes, kHzPerBin, Span(2000, 2500), window);
    EXPECT_NEAR(pair.markHz, 2125.7, tolerance);
    EXPECT_NEAR(pair.spaceHz, 2295.7, tolerance);

    const SpanPeaks low = TrackFskPeaks(magnitudes, kHzPerBin, Span(900, 2200), window);
    EXPECT_NEAR(low.markHz, 1000.2, tolerance);
    EXPECT_NEAR(low.spaceHz, 2125.7, tolerance);

    // The span starts just above the stronger tone's peak bin: only its
    // falling flank lies inside, and the weaker tone is the strongest peak.
    const double start = (std::round(2125.7 / kHzPerBin) + 0.5) * kHzPerBin;
    const SpanPeaks edge = TrackCwPeak(magnitudes, kHzPerBin, Span(start, 3000), window);
    EXPECT_NEAR(edge.markHz, 2295.7, tolerance);

    const SpanPeaks empty = TrackCwPeak(magnitudes, kHzPerBin, Span(5000, 6000), window);
    EXPECT_EQ(empty.markHz, -1);
  }
}

// FSK's second peak must lie off the strongest one's main lobe: a lesser
// local maximum nearer than the window's distance (rectangular 2 bins, Hann
// 3, Blackman-Harris 5, flat-top 6) is taken for a ripple of the same tone,
// one at that distance for a tone of its own. (Rectangular's nearer case,
// a neighbouring bin, can never be a peak beside a higher one.)
TEST(ColumnPeaksTest, SecondPeakLiesOffTheFirstOnesMainLobe) {
  struct Case {
    WindowKind window;
    int distance;
  };
  const Case cases[] = {
      {WindowKind::Rectangular, 2}, {WindowKind::Hann, 3}, {WindowKind::BlackmanHarris, 5}, {WindowKind::FlatTop, 6}};
  for (const Case& c : cases) {
    for (const int d : {c.distance - 1, c.distance}) {
      SCOPED_TRACE(testing::Message() << WindowName(c.window) << ", ripple " << d << " bins above");
      std::vector<double> magnitudes(256, 1.0);
      magnitudes[100] = 1000;
      magnitudes[100 + d] = 500;
      magnitudes[180] = 100;  // a weaker tone well away
      const SpanPeaks peaks = TrackFskPeaks(magnitudes, 1, Span(0, 255), c.window);
      EXPECT_NEAR(peaks.markHz, 100, 0.5);
      EXPECT_NEAR(peaks.spaceHz, d < c.distance ? 180 : 100 + d, 0.5);
    }
  }
}

// Which bins may be peaks, on spectra of a few bins, 1 Hz a bin.
TEST(ColumnPeaksTest, PeaksAreLocalMaximaAboveTheLowestTwoBins) {
  struct Case {
    const char* what;
    std::vector<double> magnitudes;
    double wantHz;  // CW mark, within half a bin; -1: none
  };
  const Case cases[] = {
      {"the lowest bin never counts", {1, 80, 1, 3, 1, 0, 0}, 3},
      {"bin 2 counts", {0, 0, 7, 1, 0, 0}, 2},
      {"a flat top counts once, between its bins", {0, 0, 1, 5, 5, 1, 0}, 3.5},
      {"a ramp to the last bin has no peak", {0, 0, 1, 2, 3, 4, 5}, -1},
      {"nor a shelf to the last bin", {0, 0, 1, 4, 4, 4}, -1},
      {"nor silence", {0, 0, 0, 0, 0, 0}, -1},
      {"the first of equal peaks wins", {0, 0, 1, 6, 1, 2, 6, 2, 0}, 3},
      {"too few bins", {0, 0, 5}, -1},
  };
  for (const Case& c : cases) {
    const SpanMap span = Span(0, static_cast<double>(c.magnitudes.size()));
    const SpanPeaks cw = TrackCwPeak(c.magnitudes, 1, span, WindowKind::Rectangular);
    if (c.wantHz < 0) {
      EXPECT_EQ(cw.markHz, -1) << c.what;
    } else {
      EXPECT_NEAR(cw.markHz, c.wantHz, 0.5) << c.what;
    }
  }
}

}  // namespace
}  // namespace tavri
