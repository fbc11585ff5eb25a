// The PortAudio backend against a real sound server. CTest runs these
// through scripts/with-pulseaudio.sh, whose private PulseAudio daemon plays a
// 1000 Hz tone into the default source; RealAudioNoServer runs with the
// environment pointing at no server and no sound card.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "Recording.h"
#include "capture/CaptureLifecycle.h"
#include "capture/ErrorText.h"
#include "platform/audio/PortAudioBackend.h"

namespace tavri {
namespace {

// A recording from PortAudio's default input (the backend is a base so that
// it outlives the layer over it).
struct PortAudioHolder {
  PortAudioBackend backend;
};
class Recording : private PortAudioHolder, public test::Recording {
 public:
  Recording() : test::Recording(backend) {}
};

using test::PeakBin;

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
    EXPECT_EQ(recording.Dev().QueryWaveIn(&recording.Messages(), &recording.Dev().WaveInHandle, rate), MMSYSERR_NOERROR)
        << rate;
  }
  EXPECT_TRUE(recording.Messages().Empty());

  ASSERT_EQ(recording.Open(8000), MMSYSERR_NOERROR);
  ASSERT_TRUE(recording.WaitForFirst()) << "no buffer within 10 s";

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
  ASSERT_TRUE(recording.WaitForFirst()) << "no buffer within 10 s";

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
// a default device on that server (see sound-environment.sh).
TEST(RealAudioNoServer, OpenFailsWithACodeNamingTheCause) {
  Recording recording;
  const MMRESULT queried = recording.Dev().QueryWaveIn(&recording.Messages(), &recording.Dev().WaveInHandle, 8000);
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
