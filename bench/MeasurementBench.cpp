// The measurement view's work per buffer: the transform with its complex
// bins, the sub-bin estimate, the FSK figures, one buffer of the keying-speed
// estimator and the signal-to-noise ratio.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "BenchSignal.h"
#include "core/Fourier.h"
#include "measure/BaudEstimator.h"
#include "measure/FskFigures.h"
#include "measure/MeasurementStep.h"
#include "measure/SignalToNoise.h"
#include "measure/ToneEstimate.h"

namespace {

using namespace tavri;

struct Transformed {
  Bins magnitudes{};
  ComplexBins bins;
  Transformed() {
    const auto block = bench::ToneInNoise();
    FFTMagnitudesAndBins(BufferSamples, BinCount, block.data(), magnitudes.data(), bins.Re.data(), bins.Im.data());
  }
};

void BM_FFTMagnitudesAndBins(benchmark::State& state) {
  const auto block = bench::ToneInNoise();
  Transformed t;
  for (auto _ : state) {
    FFTMagnitudesAndBins(BufferSamples, BinCount, block.data(), t.magnitudes.data(), t.bins.Re.data(),
                         t.bins.Im.data());
    benchmark::DoNotOptimize(t.bins.Re.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FFTMagnitudesAndBins);

void BM_RefinePeak(benchmark::State& state) {
  const Transformed t;
  for (auto _ : state) benchmark::DoNotOptimize(RefinePeak(t.bins, 32, 8000));
}
BENCHMARK(BM_RefinePeak);

// Both tones estimated, averaged and turned into figures.
void BM_FskFigures(benchmark::State& state) {
  const Transformed t;
  ToneAverager low, high;
  for (auto _ : state) {
    low.Add(RefinePeak(t.bins, 32, 8000), 8000);
    high.Add(RefinePeak(t.bins, 43, 8000), 8000);
    benchmark::DoNotOptimize(MakeFskFigures(low.Mean(), high.Mean(), 8000));
  }
}
BENCHMARK(BM_FskFigures);

// One 512-sample buffer through the keying-speed estimator, at the filter
// lengths of a 170 Hz shift at 8000 and 48000 Hz, and the estimate read.
void BM_BaudStep(benchmark::State& state) {
  const auto block = bench::ToneInNoise();
  BaudEstimator estimator;
  estimator.Tune(1275, 1445, static_cast<double>(state.range(0)));
  for (auto _ : state) {
    estimator.Process(block.data(), BufferSamples);
    benchmark::DoNotOptimize(estimator.Baud());
  }
}
BENCHMARK(BM_BaudStep)->Arg(8000)->Arg(48000);

void BM_SignalToNoise(benchmark::State& state) {
  const Transformed t;
  const std::array peaks{32, 43};
  for (auto _ : state) benchmark::DoNotOptimize(SignalToNoiseDb(t.magnitudes, peaks, 8000));
}
BENCHMARK(BM_SignalToNoise);

// The whole per-buffer step as the main window runs it while the view is
// shown: the transform with its complex bins, then MeasurementStep::Buffer
// (both tones refined and averaged, the keying estimator, the FSK figures,
// SNR, tuning meter) for FSK (arg 0) or CW (arg 1) tracking at 8000 Hz.
void BM_MeasurementStep(benchmark::State& state) {
  const auto block = bench::ToneInNoise();
  Bins magnitudes{};
  MeasurementStep step;
  step.SetTargets({.CentreHz = 500, .ShiftHz = 0}, {.CentreHz = 567, .ShiftHz = 170});
  const TrackedPeaks peaks{
      .Tracking = state.range(0) == 0 ? MeasurementFigures::Kind::Fsk : MeasurementFigures::Kind::Cw,
      .MarkBin = 32,
      .SpaceBin = 43};
  std::int64_t ms = 0;
  for (auto _ : state) {
    ComplexBins& bins = step.Bins();
    FFTMagnitudesAndBins(BufferSamples, BinCount, block.data(), magnitudes.data(), bins.Re.data(), bins.Im.data());
    step.Buffer(block.data(), BufferSamples, true, magnitudes, peaks, 8000, ms);
    ms += 64;
    benchmark::DoNotOptimize(step.Figures());
  }
}
BENCHMARK(BM_MeasurementStep)->ArgName("cw")->Arg(0)->Arg(1);

}  // namespace
