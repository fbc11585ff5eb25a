#pragma once
// The measurement's own settings in its view: the time constant of the
// measurement's own spectrum ("Measurement smoothing", [Measure] SmoothingS,
// MinSmoothingS..MaxSmoothingS seconds). A change acts at once through the
// handler; SetSmoothing shows a value without calling it.

#include <QWidget>

#include <functional>

class QDoubleSpinBox;

namespace tavri {

class MeasureSection : public QWidget {
 public:
  explicit MeasureSection(std::function<void(double seconds)> changed, QWidget* parent = nullptr);

  void SetSmoothing(double seconds);
  double Smoothing() const;

 private:
  QDoubleSpinBox* smoothing_;
};

}  // namespace tavri
