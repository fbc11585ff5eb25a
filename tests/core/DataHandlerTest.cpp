/*
 * Drives MMWimData, the handler for a filled input buffer, through FakePorts, which answers from
 * fields each test sets and records what the handler does. The cases show the order of its work:
 * it counts the buffer, asks PerformanceCheck whether to skip, and processes the samples by the
 * shown mode. It then refreshes unless the timer does that, and hands the header back unless
 * restarting or closing. When the ring is not live it does none of this.
 */
#include "core/DataHandler.h"

#include <gtest/gtest.h>
#include <sanitizer/asan_interface.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/Fourier.h"

namespace tavri {
namespace {

using Block = std::array<std::int16_t, BufferSamples>;

// Records every call the handler makes; its answers are set by each test.
class FakePorts : public DataHandlerPorts {
 public:
  // Holds the state by reference so PerformanceCheck can log BufferCount as the handler has it at
  // that moment.
  explicit FakePorts(const AnalyserState& state) : state_(state) {}

  bool RingLive() const override { return ringLive; }
  bool Frozen() const override { return frozen; }
  ShownMode Shown() const override { return shown; }
  bool RefreshTimerEnabled() const override { return timerEnabled; }
  int DisplayHeight() const override { return 200; }
  bool TriggerChecked() const override { return trigger; }
  // Per the gate cases, this answer becomes state.Busy. When true, it stops processing and
  // refreshing but not the hand-back.
  bool PerformanceCheck() override {
    countsSeenByCheck.push_back(state_.BufferCount);
    return skip;
  }
  void Refresh() override { ++refreshes; }
  void AddBuffer(WaveInHandle device, WaveHeader* header) override {
    ++handedBack;
    lastDevice = device;
    lastHeader = header;
  }

  bool ringLive = true;
  bool frozen = false;
  ShownMode shown = ShownMode::Spectrum;
  bool timerEnabled = false;
  bool trigger = false;
  bool skip = false;

  std::vector<std::int32_t> countsSeenByCheck;
  int refreshes = 0;
  int handedBack = 0;
  WaveInHandle lastDevice = 0;
  WaveHeader* lastHeader = nullptr;

 private:
  const AnalyserState& state_;
};

class DataHandlerTest : public testing::Test {
 protected:
  static constexpr WaveInHandle Device = 0x5150;

  DataHandlerTest() {
    // The header describes block_ with its length in bytes, so the handler reads the test's own
    // samples.
    header_.lpData = reinterpret_cast<char*>(block_.data());
    header_.dwBufferLength = sizeof block_;
    state_.HalfRate = 4000;
    state_.Bandwidth = 4000;
    state_.SpecGainLevel = 100;
    state_.WaveGainLevel = 1;
  }

  // A whole number of cycles over the buffer puts the sine's energy in the one bin `bin`.
  void Fill(double amplitude, int bin) {
    for (int n = 0; n < BufferSamples; ++n) {
      block_[n] =
          static_cast<std::int16_t>(std::lround(amplitude * std::sin(2 * std::numbers::pi * bin * n / BufferSamples)));
    }
  }

  void Deliver() { MMWimData(state_, ports_, WaveMessage{MM_WIM_DATA, Device, &header_}); }

