// The sonagraph per refresh at the largest image: 512 pixels wide and 508
// rows tall (a 600-pixel window less frame, bars and cursor strip). At
// 48000 Hz the per-buffer regime adds 93.75 rows a second, one every
// 10.67 ms; each figure here is the cost of one such row.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/AnalyserState.h"
#include "display/ColourSonagraph.h"
#include "display/Sonagraph.h"

namespace {

constexpr int kWidth = 512;
constexpr int kHeight = 508;

// A spectrum trace at bin step 2 (bandwidth half the rate): bins 1..255 at
// x 2..510 over a noisy floor, the rest at x 512 on the baseline.
tavri::Polyline Trace() {
  tavri::Polyline points{};
  const int base = kHeight - 2;
  std::uint32_t noise = 12345;
  for (int i = 1; i <= 255; ++i) {
    noise = noise * 1103515245u + 12345u;
    points[i] = {2 * i, base - static_cast<int>((noise >> 16) % 300u)};
  }
  for (int i = 256; i <= tavri::PointCount; ++i) points[i] = {512, base};
  return points;
}

struct Image {
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kWidth * kHeight, 0xFFFFFFFFu);
  tavri::PixelBuffer Buffer() { return {pixels.data(), kWidth, kHeight, kWidth}; }
};

// The grey sonagraph and the colour one run the same trace, rows and
// layouts, so their figures stand side by side.
using RowWriter = void (*)(tavri::PixelBuffer, int, const tavri::Polyline&, std::int32_t);
using Refresher = void (*)(tavri::PixelBuffer, const tavri::Polyline&, std::int32_t, tavri::SonaLayout, std::uint16_t&);

void BM_SonagraphRow(benchmark::State& state, RowWriter write) {
  Image image;
  const tavri::Polyline points = Trace();
  int row = 0;
  for (auto _ : state) {
    write(image.Buffer(), row, points, kWidth - 1);
    row = row + 1 < kHeight ? row + 1 : 0;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_SonagraphRow, Grey, &tavri::WriteSonagraphRow);
BENCHMARK_CAPTURE(BM_SonagraphRow, Colour, &tavri::WriteColourSonagraphRow);

void BM_SonagraphLayout(benchmark::State& state, Refresher refresh, tavri::SonaLayout layout) {
  Image image;
  const tavri::Polyline points = Trace();
  std::uint16_t sonaRow = 0;
  for (auto _ : state) {
    refresh(image.Buffer(), points, kWidth - 1, layout, sonaRow);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_SonagraphLayout, Flow, &tavri::DrawSonagraph, tavri::SonaLayout::Flow);
BENCHMARK_CAPTURE(BM_SonagraphLayout, Sweep, &tavri::DrawSonagraph, tavri::SonaLayout::Sweep);
BENCHMARK_CAPTURE(BM_SonagraphLayout, ColourFlow, &tavri::DrawColourSonagraph, tavri::SonaLayout::Flow);
BENCHMARK_CAPTURE(BM_SonagraphLayout, ColourSweep, &tavri::DrawColourSonagraph, tavri::SonaLayout::Sweep);

}  // namespace
