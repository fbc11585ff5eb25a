/*
 * Two check boxes whose user toggles reach the owner's callback with the whole option set;
 * SetOptions updates them silently, and the clock box is enabled only while scales is checked.
 */
#include "scales/ScalesSection.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace tavri {

ScalesSection::ScalesSection(std::function<void(const ScalesOptions&)> changed, QWidget* parent)
    : QWidget(parent), changed_(std::move(changed)) {
  scales = new QCheckBox("&Scales", this);
  scales->setToolTip(
      "Show frequency, level and time scales with a light grid, and the reading under the mouse pointer");
  sonagraphClock = new QCheckBox("Sonagraph clock (&UTC)", this);
  sonagraphClock->setToolTip("Mark the sonagraph's rows with the time of day (UTC) instead of seconds ago");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(scales);
  layout->addWidget(sonagraphClock);

  // Set before the signals are connected, so the initial values never reach `changed`.
  SetOptions(ScalesOptions{});
  for (QCheckBox* box : {scales, sonagraphClock}) {
    connect(box, &QCheckBox::toggled, this, [this] { UserChanged(); });
  }
}

void ScalesSection::SetOptions(const ScalesOptions& options) {
  showing_ = true;
  scales->setChecked(options.scales);
  sonagraphClock->setChecked(options.sonagraphClock);
  // Needed here too: toggled fires only on a change.
  sonagraphClock->setEnabled(options.scales);
  showing_ = false;
}

ScalesOptions ScalesSection::CurrentOptions() const {
  return ScalesOptions{scales->isChecked(), sonagraphClock->isChecked()};
}

void ScalesSection::UserChanged() {
  // Comes before the showing_ check, so code-made changes update the enable state too; a disabled
  // clock box keeps its check.
  sonagraphClock->setEnabled(scales->isChecked());
  if (showing_) return;
  if (changed_) changed_(CurrentOptions());
}

}  // namespace tavri
