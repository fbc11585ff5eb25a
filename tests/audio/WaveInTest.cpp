// The wave-input layer's contracts, driven through the simulated backend.

#include <gtest/gtest.h>
#include <poll.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "MessageQueue.h"
#include "platform/audio/SimulatedBackend.h"
#include "platform/audio/WaveIn.h"
#include "support/FaultyWaveIn.h"

namespace tavri {
namespace {

// At this rate one BufferMs is 512 samples, the size of Buffer::samples, so each Advance(BufferMs)
// fills exactly one queued header.
constexpr std::uint32_t Rate = 8000;  // 512 samples are exactly 64 ms
constexpr std::uint32_t BufferMs = 64;
// The ramp values run from 0 to 4095, which fit in int16 without wrapping.
constexpr int RampLength = 4096;

// Only the rate and byte rate are set (2 bytes per sample). The other fields keep WaveFormat's
// defaults, and the tests show that waveInOpen accepts those defaults.
WaveFormat Format(std::uint32_t rate) {
  WaveFormat format;
  format.nSamplesPerSec = rate;
  format.nAvgBytesPerSec = 2 * rate;
  return format;
}

// Sample n of the ramp signal is n % RampLength, so every sample tells where
// in the recording it came from.
std::vector<std::int16_t> Ramp() {
  std::vector<std::int16_t> ramp(RampLength);
  for (int i = 0; i < RampLength; ++i) {
    ramp[i] = static_cast<std::int16_t>(i);
  }
  return ramp;
}

// The header points into this object's own sample array. A Buffer must therefore stay where it was
// built, because a copy would still point at the original's samples. The 512 int16 samples come to
// 1024 bytes.
struct Buffer {
  std::array<std::int16_t, 512> samples{};
  WaveHeader header;
  Buffer() {
    header.lpData = reinterpret_cast<char*>(samples.data());
    header.dwBufferLength = sizeof samples;
  }
};

class WaveInTest : public ::testing::Test {
 protected:
  // Every test here records the repeated ramp, so a sample's value shows its position in the
  // recording, modulo 4096.
  WaveInTest() { backend.SetSignal(SimulatedSignal::Repeat(Ramp())); }

