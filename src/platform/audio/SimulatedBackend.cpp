/*
 * Produces a simulated recording on the calling thread: Open records the sink and rate, Start and
 * Stop gate delivery, and Advance moves the clock and pushes the elapsed time's samples to the
 * sink, taken from the signal at a position that survives reopening. LoseDevice stops the stream
 * and reports the code to the sink.
 */
#include "platform/audio/SimulatedBackend.h"

#include <algorithm>
#include <array>

namespace tavri {

SimulatedBackend::SimulatedBackend(std::uint32_t startMs) : now_(startMs) {}

bool SimulatedBackend::Supports(std::uint32_t rate) const {
  return std::find(rates_.begin(), rates_.end(), rate) != rates_.end();
}

MMRESULT SimulatedBackend::Query(std::uint32_t rate) {
  return Supports(rate) ? MMSYSERR_NOERROR : WAVERR_BADFORMAT;
}

MMRESULT SimulatedBackend::Open(std::uint32_t rate, CaptureSink& sink) {
  if (sink_ != nullptr) {
    return MMSYSERR_ALLOCATED;
  }
  if (!Supports(rate)) {
    return WAVERR_BADFORMAT;
  }
  sink_ = &sink;
  rate_ = rate;
  carry_ = 0;
  return MMSYSERR_NOERROR;
}

MMRESULT SimulatedBackend::Start() {
  running_ = sink_ != nullptr;
  return running_ ? MMSYSERR_NOERROR : MMSYSERR_INVALHANDLE;
}

void SimulatedBackend::Stop() {
  running_ = false;
}

void SimulatedBackend::Close() {
  running_ = false;
  sink_ = nullptr;
  rate_ = 0;
}

void SimulatedBackend::Advance(std::uint32_t ms) {
  now_ += ms;
  if (!running_) {
    return;
  }
  // Example: 44100 Hz for 7 ms adds 308700, so 308 samples are due and 700 carries; the next 7 ms
  // gives 309400, so 309 with 400 carried.
  carry_ += static_cast<std::uint64_t>(rate_) * ms;
  std::uint64_t due = carry_ / 1000;
  carry_ %= 1000;
  // Delivered in device-sized chunks, as a sound card's periods would be.
  std::array<std::int16_t, 256> chunk{};
  // running_ is re-checked per chunk so a stop during delivery ends the loop; chunks hold at most
  // 256 samples.
  while (due > 0 && running_) {
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(due, chunk.size()));
    for (std::size_t i = 0; i < count; ++i) {
      chunk[i] = signal_.Sample(produced_ + i, rate_);
    }
    produced_ += count;
    due -= count;
    sink_->Capture(chunk.data(), count);
  }
}

void SimulatedBackend::LoseDevice(MMRESULT code) {
  if (sink_ == nullptr) {
    return;
  }
  running_ = false;
  sink_->Fail(code);
}

}  // namespace tavri
