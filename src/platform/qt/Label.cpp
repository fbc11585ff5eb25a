/*
 * Sizes a label to its caption's width and its font's height, and fits it again only when the
 * caption text actually changes.
 */
#include "platform/qt/Label.h"

namespace tavri {

Label::Label(const QString& caption, QWidget* parent, int x, int y) : QLabel(caption, parent) {
  setMargin(0);
  setIndent(0);
  move(x, y);
  FitToCaption();
}

void Label::SetCaption(const QString& caption) {
  if (text() == caption) {
    return;
  }
  setText(caption);
  FitToCaption();
}

void Label::SetRightJustify(bool right) {
  rightJustify_ = right;
  setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

void Label::FitToCaption() {
  const QFontMetrics metrics(font());
  const int newWidth = metrics.horizontalAdvance(text());
  // A right-justified label keeps its old right edge: with right 99 and a new width of 40, left
  // becomes 99 + 1 - 40 = 60.
  const int left = rightJustify_ ? geometry().right() + 1 - newWidth : x();
  setGeometry(left, y(), newWidth, metrics.height());
}

}  // namespace tavri
