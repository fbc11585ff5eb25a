#include "settings/OptionsWindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVariant>
#include <QVBoxLayout>

#include <algorithm>

namespace tavri {
namespace {

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

OptionsWindow::OptionsWindow(OptionsHandlers handlers, QWidget* parent)
    : QDialog(parent), handlers_(std::move(handlers)) {
  setWindowTitle("Tavri Options");

  inputLabel = new QLabel("&Input:", this);
  input = new QComboBox(this);
  input->setToolTip("The sound input to analyse");
  inputLabel->setBuddy(input);

  sections_ = new QVBoxLayout(this);
  sections_->setSizeConstraint(QLayout::SetFixedSize);
  auto* layout = new QGridLayout;
  sections_->addLayout(layout);
  layout->addWidget(inputLabel, 0, 0);
  layout->addWidget(input, 0, 1);

  SetOptions(Options{});

  connect(input, &QComboBox::currentIndexChanged, this, [this] { UserChanged(); });
}

void OptionsWindow::SetInputs(const std::vector<InputChoice>& inputs) {
  const std::string chosen = CurrentOptions().input;
  inputs_ = inputs;
  showing_ = true;
  FillInputs(chosen);
  showing_ = false;
}

void OptionsWindow::SetOptions(const Options& options) {
  showing_ = true;
  FillInputs(options.input);
  showing_ = false;
}

Options OptionsWindow::CurrentOptions() const {
  Options options;
  options.input = input->currentData().toString().toStdString();
  return options;
}

void OptionsWindow::AddSection(const QString& title, QWidget* section) {
  auto* box = new QGroupBox(title, this);
  auto* inside = new QVBoxLayout(box);
  inside->setContentsMargins(0, 0, 0, 0);
  inside->addWidget(section);
  sections_->addWidget(box);
}

void OptionsWindow::FillInputs(const std::string& chosen) {
  input->clear();
  input->addItem("System default", QString());
  for (const InputChoice& choice : inputs_) {
    input->addItem(FromUtf8(choice.description), FromUtf8(choice.id));
  }
  const bool offered = chosen.empty() || std::any_of(inputs_.begin(), inputs_.end(),
                                                     [&](const InputChoice& c) { return c.id == chosen; });
  if (!offered) input->addItem(FromUtf8(chosen) + " (not available)", FromUtf8(chosen));
  input->setCurrentIndex(std::max(input->findData(FromUtf8(chosen)), 0));
}

void OptionsWindow::UserChanged() {
  if (showing_) return;
  if (handlers_.changed) handlers_.changed(CurrentOptions());
}

}  // namespace tavri
