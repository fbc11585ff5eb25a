#pragma once
// The scales' section of the options window: "Scales" and "Sonagraph clock
// (UTC)", each with its mnemonic and tooltip. Every change a user makes
// reaches the owner at once through `changed`, with the whole new option
// set. The clock is enabled only while the scales are shown.

#include <QWidget>

#include <functional>

#include "scales/ScalesOptions.h"

class QCheckBox;

namespace tavri {

class ScalesSection : public QWidget {
 public:
  explicit ScalesSection(std::function<void(const ScalesOptions&)> changed, QWidget* parent = nullptr);

  // Shows `options` in the controls without calling `changed`.
  void SetOptions(const ScalesOptions& options);
  // The options as the controls show them.
  ScalesOptions CurrentOptions() const;

  QCheckBox* scales;
  QCheckBox* sonagraphClock;

 private:
  void UserChanged();

  std::function<void(const ScalesOptions&)> changed_;
  bool showing_ = false;  // controls being set from code: `changed` is not called
};

}  // namespace tavri
