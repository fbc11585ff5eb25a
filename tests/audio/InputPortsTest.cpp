// The main window's side of the input list against a real server: a sink
// loaded into the private PulseAudio daemon of scripts/with-pulseaudio.sh
// reaches the handler through the Qt event loop, on the thread that runs it.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "input/InputPorts.h"
#include "platform/audio/SoundInputs.h"

namespace tavri {
namespace {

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

// Runs the event loop until `done` or `ms` milliseconds have passed.
template <class Done>
bool RunUntil(Done&& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  return done();
}

TEST(InputPortsOnServer, SinkLoadedAndUnloadedReachesTheHandlerThroughTheEventLoop) {
  if (std::getenv("TAVRI_PULSE_DAEMON_PID") == nullptr) {
    GTEST_SKIP() << "needs the sound server of scripts/with-pulseaudio.sh";
  }
  int argc = 1;
  char name[] = "input_ports_test";
  char* argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);
  SoundInputs inputs;
  SoundInputsPorts ports(inputs);
  const InputDevice monitor{"pulse:mic.monitor", "Monitor of Microphone"};
  auto offered = [&] {
    const std::vector<InputDevice> all = ports.Inputs();
    return std::find(all.begin(), all.end(), monitor) != all.end();
  };
  std::vector<QThread*> threads;
  std::vector<bool> listed;  // whether the list named the monitor, per call
  ports.SetInputsChanged([&] {
    threads.push_back(QThread::currentThread());
    listed.push_back(offered());
  });
  EXPECT_FALSE(offered());

  const int sink = LoadModule("module-null-sink sink_name=mic sink_properties=device.description=Microphone");
  ASSERT_GE(sink, 0);
  ASSERT_TRUE(RunUntil([&] { return !listed.empty() && listed.back(); }, 5000)) << "no call for the new source";

  const std::size_t beforeRemoval = listed.size();
  ASSERT_EQ(std::system(("pactl unload-module " + std::to_string(sink)).c_str()), 0);
  ASSERT_TRUE(RunUntil([&] { return listed.size() > beforeRemoval && !listed.back(); }, 5000))
      << "no call for the source's removal";
  EXPECT_EQ(threads, std::vector<QThread*>(threads.size(), application.thread()));
}

}  // namespace
}  // namespace tavri
