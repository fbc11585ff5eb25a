#pragma once
// A sound source for tests: a chosen signal, a clock that only moves when the
// test says so, a chosen set of supported rates, and a device that can be
// made to go away. (Calls of the layer above it are counted and failed by
// tests/support/FaultyWaveIn.h.) Everything happens on the calling
// thread: Advance() produces the samples of the elapsed time into the queued
// headers, and the filled headers then wait for WaveIn::Pump() as they would
// for a real device.

#include <cstdint>
#include <utility>
#include <vector>

#include "core/SampleRates.h"
#include "platform/audio/SimulatedSignal.h"
#include "platform/audio/WaveBackend.h"

namespace tavri {

class SimulatedBackend final : public WaveBackend {
 public:
  // The clock starts at `startMs` (tests of the 2^32 wrap start near it).
  explicit SimulatedBackend(std::uint32_t startMs = 0);

  // The rates that query and open accept; others give WAVERR_BADFORMAT.
  // All five of the analyser's rates by default.
  void SetSupportedRates(std::vector<std::uint32_t> rates) { rates_ = std::move(rates); }

  // The signal recorded from now on (silence by default).
  void SetSignal(SimulatedSignal signal) { signal_ = std::move(signal); }

  // Moves the clock on by `ms`; a started stream records rate x ms / 1000
  // samples meanwhile (fractions carry over to the next call).
  void Advance(std::uint32_t ms);

  // The device goes away: the stream stops and the layer is told `code`.
  void LoseDevice(MMRESULT code);

  bool IsOpen() const { return sink_ != nullptr; }
  bool IsRunning() const { return running_; }
  std::uint32_t OpenRate() const { return rate_; }

  MMRESULT Query(std::uint32_t rate) override;
  MMRESULT Open(std::uint32_t rate, CaptureSink& sink) override;
  MMRESULT Start() override;
  void Stop() override;
  void Close() override;
  std::uint32_t NowMs() const override { return now_; }

 private:
  bool Supports(std::uint32_t rate) const;

  std::vector<std::uint32_t> rates_{SampleRateTable.begin(), SampleRateTable.end()};
  SimulatedSignal signal_ = SimulatedSignal::Silence();
  std::uint32_t now_;
  CaptureSink* sink_ = nullptr;
  std::uint32_t rate_ = 0;
  bool running_ = false;
  std::uint64_t carry_ = 0;     // rate x ms not yet turned into a sample
  std::uint64_t produced_ = 0;  // samples recorded: the position in the signal
};

}  // namespace tavri
