#pragma once
// CheckBox: OnClick runs whenever the mark changes, by a user's click or from
// code; setting the mark it already has runs nothing.

#include <QCheckBox>

#include <functional>

namespace tavri {

class CheckBox : public QCheckBox {
 public:
  CheckBox(const QString& caption, QWidget* parent);

  std::function<void()> OnClick;

  bool Checked() const { return isChecked(); }
  void SetChecked(bool checked);
  // Puts the caption on the left of the box.
  void SetTextLeftOfBox(bool left);

 protected:
  void nextCheckState() override;  // a user's click
};

}  // namespace tavri
