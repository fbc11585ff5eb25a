#pragma once
// Timer: calls OnTimer every Interval milliseconds while Enabled. It runs
// exactly when it is enabled with an interval above 0. Setting the state or
// interval it already has changes nothing (a running timer is not
// restarted); a different interval restarts a running timer at the new
// interval, measured from the change.

#include <QObject>
#include <QTimer>

#include <functional>

namespace tavri {

class Timer : public QObject {
 public:
  // Disabled, interval 1000 ms.
  explicit Timer(QObject* parent);

  std::function<void()> OnTimer;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  int Interval() const { return interval_; }
  void SetInterval(int milliseconds);

 protected:
  // The ticking itself; a test can watch these.
  virtual void StartTicking(int milliseconds);
  virtual void StopTicking();

 private:
  void Update();

  bool enabled_ = false;
  int interval_ = 1000;
  QTimer ticker_;
};

}  // namespace tavri
