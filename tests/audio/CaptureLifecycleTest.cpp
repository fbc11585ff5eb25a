// The capture lifecycle against the simulated device, with the real data
// handler and a fake main window that plays the window's part: notifications
// wait in its queue until Dispatch(), and closing it runs the close query and
// the close at once.

#include "capture/CaptureLifecycle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "MessageQueue.h"
#include "capture/WaveDev.h"
#include "core/DataHandler.h"
#include "platform/audio/SimulatedBackend.h"
#include "platform/audio/WaveIn.h"
#include "support/FaultyWaveIn.h"

namespace tavri {
namespace {

class CaptureLifecycleTest : public ::testing::Test, public CaptureWindowPorts, public DataHandlerPorts {
 protected:
  CaptureLifecycleTest() {
    backend.SetSignal(SimulatedSignal::Tone(1000, 8000));
    waveIn.SetDeviceFailureHandler([this](MMRESULT code) { lifecycle.DeviceFailed(code); });
  }

  // Start-up's capture steps, then the message loop's first turn.
  void StartUp(std::uint32_t rate) {
    chosenRate = rate;
    state.SampleRate = static_cast<std::uint16_t>(rate);
    lifecycle.DriverGetSampleRate();
    waveDev.AllocateWaveBuffers();
    ASSERT_EQ(lifecycle.OpenDevice(), MMSYSERR_NOERROR);
    Dispatch();
  }

  // The window's event loop: handles every queued notification in order.
  void Dispatch() {
    while (!messages.Empty()) {
      const WaveMessage message = messages.Take();
      switch (message.message) {
        case MM_WIM_OPEN: lifecycle.MMWimOpen(message); break;
        case MM_WIM_CLOSE: lifecycle.MMWimClose(message); break;
        default: MMWimData(state, *this, message); break;
      }
    }
  }

  // Lets the device record for `ms`; the filled buffers wait in the queue.
  void Record(std::uint32_t ms) {
    backend.Advance(ms);
    waveIn.Pump();
  }

  int HeadersQueued() const {
    int queued = 0;
    for (const WaveHeader* header : waveDev.CaptureHeaders) {
      queued += (header->dwFlags & WHDR_INQUEUE) != 0 ? 1 : 0;
    }
    return queued;
  }

  // CaptureWindowPorts
  void EnableRateButton(std::uint32_t rate, bool enabled) override {
    rateButtons[rate] = enabled;
    buttonCalls.push_back({rate, enabled});
  }
  void ShowDeviceError(MMRESULT code) override { errors.push_back(code); }
  void CloseMainWindow() override {
    ++windowCloses;
    lifecycle.FormCloseQuery();
    lifecycle.FormClose();
  }
  void PressFreeze() override { frozen = true; }
  void GetValues() override {
    ++getValues;
    state.SampleRate = static_cast<std::uint16_t>(chosenRate);
  }
  void DisplayCursorValue() override { ++cursorRefreshes; }
  void PerformanceReset() override { ++monitorResets; }
  void WriteSpecData() override { ringLiveAtWrite.push_back(waveDev.RingLive()); }
  void ShowInputLost(bool lost) override { inputLostShown.push_back(lost); }

  // DataHandlerPorts
  bool RingLive() const override { return waveDev.RingLive(); }
  bool Frozen() const override { return frozen; }
  ShownMode Shown() const override { return ShownMode::Spectrum; }
  bool RefreshTimerEnabled() const override { return false; }
  int DisplayHeight() const override { return 200; }
  bool TriggerChecked() const override { return false; }
  bool PerformanceCheck() override { return false; }
  void Refresh() override { ++processed; }
  void AddBuffer(WaveInHandle device, WaveHeader* header) override {
    ++handedBack;
    waveIn.waveInAddBuffer(device, header, WaveHeaderSize);
  }

  SimulatedBackend backend;
  FaultyWaveIn waveIn{backend};
  WaveDev waveDev{waveIn};
  AnalyserState state;
  test::MessageQueue messages;
  CaptureLifecycle lifecycle{state, waveIn, waveDev, messages, *this};

