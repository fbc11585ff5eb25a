#pragma once
// A recording through WaveDev's ring over any backend, with the main
// window's part played by the test: headers go back to the device as soon as
// they arrive, and each arriving buffer can be inspected first.

#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "MessageQueue.h"
#include "capture/WaveDev.h"
#include "core/Fourier.h"
#include "core/Numeric.h"
#include "platform/audio/WaveIn.h"

namespace tavri::test {

class Recording {
 public:
  explicit Recording(WaveBackend& backend) : waveIn_(backend), waveDev_(waveIn_) { waveDev_.AllocateWaveBuffers(); }
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

  // Opens at `rate`, prepares and queues the ring and starts recording.
  MMRESULT Open(std::uint32_t rate) {
    const MMRESULT opened = waveDev_.OpenWaveIn(&messages_, &waveDev_.WaveInHandle, rate);
    if (opened != MMSYSERR_NOERROR) {
      return opened;
    }
    const WaveMessage open = messages_.Take();
    EXPECT_EQ(open.message, MM_WIM_OPEN);
    for (WaveHeader* header : waveDev_.CaptureHeaders) {
      EXPECT_EQ(waveIn_.waveInPrepareHeader(open.device, header, WaveHeaderSize), MMSYSERR_NOERROR);
      EXPECT_EQ(waveIn_.waveInAddBuffer(open.device, header, WaveHeaderSize), MMSYSERR_NOERROR);
    }
    return waveIn_.waveInStart(open.device);
  }

  // Waits up to `timeoutMs` for buffers; shows each that arrived to
  // `inspect`, then queues it again. Returns how many arrived.
  template <class Inspect>
  int Wait(int timeoutMs, Inspect&& inspect) {
    pollfd readable{waveIn_.NotifyFd(), POLLIN, 0};
    if (poll(&readable, 1, timeoutMs) == 1) {
      waveIn_.Pump();
    }
    int arrived = 0;
    while (!messages_.Empty()) {
      const WaveMessage message = messages_.Take();
      if (message.message == MM_WIM_DATA) {
        ++arrived;
        inspect(*message.header);
        waveIn_.waveInAddBuffer(message.device, message.header, WaveHeaderSize);
      }
    }
    return arrived;
  }
  int Wait(int timeoutMs) {
    return Wait(timeoutMs, [](const WaveHeader&) {});
  }

  // Waits up to ten seconds for the first buffer (a server may take a
  // moment); true if one came.
  bool WaitForFirst() {
    for (int i = 0; i < 100; ++i) {
      if (Wait(100) > 0) {
        return true;
      }
    }
    return false;
  }

  // Reset, unprepare, close: true if each step did what it should.
  bool Shut() {
    const WaveInHandle handle = waveDev_.WaveInHandle;
    bool clean = waveIn_.waveInReset(handle) == MMSYSERR_NOERROR;
    for (WaveHeader* header : waveDev_.CaptureHeaders) {
      clean = waveIn_.waveInUnprepareHeader(handle, header, WaveHeaderSize) == MMSYSERR_NOERROR && clean;
    }
    clean = waveIn_.waveInClose(handle) == MMSYSERR_NOERROR && clean;
    messages_.Clear();
    return clean;
  }

  std::uint32_t Now() const { return waveIn_.timeGetTime(); }
  WaveIn& Layer() { return waveIn_; }
  WaveDev& Dev() { return waveDev_; }
  MessageQueue& Messages() { return messages_; }

 private:
  WaveIn waveIn_;
  WaveDev waveDev_;
  MessageQueue messages_;
};

// The strongest bin (1 to 256) of a full buffer's transform.
inline int PeakBin(const WaveHeader& header) {
  std::array<std::int32_t, 512> magnitudes{};
  FFTMagnitudes(512, 512, reinterpret_cast<const std::int16_t*>(header.lpData), magnitudes.data());
  return static_cast<int>(std::max_element(magnitudes.begin() + 1, magnitudes.begin() + 257) - magnitudes.begin());
}

// The bin a tone of `hz` falls into at `rate` samples per second.
inline int ToneBin(double hz, std::uint32_t rate) {
  return static_cast<int>(Round(static_cast<Extended>(hz) * 512 / rate));
}

}  // namespace tavri::test
