// The display options' work per buffer beside today's linear trace, at
// 48000 Hz with Nyquist bandwidth (bin step 1: all 510 bins drawn) on a
// 508-pixel display: the dB trace, and peak hold's update and trace.

#include <benchmark/benchmark.h>

#include "BenchSignal.h"
#include "core/BufferProcessing.h"
#include "core/Fourier.h"
#include "core/PeakHold.h"
#include "core/SpectrumTrace.h"

namespace {

// Display height in pixels passed to every trace builder below.
constexpr int kHeight = 508;

// One state shared by every benchmark: the magnitudes of one tone-in-noise buffer, copied into
// Spectrum so the linear trace, the dB trace and peak hold all read the same data.
tavri::AnalyserState State() {
  tavri::AnalyserState s;
  s.SampleRate = 48000;
  s.HalfRate = 24000;
  s.Bandwidth = 24000;
  s.SpecGainLevel = 50;
  const auto block = tavri::bench::ToneInNoise();
  tavri::FFTMagnitudes(tavri::BufferSamples, tavri::BinCount, block.data(), s.Magnitudes.data());
  s.Spectrum = s.Magnitudes;
  return s;
}

void BM_LinearTrace(benchmark::State& state) {
  tavri::AnalyserState s = State();
  for (auto _ : state) {
    tavri::SpecToPoints(s, kHeight);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LinearTrace);

void BM_DbTrace(benchmark::State& state) {
  tavri::AnalyserState s = State();
  for (auto _ : state) {
    // The second scale value, 80, matches the dbRange 80 case of BM_PeakHoldTrace.
    tavri::BuildSpectrumTrace(s.Spectrum, s.HalfRate, s.Bandwidth, {s.SpecGainLevel, 80}, kHeight, s.SpecPoints);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DbTrace);

// Times the update alone, feeding the same spectrum on every iteration.
void BM_PeakHoldUpdate(benchmark::State& state) {
  const tavri::AnalyserState s = State();
  tavri::PeakHold hold;
  for (auto _ : state) {
    hold.Update(s.Spectrum);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PeakHoldUpdate);

void BM_PeakHoldTrace(benchmark::State& state) {
  const tavri::AnalyserState s = State();
  tavri::PeakHold hold;
  // One update before the timed loop, so only the trace building is measured.
  hold.Update(s.Spectrum);
  tavri::Polyline out{};
  const tavri::TraceScale scale{50, static_cast<int>(state.range(0))};
  for (auto _ : state) {
    hold.BuildTrace(s.HalfRate, s.Bandwidth, scale, kHeight, out);
    benchmark::ClobberMemory();
  }
}
// Runs the peak-hold trace with dbRange 0 and with 80 so the two scale settings can be compared;
// ArgName labels each run.
BENCHMARK(BM_PeakHoldTrace)->ArgName("dbRange")->Arg(0)->Arg(80);

}  // namespace
