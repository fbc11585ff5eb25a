#include "cli/FileMeasurement.h"

#include "core/BufferProcessing.h"
#include "core/Fourier.h"
#include "core/PeakTracking.h"
#include "measure/MeasureOptions.h"

namespace tavri {

namespace {

// The tracking places cursors in pixels of a display whose bandwidth is the
// whole band (two pixels per bin); only that ratio matters to it, so the
// analyser state's 16-bit rate fields hold a nominal band.
constexpr std::uint16_t NominalBand = 4000;

}  // namespace

FileMeasurement::FileMeasurement(int sampleRate, int length, WindowKind window, MeasurementFigures::Kind tracking)
    : sampleRate_(sampleRate), tracking_(tracking) {
  state_.HalfRate = NominalBand;
  state_.Bandwidth = NominalBand;
  state_.AvgCount = FileAveraging;
  const MeasureOptions targets;  // the view's default tuning targets
  step_.SetTargets({.CentreHz = targets.cwTargetHz, .ShiftHz = 0},
                   {.CentreHz = targets.fskCentreHz, .ShiftHz = targets.fskShiftHz});
  if (length != BinCount || window != WindowKind::Rectangular) {
    long_ = std::make_unique<LongSpectrum>(length, window, static_cast<std::uint32_t>(sampleRate));
  }
}

void FileMeasurement::Buffer(const std::int16_t* samples) {
  ComplexBins& bins = step_.Bins();
  FFTMagnitudesAndBins(BufferSamples, BinCount, samples, state_.Magnitudes.data(), bins.Re.data(), bins.Im.data());
  AverageBuffers(state_);
  if (tracking_ == MeasurementFigures::Kind::Fsk) {
    TrackPoints(state_);
  } else {
    TrackCWPoints(state_);
  }
  TrackedPeaks peaks;
  peaks.Tracking = tracking_;
  peaks.MarkBin = CursorBin(state_.MarkPos, state_.HalfRate, state_.Bandwidth);
  peaks.SpaceBin = CursorBin(state_.SpacePos, state_.HalfRate, state_.Bandwidth);
  frames_ += BufferSamples;
  const std::int64_t ms = frames_ * 1000 / sampleRate_;  // the buffer's end
  if (long_) {
    long_->Push(samples, BufferSamples);
    long_->Compute(FileAveraging);
    const SpectrumView view{.Bins = long_->Bins(),
                            .Magnitudes = long_->Averaged(),
                            .Res = {.HzPerBin = long_->HzPerBin(), .Window = long_->Window()}};
    step_.Buffer(samples, BufferSamples, true, view, TonesOfBins(peaks, sampleRate_), sampleRate_, ms);
  } else {
    step_.Buffer(samples, BufferSamples, true, state_.Spectrum, peaks, sampleRate_, ms);
  }
}

}  // namespace tavri
