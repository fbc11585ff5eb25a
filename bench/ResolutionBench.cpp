// The work per captured buffer at 48000 Hz with a longer transform: push one
// 512-sample buffer into the ring, then window, transform and form the
// magnitudes (with the running average) of the last 8192 or 65536 samples,
// beside the specified 512-point path. A buffer arrives every 10.67 ms; the
// counter "period_pct" is the time per buffer as a percentage of that
// period (goals: 2% at 8192 points, 10% at 65536).

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "BenchSignal.h"
#include "core/Fourier.h"
#include "core/LongSpectrum.h"
#include "core/ToneInterpolation.h"

namespace {

using namespace tavri;

// 512 samples at 48000 Hz.
constexpr double BufferPeriodSeconds = 512.0 / 48000.0;

// Reports the time per iteration as a percentage of the buffer period: a
// rate counter divides by the time taken and the inversion turns it back.
void SharePerBuffer(benchmark::State& state) {
  const double periods = static_cast<double>(state.iterations()) * BufferPeriodSeconds / 100;
  state.counters["period_pct"] = benchmark::Counter(periods, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Buffer512Specified(benchmark::State& state) {
  const auto block = bench::ToneInNoise();
  std::array<std::int32_t, BinCount> magnitudes{};
  for (auto _ : state) {
    FFTMagnitudes(BufferSamples, BinCount, block.data(), magnitudes.data());
    benchmark::DoNotOptimize(magnitudes.data());
    benchmark::ClobberMemory();
  }
  SharePerBuffer(state);
}
BENCHMARK(BM_Buffer512Specified);

// Arguments: transform length, window (WindowKind as an int).
void BM_BufferLong(benchmark::State& state) {
  const auto block = bench::ToneInNoise();
  const auto window = static_cast<WindowKind>(state.range(1));
  LongSpectrum spectrum(static_cast<int>(state.range(0)), window, 48000);
  // Fill the ring so the transform sees signal throughout.
  for (int pushed = 0; pushed < spectrum.Length(); pushed += BufferSamples) spectrum.Push(block.data(), BufferSamples);
  for (auto _ : state) {
    spectrum.Push(block.data(), BufferSamples);
    spectrum.Compute(10);
    benchmark::DoNotOptimize(spectrum.Averaged().data());
    benchmark::ClobberMemory();
  }
  state.SetLabel(std::string(WindowName(window)));
  SharePerBuffer(state);
}
BENCHMARK(BM_BufferLong)->ArgsProduct({{8192, 65536}, {0, 1, 2, 3}})->Unit(benchmark::kMicrosecond);

// Making (and freeing) the plan and buffers when the length or window
// changes: not per buffer, but on the user-interface thread.
void BM_MakeLongSpectrum(benchmark::State& state) {
  for (auto _ : state) {
    LongSpectrum spectrum(static_cast<int>(state.range(0)), WindowKind::BlackmanHarris, 48000);
    benchmark::DoNotOptimize(spectrum.Magnitudes().data());
  }
}
BENCHMARK(BM_MakeLongSpectrum)->Arg(8192)->Arg(65536)->Unit(benchmark::kMicrosecond);

// One sub-bin estimate at the tone's peak (the measurement view makes one
// per buffer).
void BM_InterpolatePeak(benchmark::State& state) {
  const auto window = static_cast<WindowKind>(state.range(0));
  LongSpectrum spectrum(8192, window, 48000);
  std::array<std::int16_t, BufferSamples> block{};
  for (long n = 0; n < spectrum.Length(); n += BufferSamples) {
    for (int i = 0; i < BufferSamples; ++i) {
      block[i] =
          static_cast<std::int16_t>(std::lround(12000 * std::sin(2 * std::numbers::pi * 1000.3 * (n + i) / 8192)));
    }
    spectrum.Push(block.data(), BufferSamples);
  }
  spectrum.Compute(1);
  const auto magnitudes = spectrum.Magnitudes();
  const int peak = 1000;
  for (auto _ : state) benchmark::DoNotOptimize(InterpolatePeak(magnitudes, peak, window));
  state.SetLabel(std::string(WindowName(window)));
}
BENCHMARK(BM_InterpolatePeak)->DenseRange(0, 3);

}  // namespace
