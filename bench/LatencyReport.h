#pragma once
// Shared by the latency tools tavri_latency_probe (tests/audio) and
// tavri_window_latency (tests/startup), which time each buffer from the
// backend's capture callback that completes it to its delivery: every
// capture callback stamped (time, samples so far) into a log taken in
// advance, PortAudio with that log between it and the wave-input layer, the
// match of each delivered buffer with its callback, and the figures printed.
//
// The callback that completes buffer k is the one after which the samples
// recorded so far reach (k + 1) x 512 plus the samples dropped before it (for
// want of a queued buffer). A buffer during whose batch the drop count
// changed cannot be placed exactly and is left out of the figures.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/audio/PortAudioBackend.h"
#include "platform/audio/WaveBackend.h"

namespace tavri::test {

using LatencyClock = std::chrono::steady_clock;

inline std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(LatencyClock::now().time_since_epoch()).count();
}

// Stamps every capture callback (time, samples so far) into a log taken in
// advance, then passes the samples on.
class StampingSink final : public CaptureSink {
 public:
  struct Stamp {
    std::int64_t ns;
    std::uint64_t samplesSoFar;
  };

  explicit StampingSink(std::size_t capacity) : log_(capacity) {}

  void Forward(CaptureSink& target) { target_ = &target; }
  // The sink the samples are passed on to: the layer's, once a device is open.
  const CaptureSink* Target() const { return target_; }

  void Capture(const std::int16_t* samples, std::size_t count) override {
    const std::int64_t now = NowNs();
    total_ += count;
    const std::size_t i = written_.load(std::memory_order_relaxed);
    if (i < log_.size()) {
      log_[i] = {now, total_};
      written_.store(i + 1, std::memory_order_release);
    }
    target_->Capture(samples, count);
  }
  void Fail(MMRESULT code) override { target_->Fail(code); }

  std::size_t Written() const { return written_.load(std::memory_order_acquire); }
  const Stamp& At(std::size_t i) const { return log_[i]; }
  std::uint64_t Total() const { return Written() == 0 ? 0 : log_[Written() - 1].samplesSoFar; }

 private:
  std::vector<Stamp> log_;
  std::atomic<std::size_t> written_{0};
  std::uint64_t total_ = 0;  // capture thread only
  CaptureSink* target_ = nullptr;
};

// PortAudio with the stamping sink between it and the wave-input layer.
class StampingBackend final : public WaveBackend {
 public:
  StampingBackend(PortAudioBackend& inner, StampingSink& stamps) : inner_(inner), stamps_(stamps) {}
  MMRESULT Query(std::uint32_t rate) override { return inner_.Query(rate); }
  MMRESULT Open(std::uint32_t rate, CaptureSink& sink) override {
    stamps_.Forward(sink);
    return inner_.Open(rate, stamps_);
  }
  MMRESULT Start() override { return inner_.Start(); }
  void Stop() override { inner_.Stop(); }
  void Close() override { inner_.Close(); }
  std::uint32_t NowMs() const override { return inner_.NowMs(); }

 private:
  PortAudioBackend& inner_;
  StampingSink& stamps_;
};

// The latencies of the delivered buffers, each matched with the stamped
// callback that completed it. Deliveries come in order; the stamps may
// still be growing meanwhile.
class LatencyLog {
 public:
  LatencyLog(const StampingSink& stamps, std::size_t capacity) : stamps_(stamps) { latencies_.reserve(capacity); }

  // A buffer delivered at deliveredNs, complete once completedAt samples had
  // been recorded (dropped ones included); left out unless settled.
  void Add(std::int64_t deliveredNs, std::uint64_t completedAt, bool settled) {
    while (stamp_ < stamps_.Written() && stamps_.At(stamp_).samplesSoFar < completedAt) {
      ++stamp_;
    }
    if (settled && stamp_ < stamps_.Written()) {
      latencies_.push_back(deliveredNs - stamps_.At(stamp_).ns);
    }
  }

  // Prints "PATH over N buffers:" with the median, 99th percentile and worst
  // latency, unless no buffer was placed.
  void Print(const char* path) const {
    if (latencies_.empty()) {
      return;
    }
    std::vector<std::int64_t> sorted = latencies_;
    std::sort(sorted.begin(), sorted.end());
    std::printf("%s over %zu buffers: median %.3f ms, 99th percentile %.3f ms, worst %.3f ms\n", path, sorted.size(),
                Ms(sorted[sorted.size() / 2]), Ms(sorted[sorted.size() * 99 / 100]), Ms(sorted.back()));
  }

 private:
  static double Ms(std::int64_t ns) { return static_cast<double>(ns) / 1e6; }

  const StampingSink& stamps_;
  std::size_t stamp_ = 0;
  std::vector<std::int64_t> latencies_;
};

// "lost: ..." with the samples dropped and the callbacks that met an input
// overflow, without a line end.
inline std::string LostText(std::uint64_t dropped, std::uint64_t overflows) {
  char text[160];
  std::snprintf(text, sizeof text,
                "lost: %llu samples (%.1f buffers) dropped for want of a queued buffer, "
                "%llu callbacks with input overflow",
                static_cast<unsigned long long>(dropped), static_cast<double>(dropped) / 512,
                static_cast<unsigned long long>(overflows));
  return text;
}

}  // namespace tavri::test
