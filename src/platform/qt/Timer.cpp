/*
 * Wraps a QTimer so that OnTimer fires only while enabled; each real change of state or interval
 * stops the ticker and restarts it when allowed.
 */
#include "platform/qt/Timer.h"

namespace tavri {

Timer::Timer(QObject* parent) : QObject(parent) {
  ticker_.setTimerType(Qt::PreciseTimer);
  connect(&ticker_, &QTimer::timeout, this, [this] {
    if (OnTimer) {
      OnTimer();
    }
  });
}

void Timer::SetEnabled(bool enabled) {
  if (enabled_ != enabled) {
    enabled_ = enabled;
    Update();
  }
}

void Timer::SetInterval(int milliseconds) {
  if (interval_ != milliseconds) {
    interval_ = milliseconds;
    Update();
  }
}

void Timer::Update() {
  StopTicking();
  // An interval of 0 or less leaves it stopped.
  if (enabled_ && interval_ > 0) {
    StartTicking(interval_);
  }
}

void Timer::StartTicking(int milliseconds) {
  ticker_.start(milliseconds);
}

void Timer::StopTicking() {
  ticker_.stop();
}

}  // namespace tavri
