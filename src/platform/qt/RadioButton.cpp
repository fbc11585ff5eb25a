/*
 * Groups radio buttons by parent by hand: a click goes through nextCheckState to SetChecked(true),
 * which unchecks each direct RadioButton sibling before OnClick.
 */
#include "platform/qt/RadioButton.h"

namespace tavri {

RadioButton::RadioButton(const QString& caption, QWidget* parent) : QRadioButton(caption, parent) {
  // Off so that code can uncheck the last checked button.
  setAutoExclusive(false);
}

void RadioButton::SetChecked(bool checked) {
  if (isChecked() == checked) {
    return;
  }
  setChecked(checked);
  if (!checked) {
    return;
  }
  if (QWidget* group = parentWidget()) {
    for (RadioButton* sibling : group->findChildren<RadioButton*>(Qt::FindDirectChildrenOnly)) {
      if (sibling != this) {
        sibling->setChecked(false);
      }
    }
  }
  if (OnClick) {
    OnClick();
  }
}

void RadioButton::nextCheckState() {
  SetChecked(true);
}

}  // namespace tavri