  std::uint32_t chosenRate = 8000;  // the checked rate button
  bool frozen = false;
  std::map<std::uint32_t, bool> rateButtons;
  std::vector<std::pair<std::uint32_t, bool>> buttonCalls;
  std::vector<MMRESULT> errors;
  int windowCloses = 0;
  std::vector<bool> inputLostShown;
  int getValues = 0;
  int cursorRefreshes = 0;
  int monitorResets = 0;
  std::vector<bool> ringLiveAtWrite;
  int processed = 0;
  int handedBack = 0;
};

TEST_F(CaptureLifecycleTest, ProbingEnablesExactlyTheSupportedRates) {
  const std::vector<std::uint32_t> cases[] = {{8000, 11025, 22050, 44100, 48000}, {8000, 11025}, {48000}, {}};
  for (const auto& supported : cases) {
    backend.SetSupportedRates(supported);
    for (const std::uint32_t rate : SampleRateTable) {
      rateButtons[rate] = true;
    }
    buttonCalls.clear();
    waveDev.WaveInHandle = 1234;

    lifecycle.DriverGetSampleRate();

    for (const std::uint32_t rate : SampleRateTable) {
      const bool expected = std::find(supported.begin(), supported.end(), rate) != supported.end();
      EXPECT_EQ(rateButtons[rate], expected) << rate << " of " << supported.size();
    }
    const std::vector<std::pair<std::uint32_t, bool>> disables{
        {48000, false}, {44100, false}, {22050, false}, {11025, false}, {8000, false}};
    ASSERT_GE(buttonCalls.size(), disables.size());
    EXPECT_TRUE(std::equal(disables.begin(), disables.end(), buttonCalls.begin()));
    EXPECT_EQ(waveDev.WaveInHandle, 0u);
  }
  EXPECT_FALSE(backend.IsOpen());
  EXPECT_TRUE(messages.Empty());
  EXPECT_TRUE(errors.empty());
}

TEST_F(CaptureLifecycleTest, OpenPreparesQueuesAndStartsAllEight) {
  StartUp(8000);
  EXPECT_TRUE(backend.IsRunning());
  EXPECT_EQ(HeadersQueued(), CaptureRingSize);
  EXPECT_EQ(monitorResets, 1);

  Record(3 * 64);
  Dispatch();
  EXPECT_EQ(processed, 3);
  EXPECT_EQ(handedBack, 3);
  EXPECT_EQ(HeadersQueued(), CaptureRingSize);
  EXPECT_TRUE(errors.empty());
}

TEST_F(CaptureLifecycleTest, RateChangeWhileRecordingDropsEveryReturnedHeaderAndRestarts) {
  StartUp(8000);
  Record(3 * 64 + 20);  // three buffers wait in the queue, a fourth is half full
  ASSERT_EQ(messages.Size(), 3u);

  chosenRate = 22050;
  lifecycle.SamplerateChange();
  EXPECT_TRUE(state.Restarting);
  EXPECT_EQ(getValues, 1);
  EXPECT_EQ(cursorRefreshes, 1);
  EXPECT_EQ(monitorResets, 2);
  EXPECT_FALSE(backend.IsOpen());
  ASSERT_EQ(messages.Size(), 3u + 5u + 1u);  // waiting, handed back by the reset, close

  Dispatch();
  EXPECT_EQ(processed, 0);
  EXPECT_EQ(handedBack, 0);
  EXPECT_FALSE(state.Restarting);
  EXPECT_EQ(backend.OpenRate(), 22050u);
  EXPECT_TRUE(backend.IsRunning());
  EXPECT_EQ(HeadersQueued(), CaptureRingSize);
  EXPECT_EQ(monitorResets, 3);

  Record(47);  // 1036 samples at 22050
  Dispatch();
  EXPECT_EQ(processed, 2);
  EXPECT_EQ(handedBack, 2);
  EXPECT_TRUE(errors.empty());
}

TEST_F(CaptureLifecycleTest, CloseNotificationOutsideARateChangeDoesNothing) {
  StartUp(8000);
  lifecycle.MMWimClose({MM_WIM_CLOSE, waveDev.WaveInHandle, nullptr});
  EXPECT_TRUE(backend.IsRunning());

  CloseMainWindow();
  Dispatch();  // the shutdown's own MM_WIM_CLOSE among the handed-back buffers
  EXPECT_EQ(waveIn.Calls(WaveOperation::Open), 1u);
  EXPECT_FALSE(backend.IsOpen());
  EXPECT_TRUE(errors.empty());
}

TEST_F(CaptureLifecycleTest, RateChangeBeforeAnyDeviceIsOpenDoesNothing) {
  waveDev.AllocateWaveBuffers();
  chosenRate = 44100;
  lifecycle.SamplerateChange();
  EXPECT_FALSE(state.Restarting);
  EXPECT_EQ(getValues, 0);
  EXPECT_EQ(cursorRefreshes, 0);
  EXPECT_EQ(monitorResets, 0);
  EXPECT_EQ(waveIn.Calls(WaveOperation::Reset), 0u);
  EXPECT_TRUE(messages.Empty());
}

// Only the eighth result of each run of eight is examined; a failure there,
// or of the start, shows its code and closes the window on the spot.
TEST_F(CaptureLifecycleTest, OpenExaminesOnlyTheEighthResultOfEachRun) {
  struct Case {
    WaveOperation op;
    std::uint32_t call;
    MMRESULT code;
    bool reported;
    std::uint32_t addCalls;  // queueing calls made by the open handler
    int queued;
  };
  const Case cases[] = {
      {WaveOperation::PrepareHeader, 8, WAVERR_UNPREPARED, true, 0, 0},
      {WaveOperation::PrepareHeader, 3, MMSYSERR_NOMEM, false, 8, 7},
      {WaveOperation::AddBuffer, 8, MMSYSERR_INVALPARAM, true, 8, 7},
      {WaveOperation::AddBuffer, 5, MMSYSERR_ERROR, false, 8, 7},
      {WaveOperation::Start, 1, MMSYSERR_NOTENABLED, true, 8, 8},
  };
  for (const Case& c : cases) {
    SimulatedBackend device;
    FaultyWaveIn layer(device);
    layer.FailOn(c.op, c.call, c.code);
    WaveDev dev(layer);
    AnalyserState analyser;
    test::MessageQueue queue;
    struct Window : CaptureWindowPorts {
      void EnableRateButton(std::uint32_t, bool) override {}
      void ShowDeviceError(MMRESULT code) override { errors.push_back(code); }
      void CloseMainWindow() override { ++closes; }
      void PressFreeze() override {}
      void GetValues() override {}
      void DisplayCursorValue() override {}
      void PerformanceReset() override { ++resets; }
      void WriteSpecData() override {}
      void ShowInputLost(bool) override {}
      std::vector<MMRESULT> errors;
      int closes = 0;
      int resets = 0;
    } window;
    CaptureLifecycle life(analyser, layer, dev, queue, window);
    analyser.SampleRate = 8000;
    dev.AllocateWaveBuffers();
    ASSERT_EQ(life.OpenDevice(), MMSYSERR_NOERROR);
    life.MMWimOpen(queue.Take());

    const auto label = ::testing::Message() << "operation " << static_cast<int>(c.op) << " call " << c.call;
    EXPECT_EQ(window.errors, c.reported ? std::vector<MMRESULT>{c.code} : std::vector<MMRESULT>{}) << label;
    EXPECT_EQ(window.closes, c.reported ? 1 : 0) << label;
    EXPECT_EQ(layer.Calls(WaveOperation::AddBuffer), c.addCalls) << label;
    EXPECT_EQ(device.IsRunning(), !c.reported) << label;
    EXPECT_EQ(window.resets, c.reported && c.op != WaveOperation::Start ? 0 : 1) << label;
    int queued = 0;
    for (const WaveHeader* header : dev.CaptureHeaders) {
      queued += (header->dwFlags & WHDR_INQUEUE) != 0 ? 1 : 0;
    }
    EXPECT_EQ(queued, c.queued) << label;
    layer.waveInReset(dev.WaveInHandle);
  }
}

TEST_F(CaptureLifecycleTest, FailedUnprepareOfHeaderEightStopsTheRateChange) {
  StartUp(8000);
  waveIn.FailOn(WaveOperation::UnprepareHeader, 8, WAVERR_STILLPLAYING);
  chosenRate = 11025;
  lifecycle.SamplerateChange();
  EXPECT_EQ(getValues, 0);
  EXPECT_EQ(cursorRefreshes, 0);
  // The error box, then the window's close; the restart never began.
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.front(), WAVERR_STILLPLAYING);
  EXPECT_EQ(windowCloses, 1);
  EXPECT_FALSE(state.Restarting);
  EXPECT_FALSE(waveDev.RingLive());
}

TEST_F(CaptureLifecycleTest, FailedReopenShowsItsCodeAndClosesTheWindow) {
  StartUp(8000);
  waveIn.FailOn(WaveOperation::Open, 2, MMSYSERR_ALLOCATED);
  chosenRate = 48000;
  lifecycle.SamplerateChange();
  Dispatch();
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.front(), MMSYSERR_ALLOCATED);
  EXPECT_EQ(windowCloses, 1);
  EXPECT_FALSE(backend.IsOpen());
  EXPECT_FALSE(waveDev.RingLive());
}

