// The measurement view's work per buffer: the transform with its complex
// bins, the sub-bin estimate, the FSK figures, one buffer of the keying-speed
// estimator and the signal-to-noise ratio.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "BenchSignal.h"
#include "core/BaudEstimator.h"
#include "core/Fourier.h"
#include "core/FskFigures.h"
#include "core/SignalToNoise.h"
#include "core/ToneEstimate.h"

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
    FFTMagnitudesAndBins(BufferSamples, BinCount, block.data(), t.magnitudes.data(), t.bins.Re.data(), t.bins.Im.data());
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

}  // namespace
