#pragma once
// SignalBridge: turns SIGTERM, SIGINT and SIGHUP (a logout, a closed
// terminal, Ctrl+C, `kill`, a service manager's stop) into a call on the UI
// thread, so that they end the program through the same orderly close as the
// window's close box instead of killing it with its settings unwritten.
//
// The signal handler only writes the signal's number into a pipe (one
// write(2), async-signal-safe); a QSocketNotifier on the pipe's reading end
// runs the request from the event loop. A signal that comes before Arm (the
// splash) is kept and runs the request as soon as Arm is called.
// Only one bridge may exist at a time; its destructor puts the default
// dispositions back.

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace tavri {

class SignalBridge : public QObject {
 public:
  SignalBridge();
  ~SignalBridge() override;
  SignalBridge(const SignalBridge&) = delete;
  SignalBridge& operator=(const SignalBridge&) = delete;

  // `request` runs on the UI thread for the first signal received (at once,
  // if one came before this call); later signals are ignored while it runs.
  void Arm(std::function<void()> request);

 private:
  void Drain();
  void Run();

  QSocketNotifier* notifier_ = nullptr;
  std::function<void()> request_;
  int received_ = 0;  // the first signal's number; 0 while none has come
  bool ran_ = false;
};

}  // namespace tavri
