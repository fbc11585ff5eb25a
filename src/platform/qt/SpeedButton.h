#pragma once
// SpeedButton: a small toolbar button that can stay down.
//
// GroupIndex 0 is a plain button: it never stays down and every click runs
// OnClick. Buttons with the same parent and the same non-zero GroupIndex form
// a group in which at most one is down:
//   - a click on a button that is up puts it down, releases the others of the
//     group (without running their handlers) and runs its OnClick;
//   - a click on the button that is down releases it if AllowAllUp is set,
//     otherwise it stays down; OnClick runs in both cases;
//   - SetDown from code runs no handler; SetDown(true) releases the others;
//     SetDown(false) is ignored on a GroupIndex-0 button and, without
//     AllowAllUp, on the button that is down.
// A group of one with AllowAllUp is a toggle.
//
// The picture is a QIcon drawn in one of four looks: up (Normal, Off),
// disabled (Disabled), held under the mouse while up (Active, Off) and down
// (Normal, On). An icon that lacks a look falls back to the Normal one, so a
// two-look icon (Normal and Disabled) is enough for most buttons. A button
// that is down has a face of its own, a light face in a dark frame, that
// tells it from an up button at a glance (contrast above 3:1).

#include <QToolButton>

#include <functional>

namespace tavri {

class SpeedButton : public QToolButton {
 public:
  explicit SpeedButton(QWidget* parent);

  std::function<void()> OnClick;

  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int groupIndex);
  bool AllowAllUp() const { return allowAllUp_; }
  void SetAllowAllUp(bool allowAllUp);

  // Down means latched (Qt's checked state), not the transient press.
  bool Down() const { return isChecked(); }
  void SetDown(bool down);

  void SetHint(const QString& hint) { setToolTip(hint); }
  void SetGlyph(const QIcon& glyph) { setIcon(glyph); }

 protected:
  void nextCheckState() override;  // a user's click
  void paintEvent(QPaintEvent* event) override;

 private:
  void ReleaseOthers();

  int groupIndex_ = 0;
  bool allowAllUp_ = false;
};

}  // namespace tavri