  // The MM_WIM_OPEN message is cleared, so later checks see only the messages their own calls
  // produce.
  WaveInHandle Open() {
    WaveInHandle handle = 0;
    EXPECT_EQ(waveIn.waveInOpen(&handle, Format(Rate), &queue, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    queue.Clear();
    return handle;
  }

  // Prepare must come before add, because adding an unprepared header is refused with
  // WAVERR_UNPREPARED.
  void Queue(WaveInHandle handle, Buffer& buffer) {
    ASSERT_EQ(waveIn.waveInPrepareHeader(handle, &buffer.header, WaveHeaderSize), MMSYSERR_NOERROR);
    ASSERT_EQ(waveIn.waveInAddBuffer(handle, &buffer.header, WaveHeaderSize), MMSYSERR_NOERROR);
  }

  SimulatedBackend backend;
  // FaultyWaveIn is used so that tests can inject failures with FailOn and count operations with
  // Calls.
  FaultyWaveIn waveIn{backend};
  test::MessageQueue queue;
  std::array<Buffer, 4> buffers;
};

// Because of the ASSERT, this returns at the first wrong sample. For example, with firstSample 512
// and count 512 it expects the values 512 to 1023.
void ExpectRamp(const Buffer& buffer, int firstSample, int count) {
  for (int i = 0; i < count; ++i) {
    ASSERT_EQ(buffer.samples[i], (firstSample + i) % RampLength) << "sample " << i;
  }
}

TEST_F(WaveInTest, OpenStoresTheHandleAndPostsOpenThenCloseRetiresIt) {
  WaveInHandle handle = 0;
  ASSERT_EQ(waveIn.waveInOpen(&handle, Format(Rate), &queue, CALLBACK_WINDOW), MMSYSERR_NOERROR);
  ASSERT_NE(handle, 0u);
  EXPECT_TRUE(backend.IsOpen());
  EXPECT_EQ(backend.OpenRate(), Rate);
  ASSERT_EQ(queue.Size(), 1u);
  EXPECT_EQ(queue[0].message, MM_WIM_OPEN);
  EXPECT_EQ(queue[0].device, handle);

  ASSERT_EQ(waveIn.waveInClose(handle), MMSYSERR_NOERROR);
  EXPECT_FALSE(backend.IsOpen());
  ASSERT_EQ(queue.Size(), 2u);
  EXPECT_EQ(queue[1].message, MM_WIM_CLOSE);
  EXPECT_EQ(queue[1].device, handle);

  // The next device gets a handle of its own; the old one stays dead.
  WaveInHandle next = 0;
  ASSERT_EQ(waveIn.waveInOpen(&next, Format(Rate), &queue, CALLBACK_WINDOW), MMSYSERR_NOERROR);
  EXPECT_NE(next, handle);
  // After close the old handle is refused even though a new device is open.
  EXPECT_EQ(waveIn.waveInStart(handle), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(waveIn.waveInStart(next), MMSYSERR_NOERROR);
}

TEST_F(WaveInTest, QueryAnswersPerRateAndOpensNothing) {
  backend.SetSupportedRates({8000, 22050});
  const struct {
    std::uint32_t rate;
    MMRESULT expected;
  } cases[] = {{8000, MMSYSERR_NOERROR},
               {11025, WAVERR_BADFORMAT},
               {22050, MMSYSERR_NOERROR},
               {44100, WAVERR_BADFORMAT},
               {48000, WAVERR_BADFORMAT}};
  for (const auto& c : cases) {
    WaveInHandle slot = 77;
    EXPECT_EQ(waveIn.waveInOpen(&slot, Format(c.rate), &queue, WAVE_FORMAT_QUERY), c.expected) << c.rate;
    EXPECT_EQ(slot, 77u) << c.rate;
  }
  // A query needs neither a handle slot nor a message queue.
  EXPECT_EQ(waveIn.waveInOpen(nullptr, Format(8000), nullptr, WAVE_FORMAT_QUERY), MMSYSERR_NOERROR);
  EXPECT_TRUE(queue.Empty());
  EXPECT_FALSE(backend.IsOpen());
  // Queries are not counted as Open operations.
  EXPECT_EQ(waveIn.Calls(WaveOperation::Open), 0u);
}

TEST_F(WaveInTest, OnlySixteenBitMonoPcmIsAccepted) {
  // Each lambda breaks one field of a valid format. Setting nAvgBytesPerSec equal to the rate
  // means 1 byte per sample. The last lambda zeroes the rate and the byte rate together, so the 2
  // × rate relation still holds and only the rate itself is wrong.
  const std::function<void(WaveFormat&)> breaks[] = {
      [](WaveFormat& f) { f.wFormatTag = 3; },
      [](WaveFormat& f) { f.nChannels = 2; },
      [](WaveFormat& f) { f.wBitsPerSample = 8; },
      [](WaveFormat& f) { f.nBlockAlign = 4; },
      [](WaveFormat& f) { f.nAvgBytesPerSec = f.nSamplesPerSec; },
      [](WaveFormat& f) { f.nSamplesPerSec = 0, f.nAvgBytesPerSec = 0; },
  };
  for (std::size_t i = 0; i < std::size(breaks); ++i) {
    WaveFormat format = Format(Rate);
    breaks[i](format);
    WaveInHandle slot = 0;
    EXPECT_EQ(waveIn.waveInOpen(&slot, format, &queue, CALLBACK_WINDOW), WAVERR_BADFORMAT) << i;
    EXPECT_EQ(waveIn.waveInOpen(&slot, format, &queue, WAVE_FORMAT_QUERY), WAVERR_BADFORMAT) << i;
    // A refused open, or a refused query, leaves the slot untouched.
    EXPECT_EQ(slot, 0u) << i;
  }
  EXPECT_TRUE(queue.Empty());
  EXPECT_FALSE(backend.IsOpen());
}

TEST_F(WaveInTest, OpenRefusesBadArgumentsAndASecondDevice) {
  WaveInHandle slot = 0;
  EXPECT_EQ(waveIn.waveInOpen(&slot, Format(Rate), &queue, 0), MMSYSERR_INVALFLAG);
  EXPECT_EQ(waveIn.waveInOpen(&slot, Format(Rate), nullptr, CALLBACK_WINDOW), MMSYSERR_INVALPARAM);
  EXPECT_EQ(waveIn.waveInOpen(nullptr, Format(Rate), &queue, CALLBACK_WINDOW), MMSYSERR_INVALPARAM);
  EXPECT_TRUE(queue.Empty());
  const WaveInHandle first = Open();
  WaveInHandle second = 0;
  EXPECT_EQ(waveIn.waveInOpen(&second, Format(Rate), &queue, CALLBACK_WINDOW), MMSYSERR_ALLOCATED);
  EXPECT_EQ(second, 0u);
  EXPECT_TRUE(queue.Empty());
  EXPECT_EQ(waveIn.waveInStart(first), MMSYSERR_NOERROR);
}

TEST_F(WaveInTest, FilledHeadersComeBackInQueueOrderOnlyThroughPump) {
  const WaveInHandle handle = Open();
  for (Buffer& buffer : buffers) {
    Queue(handle, buffer);
  }
  ASSERT_EQ(waveIn.waveInStart(handle), MMSYSERR_NOERROR);
  // 160 ms is 1280 samples. That fills buffers 0 and 1 and half of buffer 2, and only the full
  // buffers come back.
  backend.Advance(2 * BufferMs + BufferMs / 2);
  EXPECT_TRUE(queue.Empty()) << "posted from the capture side";

  // Messages are posted only from Pump, never from the capture side.
  waveIn.Pump();
  ASSERT_EQ(queue.Size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(queue[i].message, MM_WIM_DATA);
    EXPECT_EQ(queue[i].device, handle);
    EXPECT_EQ(queue[i].header, &buffers[i].header);
    EXPECT_EQ(buffers[i].header.dwBytesRecorded, 1024u);
    EXPECT_EQ(buffers[i].header.dwFlags, WHDR_DONE | WHDR_PREPARED);
    ExpectRamp(buffers[i], 512 * i, 512);
  }
  // Half filled, buffer 2 is still queued and is not handed back.
  EXPECT_EQ(buffers[2].header.dwFlags, WHDR_INQUEUE | WHDR_PREPARED);

  // A header queued again goes to the back of the queue.
  ASSERT_EQ(waveIn.waveInAddBuffer(handle, &buffers[0].header, WaveHeaderSize), MMSYSERR_NOERROR);
  queue.Clear();
  // 192 ms is 1536 samples. They go 256 to finish buffer 2, then 512 to buffer 3, then 512 to
  // buffer 0, and the last 256 find no header. Buffer 0 therefore starts at 1280 + 256 + 512 =
  // 2048.
  backend.Advance(3 * BufferMs);
  waveIn.Pump();
  ASSERT_EQ(queue.Size(), 3u);
  EXPECT_EQ(queue[0].header, &buffers[2].header);
  EXPECT_EQ(queue[1].header, &buffers[3].header);
  EXPECT_EQ(queue[2].header, &buffers[0].header);
  ExpectRamp(buffers[0], 2048, 512);
}

TEST_F(WaveInTest, ResetHandsBackEveryQueuedHeaderAtOnceInQueueOrder) {
  const WaveInHandle handle = Open();
  for (Buffer& buffer : buffers) {
    Queue(handle, buffer);
  }
  ASSERT_EQ(waveIn.waveInStart(handle), MMSYSERR_NOERROR);
  // 96 ms is 768 samples: 512 fill buffer 0 and 256 (512 bytes) go into buffer 1.
  backend.Advance(BufferMs + BufferMs / 2);  // one full buffer, one half full, not pumped

  // Reset stops the backend and posts every queued header itself, without a Pump. Headers that
  // were never touched come back with 0 bytes recorded.
  ASSERT_EQ(waveIn.waveInReset(handle), MMSYSERR_NOERROR);
  EXPECT_FALSE(backend.IsRunning());
  const std::uint32_t recorded[] = {1024, 512, 0, 0};
  ASSERT_EQ(queue.Size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(queue[i].message, MM_WIM_DATA);
    EXPECT_EQ(queue[i].header, &buffers[i].header);
    EXPECT_EQ(buffers[i].header.dwBytesRecorded, recorded[i]) << i;
    EXPECT_EQ(buffers[i].header.dwFlags, WHDR_DONE | WHDR_PREPARED) << i;
    // The returned headers are done and no longer queued, so they can be unprepared.
    EXPECT_EQ(waveIn.waveInUnprepareHeader(handle, &buffers[i].header, WaveHeaderSize), MMSYSERR_NOERROR);
  }
  // The part of buffer 1 that was filled holds samples 512 to 767.
  ExpectRamp(buffers[1], 512, 256);

  // Nothing is handed back twice, and the stopped device records nothing.
  queue.Clear();
  backend.Advance(10 * BufferMs);
  waveIn.Pump();
  EXPECT_TRUE(queue.Empty());
  EXPECT_EQ(waveIn.waveInClose(handle), MMSYSERR_NOERROR);
}

TEST_F(WaveInTest, HeaderRulesAreEnforced) {
  // The prepared and queued flags set the header's state before the call under test. Each case
  // builds its own backend, layer and queue, so no state carries over between cases.
  struct Case {
    const char* name;
    bool prepared;
    bool queued;
    std::function<MMRESULT(WaveIn&, WaveInHandle, WaveHeader&)> call;
    MMRESULT expected;
  };
  const Case cases[] = {
      {"unprepare a queued header", true, true,
       [](WaveIn& w, WaveInHandle h, WaveHeader& x) { return w.waveInUnprepareHeader(h, &x, WaveHeaderSize); },
       WAVERR_STILLPLAYING},
      {"queue an unprepared header", false, false,
       [](WaveIn& w, WaveInHandle h, WaveHeader& x) { return w.waveInAddBuffer(h, &x, WaveHeaderSize); },
       WAVERR_UNPREPARED},
      {"queue a queued header again", true, true,
       [](WaveIn& w, WaveInHandle h, WaveHeader& x) { return w.waveInAddBuffer(h, &x, WaveHeaderSize); },
       WAVERR_STILLPLAYING},
      {"close with a header queued", true, true,
       [](WaveIn& w, WaveInHandle h, WaveHeader&) { return w.waveInClose(h); }, WAVERR_STILLPLAYING},
      {"prepare with a short size", false, false,
       [](WaveIn& w, WaveInHandle h, WaveHeader& x) { return w.waveInPrepareHeader(h, &x, 32); }, MMSYSERR_INVALPARAM},
      {"queue with a short size", true, false,
       [](WaveIn& w, WaveInHandle h, WaveHeader& x) { return w.waveInAddBuffer(h, &x, 32); }, MMSYSERR_INVALPARAM},
      {"queue without a block", true, false,
       [](WaveIn& w, WaveInHandle h, WaveHeader& x) {
         // lpData is cleared on a header that is already prepared, so only the missing block can
         // cause the refusal.
         x.lpData = nullptr;
         return w.waveInAddBuffer(h, &x, WaveHeaderSize);
       },
       MMSYSERR_INVALPARAM},
      {"prepare no header", false, false,
       [](WaveIn& w, WaveInHandle h, WaveHeader&) { return w.waveInPrepareHeader(h, nullptr, WaveHeaderSize); },
       MMSYSERR_INVALPARAM},
  };
  for (const Case& c : cases) {
    SimulatedBackend device;
    WaveIn layer(device);
    test::MessageQueue messages;
    WaveInHandle handle = 0;
    ASSERT_EQ(layer.waveInOpen(&handle, Format(Rate), &messages, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    Buffer buffer;
    if (c.prepared) {
      ASSERT_EQ(layer.waveInPrepareHeader(handle, &buffer.header, WaveHeaderSize), MMSYSERR_NOERROR);
    }
    if (c.queued) {
      ASSERT_EQ(layer.waveInAddBuffer(handle, &buffer.header, WaveHeaderSize), MMSYSERR_NOERROR);
    }
    const std::uint32_t flagsBefore = buffer.header.dwFlags;
    EXPECT_EQ(c.call(layer, handle, buffer.header), c.expected) << c.name;
    EXPECT_EQ(buffer.header.dwFlags, flagsBefore) << c.name;
    // Reset hands back any queued header before the case's buffer and layer go out of scope. Its
    // result is ignored.
    layer.waveInReset(handle);
  }
}

TEST_F(WaveInTest, NullAndClosedHandlesAreRefused) {
  const WaveInHandle closed = Open();
  ASSERT_EQ(waveIn.waveInClose(closed), MMSYSERR_NOERROR);
  const WaveInHandle live = Open();
  Buffer& buffer = buffers[0];
  ASSERT_EQ(waveIn.waveInPrepareHeader(live, &buffer.header, WaveHeaderSize), MMSYSERR_NOERROR);
  const std::function<MMRESULT(WaveInHandle)> calls[] = {
      [&](WaveInHandle h) { return waveIn.waveInPrepareHeader(h, &buffer.header, WaveHeaderSize); },
      [&](WaveInHandle h) { return waveIn.waveInAddBuffer(h, &buffer.header, WaveHeaderSize); },
      [&](WaveInHandle h) { return waveIn.waveInStart(h); },
      [&](WaveInHandle h) { return waveIn.waveInReset(h); },
      [&](WaveInHandle h) { return waveIn.waveInUnprepareHeader(h, &buffer.header, WaveHeaderSize); },
      [&](WaveInHandle h) { return waveIn.waveInClose(h); },
  };
  for (std::size_t i = 0; i < std::size(calls); ++i) {
    // Each call is tried with handle 0, the closed handle and live + 1, and each of these must be
    // refused.
    for (const WaveInHandle handle : {WaveInHandle{0}, closed, live + 1}) {
      EXPECT_EQ(calls[i](handle), MMSYSERR_INVALHANDLE) << "call " << i << " handle " << handle;
    }
  }
  // None of the eighteen refused calls touched the live device's header, started the backend or
  // posted a message.
  EXPECT_EQ(buffer.header.dwFlags, WHDR_PREPARED);
  EXPECT_FALSE(backend.IsRunning());
  EXPECT_TRUE(queue.Empty());
}

TEST_F(WaveInTest, SamplesFindingNoQueuedHeaderAreDropped) {
  const WaveInHandle handle = Open();
  ASSERT_EQ(waveIn.waveInStart(handle), MMSYSERR_NOERROR);
  // With no header queued, the first 512 samples are dropped and counted.
  backend.Advance(BufferMs);
  EXPECT_EQ(waveIn.DroppedSamples(), 512u);

  Queue(handle, buffers[0]);
  backend.Advance(BufferMs);
  waveIn.Pump();
  ASSERT_EQ(queue.Size(), 1u);
  // The dropped samples still advance the recording, so the first queued buffer starts at sample
  // 512.
  ExpectRamp(buffers[0], 512, 512);  // starts where recording stood, not at 0
  // The buffer took the next 512 samples, so the drop count does not grow.
  EXPECT_EQ(waveIn.DroppedSamples(), 512u);
}

TEST_F(WaveInTest, DeviceFailureIsReportedOnceAfterTheFilledHeaders) {
  const WaveInHandle handle = Open();
  Queue(handle, buffers[0]);
  Queue(handle, buffers[1]);
  ASSERT_EQ(waveIn.waveInStart(handle), MMSYSERR_NOERROR);
  backend.Advance(BufferMs);
  // One buffer was filled before the device was lost. Buffer 1 stays queued.
  backend.LoseDevice(MIDIERR_NODEVICE);

  std::vector<MMRESULT> failures;
  std::size_t postedBeforeFailure = 0;
  waveIn.SetDeviceFailureHandler([&](MMRESULT code) {
    failures.push_back(code);
    // The handler records the queue size at the moment it runs, which shows whether the filled
    // header was posted before the failure.
    postedBeforeFailure = queue.Size();
  });
  waveIn.Pump();
  // The second Pump must not report the failure again.
  waveIn.Pump();
  ASSERT_EQ(failures, std::vector<MMRESULT>{MIDIERR_NODEVICE});
  EXPECT_EQ(postedBeforeFailure, 1u);

  // The dead device still shuts down in order.
  EXPECT_EQ(waveIn.waveInReset(handle), MMSYSERR_NOERROR);
  // Reset still hands back buffer 1, making two messages in all, and this lets the header be
  // unprepared and the device closed.
  EXPECT_EQ(queue.Size(), 2u);
  EXPECT_EQ(waveIn.waveInUnprepareHeader(handle, &buffers[1].header, WaveHeaderSize), MMSYSERR_NOERROR);
  EXPECT_EQ(waveIn.waveInClose(handle), MMSYSERR_NOERROR);
}

TEST_F(WaveInTest, InjectedFailuresHitExactlyTheNamedCall) {
  // The first Open call and the third PrepareHeader call fail with the codes given. The failed
  // open counts as Open call 1, so the open inside the Open() helper is call 2 and succeeds.
  waveIn.FailOn(WaveOperation::Open, 1, MMSYSERR_ALLOCATED);
  waveIn.FailOn(WaveOperation::PrepareHeader, 3, WAVERR_UNPREPARED);
  WaveInHandle slot = 0;
  EXPECT_EQ(waveIn.waveInOpen(&slot, Format(Rate), &queue, CALLBACK_WINDOW), MMSYSERR_ALLOCATED);
  EXPECT_EQ(slot, 0u);
  EXPECT_TRUE(queue.Empty());
  const WaveInHandle handle = Open();
  const MMRESULT expected[] = {MMSYSERR_NOERROR, MMSYSERR_NOERROR, WAVERR_UNPREPARED, MMSYSERR_NOERROR};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(waveIn.waveInPrepareHeader(handle, &buffers[i].header, WaveHeaderSize), expected[i]) << i;
  }
  // The failed prepare left buffer 2 unprepared, so adding it is refused.
  EXPECT_EQ(buffers[2].header.dwFlags, 0u);
  EXPECT_EQ(waveIn.waveInAddBuffer(handle, &buffers[2].header, WaveHeaderSize), WAVERR_UNPREPARED);
  // Failed calls are counted too, giving four prepares.
  EXPECT_EQ(waveIn.Calls(WaveOperation::PrepareHeader), 4u);
}

TEST(WaveInClock, TickFollowsTheBackendClockAcrossTheWrap) {
  // The clock starts 16 ms before the 32-bit tick wraps, so advancing 32 ms gives 16. Unsigned
  // subtraction still yields 32.
  SimulatedBackend backend(0xFFFFFFF0u);
  WaveIn waveIn(backend);
  const std::uint32_t before = waveIn.timeGetTime();
  EXPECT_EQ(before, 0xFFFFFFF0u);
  backend.Advance(32);
  EXPECT_EQ(waveIn.timeGetTime(), 16u);
  EXPECT_EQ(waveIn.timeGetTime() - before, 32u);
}

// Samples arrive on a thread of their own, as from a sound card, while this
// thread pumps and queues headers again: every handed-back block must hold a
// complete, unbroken run of the ramp.
class ThreadedRamp final : public WaveBackend {
 public:
  // The capture thread is joined before sink_ and thread_ are destroyed.
  ~ThreadedRamp() override { Stop(); }
  MMRESULT Query(std::uint32_t) override { return MMSYSERR_NOERROR; }
  MMRESULT Open(std::uint32_t, CaptureSink& sink) override {
    sink_ = &sink;
    return MMSYSERR_NOERROR;
  }
  MMRESULT Start() override {
    running_ = true;
    // The thread writes 100-sample chunks of a counter that wraps at 65536. 512 is not a multiple
    // of 100 (5 × 100 + 12), so blocks straddle chunks and a torn write would break the run.
    thread_ = std::thread([this] {
      std::array<std::int16_t, 100> chunk{};
      std::uint16_t next = 0;
      while (running_) {
        for (auto& sample : chunk) {
          sample = static_cast<std::int16_t>(next++);
        }
        sink_->Capture(chunk.data(), chunk.size());
        std::this_thread::yield();
      }
    });
    return MMSYSERR_NOERROR;
  }
  void Stop() override {
    running_ = false;
    if (thread_.joinable()) {
      thread_.join();
    }
  }
  void Close() override { Stop(); }
  // This backend keeps no clock. The test is driven by wake-ups, not by time.
  std::uint32_t NowMs() const override { return 0; }

 private:
  CaptureSink* sink_ = nullptr;
  // running_ is atomic because the test thread writes it while the capture thread reads it.
  std::atomic<bool> running_{false};
  std::thread thread_;
};

TEST(WaveInThreads, BlocksFilledOnTheCaptureThreadArriveWhole) {
  ThreadedRamp backend;
  WaveIn waveIn(backend);
  test::MessageQueue queue;
  WaveInHandle handle = 0;
  ASSERT_EQ(waveIn.waveInOpen(&handle, Format(Rate), &queue, CALLBACK_WINDOW), MMSYSERR_NOERROR);
  queue.Clear();
  std::array<Buffer, 8> ring;
  for (Buffer& buffer : ring) {
    ASSERT_EQ(waveIn.waveInPrepareHeader(handle, &buffer.header, WaveHeaderSize), MMSYSERR_NOERROR);
    ASSERT_EQ(waveIn.waveInAddBuffer(handle, &buffer.header, WaveHeaderSize), MMSYSERR_NOERROR);
  }
  ASSERT_EQ(waveIn.waveInStart(handle), MMSYSERR_NOERROR);

  int delivered = 0;
  // 2000 blocks of 512 samples make 1,024,000 samples.
  while (delivered < 2000) {
    pollfd readable{waveIn.NotifyFd(), POLLIN, 0};
    // The test waits up to 5 s for the capture side to make NotifyFd readable. A return other than
    // 1 means a timeout or an error.
    ASSERT_EQ(poll(&readable, 1, 5000), 1) << "no wake-up";
    waveIn.Pump();
    while (!queue.Empty()) {
      const WaveMessage message = queue.Take();
      ASSERT_EQ(message.message, MM_WIM_DATA);
      ASSERT_EQ(message.header->dwBytesRecorded, 1024u);
      const auto* samples = reinterpret_cast<const std::uint16_t*>(message.header->lpData);
      for (int i = 1; i < 512; ++i) {
        ASSERT_EQ(static_cast<std::uint16_t>(samples[i - 1] + 1), samples[i])
            << "block " << delivered << " sample " << i;
      }
      ++delivered;
      // Each block is queued again at once, so the capture thread keeps finding headers.
      ASSERT_EQ(waveIn.waveInAddBuffer(handle, message.header, WaveHeaderSize), MMSYSERR_NOERROR);
    }
  }
  ASSERT_EQ(waveIn.waveInReset(handle), MMSYSERR_NOERROR);
  // Every header was requeued inside the loop, so reset hands back all of the ring.
  EXPECT_EQ(queue.Size(), ring.size());
  EXPECT_EQ(waveIn.waveInClose(handle), MMSYSERR_NOERROR);
}

}  // namespace
}  // namespace tavri
