// The PulseAudio-protocol backend and the input choice against a real
// server. CTest runs PulseAudio.* through scripts/with-pulseaudio.sh, whose
// private daemon plays 1000 Hz into the null sink "tone", whose monitor is
// the default source; SoundInputsNoServer runs with the environment pointing
// at no server and no sound card.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Recording.h"
#include "capture/CaptureLifecycle.h"
#include "platform/audio/InputDevices.h"
#include "platform/audio/PulseBackend.h"
#include "platform/audio/SoundInputs.h"

namespace tavri {
namespace {

using Clock = std::chrono::steady_clock;
using test::PeakBin;
using test::Recording;
using test::ToneBin;

bool Pactl(const std::string& arguments) {
  return std::system(("pactl " + arguments + " >/dev/null").c_str()) == 0;
}

// Loads a module into the test's server; its index, or -1.
int LoadModule(const std::string& arguments) {
  FILE* out = popen(("pactl load-module " + arguments).c_str(), "r");
  int index = -1;
  if (out != nullptr) {
    if (std::fscanf(out, "%d", &index) != 1) {
      index = -1;
    }
    pclose(out);
  }
  return index;
}

// Starts a daemon like scripts/with-pulseaudio.sh's on the same socket (the
// environment names it); it dies with this process at the latest.
pid_t StartDaemon() {
  const std::string runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string script = runtime + "/restarted.pa";
  std::ofstream(script) << "load-module module-native-protocol-unix auth-anonymous=1 socket="
                        << std::getenv("PULSE_RUNTIME_PATH") << "/native\n"
                        << "load-module module-null-sink sink_name=tone rate=48000 channels=1\n"
                        << "load-module module-sine sink=tone frequency=1000\n"
                        << "set-default-sink tone\nset-default-source tone.monitor\n";
  const std::string log = "--log-target=file:" + runtime + "/restarted.log";
  const pid_t child = fork();
  if (child == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    execlp("pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--system=false",
           "--disallow-exit", "--use-pid-file=no", log.c_str(), "-F", script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

// Records for `ms` milliseconds; the peak bin of every buffer that arrived.
std::vector<int> PeaksOver(Recording& recording, std::uint32_t ms) {
  std::vector<int> peaks;
  const std::uint32_t start = recording.Now();
  while (recording.Now() - start < ms) {
    recording.Wait(100, [&](const WaveHeader& header) {
      EXPECT_EQ(header.dwBytesRecorded, 1024u);
      peaks.push_back(PeakBin(header));
    });
  }
  return peaks;
}

long CountOf(const std::vector<int>& values, int value) {
  return std::count(values.begin(), values.end(), value);
}

// Opens at 8000 samples a second, records for a second, and expects every
// buffer to peak at a tone of `hz`; shuts the recording.
void ExpectOnlyTone(Recording& recording, double hz) {
  ASSERT_EQ(recording.Open(8000), MMSYSERR_NOERROR);
  ASSERT_TRUE(recording.WaitForFirst()) << "no buffer within 10 s";
  const std::vector<int> peaks = PeaksOver(recording, 1000);
  ASSERT_FALSE(peaks.empty());
  EXPECT_EQ(CountOf(peaks, ToneBin(hz, 8000)), static_cast<long>(peaks.size())) << hz;
  EXPECT_TRUE(recording.Shut());
}

// Counts what a stream delivers; the capture thread writes, the test reads.
class CountingSink final : public CaptureSink {
 public:
  void Capture(const std::int16_t*, std::size_t count) override { samples += count; }
  void Fail(MMRESULT code) override {
    lastFailure = code;
    ++failures;
  }
  std::atomic<std::uint64_t> samples{0};
  std::atomic<int> failures{0};
  std::atomic<MMRESULT> lastFailure{MMSYSERR_NOERROR};
};

template <class Condition>
bool Within(std::chrono::milliseconds limit, Condition&& condition) {
  const auto deadline = Clock::now() + limit;
  while (!condition()) {
    if (Clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Whether `fd` becomes readable within `ms` milliseconds.
bool Readable(int fd, int ms) {
  pollfd readable{fd, POLLIN, 0};
  return poll(&readable, 1, ms) == 1;
}

bool Offers(SoundInputs& inputs, const InputDevice& wanted) {
  const std::vector<InputDevice> offered = inputs.Inputs();
  return std::find(offered.begin(), offered.end(), wanted) != offered.end();
}

class PulseAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("TAVRI_PULSE_DAEMON_PID") == nullptr) {
      GTEST_SKIP() << "needs the sound server of scripts/with-pulseaudio.sh";
    }
  }
};

TEST_F(PulseAudio, RecordsTheToneInRealTimeAtLowestAndHighestRate) {
  PulseBackend backend;
  for (const std::uint32_t rate : SampleRateTable) {
    EXPECT_EQ(backend.Query(rate), MMSYSERR_NOERROR) << rate;
  }
  for (const std::uint32_t rate : {8000u, 48000u}) {
    SCOPED_TRACE(rate);
    Recording recording(backend);
    ASSERT_EQ(recording.Open(rate), MMSYSERR_NOERROR);
    ASSERT_TRUE(recording.WaitForFirst()) << "no buffer within 10 s";
    const std::vector<int> peaks = PeaksOver(recording, 2000);
    // rate / 512 buffers a second: 31 at 8000, 187 at 48000 in two seconds.
    const double expected = 2.0 * rate / 512;
    EXPECT_GE(peaks.size(), 0.75 * expected);
    EXPECT_LE(peaks.size(), 1.25 * expected + 8);  // plus the ring's backlog
    EXPECT_EQ(CountOf(peaks, ToneBin(1000, rate)), static_cast<long>(peaks.size()));
    EXPECT_TRUE(recording.Shut());
  }
}

TEST_F(PulseAudio, ChoosesASecondSourceByItsDescriptionAndFallsBackWhenItGoes) {
  const int radioSink =
      LoadModule("module-null-sink sink_name=radio rate=48000 channels=1 sink_properties=device.description=Radio");
  ASSERT_GE(radioSink, 0);
  ASSERT_GE(LoadModule("module-sine sink=radio frequency=2000"), 0);
  SoundInputs inputs;
  ASSERT_TRUE(inputs.HasSoundServer());
  const std::vector<InputDevice> offered = inputs.Inputs();
  ASSERT_FALSE(offered.empty());
  EXPECT_EQ(offered.front(), (InputDevice{"", "Default input"}));
  for (const InputDevice& wanted : {InputDevice{"pulse:radio.monitor", "Monitor of Radio"},
                                    InputDevice{"pulse:tone.monitor", "Monitor of Null Output"}}) {
    EXPECT_NE(std::find(offered.begin(), offered.end(), wanted), offered.end()) << wanted.name;
  }
  for (const InputDevice& input : offered) {
    EXPECT_FALSE(IsPortAudioInput(input.id)) << input.id << ": PortAudio is not offered beside a server";
  }

  ResolvedInput chosen;
  ASSERT_EQ(inputs.Select("pulse:radio.monitor", chosen), MMSYSERR_NOERROR);
  EXPECT_EQ(chosen, (ResolvedInput{"pulse:radio.monitor", false}));
  {
    Recording recording(inputs);
    std::vector<MMRESULT> failures;
    recording.Layer().SetDeviceFailureHandler([&](MMRESULT code) { failures.push_back(code); });
    ASSERT_EQ(recording.Open(8000), MMSYSERR_NOERROR);
    ASSERT_TRUE(recording.WaitForFirst());
    EXPECT_EQ(inputs.Select("", chosen), MMSYSERR_ALLOCATED);
    const std::vector<int> peaks = PeaksOver(recording, 1000);
    ASSERT_FALSE(peaks.empty());
    EXPECT_EQ(CountOf(peaks, ToneBin(2000, 8000)), static_cast<long>(peaks.size()));

    // The chosen source goes away with its sink.
    ASSERT_TRUE(Pactl("unload-module " + std::to_string(radioSink)));
    for (int i = 0; i < 50 && failures.empty(); ++i) {
      recording.Wait(100);
    }
    recording.Wait(300);
    EXPECT_EQ(failures, std::vector<MMRESULT>{MIDIERR_NODEVICE});
    EXPECT_TRUE(recording.Shut());
  }

  // The chosen source stays gone; the default is there to resume with.
  SoundInputs::Recovery recovery = SoundInputs::Recovery::Waiting;
  EXPECT_TRUE(Within(std::chrono::seconds(5), [&] {
    recovery = inputs.CheckRecovery(8000);
    return recovery != SoundInputs::Recovery::Waiting;
  }));
  EXPECT_EQ(recovery, SoundInputs::Recovery::Default);
  ASSERT_EQ(inputs.Select("pulse:radio.monitor", chosen), MMSYSERR_NOERROR);
  EXPECT_EQ(chosen, (ResolvedInput{"", true}));
  Recording recording(inputs);
  ExpectOnlyTone(recording, 1000);
}

// Delivers the reported changes of `inputs` until `done`, for up to five
// seconds; whether `done` came.
template <class Done>
bool DeliverUntil(SoundInputs& inputs, Done&& done) {
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (!done()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      return false;
    }
    if (Readable(inputs.InputsChangedFd(), static_cast<int>(left.count()))) {
      inputs.DeliverInputsChanged();
    }
  }
  return true;
}

// A sink loaded and unloaded brings its monitor source and takes it away:
// each time the owner is called on its own thread, through the descriptor,
// and the list it then asks for names the source by its description, or no
// longer. (A PipeWire server also swaps its stand-in sink meanwhile, which
// is reported too.)
TEST_F(PulseAudio, InputsAddedAndRemovedAreReportedAndListedAgain) {
  SoundInputs inputs;
  ASSERT_TRUE(inputs.HasSoundServer());
  const InputDevice monitor{"pulse:extra.monitor", "Monitor of Extra"};
  const std::thread::id ownThread = std::this_thread::get_id();
  std::vector<std::thread::id> threads;
  std::vector<bool> listed;  // whether the list named the monitor, per call
  inputs.SetInputsChangedHandler([&] {
    threads.push_back(std::this_thread::get_id());
    listed.push_back(Offers(inputs, monitor));
  });
  EXPECT_FALSE(Offers(inputs, monitor));
  EXPECT_FALSE(Readable(inputs.InputsChangedFd(), 200)) << "nothing changed yet";
  inputs.DeliverInputsChanged();
  EXPECT_TRUE(listed.empty());

  const int sink = LoadModule("module-null-sink sink_name=extra sink_properties=device.description=Extra");
  ASSERT_GE(sink, 0);
  ASSERT_TRUE(DeliverUntil(inputs, [&] { return !listed.empty() && listed.back(); }))
      << "no report that lists the new source";
  while (Readable(inputs.InputsChangedFd(), 300)) {
    inputs.DeliverInputsChanged();  // until the server is quiet
  }
  {
    // The list came with the report: it is answered while the server is
    // stopped (asking the server would fail after PulseBackend::ServerTimeout).
    const pid_t daemon = std::stoi(std::getenv("TAVRI_PULSE_DAEMON_PID"));
    ASSERT_EQ(kill(daemon, SIGSTOP), 0);
    const bool offered = Offers(inputs, monitor);
    kill(daemon, SIGCONT);
    EXPECT_TRUE(offered);
  }

  const std::size_t beforeRemoval = listed.size();
  ASSERT_TRUE(Pactl("unload-module " + std::to_string(sink)));
  ASSERT_TRUE(DeliverUntil(inputs, [&] { return listed.size() > beforeRemoval && !listed.back(); }))
      << "no report that the source has gone";
  EXPECT_EQ(threads, std::vector<std::thread::id>(threads.size(), ownThread));
  EXPECT_FALSE(Offers(inputs, monitor));
}

TEST_F(PulseAudio, ServerLossIsReportedOnceAndRecordingResumesAfterRestart) {
  PulseBackend backend;
  CountingSink sink;
  ASSERT_EQ(backend.Open(48000, sink), MMSYSERR_NOERROR);
  ASSERT_EQ(backend.Start(), MMSYSERR_NOERROR);
  ASSERT_TRUE(Within(std::chrono::seconds(10), [&] { return sink.samples > 0; }));

  ASSERT_EQ(kill(std::stoi(std::getenv("TAVRI_PULSE_DAEMON_PID")), SIGKILL), 0);
  ASSERT_TRUE(Within(std::chrono::seconds(5), [&] { return sink.failures > 0; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(sink.failures, 1);
  EXPECT_EQ(sink.lastFailure, MIDIERR_NODEVICE);
  EXPECT_EQ(backend.Start(), MIDIERR_NODEVICE);
  const auto shutStart = Clock::now();
  backend.Stop();
  backend.Close();
  EXPECT_LT(Clock::now() - shutStart, std::chrono::milliseconds(500));
  EXPECT_EQ(backend.Start(), MIDIERR_NODEVICE);  // the lost stream is closed

  // No server: never Chosen, and every check returns at once.
  for (int i = 0; i < 10; ++i) {
    const auto checkStart = Clock::now();
    EXPECT_NE(backend.CheckAvailability(), PulseBackend::Availability::Chosen);
    EXPECT_LT(Clock::now() - checkStart, std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(backend.Open(8000, sink), MMSYSERR_NODRIVER);

  const pid_t daemon = StartDaemon();
  ASSERT_GT(daemon, 0);
  EXPECT_TRUE(Within(std::chrono::seconds(10),
                     [&] { return backend.CheckAvailability() == PulseBackend::Availability::Chosen; }));
  {
    Recording recording(backend);
    ExpectOnlyTone(recording, 1000);
  }
  kill(daemon, SIGTERM);
  waitpid(daemon, nullptr, 0);
}

// Run with PULSE_SERVER naming no server and ALSA's configuration reduced to
// a default device on that server (see sound-environment.sh).
TEST(SoundInputsNoServer, RememberedInputsFallBackToTheDefaultAndSaySo) {
  SoundInputs inputs;
  EXPECT_FALSE(inputs.HasSoundServer());
  const std::vector<InputDevice> offered = inputs.Inputs();
  ASSERT_FALSE(offered.empty());
  EXPECT_EQ(offered.front(), (InputDevice{"", "Default input"}));
  for (const InputDevice& input : offered) {
    EXPECT_FALSE(PulseSourceOf(input.id).has_value()) << input.id;
  }
  for (const std::string_view remembered :
       {"pulse:alsa_input.usb-codec.mono", "portaudio:ALSA/USB Audio CODEC: - (hw:9,0)"}) {
    ResolvedInput chosen;
    ASSERT_EQ(inputs.Select(remembered, chosen), MMSYSERR_NOERROR);
    EXPECT_EQ(chosen, (ResolvedInput{"", true})) << remembered;
    EXPECT_EQ(inputs.Selected(), "");
  }
  ResolvedInput chosen;
  ASSERT_EQ(inputs.Select("", chosen), MMSYSERR_NOERROR);
  EXPECT_EQ(chosen, (ResolvedInput{"", false}));

  PulseBackend pulse;
  CountingSink sink;
  EXPECT_EQ(pulse.Query(8000), MMSYSERR_NODRIVER);
  EXPECT_EQ(pulse.Open(8000, sink), MMSYSERR_NODRIVER);
  EXPECT_EQ(pulse.Start(), MMSYSERR_INVALHANDLE);
  std::vector<PulseBackend::SourceInfo> sources{{"x", "y"}};
  std::string defaultSource = "x";
  EXPECT_FALSE(pulse.ListSources(sources, defaultSource));
  EXPECT_TRUE(sources.empty());
  EXPECT_TRUE(defaultSource.empty());
}

// Without a server nothing reports inputs coming or going.
TEST(SoundInputsNoServer, NoChangeIsEverReported) {
  SoundInputs inputs;
  ASSERT_FALSE(inputs.HasSoundServer());
  int calls = 0;
  inputs.SetInputsChangedHandler([&] { ++calls; });
  EXPECT_FALSE(inputs.Inputs().empty());
  EXPECT_FALSE(Readable(inputs.InputsChangedFd(), 300));
  inputs.DeliverInputsChanged();
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace tavri
