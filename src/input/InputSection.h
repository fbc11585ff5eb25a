#pragma once
// InputSection: the input choice's part of the options window, "&Input:"
// and its list. The list holds "System default" first, then the inputs
// offered by their descriptions; a chosen input that is not offered (gone,
// or remembered from an earlier run and not there now) follows them, marked
// "(not available)". Only a user's change of the list reaches `chosen`;
// filling it from code calls nothing.

#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/InputDevices.h"

class QComboBox;
class QLabel;
class QShowEvent;

namespace tavri {

class InputSection : public QWidget {
 public:
  explicit InputSection(QWidget* parent = nullptr);

  // Lists "System default" and `offered` (whose default entry, if any, is
  // left out: the first item stands for it) and shows `chosen` as the
  // current item. A chosen input not offered is listed by the description
  // it had when it was last offered, else by its identifier.
  void Fill(const std::vector<InputDevice>& offered, const std::string& chosen);

  // The identifier of the current item; empty: the system default.
  std::string Current() const;

  // The user has chosen the input `id` in the list.
  std::function<void(const std::string& id)> chosen;
  // The section is being shown (its window opens).
  std::function<void()> shown;

  QLabel* inputLabel;
  QComboBox* input;  // item data: the input identifier, "" first

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::map<std::string, std::string> descriptions_;  // of every input offered so far
  bool filling_ = false;
};

}  // namespace tavri
