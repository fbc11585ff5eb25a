// The PortAudio backend against a real sound server. CTest runs these
// through scripts/with-pulseaudio.sh, whose private PulseAudio daemon plays a
// 1000 Hz tone into the default source; RealAudioNoServer runs with the
// environment pointing at no server and no sound card.

#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "MessageQueue.h"
#include "capture/CaptureLifecycle.h"
#include "capture/ErrorText.h"
#include "capture/WaveDev.h"
#include "core/Fourier.h"
#include "platform/audio/PortAudioBackend.h"
#include "platform/audio/WaveIn.h"

namespace tavri {
namespace {

// A recording through WaveDev's ring, with the main window's part played
// here: headers go back to the device as soon as they arrive.
class Recording {
 public:
  Recording() : waveDev_(waveIn_) { waveDev_.AllocateWaveBuffers(); }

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

  // Reset, unprepare, close: true if each step did what it should.
  bool Shut() {
    const WaveInHandle handle = waveDev_.WaveInHandle;
    bool clean = waveIn_.waveInReset(handle) == MMSYSERR_NOERROR;
    for (WaveHeader* header : waveDev_.CaptureHeaders) {
      clean = waveIn_.waveInUnprepareHeader(handle, header, WaveHeaderSize) == MMSYSERR_NOERROR && clean;
    }
    clean = waveIn_.waveInClose(handle) == MMSYSERR_NOERROR && clean;
    waveDev_.FreeWaveBuffers();
    return clean;
  }

  std::uint32_t Now() const { return waveIn_.timeGetTime(); }
  WaveIn& Layer() { return waveIn_; }
  WaveDev& Dev() { return waveDev_; }
  test::MessageQueue& Messages() { return messages_; }

 private:
  PortAudioBackend backend_;
  WaveIn waveIn_{backend_};
  WaveDev waveDev_;
  test::MessageQueue messages_;
};

int PeakBin(const WaveHeader& header) {
  std::array<std::int32_t, 512> magnitudes{};
  FFTMagnitudes(512, 512, reinterpret_cast<const std::int16_t*>(header.lpData), magnitudes.data());
  return static_cast<int>(std::max_element(magnitudes.begin() + 1, magnitudes.begin() + 257) -
                          magnitudes.begin());
}

class RealAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("TAVRI_PULSE_DAEMON_PID") == nullptr) {
      GTEST_SKIP() << "needs the sound server of scripts/with-pulseaudio.sh";
    }
  }
};

TEST_F(RealAudio, ProbesRatesAndRecordsTheToneInRealTime) {
  Recording recording;
  for (const std::uint32_t rate : SampleRateTable) {
    EXPECT_EQ(recording.Dev().QueryWaveIn(&recording.Messages(), &recording.Dev().WaveInHandle, rate),
              MMSYSERR_NOERROR)
        << rate;
  }
  EXPECT_TRUE(recording.Messages().Empty());

  ASSERT_EQ(recording.Open(8000), MMSYSERR_NOERROR);
  // The server may take a moment to deliver the first buffer.
  int first = 0;
  for (int i = 0; i < 100 && first == 0; ++i) {
    first = recording.Wait(100);
  }
  ASSERT_GT(first, 0) << "no buffer within 10 s";

  // 8000 / 512 = 15.6 buffers a second: about 31 in two seconds.
  const std::uint32_t start = recording.Now();
  int buffers = 0;
  std::vector<int> peaks;
  while (recording.Now() - start < 2000) {
    buffers += recording.Wait(100, [&](const WaveHeader& header) {
      EXPECT_EQ(header.dwBytesRecorded, 1024u);
      peaks.push_back(PeakBin(header));
    });
  }
  EXPECT_GE(buffers, 22);
  EXPECT_LE(buffers, 40);
  // 1000 Hz at 8000 samples a second lies in bin 1000 / 8000 x 512 = 64.
  EXPECT_EQ(std::count(peaks.begin(), peaks.end(), 64), static_cast<long>(peaks.size()));
  EXPECT_TRUE(recording.Shut());
}

TEST_F(RealAudio, ServerGoingAwayIsReportedAndShutsDownCleanly) {
  Recording recording;
  std::optional<MMRESULT> failure;
  recording.Layer().SetDeviceFailureHandler([&](MMRESULT code) { failure = code; });
  ASSERT_EQ(recording.Open(8000), MMSYSERR_NOERROR);
  int first = 0;
  for (int i = 0; i < 100 && first == 0; ++i) {
    first = recording.Wait(100);
  }
  ASSERT_GT(first, 0) << "no buffer within 10 s";

  ASSERT_EQ(kill(std::stoi(std::getenv("TAVRI_PULSE_DAEMON_PID")), SIGKILL), 0);
  for (int i = 0; i < 100 && !failure; ++i) {
    recording.Wait(100);
  }
  ASSERT_TRUE(failure.has_value()) << "not reported within 10 s";
  EXPECT_EQ(*failure, MIDIERR_NODEVICE);
  EXPECT_STREQ(WaveErrorText(static_cast<std::uint16_t>(*failure)), "Wave Port no longer connected");
  EXPECT_TRUE(recording.Shut());
}

// Run with PULSE_SERVER naming no server and ALSA's configuration reduced to
// a default device on that server (see CMakeLists.txt).
TEST(RealAudioNoServer, OpenFailsWithACodeNamingTheCause) {
  Recording recording;
  const MMRESULT queried =
      recording.Dev().QueryWaveIn(&recording.Messages(), &recording.Dev().WaveInHandle, 8000);
  const MMRESULT opened = recording.Open(8000);
  for (const MMRESULT code : {queried, opened}) {
    EXPECT_TRUE(code == MMSYSERR_NODRIVER || code == MMSYSERR_BADDEVICEID)
        << code << ": " << WaveErrorText(static_cast<std::uint16_t>(code));
  }
  EXPECT_EQ(recording.Dev().WaveInHandle, 0u);
  EXPECT_TRUE(recording.Messages().Empty());
  recording.Dev().FreeWaveBuffers();
}

}  // namespace
}  // namespace tavri
