#include "shell/SessionClose.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>

#include <utility>

namespace tavri {

namespace {

// The dialog if `object` is a modal dialog window (a message box or a file
// dialog run by exec()), else null.
QDialog* ModalDialog(QObject* object) {
  auto* dialog = qobject_cast<QDialog*>(object);
  return dialog != nullptr && dialog->isWindow() && dialog->isModal() ? dialog : nullptr;
}

// As the window's close button: a dialog rejects, a message box answers with
// its escape button. A message box without one (Yes/No) refuses to close and
// is rejected instead. Either way its exec() returns.
void Dismiss(QDialog& dialog) {
  dialog.close();
  if (dialog.isVisible()) {
    dialog.reject();
  }
}

}  // namespace

SessionClose::SessionClose(std::function<void()> close) : close_(std::move(close)) {}

void SessionClose::Request() {
  if (requested_) {
    return;
  }
  requested_ = true;
  // The request runs inside the innermost open dialog's event loop: each
  // dismissal ends its dialog's loop once control gets back to that loop.
  qApp->installEventFilter(this);
  for (QWidget* window : QApplication::topLevelWidgets()) {
    QDialog* dialog = ModalDialog(window);
    if (dialog != nullptr && dialog->isVisible()) {
      Dismiss(*dialog);
    }
  }
  if (startedUp_) {
    // Posted, so that the handlers that opened the dismissed windows
    // finish before the window closes.
    QTimer::singleShot(0, this, [this] { Close(); });
  }
}

bool SessionClose::StartUpDone() {
  startedUp_ = true;
  if (requested_) {
    Close();
  }
  return requested_;
}

// A modal dialog is shown before its exec() starts the loop that a dismissal
// ends, so the dismissal waits for that loop.
bool SessionClose::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show) {
    if (QDialog* dialog = ModalDialog(watched)) {
      QTimer::singleShot(0, dialog, [dialog] {
        if (dialog->isVisible()) {
          Dismiss(*dialog);
        }
      });
    }
  }
  return false;
}

void SessionClose::Close() {
  if (closed_) {
    return;
  }
  closed_ = true;
  close_();
}

}  // namespace tavri
