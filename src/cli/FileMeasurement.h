#pragma once
// The measurement view's work on samples from a file rather than the
// capture: each 512-sample buffer is transformed, averaged and tracked as the
// analyser does in spectrum mode (averaging FileAveraging buffers), and the
// measurement step takes it, with a LongSpectrum of the chosen length and
// window beside it when that is not the 512-point rectangular transform. The
// clock is the position in the file.

#include <cstdint>
#include <memory>

#include "core/AnalyserState.h"
#include "core/LongSpectrum.h"
#include "measure/MeasurementStep.h"

namespace tavri {

// Buffers averaged for the tracking and the signal-to-noise ratio.
constexpr int FileAveraging = 4;

class FileMeasurement {
 public:
  // sampleRate: Hz, > 0; length: IsTransformLength; tracking: Fsk or Cw.
  FileMeasurement(int sampleRate, int length, WindowKind window, MeasurementFigures::Kind tracking);

  // One buffer of BufferSamples samples, the next in the file.
  void Buffer(const std::int16_t* samples);
  // Position after the buffers so far, in frames.
  std::int64_t Frames() const { return frames_; }
  const MeasurementFigures& Figures() const { return step_.Figures(); }

 private:
  int sampleRate_;
  MeasurementFigures::Kind tracking_;
  AnalyserState state_;
  MeasurementStep step_;
  std::unique_ptr<LongSpectrum> long_;  // null for 512 points, rectangular
  std::int64_t frames_ = 0;
};

}  // namespace tavri
