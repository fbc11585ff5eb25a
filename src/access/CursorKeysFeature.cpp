/*
 * Makes the first display widget focusable and named for assistive technology, then filters its
 * key presses. A recognised cursor key with at most Shift held becomes a CursorMove. MovedCursor
 * clamps it against the host's display width. The result goes back through the host, followed by
 * CursorsMoved. Other events and keys go to QObject's default filter.
 */
#include "access/CursorKeysFeature.h"

#include <QKeyEvent>
#include <QWidget>

#include <optional>

#include "access/CursorKeys.h"
#include "features/FeatureHost.h"

namespace tavri {

namespace {

std::optional<CursorKey> KeyOf(int key) {
  switch (key) {
    case Qt::Key_Left: return CursorKey::Left;
    case Qt::Key_Right: return CursorKey::Right;
    case Qt::Key_PageDown: return CursorKey::PageDown;
    case Qt::Key_PageUp: return CursorKey::PageUp;
    default: return std::nullopt;
  }
}

}  // namespace

CursorKeysFeature::CursorKeysFeature(FeatureHost& host) : host_(host) {
  // Only the first of the host's display widgets gets the focus, the accessible name and the
  // filter.
  QWidget* picture = host.DisplayWidgets().front();
  picture->setFocusPolicy(Qt::StrongFocus);
  picture->setAccessibleName(QStringLiteral("Display"));
  picture->setAccessibleDescription(
      QStringLiteral("Left and Right move the mark cursor, Shift+Left and Shift+Right the space cursor; "
                     "Page Up and Page Down move them in larger steps"));
  picture->installEventFilter(this);
}

bool CursorKeysFeature::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  const auto& press = static_cast<const QKeyEvent&>(*event);
  const std::optional<CursorKey> key = KeyOf(press.key());
  // The keypad flag is dropped, so the arrow and page keys on the numeric keypad act like the main
  // ones.
  const Qt::KeyboardModifiers held = press.modifiers() & ~Qt::KeypadModifier;
  // Any modifier besides Shift declines the key, so Ctrl+Left and Alt combinations reach other
  // handlers.
  if (!key || (held & ~Qt::ShiftModifier) != Qt::NoModifier) return QObject::eventFilter(watched, event);

  const CursorMove move = MoveForKey(*key, held == Qt::ShiftModifier);
  const int width = host_.DisplayWidth();
  std::uint16_t mark = host_.State().MarkPos;
  std::uint16_t space = host_.State().SpacePos;
  // Both positions are copied and only one is changed through this reference, so SetCursors gets
  // the pair with the other cursor as it was.
  std::uint16_t& moved = move.space ? space : mark;
  moved = MovedCursor(moved, move.pixels, width);
  host_.SetCursors(mark, space);
  host_.CursorsMoved();
  // Returning true consumes the key, so the picture never handles it itself.
  return true;
}

}  // namespace tavri
