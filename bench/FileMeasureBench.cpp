// `tavri measure`'s core loop: ten minutes of an RTTY-like signal at 8000 Hz
// (phase-continuous FSK, 2125/2295 Hz at 45.45 Bd, over noise) through the
// file measurement in 512-sample buffers with a row of figures a second.
// The counter realtime_x is seconds of signal measured per second (the
// multiple of real time); the file's decoding is not included.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "cli/FigureRows.h"
#include "cli/FileMeasurement.h"

namespace {

using namespace tavri;

constexpr int Rate = 8000;
constexpr int Seconds = 600;

const std::vector<std::int16_t>& TenMinutesOfRtty() {
  static const std::vector<std::int16_t> samples = [] {
    std::vector<std::int16_t> out(static_cast<std::size_t>(Rate) * Seconds);
    std::uint32_t noise = 2463534242u;
    double phase = 0;
    bool mark = true;
    const double samplesPerBit = Rate / 45.45;
    for (std::size_t n = 0; n < out.size(); ++n) {
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      if (std::fmod(static_cast<double>(n), samplesPerBit) < 1) mark = (noise & 1U) != 0;
      phase += 2 * std::numbers::pi * (mark ? 2125.0 : 2295.0) / Rate;
      out[n] = static_cast<std::int16_t>(std::lround(8000 * std::sin(phase)) + static_cast<int>(noise % 801) - 400);
    }
    return out;
  }();
  return samples;
}

void BM_MeasureTenMinutes(benchmark::State& state, int length, WindowKind window, MeasurementFigures::Kind tracking) {
  const auto& samples = TenMinutesOfRtty();
  for (auto _ : state) {
    FileMeasurement measurement(Rate, length, window, tracking);
    std::string rows;
    for (std::size_t at = 0; at + BufferSamples <= samples.size(); at += BufferSamples) {
      measurement.Buffer(samples.data() + at);
      if (measurement.Frames() % Rate < BufferSamples) {
        rows = FigureRow(RowFormat::Csv, "bench.wav", static_cast<double>(measurement.Frames()) / Rate,
                         measurement.Figures());
      }
    }
    benchmark::DoNotOptimize(rows.data());
  }
  state.counters["realtime_x"] = benchmark::Counter(
      static_cast<double>(Seconds) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_MeasureTenMinutes, Fsk512, 512, WindowKind::Rectangular, MeasurementFigures::Kind::Fsk)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MeasureTenMinutes, Cw512, 512, WindowKind::Rectangular, MeasurementFigures::Kind::Cw)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MeasureTenMinutes, Fsk8192BlackmanHarris, 8192, WindowKind::BlackmanHarris,
                  MeasurementFigures::Kind::Fsk)
    ->Unit(benchmark::kMillisecond);

}  // namespace
