// The measurement view's work per buffer: the transform with its complex
// bins, the sub-bin estimate, the FSK figures, one buffer of the keying-speed
// estimator and the signal-to-noise ratio.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "BenchSignal.h"
#include "core/Fourier.h"
#include "measure/BaudEstimator.h"
#include "measure/ClockCalibration.h"
#include "measure/FskFigures.h"
#include "measure/InputLevels.h"
#include "measure/MeasurementLog.h"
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

// Continuous-phase RTTY at 48000 Hz (1415 / 1585 Hz, 45.45 Bd, alternating
// bits) over a noise floor: `buffers` capture buffers.
std::vector<std::int16_t> RttyAt48000(int buffers) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(buffers) * BufferSamples);
  std::uint32_t noise = 2463534242u;
  double phase = 0;
  for (std::size_t n = 0; n < samples.size(); ++n) {
    noise ^= noise << 13;
    noise ^= noise >> 17;
    noise ^= noise << 5;
    const bool mark = static_cast<long>(n * 45.45 / 48000) % 2 == 0;
    phase += 2 * std::numbers::pi * (mark ? 1415 : 1585) / 48000;
    samples[n] = static_cast<std::int16_t>(std::lround(8000 * std::sin(phase)) + static_cast<int>(noise % 2001) - 1000);
  }
  return samples;
}

// A keyed CW tone at 48000 Hz (703.9 Hz, half way between the 512-point
// bins of 93.75 Hz; 20 WpM, units of 60 ms on and off) over the same noise
// floor: `buffers` capture buffers.
std::vector<std::int16_t> CwAt48000(int buffers) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(buffers) * BufferSamples);
  std::uint32_t noise = 2463534242u;
  for (std::size_t n = 0; n < samples.size(); ++n) {
    noise ^= noise << 13;
    noise ^= noise >> 17;
    noise ^= noise << 5;
    const bool down = static_cast<long>(n / (0.06 * 48000)) % 2 == 0;
    const double tone = down ? 8000 * std::sin(2 * std::numbers::pi * 703.9 * static_cast<double>(n) / 48000) : 0;
    samples[n] = static_cast<std::int16_t>(std::lround(tone) + static_cast<int>(noise % 2001) - 1000);
  }
  return samples;
}

// What the measurement view adds to each buffer at 48000 Hz with the log
// running: the transform with its complex bins, the step, the input levels,
// and, spread over the buffers, the figures as the view reads them on each
// refresh (every buffer at the sampling speed) and one log row a second
// (every 94th buffer) written to /dev/null. The budget is 2% of the buffer
// period: 213 us of 10.67 ms. The "period_share" counter is the CPU time
// per buffer over the 10.67 ms period, printed as a time ("5.2ms" is 0.0052
// of the period: 0.52%; the budget is "20ms").
void ViewBuffersAt48000(benchmark::State& state, const std::vector<std::int16_t>& signal, const TrackedPeaks& peaks) {
  const int buffers = static_cast<int>(signal.size() / BufferSamples);
  Bins magnitudes{};
  MeasurementStep step;
  step.SetTargets({.CentreHz = 700, .ShiftHz = 0}, {.CentreHz = 1500, .ShiftHz = 170});
  LevelMeter levels;
  levels.Reset(48000);
  LogFile log;
  log.Open("/dev/null");
  log.Write(MeasurementLogHeader());
  std::int64_t ms = 0;
  int buffer = 0;
  for (auto _ : state) {
    const std::int16_t* samples = signal.data() + static_cast<std::size_t>(buffer) * BufferSamples;
    ComplexBins& bins = step.Bins();
    FFTMagnitudesAndBins(BufferSamples, BinCount, samples, magnitudes.data(), bins.Re.data(), bins.Im.data());
    step.Buffer(samples, BufferSamples, true, magnitudes, peaks, 48000, ms);
    levels.Add(samples, BufferSamples, ms);
    MeasurementFigures shown = CalibratedFigures(step.Figures(), 12.5, 1500);
    shown.Levels = levels.Levels(ms);
    benchmark::DoNotOptimize(shown);
    if (buffer == 0) log.Write(MeasurementLogRow("2026-12-17T19:00:00Z", shown));
    buffer = (buffer + 1) % buffers;
    ms += 11;
  }
  state.counters["period_share"] = benchmark::Counter(static_cast<double>(state.iterations()) * BufferSamples / 48000,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

constexpr int SecondOfBuffers = 94;

// FSK tracked: 1415 and 1585 Hz on the 512-point bins of 93.75 Hz.
void BM_ViewBufferAt48000WithLog(benchmark::State& state) {
  ViewBuffersAt48000(state, RttyAt48000(SecondOfBuffers),
                     {.Tracking = MeasurementFigures::Kind::Fsk, .MarkBin = 15, .SpaceBin = 17});
}
BENCHMARK(BM_ViewBufferAt48000WithLog)->Unit(benchmark::kMicrosecond);

// CW tracked: the tone's own windowed transform for its ratio runs too.
void BM_CwViewBufferAt48000WithLog(benchmark::State& state) {
  ViewBuffersAt48000(state, CwAt48000(SecondOfBuffers), {.Tracking = MeasurementFigures::Kind::Cw, .MarkBin = 8});
}
BENCHMARK(BM_CwViewBufferAt48000WithLog)->Unit(benchmark::kMicrosecond);

}  // namespace