TEST_F(CaptureLifecycleTest, ClosingWhileRecordingReturnsNoBufferAndFreesBeforeWriting) {
  StartUp(8000);
  Record(2 * 64);
  const int handedBackBefore = handedBack;

  lifecycle.FormCloseQuery();
  Dispatch();  // buffers that were waiting when the close query ran
  Record(64);
  lifecycle.FormClose();
  EXPECT_FALSE(backend.IsOpen());
  EXPECT_EQ(ringLiveAtWrite, std::vector<bool>{false});
  // The reset's buffers arrive after the ring is gone: none is touched (the
  // sanitizer build would see it) and none goes back.
  Dispatch();
  EXPECT_EQ(handedBack, handedBackBefore);
  EXPECT_EQ(processed, 0);
  EXPECT_EQ(waveIn.Calls(WaveOperation::Open), 1u);
  EXPECT_TRUE(errors.empty());
}

TEST_F(CaptureLifecycleTest, NotificationsArrivingAfterTheCloseQueryStartNothing) {
  // The device's open notification still waits when the window closes.
  state.SampleRate = 8000;
  waveDev.AllocateWaveBuffers();
  ASSERT_EQ(lifecycle.OpenDevice(), MMSYSERR_NOERROR);
  CloseMainWindow();
  Dispatch();
  EXPECT_EQ(waveIn.Calls(WaveOperation::PrepareHeader), 0u);
  EXPECT_EQ(waveIn.Calls(WaveOperation::Start), 0u);
  EXPECT_TRUE(errors.empty());
}

