#pragma once
// The options window ("Tavri Options"): a small window, opened beside the
// settings window and independent of it, holding a section for each part
// of the program that has options of its own (AddSection), in the order
// they were added. Every change a user makes acts at once, through the
// section's own handlers; there is no OK or Cancel. Escape or the window's
// close button hides it.
//
// The window knows nothing of the main window or of the sections' options.

#include <QDialog>

class QVBoxLayout;

namespace tavri {

class OptionsWindow : public QDialog {
 public:
  explicit OptionsWindow(QWidget* parent = nullptr);

  // Adds a part's controls below those shown before, in a group box titled
  // `title` (with its mnemonic, if any); the window takes `section` over.
  void AddSection(const QString& title, QWidget* section);

 private:
  QVBoxLayout* sections_;  // the window's layout, one group box a section
};

}  // namespace tavri
