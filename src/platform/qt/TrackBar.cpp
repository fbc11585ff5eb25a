#include "platform/qt/TrackBar.h"

#include <QSignalBlocker>

namespace tavri {

TrackBar::TrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  QSlider::setRange(0, 10);
  setSingleStep(1);
  setTickPosition(QSlider::TicksBelow);
  SetFrequency(1);
  // Every user action (drag step, click on the groove, key, wheel) passes
  // through actionTriggered with the proposed position already in
  // sliderPosition(); code changes never do.
  connect(this, &QAbstractSlider::actionTriggered, this, [this](int) { UserAction(); });
}

template <typename Change>
void TrackBar::ApplyFromCode(Change change) {
  const int before = value();
  {
    const QSignalBlocker blocker(this);
    change();
  }
  if (value() != before) {
    RunOnChange();
  }
}

void TrackBar::SetMin(int min) {
  if (min > maximum()) {
    return;
  }
  ApplyFromCode([&] { QSlider::setMinimum(min); });
}

void TrackBar::SetMax(int max) {
  if (max < minimum()) {
    return;
  }
  ApplyFromCode([&] { QSlider::setMaximum(max); });
}

void TrackBar::SetPosition(int position) {
  ApplyFromCode([&] { QSlider::setValue(position); });
}

void TrackBar::SetFrequency(int frequency) {
  setTickInterval(frequency);
  setPageStep(frequency > 0 ? frequency : 1);
}

void TrackBar::UserAction() {
  {
    const QSignalBlocker blocker(this);
    QSlider::setValue(sliderPosition());
  }
  RunOnChange();
}

void TrackBar::RunOnChange() {
  if (OnChange) {
    OnChange();
  }
}

}  // namespace tavri
