#pragma once
// Label: a one-line text sized to its caption. A left-justified label keeps
// its left edge when the caption changes, a right-justified one its right
// edge.

#include <QLabel>

namespace tavri {

class Label : public QLabel {
 public:
  // Placed with its top left at (x, y) and sized to the caption.
  Label(const QString& caption, QWidget* parent, int x, int y);

  QString Caption() const { return text(); }
  void SetCaption(const QString& caption);
  void SetRightJustify(bool right);

 private:
  void FitToCaption();
  bool rightJustify_ = false;
};

}  // namespace tavri
