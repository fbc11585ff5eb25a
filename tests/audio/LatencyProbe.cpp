// tavri_latency_probe [SECONDS] [RATE]
//
// Records from the real backend (PortAudio's default input) at RATE samples
// per second (48000 by default) for SECONDS seconds (60 by default), with the
// eight-buffer ring queued again as soon as each buffer comes back, and
// prints how long a completed buffer takes from the backend's capture
// callback to its MM_WIM_DATA delivery by Pump() on this (consuming) thread:
// median and worst, plus the buffers lost on the way.
//
// The callback that completes buffer k is the one after which the samples
// recorded so far reach (k + 1) x 512 plus the samples dropped before it
// (dropped for want of a queued buffer). A batch of buffers during which the
// drop count changed cannot be placed exactly and is left out of the figures.

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "capture/WaveDev.h"
#include "platform/audio/PortAudioBackend.h"
#include "platform/audio/WaveIn.h"

namespace {

using Clock = std::chrono::steady_clock;
using tavri::MMRESULT;

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

// Stamps every capture callback (time, samples so far) into a log taken in
// advance, then passes the samples on.
class StampingSink final : public tavri::CaptureSink {
 public:
  struct Stamp {
    std::int64_t ns;
    std::uint64_t samplesSoFar;
  };

  explicit StampingSink(std::size_t capacity) : log_(capacity) {}

  void Forward(tavri::CaptureSink& target) { target_ = &target; }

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
  void Fail(tavri::MMRESULT code) override { target_->Fail(code); }

  std::size_t Written() const { return written_.load(std::memory_order_acquire); }
  const Stamp& At(std::size_t i) const { return log_[i]; }

 private:
  std::vector<Stamp> log_;
  std::atomic<std::size_t> written_{0};
  std::uint64_t total_ = 0;  // capture thread only
  tavri::CaptureSink* target_ = nullptr;
};

// The PortAudio backend with the stamping sink between it and the layer.
class StampingBackend final : public tavri::WaveBackend {
 public:
  StampingBackend(tavri::PortAudioBackend& inner, StampingSink& stamps)
      : inner_(inner), stamps_(stamps) {}
  MMRESULT Query(std::uint32_t rate) override { return inner_.Query(rate); }
  MMRESULT Open(std::uint32_t rate, tavri::CaptureSink& sink) override {
    stamps_.Forward(sink);
    return inner_.Open(rate, stamps_);
  }
  MMRESULT Start() override { return inner_.Start(); }
  void Stop() override { inner_.Stop(); }
  void Close() override { inner_.Close(); }
  std::uint32_t NowMs() const override { return inner_.NowMs(); }

 private:
  tavri::PortAudioBackend& inner_;
  StampingSink& stamps_;
};

// Notes the delivery time of every data notification.
class Deliveries final : public tavri::WaveMessageSink {
 public:
  struct Delivery {
    tavri::WaveMessage message;
    std::int64_t ns;
  };
  void PostWaveMessage(const tavri::WaveMessage& message) override {
    pending.push_back({message, NowNs()});
  }
  std::vector<Delivery> pending;
};

double Ms(std::int64_t ns) { return static_cast<double>(ns) / 1e6; }

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  const auto rate = static_cast<std::uint32_t>(argc > 2 ? std::atoi(argv[2]) : 48000);
  if (seconds <= 0 || rate == 0) {
    std::fprintf(stderr, "usage: %s [SECONDS] [RATE]\n", argv[0]);
    return 2;
  }

  tavri::PortAudioBackend portAudio;
  StampingSink stamps(static_cast<std::size_t>(seconds + 10) * rate / 16 + 1024);
  StampingBackend backend(portAudio, stamps);
  tavri::WaveIn waveIn(backend);
  tavri::WaveDev waveDev(waveIn);
  Deliveries deliveries;
  MMRESULT failure = tavri::MMSYSERR_NOERROR;
  waveIn.SetDeviceFailureHandler([&](MMRESULT code) { failure = code; });

  waveDev.AllocateWaveBuffers();
  if (const MMRESULT opened = waveDev.OpenWaveIn(&deliveries, &waveDev.WaveInHandle, rate)) {
    std::fprintf(stderr, "open failed: result %u\n", opened);
    return 1;
  }
  deliveries.pending.clear();
  const tavri::WaveInHandle device = waveDev.WaveInHandle;
  for (tavri::WaveHeader* header : waveDev.CaptureHeaders) {
    waveIn.waveInPrepareHeader(device, header, tavri::WaveHeaderSize);
    waveIn.waveInAddBuffer(device, header, tavri::WaveHeaderSize);
  }
  if (const MMRESULT started = waveIn.waveInStart(device)) {
    std::fprintf(stderr, "start failed: result %u\n", started);
    return 1;
  }

  std::vector<std::int64_t> latencies;
  latencies.reserve(static_cast<std::size_t>(seconds + 10) * rate / 512);
  std::uint64_t delivered = 0;
  std::size_t stamp = 0;
  std::uint64_t droppedBefore = 0;
  const auto end = Clock::now() + std::chrono::seconds(seconds);
  while (Clock::now() < end && failure == tavri::MMSYSERR_NOERROR) {
    pollfd readable{waveIn.NotifyFd(), POLLIN, 0};
    if (poll(&readable, 1, 100) != 1) {
      continue;
    }
    waveIn.Pump();
    const std::uint64_t droppedNow = waveIn.DroppedSamples();
    const bool settled = droppedNow == droppedBefore;
    droppedBefore = droppedNow;
    for (const Deliveries::Delivery& delivery : deliveries.pending) {
      ++delivered;
      const std::uint64_t completedAt = delivered * tavri::CaptureBlockBytes / 2 + droppedNow;
      while (settled && stamp < stamps.Written() && stamps.At(stamp).samplesSoFar < completedAt) {
        ++stamp;
      }
      if (settled && stamp < stamps.Written()) {
        latencies.push_back(delivery.ns - stamps.At(stamp).ns);
      }
      waveIn.waveInAddBuffer(delivery.message.device, delivery.message.header,
                             tavri::WaveHeaderSize);
    }
    deliveries.pending.clear();
  }

  const std::uint64_t dropped = waveIn.DroppedSamples();
  waveIn.waveInReset(device);
  for (tavri::WaveHeader* header : waveDev.CaptureHeaders) {
    waveIn.waveInUnprepareHeader(device, header, tavri::WaveHeaderSize);
  }
  waveIn.waveInClose(device);
  waveDev.FreeWaveBuffers();

  if (failure != tavri::MMSYSERR_NOERROR) {
    std::printf("device failed: result %u\n", failure);
  }
  std::printf("rate %u Hz, %d s: %llu buffers delivered (%.2f per second expected)\n", rate,
              seconds, static_cast<unsigned long long>(delivered), rate / 512.0);
  if (!latencies.empty()) {
    std::vector<std::int64_t> sorted = latencies;
    std::sort(sorted.begin(), sorted.end());
    std::printf("callback to delivery over %zu buffers: median %.3f ms, 99th percentile %.3f ms, "
                "worst %.3f ms\n",
                sorted.size(), Ms(sorted[sorted.size() / 2]),
                Ms(sorted[sorted.size() * 99 / 100]), Ms(sorted.back()));
  }
  std::printf("lost: %llu samples (%.1f buffers) dropped for want of a queued buffer, "
              "%llu callbacks with input overflow\n",
              static_cast<unsigned long long>(dropped), static_cast<double>(dropped) / 512,
              static_cast<unsigned long long>(portAudio.Overflows()));
  return failure == tavri::MMSYSERR_NOERROR ? 0 : 1;
}
