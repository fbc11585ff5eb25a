#pragma once
// UpDown: a pair of arrow buttons side by side (left: previous, right: next)
// with a position of its own in Min..Max (-32000..32000 unless changed) and
// no wrap. Each arrow click moves the position one step and reports the
// direction through OnClick; at the end of the range the position stays and
// nothing is reported for that direction. Holding an arrow repeats.

#include <QWidget>

#include <functional>

class QToolButton;

namespace tavri {

enum class UpDownButton { Next, Previous };

class UpDown : public QWidget {
 public:
  explicit UpDown(QWidget* parent);

  std::function<void(UpDownButton)> OnClick;

  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }
  // Limited to the range.
  void SetPosition(int position);

  QToolButton* PreviousArrow() const { return previous_; }
  QToolButton* NextArrow() const { return next_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Step(UpDownButton direction);

  int min_ = -32000;
  int max_ = 32000;
  int position_ = 0;
  QToolButton* previous_;
  QToolButton* next_;
};

}  // namespace tavri
