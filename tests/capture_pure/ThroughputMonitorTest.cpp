#include "capture/ThroughputMonitor.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavri {
namespace {

// A clock that the test sets, and a record of what the monitor asked for.
// Sleep advances the clock, as a real pause would.
class FakePorts : public MonitorPorts {
 public:
  std::uint32_t now = 0;
  int clockReads = 0;
  bool sampleSpeed = false;
  std::vector<bool> overLate;  // every SetOverLate call, in order
  std::vector<int> raises;     // every RaiseUpdateSpeed argument
  std::vector<int> sleeps;     // every Sleep argument

  std::uint32_t TimeGetTime() override {
    ++clockReads;
    return now;
  }
  void SetOverLate(bool late) override { overLate.push_back(late); }
  bool SampleSpeedChecked() const override { return sampleSpeed; }
  void RaiseUpdateSpeed(int ms) override { raises.push_back(ms); }
  void Sleep(int ms) override {
    sleeps.push_back(ms);
    now += static_cast<std::uint32_t>(ms);
  }
};

class ThroughputMonitorTest : public ::testing::Test {
 protected:
  AnalyserState state;
  FakePorts ports;

  // What the data handler does for one returned buffer.
  bool Buffer() {
    ++state.BufferCount;
    state.Busy = PerformanceCheck(state, ports);
    return state.Busy;
  }

  // Resets at `start`, lets a batch arrive `elapsed` ms later and returns the
  // result of the check on its last buffer.
  bool Batch(std::uint32_t start, std::uint32_t elapsed) {
    ports.now = start;
    PerformanceReset(state, ports);
    for (int i = 1; i < state.ExpectedBuffers; ++i) Buffer();
    ports.now = start + elapsed;
    return Buffer();
  }
};

TEST_F(ThroughputMonitorTest, ChecksOnceAHalfSecondOfBuffersAndPassesBusyThroughBefore) {
  struct Row {
    std::uint16_t rate;
    int batch;
  };
  const Row rows[] = {{8000, 7}, {11025, 10}, {22050, 21}, {44100, 43}, {48000, 46}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rate);
    for (const bool busy : {true, false}) {
      state = AnalyserState{};
      ports = FakePorts{};
      state.SampleRate = row.rate;
      state.Busy = busy;
      PerformanceReset(state, ports);
      EXPECT_EQ(state.ExpectedBuffers, row.batch);
      EXPECT_EQ(state.ExpectedBuffersReal, row.batch);
      for (int i = 1; i < row.batch; ++i) {
        ASSERT_EQ(Buffer(), busy) << "buffer " << i;
      }
      EXPECT_EQ(ports.clockReads, 1) << "the clock is read only at the end of a batch";
      EXPECT_TRUE(ports.overLate.empty());
      ports.now = 100;
      EXPECT_FALSE(Buffer()) << "a batch in time clears Busy";
      EXPECT_EQ(ports.overLate, std::vector<bool>{false});
      EXPECT_EQ(state.BufferCount, 0);
    }
  }
}

TEST_F(ThroughputMonitorTest, LateFromFiveHundredFortyOneMillisecondsAcrossTheTickWrap) {
  struct Row {
    std::uint32_t start;
    std::uint32_t elapsed;
    bool late;
  };
  const Row rows[] = {
      {1000, 0, false},
      {1000, 540, false},
      {1000, 541, true},
      {1000, 60000, true},
      // The tick wraps from 2^32 - 1 to 0 during the batch.
      {0xFFFFFF00u, 540, false},
      {0xFFFFFF00u, 541, true},
      {0xFFFFFFFFu, 540, false},
      {0xFFFFFFFFu, 541, true},
      // Start in the upper half of the tick's range, where it is negative as a
      // signed number.
      {0x80000000u, 540, false},
      {0x7FFFFF00u, 541, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "start " << row.start << " elapsed " << row.elapsed);
    state = AnalyserState{};
    ports = FakePorts{};
    state.SampleRate = 8000;
    state.Busy = !row.late;  // the check's verdict must replace it
    EXPECT_EQ(Batch(row.start, row.elapsed), row.late);
    EXPECT_EQ(ports.overLate, std::vector<bool>{row.late});
    EXPECT_EQ(ports.sleeps.size(), row.late ? 1u : 0u);
    EXPECT_EQ(state.PerfNowTime, static_cast<std::int32_t>(row.start + row.elapsed));
  }
}

TEST_F(ThroughputMonitorTest, LateBatchSlowsTheTimerDrivenRefreshOnly) {
  for (const bool sampleSpeed : {false, true}) {
    SCOPED_TRACE(sampleSpeed ? "Sampling Speed checked" : "Sampling Speed unchecked");
    state = AnalyserState{};
    ports = FakePorts{};
    ports.sampleSpeed = sampleSpeed;
    state.SampleRate = 48000;
    EXPECT_TRUE(Batch(5000, 700));
    EXPECT_EQ(ports.overLate, std::vector<bool>{true});
    EXPECT_EQ(ports.raises, sampleSpeed ? std::vector<int>{} : std::vector<int>{5});
    EXPECT_EQ(ports.sleeps, std::vector<int>{10});
  }
}

TEST_F(ThroughputMonitorTest, EveryCheckStartsTheNextMeasurementAfterItsPause) {
  state.SampleRate = 8000;
  state.Busy = true;
  EXPECT_TRUE(Batch(0, 600));
  // The new measurement starts after the 10 ms pause, not before it.
  EXPECT_EQ(state.PerfStartTime, 610);
  EXPECT_EQ(state.BufferCount, 0);

  // Between checks the late verdict stays in Busy; the next batch, measured
  // from the end of the pause, is in time and clears it.
  for (int i = 1; i < 7; ++i) EXPECT_TRUE(Buffer());
  ports.now = 610 + 540;
  EXPECT_FALSE(Buffer());
  EXPECT_EQ(state.PerfStartTime, 1150);
  EXPECT_EQ(ports.overLate, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace tavri
