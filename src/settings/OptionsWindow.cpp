/*
 * Builds a dialog whose vertical layout stacks one group box for each added section, each holding
 * the section's widget flush against its frame.
 */
#include "settings/OptionsWindow.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace tavri {

OptionsWindow::OptionsWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Tavri Options");
  sections_ = new QVBoxLayout(this);
  // The fixed-size constraint resizes the window to fit each section as it is added.
  sections_->setSizeConstraint(QLayout::SetFixedSize);
}

void OptionsWindow::AddSection(const QString& title, QWidget* section) {
  auto* box = new QGroupBox(title, this);
  auto* inside = new QVBoxLayout(box);
  inside->setContentsMargins(0, 0, 0, 0);
  inside->addWidget(section);
  sections_->addWidget(box);
}

}  // namespace tavri
