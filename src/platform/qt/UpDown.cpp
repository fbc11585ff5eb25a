/*
 * Two auto-repeating arrow buttons each call Step, which moves the widget's own position one step
 * inside min_..max_ and reports the direction; resizeEvent splits the width between them.
 */
#include "platform/qt/UpDown.h"

#include <QToolButton>

#include <algorithm>

namespace tavri {

namespace {

QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType arrow) {
  auto* button = new QToolButton(parent);
  button->setArrowType(arrow);
  button->setAutoRepeat(true);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

}  // namespace

UpDown::UpDown(QWidget* parent)
    : QWidget(parent), previous_(MakeArrow(this, Qt::LeftArrow)), next_(MakeArrow(this, Qt::RightArrow)) {
  connect(previous_, &QToolButton::clicked, this, [this] { Step(UpDownButton::Previous); });
  connect(next_, &QToolButton::clicked, this, [this] { Step(UpDownButton::Next); });
}

void UpDown::SetPosition(int position) {
  position_ = std::clamp(position, min_, max_);
}

void UpDown::Step(UpDownButton direction) {
  // At max_ 32000, Next proposes 32001, so the step is dropped and OnClick stays silent.
  const int target = direction == UpDownButton::Next ? position_ + 1 : position_ - 1;
  if (target < min_ || target > max_) {
    return;
  }
  position_ = target;
  if (OnClick) {
    OnClick(direction);
  }
}

void UpDown::resizeEvent(QResizeEvent*) {
  // An odd width gives the right arrow the extra pixel: 21 splits as 10 and 11.
  const int half = width() / 2;
  previous_->setGeometry(0, 0, half, height());
  next_->setGeometry(half, 0, width() - half, height());
}

}  // namespace tavri
