// Signals reach the UI thread as one request: raised for real in this
// process, each of SIGTERM, SIGINT and SIGHUP runs the request from the
// event loop (not inside the handler); a signal before Arm waits for it;
// repeated signals run the request once; the default dispositions come back
// with the bridge gone.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <csignal>

#include "shell/SignalBridge.h"

namespace tavri {
namespace {

void HandleEvents() {
  for (int turn = 0; turn < 4; ++turn) {
    QCoreApplication::processEvents();
  }
}

TEST(SignalBridge, EachSignalRunsTheRequestOnceFromTheEventLoop) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SignalBridge bridge;
    int requests = 0;
    bridge.Arm([&requests] { ++requests; });
    std::raise(signal);
    EXPECT_EQ(requests, 0) << "ran inside the handler, signal " << signal;
    HandleEvents();
    EXPECT_EQ(requests, 1) << signal;
    std::raise(signal);
    HandleEvents();
    EXPECT_EQ(requests, 1) << "a second signal while closing, signal " << signal;
  }
}

TEST(SignalBridge, ASignalBeforeArmWaitsForIt) {
  SignalBridge bridge;
  std::raise(SIGTERM);
  HandleEvents();
  int requests = 0;
  bridge.Arm([&requests] { ++requests; });
  EXPECT_EQ(requests, 1);
}

TEST(SignalBridge, DefaultDispositionsComeBack) {
  { SignalBridge bridge; }
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction now {};
    sigaction(signal, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL) << signal;
  }
}

}  // namespace
}  // namespace tavri
