#pragma once
// Signals fed to MeasurementStep as the program feeds it, with the figures
// read every ReadingMs of signal, as a person reads the view.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/AnalyserState.h"
#include "core/BufferProcessing.h"
#include "core/Fourier.h"
#include "core/LongSpectrum.h"
#include "core/PeakTracking.h"
#include "measure/MeasurementStep.h"

namespace tavri::test {

constexpr std::int64_t ReadingMs = 400;

struct Reading {
  std::int64_t ms = 0;
  MeasurementFigures figures;
};

enum class Shown { Spectrum, Sonagraph };

// How the program is set while it feeds the step.
struct Feeding {
  MeasurementFigures::Kind tracking = MeasurementFigures::Kind::Cw;
  int averaging = 4;                // the display's, in spectrum mode
  std::int64_t fromMs = ReadingMs;  // the first reading
};

// The program's own path at `rate`: the 512-point transform per buffer, the
// averaged spectrum (spectrum mode) or the latest one (sonagraph), the
// program's CW or FSK tracking over the whole band, then the step.
inline std::vector<Reading> ThroughTheProgram(const std::vector<std::int16_t>& samples, double rate, Shown shown,
                                              MeasurementStep& step, const Feeding& feeding = {}) {
  AnalyserState s;
  s.SampleRate = static_cast<std::uint32_t>(rate);
  s.HalfRate = static_cast<std::uint32_t>(rate / 2);
  s.Bandwidth = s.HalfRate;
  s.AvgCount = static_cast<std::uint16_t>(feeding.averaging);
  const bool fsk = feeding.tracking == MeasurementFigures::Kind::Fsk;
  std::vector<Reading> readings;
  std::int64_t next = feeding.fromMs;
  for (std::size_t at = 0; at + BufferSamples <= samples.size(); at += BufferSamples) {
    ComplexBins& bins = step.Bins();
    FFTMagnitudesAndBins(BufferSamples, BinCount, samples.data() + at, s.Magnitudes.data(), bins.Re.data(),
                         bins.Im.data());
    if (shown == Shown::Spectrum) {
      AverageBuffers(s);
    } else {
      s.Spectrum = s.Magnitudes;
    }
    if (fsk) {
      TrackPoints(s);
    } else {
      TrackCWPoints(s);
    }
    const TrackedPeaks peaks{.Tracking = feeding.tracking,
                             .MarkBin = CursorBin(s.MarkPos, s.HalfRate, s.Bandwidth),
                             .SpaceBin = CursorBin(s.SpacePos, s.HalfRate, s.Bandwidth)};
    const auto ms = static_cast<std::int64_t>((at + BufferSamples) * 1000 / rate);
    step.Buffer(samples.data() + at, BufferSamples, true, s.Spectrum, peaks, rate, ms);
    if (ms >= next) {
      readings.push_back({ms, step.Figures()});
      next += ReadingMs;
    }
  }
  return readings;
}

inline std::vector<Reading> ThroughTheProgram(const std::vector<std::int16_t>& samples, double rate,
                                              Shown shown = Shown::Spectrum) {
  MeasurementStep step;
  return ThroughTheProgram(samples, rate, shown, step);
}

// A long spectrum of `length` points and `window` in place of the 512-point
// transform, averaged as the display averages it (feeding.averaging), with
// the cursors at `tones`; feeding.tracking is the tones'.
inline std::vector<Reading> ThroughALongSpectrum(const std::vector<std::int16_t>& samples, double rate, int length,
                                                 WindowKind window, MeasurementStep& step, const TrackedTones& tones,
                                                 const Feeding& feeding = {}) {
  LongSpectrum spectrum(length, window, static_cast<std::uint32_t>(rate));
  std::vector<Reading> readings;
  std::int64_t next = feeding.fromMs;
  for (std::size_t at = 0; at + BufferSamples <= samples.size(); at += BufferSamples) {
    spectrum.Push(samples.data() + at, BufferSamples);
    spectrum.Compute(feeding.averaging);
    const SpectrumView view{.Bins = spectrum.Bins(),
                            .Magnitudes = spectrum.Averaged(),
                            .Res = {.HzPerBin = spectrum.HzPerBin(), .Window = spectrum.Window()}};
    const auto ms = static_cast<std::int64_t>((at + BufferSamples) * 1000 / rate);
    step.Buffer(samples.data() + at, BufferSamples, true, view, tones, rate, ms);
    if (ms >= next) {
      readings.push_back({ms, step.Figures()});
      next += ReadingMs;
    }
  }
  return readings;
}

// The same with CW tracking, the cursor on the 512-point bin nearest
// cursorHz.
inline std::vector<Reading> ThroughALongSpectrum(const std::vector<std::int16_t>& samples, double rate, int length,
                                                 WindowKind window, double cursorHz) {
  MeasurementStep step;
  const TrackedTones tones = TonesOfBins(
      {.Tracking = MeasurementFigures::Kind::Cw, .MarkBin = static_cast<int>(cursorHz / (rate / BinCount) + 0.5)},
      rate);
  return ThroughALongSpectrum(samples, rate, length, window, step, tones);
}

}  // namespace tavri::test
