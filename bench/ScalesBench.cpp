// The scales' layout at each repaint of a 1600 x 900 display at 48000 Hz
// (the whole band, dB levels; the sonagraph with UTC marks over its 900 rows),
// measured with a fixed-width font in place of Qt's text measure.

#include <benchmark/benchmark.h>

#include <string>

#include "scales/ScaleLayout.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 900;

double Width(const std::string& text) {
  return 6.0 * static_cast<double>(text.size());
}

tavri::ScaleInputs Inputs(tavri::ScaleMode mode) {
  tavri::ScaleInputs inputs;
  inputs.mode = mode;
  inputs.width = kWidth;
  inputs.height = kHeight;
  inputs.map = tavri::PixelHzMap{0, 24000.0 / kWidth};
  inputs.db = true;
  inputs.dbWindow = tavri::DbWindowFor(1, 80);
  inputs.clock = true;
  inputs.rowTimes.resize(kHeight);
  for (int r = 0; r < kHeight; ++r) inputs.rowTimes[static_cast<std::size_t>(r)] = 1.7e9 - (r / 2) * 512.0 / 48000;
  return inputs;
}

void BM_ScalesSpectrum(benchmark::State& state) {
  const tavri::ScaleInputs inputs = Inputs(tavri::ScaleMode::Spectrum);
  for (auto _ : state) benchmark::DoNotOptimize(tavri::LayOutScales(inputs, Width, 13, 6));
}
BENCHMARK(BM_ScalesSpectrum);

void BM_ScalesSonagraphClock(benchmark::State& state) {
  const tavri::ScaleInputs inputs = Inputs(tavri::ScaleMode::Sonagraph);
  for (auto _ : state) benchmark::DoNotOptimize(tavri::LayOutScales(inputs, Width, 13, 6));
}
BENCHMARK(BM_ScalesSonagraphClock);

}  // namespace
