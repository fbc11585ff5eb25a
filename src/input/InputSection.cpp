/*
 * Fills a combo box from the offered inputs and reports only the user's changes, using filling_ to
 * silence currentIndexChanged while code repopulates the list. It remembers each input's
 * description so that a chosen input that disappears can still be shown by name.
 */
#include "input/InputSection.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVariant>

#include <algorithm>

namespace tavri {
namespace {

QString FromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

InputSection::InputSection(QWidget* parent) : QWidget(parent) {
  inputLabel = new QLabel(QStringLiteral("&Input:"), this);
  input = new QComboBox(this);
  input->setToolTip(QStringLiteral("The sound input to analyse"));
  inputLabel->setBuddy(input);
  auto* layout = new QGridLayout(this);
  layout->addWidget(inputLabel, 0, 0);
  layout->addWidget(input, 0, 1);
  layout->setColumnStretch(1, 1);
  Fill({}, {});
  connect(input, &QComboBox::currentIndexChanged, this, [this] {
    // filling_ stops the clear and addItem calls in Fill from being reported as a user's choice.
    if (!filling_ && chosen) chosen(Current());
  });
}

void InputSection::Fill(const std::vector<InputDevice>& offered, const std::string& chosenId) {
  filling_ = true;
  input->clear();
  input->addItem(QStringLiteral("System default"), QString());
  bool listed = chosenId == DefaultInputId;
  for (const InputDevice& device : offered) {
    if (device.id == DefaultInputId) continue;
    descriptions_[device.id] = device.name;
    input->addItem(FromUtf8(device.name), FromUtf8(device.id));
    listed = listed || device.id == chosenId;
  }
  // A chosen input that is not offered gets its own item, so the current choice stays visible.
  if (!listed) {
    const auto known = descriptions_.find(chosenId);
    const std::string& name = known != descriptions_.end() ? known->second : chosenId;
    input->addItem(FromUtf8(name) + QStringLiteral(" (not available)"), FromUtf8(chosenId));
  }
  // findData gives -1 when no item holds the identifier; max turns that into the first item.
  input->setCurrentIndex(std::max(input->findData(FromUtf8(chosenId)), 0));
  filling_ = false;
}

std::string InputSection::Current() const {
  return input->currentData().toString().toStdString();
}

void InputSection::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous show events, sent by the window system, do not refresh the list.
  if (!event->spontaneous() && shown) shown();
}

}  // namespace tavri