TEST_F(CaptureLifecycleTest, PendingRateChangeDoesNotReopenAfterTheCloseQuery) {
  StartUp(8000);
  chosenRate = 11025;
  lifecycle.SamplerateChange();
  CloseMainWindow();  // its device steps meet the closed device
  Dispatch();         // ... and then the rate change's MM_WIM_CLOSE arrives
  EXPECT_EQ(waveIn.Calls(WaveOperation::Open), 1u);
  EXPECT_FALSE(backend.IsOpen());
  // The unprepare of header 8 on the closed device is refused and shown.
  EXPECT_EQ(errors, std::vector<MMRESULT>{MMSYSERR_INVALHANDLE});
  EXPECT_EQ(ringLiveAtWrite, std::vector<bool>{false});
}

// A device that goes away while recording is shut down as at a rate change,
// once, without a box or a close; the ring stays for the reopen.
TEST_F(CaptureLifecycleTest, LostDeviceSuspendsCaptureWithoutABoxOrAClose) {
  StartUp(8000);
  Record(64);
  backend.LoseDevice(MIDIERR_NODEVICE);
  waveIn.Pump();
  const int processedBefore = processed;
  Dispatch();
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(windowCloses, 0);
  EXPECT_EQ(inputLostShown, std::vector<bool>{true});
  EXPECT_TRUE(lifecycle.Suspended());
  EXPECT_TRUE(lifecycle.InputLost());
  EXPECT_FALSE(backend.IsOpen());
  EXPECT_TRUE(waveDev.RingLive());
  EXPECT_EQ(processed, processedBefore) << "buffers handed back by the shut-down are not processed";
  EXPECT_FALSE(state.Restarting);

  lifecycle.DeviceFailed(MIDIERR_NODEVICE);  // a second report of the same loss
  EXPECT_EQ(inputLostShown.size(), 1u);
  EXPECT_TRUE(errors.empty());
}

