#pragma once
// The wave-input layer with a test's hand on it: every operation is counted,
// and any call of any operation can be made to fail with any result code.
// A failed call does nothing else (the layer is not reached); every other
// call goes to the real layer over the given backend.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>

#include "platform/audio/WaveIn.h"

namespace tavri {

// The layer's operations, as counted and failed here. Open and Query are the
// two uses of waveInOpen (CALLBACK_WINDOW and WAVE_FORMAT_QUERY).
enum class WaveOperation {
  Open,
  Query,
  PrepareHeader,
  AddBuffer,
  Start,
  Reset,
  UnprepareHeader,
  Close,
};

class FaultyWaveIn final : public WaveIn {
 public:
  explicit FaultyWaveIn(WaveBackend& backend) : WaveIn(backend) {}

  // The `call`-th call (counted from 1 since construction) of `op` fails with
  // `code`.
  void FailOn(WaveOperation op, std::uint32_t call, MMRESULT code) { failures_[{op, call}] = code; }

  // How often `op` has been called, failed calls included.
  std::uint32_t Calls(WaveOperation op) const { return calls_[static_cast<std::size_t>(op)]; }

  MMRESULT waveInOpen(WaveInHandle* slot, const WaveFormat& format, WaveMessageSink* receiver,
                      std::uint32_t flags) override {
    const bool query = (flags & WAVE_FORMAT_QUERY) != 0;
    if (const MMRESULT failed = Count(query ? WaveOperation::Query : WaveOperation::Open)) {
      return failed;
    }
    return WaveIn::waveInOpen(slot, format, receiver, flags);
  }
  MMRESULT waveInPrepareHeader(WaveInHandle device, WaveHeader* header, std::uint32_t size) override {
    if (const MMRESULT failed = Count(WaveOperation::PrepareHeader)) {
      return failed;
    }
    return WaveIn::waveInPrepareHeader(device, header, size);
  }
  MMRESULT waveInAddBuffer(WaveInHandle device, WaveHeader* header, std::uint32_t size) override {
    if (const MMRESULT failed = Count(WaveOperation::AddBuffer)) {
      return failed;
    }
    return WaveIn::waveInAddBuffer(device, header, size);
  }
  MMRESULT waveInStart(WaveInHandle device) override {
    if (const MMRESULT failed = Count(WaveOperation::Start)) {
      return failed;
    }
    return WaveIn::waveInStart(device);
  }
  MMRESULT waveInReset(WaveInHandle device) override {
    if (const MMRESULT failed = Count(WaveOperation::Reset)) {
      return failed;
    }
    return WaveIn::waveInReset(device);
  }
  MMRESULT waveInUnprepareHeader(WaveInHandle device, WaveHeader* header, std::uint32_t size) override {
    if (const MMRESULT failed = Count(WaveOperation::UnprepareHeader)) {
      return failed;
    }
    return WaveIn::waveInUnprepareHeader(device, header, size);
  }
  MMRESULT waveInClose(WaveInHandle device) override {
    if (const MMRESULT failed = Count(WaveOperation::Close)) {
      return failed;
    }
    return WaveIn::waveInClose(device);
  }

 private:
  // Counts a call of `op`; the code it is to fail with, or 0.
  MMRESULT Count(WaveOperation op) {
    const std::uint32_t call = ++calls_[static_cast<std::size_t>(op)];
    const auto failure = failures_.find({op, call});
    return failure == failures_.end() ? MMSYSERR_NOERROR : failure->second;
  }

  std::map<std::pair<WaveOperation, std::uint32_t>, MMRESULT> failures_;
  std::array<std::uint32_t, static_cast<std::size_t>(WaveOperation::Close) + 1> calls_{};
};

}  // namespace tavri
