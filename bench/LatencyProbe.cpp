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

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "LatencyReport.h"
#include "capture/WaveDev.h"
#include "platform/audio/PortAudioBackend.h"
#include "platform/audio/WaveIn.h"

namespace {

using tavri::MMRESULT;
using tavri::test::NowNs;

// Notes the delivery time of every data notification.
class Deliveries final : public tavri::WaveMessageSink {
 public:
  struct Delivery {
    tavri::WaveMessage message;
    std::int64_t ns;
  };
  void PostWaveMessage(const tavri::WaveMessage& message) override { pending.push_back({message, NowNs()}); }
  std::vector<Delivery> pending;
};

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  const auto rate = static_cast<std::uint32_t>(argc > 2 ? std::atoi(argv[2]) : 48000);
  if (seconds <= 0 || rate == 0) {
    std::fprintf(stderr, "usage: %s [SECONDS] [RATE]\n", argv[0]);
    return 2;
  }

  tavri::PortAudioBackend portAudio;
  tavri::test::StampingSink stamps(static_cast<std::size_t>(seconds + 10) * rate / 16 + 1024);
  tavri::test::StampingBackend backend(portAudio, stamps);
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

  tavri::test::LatencyLog latencies(stamps, static_cast<std::size_t>(seconds + 10) * rate / 512);
  std::uint64_t delivered = 0;
  std::uint64_t droppedBefore = 0;
  const auto end = tavri::test::LatencyClock::now() + std::chrono::seconds(seconds);
  while (tavri::test::LatencyClock::now() < end && failure == tavri::MMSYSERR_NOERROR) {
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
      latencies.Add(delivery.ns, delivered * tavri::CaptureBlockBytes / 2 + droppedNow, settled);
      waveIn.waveInAddBuffer(delivery.message.device, delivery.message.header, tavri::WaveHeaderSize);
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
  std::printf("rate %u Hz, %d s: %llu buffers delivered (%.2f per second expected)\n", rate, seconds,
              static_cast<unsigned long long>(delivered), rate / 512.0);
  latencies.Print("callback to delivery");
  std::printf("%s\n", tavri::test::LostText(dropped, portAudio.Overflows()).c_str());
  return failure == tavri::MMSYSERR_NOERROR ? 0 : 1;
}
