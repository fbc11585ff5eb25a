// The analyser's work per captured buffer, through the data handler with
// the refresh left to the timer: transform, spectrum trace and running
// average (AvgCount 10), or the waveform trace. At 48000 Hz a buffer
// arrives every 10.67 ms; the goal is under 0.5% of that, 53 us.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "BenchSignal.h"
#include "core/DataHandler.h"

namespace {

using tavri::ShownMode;

class BenchPorts : public tavri::DataHandlerPorts {
 public:
  BenchPorts(ShownMode shown, bool trigger) : shown_(shown), trigger_(trigger) {}
  bool RingLive() const override { return true; }
  bool Frozen() const override { return false; }
  ShownMode Shown() const override { return shown_; }
  bool RefreshTimerEnabled() const override { return true; }
  int DisplayHeight() const override { return 508; }
  bool TriggerChecked() const override { return trigger_; }
  bool PerformanceCheck() override { return false; }
  void Refresh() override {}
  void AddBuffer(tavri::WaveInHandle, tavri::WaveHeader* header) override { benchmark::DoNotOptimize(header); }

 private:
  ShownMode shown_;
  bool trigger_;
};

void RunHandler(benchmark::State& state, ShownMode shown, bool trigger) {
  auto block = tavri::bench::ToneInNoise();
  tavri::WaveHeader header;
  header.lpData = reinterpret_cast<char*>(block.data());
  header.dwBufferLength = sizeof block;
  tavri::AnalyserState analyser;
  analyser.SampleRate = 48000;
  analyser.HalfRate = 24000;
  analyser.Bandwidth = 24000;
  analyser.SpecGainLevel = 50;
  analyser.WaveGainLevel = 50;
  analyser.AvgCount = 10;
  BenchPorts ports(shown, trigger);
  const tavri::WaveMessage message{tavri::MM_WIM_DATA, 1, &header};
  for (auto _ : state) {
    tavri::MMWimData(analyser, ports, message);
    benchmark::ClobberMemory();
  }
}

void BM_SpectrumBuffer(benchmark::State& state) {
  RunHandler(state, ShownMode::Spectrum, false);
}
BENCHMARK(BM_SpectrumBuffer);

void BM_SonagraphBuffer(benchmark::State& state) {
  RunHandler(state, ShownMode::Sonagraph, false);
}
BENCHMARK(BM_SonagraphBuffer);

void BM_WaveformBuffer(benchmark::State& state) {
  RunHandler(state, ShownMode::Waveform, state.range(0) != 0);
}
BENCHMARK(BM_WaveformBuffer)->ArgName("triggered")->Arg(0)->Arg(1);

}  // namespace
