/*
 * Keeps windows out of the maximised and full-screen states unless a property on the window frees
 * them. KeepWindowNormal strips the maximise button and installs an event filter owned by the
 * window. SetWindowStatesFree sets the property and the button. The filter reads the property at
 * each state change, so freeing a window works without removing the filter.
 */
#include "platform/qt/NormalWindow.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace tavri {

namespace {

constexpr Qt::WindowStates Unwanted = Qt::WindowMaximized | Qt::WindowFullScreen;
// Set on a window whose states SetWindowStatesFree has freed.
constexpr char StatesFreeProperty[] = "tavriWindowStatesFree";

bool StatesFree(const QWidget& window) {
  return window.property(StatesFreeProperty).toBool();
}

class NormalStateKeeper : public QObject {
 public:
  explicit NormalStateKeeper(QWidget& window) : QObject(&window), window_(&window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::WindowStateChange && (window_->windowState() & Unwanted) != 0 &&
        !StatesFree(*window_)) {
      // The normal state is restored from the event loop, not inside the state-change event. The
      // QPointer lets the queued call skip a window destroyed meanwhile, and the checks are
      // repeated because the state or the property may change before the call runs.
      QPointer<QWidget> window = window_;
      QTimer::singleShot(0, this, [window] {
        if (window != nullptr && (window->windowState() & Unwanted) != 0 && !StatesFree(*window)) {
          window->setWindowState(window->windowState() & ~Unwanted);
        }
      });
    }
    // Returning false lets the window still receive the state change itself.
    return false;
  }

 private:
  QWidget* window_;
};

}  // namespace

void KeepWindowNormal(QWidget& window) {
  Qt::WindowFlags flags = window.windowFlags();
  if (!flags.testFlag(Qt::CustomizeWindowHint)) {
    // A customised frame shows only the parts named: keep the usual ones.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
             Qt::WindowCloseButtonHint;
  }
  window.setWindowFlags(flags.setFlag(Qt::WindowMaximizeButtonHint, StatesFree(window)));
  window.installEventFilter(new NormalStateKeeper(window));
}

void SetWindowStatesFree(QWidget& window, bool free) {
  window.setProperty(StatesFreeProperty, free);
  if (!free && (window.windowState() & Unwanted) != 0) window.setWindowState(window.windowState() & ~Unwanted);
  const Qt::WindowFlags flags = window.windowFlags();
  Qt::WindowFlags wanted = flags;
  wanted.setFlag(Qt::WindowMaximizeButtonHint, free);
  if (wanted == flags) return;
  const bool shown = window.isVisible();
  window.setWindowFlags(wanted);
  if (shown) window.show();
}

}  // namespace tavri
