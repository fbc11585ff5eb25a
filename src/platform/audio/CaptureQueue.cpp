/*
 * Handles the capture thread's side of the header queues. Capture copies incoming 16-bit samples
 * into the header being filled, takes a new one from `pending_` when needed, and moves each full
 * one to `filled_`. Fail keeps the first stream failure, and TakeFailure lets the user-interface
 * thread read it once.
 */
#include "platform/audio/CaptureQueue.h"

#include <algorithm>
#include <cstring>

namespace tavri {

void CaptureQueue::Capture(const std::int16_t* samples, std::size_t count) {
  bool completed = false;
  while (count > 0) {
    if (current_ == nullptr) {
      current_ = pending_.Pop();
      fill_ = 0;
      if (current_ == nullptr) {
        // No buffer to record into: the samples are lost, as on a device.
        dropped_.fetch_add(count, std::memory_order_relaxed);
        break;
      }
    }
    // Whole samples only: an odd last byte of a block stays unused.
    const std::uint32_t capacity = current_->dwBufferLength & ~std::uint32_t{1};
    // Counts the whole samples left: with a 1001-byte block the capacity is 1000, so after 600
    // bytes 200 samples still fit.
    const std::size_t room = (capacity - fill_) / sizeof(std::int16_t);
    const std::size_t take = std::min(room, count);
    std::memcpy(current_->lpData + fill_, samples, take * sizeof(std::int16_t));
    fill_ += static_cast<std::uint32_t>(take * sizeof(std::int16_t));
    samples += take;
    count -= take;
    if (fill_ == capacity) {
      current_->dwBytesRecorded = fill_;
      filled_.Push(current_);
      current_ = nullptr;
      fill_ = 0;
      completed = true;
    }
  }
  // Signals once per call, however many headers completed.
  if (completed) {
    notifier_.Signal();
  }
}

void CaptureQueue::Fail(MMRESULT code) {
  MMRESULT none = MMSYSERR_NOERROR;
  // Only the first failure is kept and signalled; any later code finds `failure_` already set and
  // is dropped.
  if (failure_.compare_exchange_strong(none, code, std::memory_order_acq_rel)) {
    notifier_.Signal();
  }
}

MMRESULT CaptureQueue::TakeFailure() {
  if (failureTaken_) {
    return MMSYSERR_NOERROR;
  }
  const MMRESULT code = failure_.load(std::memory_order_acquire);
  // Marks the failure as taken only when there was one, so a failure reported after an empty check
  // is still returned later.
  failureTaken_ = code != MMSYSERR_NOERROR;
  return code;
}

}  // namespace tavri
