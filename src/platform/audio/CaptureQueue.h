#pragma once
// The headers one open device holds, and the copying of captured samples into
// them. Headers travel UI thread -> capture thread through `pending_` (queued,
// not yet being filled) and capture thread -> UI thread through `filled_`
// (complete, waiting to be handed back); the one being filled is `current_`.
// Both queues are lock-free single-producer/single-consumer queues, so the
// capture thread never waits on the user-interface thread.
//
// Header fields: the capture thread writes only the block a header addresses
// and its dwBytesRecorded; dwFlags belong to the user-interface thread.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/audio/EventNotifier.h"
#include "platform/audio/HeaderQueue.h"
#include "platform/audio/WaveBackend.h"

namespace tavri {

class CaptureQueue final : public CaptureSink {
 public:
  // Most headers one device holds at a time.
  static constexpr std::size_t MaxHeaders = 64;

  // `notifier` is signalled whenever a header is complete or the stream fails.
  explicit CaptureQueue(EventNotifier& notifier) : notifier_(notifier) {}

  // User-interface thread. Appends a header to the device's queue; its
  // dwBytesRecorded must already be 0. The caller keeps the count below
  // MaxHeaders.
  void Queue(WaveHeader* header) { pending_.Push(header); }

  // User-interface thread. The oldest complete header, or null.
  [[nodiscard]] WaveHeader* TakeFilled() { return filled_.Pop(); }

  // User-interface thread, only while the stream is stopped: hands every
  // header still held to `handBack`, in queue order (complete ones, then the
  // one being filled with the bytes it holds, then the untouched ones).
  template <class HandBack>
  void TakeAll(HandBack&& handBack) {
    while (WaveHeader* header = filled_.Pop()) {
      handBack(header);
    }
    if (current_ != nullptr) {
      current_->dwBytesRecorded = fill_;
      WaveHeader* partial = current_;
      current_ = nullptr;
      fill_ = 0;
      handBack(partial);
    }
    while (WaveHeader* header = pending_.Pop()) {
      handBack(header);
    }
  }

  // User-interface thread. The failure reported by the stream, once; 0 when
  // there is none or it has been taken already.
  [[nodiscard]] MMRESULT TakeFailure();

  // Samples that arrived while no header was queued, and were dropped.
  std::uint64_t DroppedSamples() const { return dropped_.load(std::memory_order_relaxed); }

  // Capture thread.
  void Capture(const std::int16_t* samples, std::size_t count) override;
  void Fail(MMRESULT code) override;

 private:
  EventNotifier& notifier_;
  HeaderQueue<MaxHeaders> pending_;
  HeaderQueue<MaxHeaders> filled_;
  WaveHeader* current_ = nullptr;  // capture thread (UI thread while stopped)
  std::uint32_t fill_ = 0;         // bytes recorded into current_
  std::atomic<MMRESULT> failure_{MMSYSERR_NOERROR};
  bool failureTaken_ = false;  // user-interface thread
  std::atomic<std::uint64_t> dropped_{0};
};

}  // namespace tavri