  Block block_{};
  WaveHeader header_;
  AnalyserState state_;
  // Declared after state_, so the reference binds to a member that is already built.
  FakePorts ports_{state_};
};

// Per the table, the count always rises. Processing needs the state not frozen, not busy and not
// restarting, and a refresh comes with it only while the timer is off. The header goes back unless
// restarting or closing, so closing alone still processes and refreshes.
TEST_F(DataHandlerTest, GatesDecideProcessingRefreshAndHandBack) {
  struct Case {
    const char* name;
    bool frozen, restarting, closing, skip, timerEnabled;
    bool processed, refreshed, handedBack;
  };
  const Case cases[] = {
      {"running, per-buffer refresh", false, false, false, false, false, true, true, true},
      {"running, timer-driven refresh", false, false, false, false, true, true, false, true},
      {"frozen", true, false, false, false, false, false, false, true},
      {"busy", false, false, false, true, false, false, false, true},
      {"restarting", false, true, false, false, false, false, false, false},
      {"closing, not yet frozen", false, false, true, false, false, true, true, false},
      {"closing and frozen", true, false, true, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A zeroed state makes a nonzero bin 32 or trace point proof that this very call processed.
    state_ = AnalyserState{};
    state_.HalfRate = 4000;
    state_.Bandwidth = 4000;
    state_.SpecGainLevel = 100;
    state_.BufferCount = 6;
    state_.Restarting = c.restarting;
    state_.Closing = c.closing;
    FakePorts ports(state_);
    ports.frozen = c.frozen;
    ports.skip = c.skip;
    ports.timerEnabled = c.timerEnabled;
    Fill(10000, 32);

    MMWimData(state_, ports, WaveMessage{MM_WIM_DATA, Device, &header_});

    EXPECT_EQ(state_.BufferCount, 7) << "every buffer is counted";
    // The check saw 7, so the count is raised before the check is asked.
    EXPECT_EQ(ports.countsSeenByCheck, std::vector<std::int32_t>{7}) << "counted before the check";
    EXPECT_EQ(state_.Busy, c.skip);
    EXPECT_EQ(state_.Magnitudes[32] != 0, c.processed);
    EXPECT_EQ(state_.SpecPoints[1] != Point{}, c.processed);
    EXPECT_EQ(ports.refreshes, c.refreshed ? 1 : 0);
    EXPECT_EQ(ports.handedBack, c.handedBack ? 1 : 0);
    if (c.handedBack) {
      EXPECT_EQ(ports.lastDevice, Device);
      EXPECT_EQ(ports.lastHeader, &header_);
    }
  }
}

// With AvgCount 1 the average is just the new buffer, yet the trace is drawn from the Spectrum
// left by the previous call, so it lags one buffer.
TEST_F(DataHandlerTest, SpectrumTraceRunsOneBufferBehindTheAverage) {
  state_.AvgCount = 1;
  const int base = ports_.DisplayHeight() - 2;

  Fill(10000, 32);
  Deliver();
  Bins expected{};
  FFTMagnitudes(BufferSamples, BinCount, block_.data(), expected.data());
  EXPECT_EQ(state_.Magnitudes, expected);
  EXPECT_EQ(state_.Spectrum[32], expected[32]) << "the average has the new buffer";
  EXPECT_EQ(state_.SpecPoints[32].y, base) << "the trace does not yet";

  block_.fill(0);
  Deliver();
  EXPECT_EQ(state_.Spectrum[32], 0);
  // x 64 is bin 32 at BinStep 2, and y is cut towards zero as the trace is.
  const auto y = static_cast<std::int32_t>(base - expected[32] * 0.02);  // gain 100: 0.02 px per unit
  EXPECT_EQ(state_.SpecPoints[32], (Point{64, y})) << "now it shows the sine";
}

// In sonagraph mode Spectrum becomes this buffer's magnitudes despite AvgCount 10, and the
// accumulators keep their 300s.
TEST_F(DataHandlerTest, SonagraphNeverAverages) {
  state_.AvgCount = 10;
  state_.AvgAccum.fill(300);
  ports_.shown = ShownMode::Sonagraph;
  const int base = ports_.DisplayHeight() - 2;

  Fill(10000, 32);
  Deliver();
  Bins expected{};
  FFTMagnitudes(BufferSamples, BinCount, block_.data(), expected.data());
  expected[0] = expected[1] = 1;  // flattened when the trace is built
  EXPECT_EQ(state_.Spectrum, expected);
  const auto y = static_cast<std::int32_t>(base - expected[32] * 0.02);  // gain 100: 0.02 px per unit
  EXPECT_EQ(state_.SpecPoints[32], (Point{64, y})) << "the row source shows this very buffer";
  Bins untouched;
  untouched.fill(300);
  EXPECT_EQ(state_.AvgAccum, untouched);
}

// Untriggered, point 1 is sample 1 at x 1. Triggered, sample 100 is the largest positive value in
// 1..255, so point 1 shows sample 101 at x 2.
TEST_F(DataHandlerTest, WaveformBuildsTheTraceWithoutATransform) {
  ports_.shown = ShownMode::Waveform;
  block_.fill(-200);
  block_[1] = 1000;
  block_[100] = 20000;
  block_[101] = 3000;

  ports_.trigger = false;
  Deliver();
  EXPECT_EQ(state_.Magnitudes, Bins{});
  EXPECT_EQ(state_.WavePoints[1].x, 1);
  EXPECT_LT(state_.WavePoints[1].y, state_.WavePoints[2].y) << "a positive sample is drawn upwards";

  ports_.trigger = true;
  Deliver();
  EXPECT_EQ(state_.WavePoints[1].x, 2);
  EXPECT_EQ(state_.WavePoints[1].y, 96) << "sample 101 follows the trigger: 99.75 - 3000 * 0.000967";
  EXPECT_EQ(state_.WavePoints[300], (Point{512, 99}));
}

// With no mode shown nothing is computed, but the refresh and the hand-back still happen.
TEST_F(DataHandlerTest, NoModeShownProcessesNothingButStillRefreshes) {
  ports_.shown = ShownMode::None;
  Fill(10000, 32);
  Deliver();
  EXPECT_EQ(state_.Magnitudes, Bins{});
  EXPECT_EQ(state_.SpecPoints, Polyline{});
  EXPECT_EQ(state_.WavePoints, Polyline{});
  EXPECT_EQ(ports_.refreshes, 1);
  EXPECT_EQ(ports_.handedBack, 1);
}

TEST_F(DataHandlerTest, AfterTheRingIsFreedNothingIsTouched) {
  // Every gate open except the ring, which is gone. The header and its block
  // stand for freed memory: under ASan any read of them is reported, and in
  // every build processing or a hand-back would show below.
  Fill(10000, 32);
  ports_.ringLive = false;
  ASAN_POISON_MEMORY_REGION(&header_, sizeof header_);
  ASAN_POISON_MEMORY_REGION(block_.data(), sizeof block_);
  Deliver();
  // Unpoisoned before the checks and the fixture's teardown touch these regions again.
  ASAN_UNPOISON_MEMORY_REGION(block_.data(), sizeof block_);
  ASAN_UNPOISON_MEMORY_REGION(&header_, sizeof header_);

  EXPECT_EQ(state_.BufferCount, 0);
  EXPECT_FALSE(state_.Busy);
  EXPECT_TRUE(ports_.countsSeenByCheck.empty());
  EXPECT_EQ(state_.Magnitudes, Bins{});
  EXPECT_EQ(state_.SpecPoints, Polyline{});
  EXPECT_EQ(ports_.refreshes, 0);
  EXPECT_EQ(ports_.handedBack, 0);
}

}  // namespace
}  // namespace tavri
