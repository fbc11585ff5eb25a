// The analyser's 512-point transform beside FFTW's real-to-complex transform
// of the same block with the same integer magnitudes, as a yardstick.

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <array>
#include <cmath>
#include <cstdint>

#include "BenchSignal.h"
#include "core/Fourier.h"

namespace {

using tavri::BinCount;
using tavri::BufferSamples;

void BM_FFTMagnitudes(benchmark::State& state) {
  const auto block = tavri::bench::ToneInNoise();
  std::array<std::int32_t, BinCount> magnitudes{};
  for (auto _ : state) {
    tavri::FFTMagnitudes(BufferSamples, BinCount, block.data(), magnitudes.data());
    benchmark::DoNotOptimize(magnitudes.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FFTMagnitudes);

// FFTW with its plan made once; per block: convert the samples, transform,
// and form all 512 magnitudes (bins 257..511 mirror 255..1).
void BM_FftwMagnitudes(benchmark::State& state) {
  const auto block = tavri::bench::ToneInNoise();
  double* in = fftw_alloc_real(BufferSamples);
  fftw_complex* out = fftw_alloc_complex(BufferSamples / 2 + 1);
  const fftw_plan plan = fftw_plan_dft_r2c_1d(BufferSamples, in, out, FFTW_MEASURE);
  std::array<std::int32_t, BinCount> magnitudes{};
  for (auto _ : state) {
    for (int i = 0; i < BufferSamples; ++i) in[i] = block[i];
    fftw_execute(plan);
    for (int k = 0; k <= BufferSamples / 2; ++k) {
      magnitudes[k] = static_cast<std::int32_t>(std::lrint(std::hypot(out[k][0], out[k][1])));
    }
    for (int k = BufferSamples / 2 + 1; k < BinCount; ++k) magnitudes[k] = magnitudes[BufferSamples - k];
    benchmark::DoNotOptimize(magnitudes.data());
    benchmark::ClobberMemory();
  }
  fftw_destroy_plan(plan);
  fftw_free(out);
  fftw_free(in);
}
BENCHMARK(BM_FftwMagnitudes);

}  // namespace