// While the input is gone a rate change only takes the rate over; the reopen
// records at it into the kept ring, and the window hears of it once.
TEST_F(CaptureLifecycleTest, ResumeAfterALossReopensAtTheRateChosenMeanwhile) {
  StartUp(8000);
  backend.LoseDevice(MIDIERR_NODEVICE);
  waveIn.Pump();
  Dispatch();
  chosenRate = 22050;
  lifecycle.SamplerateChange();
  EXPECT_EQ(state.SampleRate, 22050);
  EXPECT_FALSE(backend.IsOpen());

  waveIn.FailOn(WaveOperation::Open, waveIn.Calls(WaveOperation::Open) + 1, MMSYSERR_BADDEVICEID);
  EXPECT_EQ(lifecycle.ResumeCapture(), MMSYSERR_BADDEVICEID) << "still gone: try again later";
  EXPECT_TRUE(lifecycle.Suspended());
  EXPECT_TRUE(errors.empty());

  ASSERT_EQ(lifecycle.ResumeCapture(), MMSYSERR_NOERROR);
  Dispatch();
  EXPECT_EQ(inputLostShown, (std::vector<bool>{true, false}));
  EXPECT_FALSE(lifecycle.Suspended());
  EXPECT_TRUE(backend.IsRunning());
  EXPECT_EQ(backend.OpenRate(), 22050u);
  EXPECT_EQ(HeadersQueued(), CaptureRingSize);
  const int processedBefore = processed;
  Record(100);
  Dispatch();
  EXPECT_GT(processed, processedBefore);
  EXPECT_EQ(windowCloses, 0);
}

// Closing with the input gone has no device to shut: the ring is freed and
// the record written, without a box.
TEST_F(CaptureLifecycleTest, CloseWhileTheInputIsGoneWritesTheRecordWithoutABox) {
  StartUp(8000);
  backend.LoseDevice(MIDIERR_NODEVICE);
  waveIn.Pump();
  Dispatch();
  CloseMainWindow();
  Dispatch();
  EXPECT_TRUE(errors.empty());
  EXPECT_FALSE(waveDev.RingLive());
  EXPECT_EQ(ringLiveAtWrite, std::vector<bool>{false}) << "written once, after the ring is freed";
  EXPECT_EQ(lifecycle.ResumeCapture(), MMSYSERR_ERROR) << "never reopened once closing";
  EXPECT_FALSE(backend.IsOpen());
}

// A suspension on request (a change of input) shuts the device as a loss
// does, but tells the window nothing; the reopen follows at once.
TEST_F(CaptureLifecycleTest, SuspendAndResumeOnRequestKeepTheRing) {
  StartUp(8000);
  Record(64);
  lifecycle.SuspendCapture();
  EXPECT_FALSE(backend.IsOpen());
  ASSERT_EQ(lifecycle.ResumeCapture(), MMSYSERR_NOERROR);
  Dispatch();  // the old close's notification, then the new open's
  EXPECT_TRUE(inputLostShown.empty());
  EXPECT_TRUE(backend.IsRunning());
  EXPECT_EQ(HeadersQueued(), CaptureRingSize);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(waveIn.Calls(WaveOperation::Open), 2u);
}

}  // namespace
}  // namespace tavri
