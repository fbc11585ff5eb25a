#pragma once
// SessionClose: the orderly close that the end of a session asks for (a
// signal, through SignalBridge), which nobody is there to confirm. Every
// modal box or dialog of the program, open when the close is asked for or
// shown after it (a box of the shutdown itself), is dismissed as by its
// close or cancel button, so that the code that opened it returns; then the
// close runs, from the event loop, once.
//
// A close asked for during start-up waits until StartUpDone: the main
// window's initialisation finishes first (its boxes dismissed), and only
// then does the close run.

#include <QObject>

#include <functional>

namespace tavri {

class SessionClose : public QObject {
 public:
  // `close` closes the main window as its close box does and ends the
  // event loop.
  explicit SessionClose(std::function<void()> close);

  // On the UI thread; a second call changes nothing.
  void Request();

  // Start-up is over. Runs a close asked for during it and returns whether
  // it did; a later Request closes at once (from the event loop).
  bool StartUpDone();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Close();

  std::function<void()> close_;
  bool requested_ = false;
  bool startedUp_ = false;
  bool closed_ = false;
};

}  // namespace tavri
