// The refresh timer's rule: runs exactly when enabled with an interval above
// 0; the same interval again does not restart it, a different one does.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

#include "platform/qt/Timer.h"

namespace tavri {
namespace {

// Overrides the two hooks Timer calls to start and stop ticking, recording the calls instead of
// ticking. This lets the rule be checked with no event loop.
class WatchedTimer : public Timer {
 public:
  WatchedTimer() : Timer(nullptr) {}
  bool running = false;
  // Counts every StartTicking call, so a restart with a new interval adds one while `running`
  // stays true.
  int starts = 0;
  int startedWith = 0;

 protected:
  void StartTicking(int milliseconds) override {
    running = true;
    ++starts;
    startedWith = milliseconds;
  }
  void StopTicking() override { running = false; }
};

struct Step {
  const char* action;
  std::function<void(Timer&)> apply;
  bool running;
  int starts;
  int startedWith;
};

// The steps run in order on one timer, so each expectation builds on the one before. Interval 0
// stops the timer but leaves starts at 2 and startedWith at 250. Interval 50 then starts it again,
// because it is still enabled. Interval 75 while disabled is only stored, as the final Interval()
// check shows.
TEST(Timer, StartsStopsAndRestartsByTheRule) {
  WatchedTimer timer;
  const Step steps[] = {
      {"fresh timer, new interval", [](Timer& t) { t.SetInterval(100); }, false, 0, 0},
      {"enable", [](Timer& t) { t.SetEnabled(true); }, true, 1, 100},
      {"enable again", [](Timer& t) { t.SetEnabled(true); }, true, 1, 100},
      {"same interval", [](Timer& t) { t.SetInterval(100); }, true, 1, 100},
      {"new interval while running", [](Timer& t) { t.SetInterval(250); }, true, 2, 250},
      {"interval 0", [](Timer& t) { t.SetInterval(0); }, false, 2, 250},
      {"interval back", [](Timer& t) { t.SetInterval(50); }, true, 3, 50},
      {"disable", [](Timer& t) { t.SetEnabled(false); }, false, 3, 50},
      {"new interval while disabled", [](Timer& t) { t.SetInterval(75); }, false, 3, 50},
  };
  for (const Step& step : steps) {
    step.apply(timer);
    EXPECT_EQ(timer.running, step.running) << step.action;
    EXPECT_EQ(timer.starts, step.starts) << step.action;
    EXPECT_EQ(timer.startedWith, step.startedWith) << step.action;
  }
  EXPECT_EQ(timer.Interval(), 75);
  EXPECT_FALSE(timer.Enabled());
}

// A real 1 ms timer. The loop waits in slices of up to 50 ms for two ticks, giving up after 10 s.
// Once the timer is disabled, one more pass of events must run no tick.
TEST(Timer, TicksCallOnTimer) {
  Timer timer(nullptr);
  int ticks = 0;
  timer.OnTimer = [&] { ++ticks; };
  timer.SetInterval(1);
  timer.SetEnabled(true);
  QElapsedTimer waited;
  waited.start();
  while (ticks < 2 && waited.elapsed() < 10000) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  EXPECT_GE(ticks, 2);
  timer.SetEnabled(false);
  const int stopped = ticks;
  QCoreApplication::processEvents();
  EXPECT_EQ(ticks, stopped);
}

}  // namespace
}  // namespace tavri
