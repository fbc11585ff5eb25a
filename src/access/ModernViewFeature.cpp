/*
 * Creates a checkable View-menu action that sets every registered part modern or plain. The check
 * mark is recomputed from the parts after each choice. It is also recomputed whenever a menu
 * holding the action is about to show, so it follows options changed elsewhere.
 */
#include "access/ModernViewFeature.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <algorithm>

#include "features/FeatureHost.h"

namespace tavri {

ModernViewFeature::ModernViewFeature(FeatureHost& host) {
  action_ = new QAction(QStringLiteral("&Modern view"), &host.MainWindow());
  action_->setCheckable(true);
  action_->setToolTip(QStringLiteral("dB trace, colour sonagraph, scales, Hann window and 4096 points together"));
  QObject::connect(action_, &QAction::triggered, this, [this](bool checked) { SetModern(checked); });
  host.AddMenuEntry(QStringLiteral("View"), *action_);
  // The check mark follows the parts' options each time the menu opens.
  for (QObject* shown : action_->associatedObjects()) {
    if (auto* menu = qobject_cast<QMenu*>(shown)) {
      QObject::connect(menu, &QMenu::aboutToShow, this, [this] { action_->setChecked(IsModern()); });
    }
  }
}

bool ModernViewFeature::IsModern() const {
  // With no parts added this is false, so the entry stays unchecked.
  return !parts_.empty() &&
         std::all_of(parts_.begin(), parts_.end(), [](const ModernViewPart* part) { return part->IsModern(); });
}

void ModernViewFeature::SetModern(bool modern) {
  for (ModernViewPart* part : parts_) part->SetModern(modern);
  // Checked from the parts' resulting state rather than from the requested value.
  action_->setChecked(IsModern());
}

}  // namespace tavri
