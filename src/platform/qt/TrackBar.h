#pragma once
// TrackBar: a horizontal slider with tick marks below, with the change rules
// the analyser's handlers are written against:
//   - SetMax below the current minimum, or SetMin above the current maximum,
//     is ignored;
//   - a new range or position is limited to the range;
//   - a change made from code runs OnChange at once, nested inside the call,
//     and only when the position actually changed (a change caused by the
//     limiting counts);
//   - a user's move (mouse, keyboard, wheel) runs OnChange every time, even
//     when the position stays the same (e.g. pushing against an end).
// Qt's own valueChanged signal is not used, so no change ever runs the
// handler twice.

#include <QSlider>

#include <functional>

namespace tavri {

class TrackBar : public QSlider {
 public:
  // Range 0..10, position 0, tick spacing 1, like a fresh track bar.
  explicit TrackBar(QWidget* parent);

  std::function<void()> OnChange;

  int Min() const { return minimum(); }
  int Max() const { return maximum(); }
  int Position() const { return value(); }
  // Tick spacing in position units; the page step follows it.
  int Frequency() const { return tickInterval(); }

  void SetMin(int min);
  void SetMax(int max);
  void SetPosition(int position);
  void SetFrequency(int frequency);

 private:
  // Runs a change of Qt's slider state without Qt's signals, then OnChange
  // if the position differs from before.
  template <typename Change>
  void ApplyFromCode(Change change);
  void UserAction();
  void RunOnChange();
};

}  // namespace tavri
