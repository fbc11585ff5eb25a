/*
 * Clicks, through nextCheckState, and code both pass SetChecked, so OnClick runs once per change.
 */
#include "platform/qt/CheckBox.h"

namespace tavri {

CheckBox::CheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {}

void CheckBox::SetChecked(bool checked) {
  if (isChecked() == checked) {
    return;
  }
  setChecked(checked);
  if (OnClick) {
    OnClick();
  }
}

void CheckBox::SetTextLeftOfBox(bool left) {
  // Right-to-left layout puts the box after the caption.
  setLayoutDirection(left ? Qt::RightToLeft : Qt::LeftToRight);
}

void CheckBox::nextCheckState() {
  SetChecked(!isChecked());
}

}  // namespace tavri
