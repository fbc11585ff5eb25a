/*
 * Builds a one-row form with a spin box for the measurement's smoothing time, limited to
 * MinSmoothingS..MaxSmoothingS in steps of 0.1 s. Each change the user makes goes to the handler
 * given at construction. SetSmoothing sets the box with its signals blocked, so a value loaded
 * from the options never calls the handler back.
 */
#include "measure/MeasureSection.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QSignalBlocker>

#include "measure/MeasureOptions.h"

namespace tavri {

MeasureSection::MeasureSection(std::function<void(double seconds)> changed, QWidget* parent) : QWidget(parent) {
  auto* form = new QFormLayout(this);
  form->setContentsMargins(0, 0, 0, 0);
  smoothing_ = new QDoubleSpinBox(this);
  smoothing_->setObjectName(QStringLiteral("measureSmoothing"));
  smoothing_->setRange(MinSmoothingS, MaxSmoothingS);
  smoothing_->setDecimals(1);
  smoothing_->setSingleStep(0.1);
  smoothing_->setSuffix(QStringLiteral(" s"));
  // Shows the struct's default until the owner calls SetSmoothing.
  smoothing_->setValue(MeasureOptions{}.smoothingS);
  smoothing_->setToolTip(
      QStringLiteral("The measurement's own averaging time: longer reads steadier, shorter follows a change sooner"));
  auto* label = new QLabel(QStringLiteral("Measurement s&moothing:"), this);
  label->setBuddy(smoothing_);
  form->addRow(label, smoothing_);
  // The handler is moved into the lambda; an empty one is simply skipped.
  connect(smoothing_, &QDoubleSpinBox::valueChanged, this, [changed = std::move(changed)](double seconds) {
    if (changed) changed(seconds);
  });
}

void MeasureSection::SetSmoothing(double seconds) {
  // The blocker lasts to the end of the function, covering setValue's valueChanged.
  const QSignalBlocker quiet(smoothing_);
  smoothing_->setValue(seconds);
}

double MeasureSection::Smoothing() const {
  return smoothing_->value();
}

}  // namespace tavri
