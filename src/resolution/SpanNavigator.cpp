/*
 * Turns the wheel over the display widgets and a few keys of the window into SpanRequest calls to
 * the handler. The constructor installs the navigator as event filter on each display and creates
 * the shortcuts; eventFilter hands wheel events to Wheel, which adds angleDelta up into whole
 * notches. Keys and wheel both end in Send, which checks enabled_ again, and SetEnabled switches
 * the shortcuts and drops any partial turn.
 */
#include "resolution/SpanNavigator.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWheelEvent>
#include <QWidget>

#include <cmath>
#include <utility>

namespace tavri {

SpanNavigator::SpanNavigator(QWidget& keysWindow, std::vector<QWidget*> displays, Handler handler)
    : QObject(&keysWindow), displays_(std::move(displays)), handler_(std::move(handler)) {
  for (QWidget* display : displays_) display->installEventFilter(this);

  using Kind = SpanRequest::Kind;
  // Each shortcut is parented to keysWindow, which deletes it; keys_ is kept only so SetEnabled
  // can switch them all.
  const auto bind = [this, &keysWindow](const QKeySequence& key, Kind kind, double amount) {
    auto* shortcut = new QShortcut(key, &keysWindow);
    shortcut->setContext(Qt::WindowShortcut);
    // The anchor is read at the moment the key fires, so a display resized since construction
    // still gives its current centre.
    connect(shortcut, &QShortcut::activated, this, [this, kind, amount] { Send(kind, amount, CentreX()); });
    keys_.push_back(shortcut);
  };
  bind(QKeySequence(Qt::Key_Plus), Kind::ZoomIn, ZoomStep);
  bind(QKeySequence(Qt::Key_Equal), Kind::ZoomIn, ZoomStep);
  bind(QKeySequence(Qt::Key_Minus), Kind::ZoomOut, ZoomStep);
  bind(QKeySequence(Qt::CTRL | Qt::Key_Left), Kind::Pan, -PanStep);
  bind(QKeySequence(Qt::CTRL | Qt::Key_Right), Kind::Pan, PanStep);
  bind(QKeySequence(Qt::Key_0), Kind::WholeBand, 0);
}

void SpanNavigator::SetEnabled(bool enabled) {
  enabled_ = enabled;
  // A partial turn left from before is dropped, so it cannot complete a notch after re-enabling.
  residual_ = 0;
  for (QShortcut* key : keys_) key->setEnabled(enabled);
}

// Only the wheel is taken; every other event goes on to the display.
bool SpanNavigator::eventFilter(QObject* /*watched*/, QEvent* event) {
  // Returning true consumes the wheel, so the display never scrolls.
  if (!enabled_ || event->type() != QEvent::Wheel) return false;
  Wheel(static_cast<const QWheelEvent&>(*event));
  return true;
}

// A vertical wheel turns y; a horizontal one (or a platform that turns
// Shift+wheel into one) turns x.
void SpanNavigator::Wheel(const QWheelEvent& event) {
  const QPoint angle = event.angleDelta();
  const int delta = angle.y() != 0 ? angle.y() : angle.x();
  const bool pans = event.modifiers().testFlag(Qt::ShiftModifier);
  // Units gathered for a zoom never complete a pan, and the reverse.
  if (pans != residualPans_) residual_ = 0;
  residualPans_ = pans;
  residual_ += delta;
  const int anchorX = static_cast<int>(std::lround(event.position().x()));
  // Example: residual 90 plus 200 gives 290, two requests, 50 left; -130 gives one zoom out, -10
  // left.
  while (residual_ >= NotchDelta || residual_ <= -NotchDelta) {
    const bool away = residual_ > 0;
    residual_ += away ? -NotchDelta : NotchDelta;
    if (pans) {
      Send(SpanRequest::Kind::Pan, away ? PanStep : -PanStep, anchorX);
    } else {
      Send(away ? SpanRequest::Kind::ZoomIn : SpanRequest::Kind::ZoomOut, ZoomStep, anchorX);
    }
  }
}

void SpanNavigator::Send(SpanRequest::Kind kind, double amount, int anchorX) {
  if (enabled_ && handler_) handler_(SpanRequest{kind, amount, anchorX});
}

int SpanNavigator::CentreX() const {
  return displays_.empty() ? 0 : displays_.front()->width() / 2;
}

}  // namespace tavri
