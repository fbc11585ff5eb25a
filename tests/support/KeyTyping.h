#pragma once
// Typing into a shown window in the window tests: a key press and release as
// the platform delivers a user's typing to the window, through shortcut and
// mnemonic handling to the focused control.

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace tavri::test {

// Makes `window` the active window, types `key` with `modifiers` into it and
// handles the events that follow. A button's mnemonic (Alt and a letter)
// clicks it the way a user sees it, pressed for 100 ms and then released, so
// after an Alt key this waits 150 ms for that click to land.
inline void TypeKey(QWidget& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QApplication::setActiveWindow(&window);
  QTest::keyClick(window.windowHandle(), static_cast<Qt::Key>(key), modifiers);
  if (modifiers.testFlag(Qt::AltModifier)) QTest::qWait(150);
  for (int turn = 0; turn < 4; ++turn) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
  }
}

}  // namespace tavri::test
