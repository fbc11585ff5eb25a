#pragma once
// A bounded lock-free queue of header pointers between exactly one producer
// thread and exactly one consumer thread. Push and Pop never block and never
// allocate, so the capture thread can use either end. A push happens-before
// the pop that returns the same element: whatever the producer wrote into the
// header before pushing it is visible to the consumer after popping it.

#include <array>
#include <atomic>
#include <cstddef>

#include "platform/audio/WaveTypes.h"

namespace tavri {

template <std::size_t Capacity>
class HeaderQueue {
  static_assert(Capacity > 0 && (Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");

 public:
  // Producer side. False (and nothing queued) when the queue is full.
  bool Push(WaveHeader* header) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail - head_.load(std::memory_order_acquire) == Capacity) {
      return false;
    }
    slots_[tail % Capacity] = header;
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }

  // Consumer side. Null when the queue is empty.
  [[nodiscard]] WaveHeader* Pop() {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) {
      return nullptr;
    }
    WaveHeader* header = slots_[head % Capacity];
    head_.store(head + 1, std::memory_order_release);
    return header;
  }

 private:
  std::array<WaveHeader*, Capacity> slots_{};
  alignas(64) std::atomic<std::size_t> head_{0};
  alignas(64) std::atomic<std::size_t> tail_{0};
};

}  // namespace tavri
