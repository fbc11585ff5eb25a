/*
 * One handler for the three signals writes the signal's number into a non-blocking pipe. The
 * notifier on the pipe's reading end calls Drain on the UI thread, which empties the pipe, keeps
 * the first number and runs the request through Run. Whichever comes first, Arm or a signal, the
 * received_ and ran_ flags let the request run at most once.
 */
#include "shell/SignalBridge.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <utility>

namespace tavri {

namespace {

constexpr std::array<int, 3> Handled{SIGTERM, SIGINT, SIGHUP};

// The pipe; [0] is read on the UI thread, [1] written by the handler.
int pipeFds[2] = {-1, -1};

extern "C" void WriteSignalToPipe(int signal) {
  // write may change errno while the interrupted code still needs it, so errno is put back.
  const int saved = errno;
  const unsigned char number = static_cast<unsigned char>(signal);
  // A full pipe already holds a pending request: losing this byte is fine.
  [[maybe_unused]] const ssize_t written = write(pipeFds[1], &number, 1);
  errno = saved;
}

}  // namespace

SignalBridge::SignalBridge() {
  if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
    return;  // the signals keep their default action
  }
  notifier_ = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { Drain(); });
  struct sigaction action {};
  action.sa_handler = WriteSignalToPipe;
  sigemptyset(&action.sa_mask);
  // System calls the signal interrupts resume instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  for (const int signal : Handled) {
    sigaction(signal, &action, nullptr);
  }
}

SignalBridge::~SignalBridge() {
  if (notifier_ == nullptr) {
    return;
  }
  for (const int signal : Handled) {
    std::signal(signal, SIG_DFL);
  }
  notifier_->setEnabled(false);
  close(pipeFds[0]);
  close(pipeFds[1]);
  pipeFds[0] = pipeFds[1] = -1;
}

void SignalBridge::Arm(std::function<void()> request) {
  request_ = std::move(request);
  if (received_ != 0) {
    Run();
  }
}

void SignalBridge::Drain() {
  unsigned char number = 0;
  while (read(pipeFds[0], &number, 1) == 1) {
    if (received_ == 0) {
      received_ = number;
    }
  }
  if (received_ != 0 && request_) {
    Run();
  }
}

void SignalBridge::Run() {
  if (ran_) {
    return;
  }
  ran_ = true;
  request_();
}

}  // namespace tavri
