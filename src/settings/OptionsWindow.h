#pragma once
// The options window ("Tavri Options"): a small window, opened beside the
// settings window and independent of it, with the input option and a
// section for each feature that adds one (AddSection). Every change a user
// makes reaches the owner at once, through OptionsHandlers::changed with the
// whole new option set or through a section's own handlers; there is no OK
// or Cancel. Escape or the window's close button hides it.
//
// The window knows nothing of the main window: the owner gives it the
// inputs to offer and the options to show, and receives changes through the
// handlers.

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "settings/Options.h"

class QVBoxLayout;
class QComboBox;
class QLabel;

namespace tavri {

// A sound input as the system offers it: a stable identifier (what the
// options file keeps) and the text a user recognises it by.
struct InputChoice {
  std::string id;
  std::string description;
};

struct OptionsHandlers {
  std::function<void(const Options&)> changed;  // after each change by the user
};

class OptionsWindow : public QDialog {
 public:
  explicit OptionsWindow(OptionsHandlers handlers, QWidget* parent = nullptr);

  // The inputs to offer after "System default", in this order. The chosen
  // input is kept; one that is no longer offered stays listed, marked
  // "(not available)", until another is chosen.
  void SetInputs(const std::vector<InputChoice>& inputs);

  // Shows `options` in the controls without calling any handler.
  void SetOptions(const Options& options);

  // The options as the controls show them.
  Options CurrentOptions() const;

  // Adds a part's controls below those shown before, in a group box titled
  // `title` (with its mnemonic, if any); the window takes `section` over.
  void AddSection(const QString& title, QWidget* section);

  QLabel* inputLabel;
  QComboBox* input;          // item data: the input identifier, "" first

 private:
  void FillInputs(const std::string& chosen);
  void UserChanged();

  QVBoxLayout* sections_;  // the window's layout: controls above, sections below
  OptionsHandlers handlers_;
  std::vector<InputChoice> inputs_;
  bool showing_ = false;  // controls being set from code: no handler runs
};

}  // namespace tavri
