#pragma once
// RadioButton: the radio buttons with the same parent widget form one group.
// Becoming checked, by a click or from code, first unchecks the others of the
// group and then runs OnClick; a click on the checked button, or setting the
// state it already has, runs nothing. Unchecking from code runs nothing.
// Qt's own exclusivity and signals are not used.

#include <QRadioButton>

#include <functional>

namespace tavri {

class RadioButton : public QRadioButton {
 public:
  RadioButton(const QString& caption, QWidget* parent);

  std::function<void()> OnClick;
  int Tag = 0;  // a number the owner attaches (the rate buttons: their rate in Hz)

  bool Checked() const { return isChecked(); }
  void SetChecked(bool checked);

 protected:
  void nextCheckState() override;  // a user's click
};

}  // namespace tavri
