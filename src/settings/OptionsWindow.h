#pragma once
// The options window ("Tavri Options"): a small window, opened beside the
// settings window and independent of it, with the display
// options, and a section below them for each part of the program that adds
// options of its own (AddSection). Every change a user makes reaches the owner at once through
// OptionsHandlers::changed, with the whole new option set; there is no OK
// or Cancel. Escape or the window's close button hides it.
//
// The window knows nothing of the main window: the owner gives it the
// options to show and receives changes and the "Clear peaks" request
// through the handlers.

#include <QDialog>

#include <functional>

#include "settings/Options.h"

class QCheckBox;
class QVBoxLayout;
class QComboBox;
class QLabel;
class QPushButton;

namespace tavri {

struct OptionsHandlers {
  std::function<void(const Options&)> changed;  // after each change by the user
  std::function<void()> clearPeaks;             // "Clear peaks" pressed
};

class OptionsWindow : public QDialog {
 public:
  explicit OptionsWindow(OptionsHandlers handlers, QWidget* parent = nullptr);

  // Shows `options` in the controls without calling any handler.
  void SetOptions(const Options& options);

  // The options as the controls show them; the measurement options are
  // passed through from the last SetOptions.
  Options CurrentOptions() const;

  // Adds a part's controls below those shown before, in a group box titled
  // `title` (with its mnemonic, if any); the window takes `section` over.
  void AddSection(const QString& title, QWidget* section);

  QCheckBox* dbSpectrum;
  QLabel* dbRangeLabel;
  QComboBox* dbRange;        // item data: the range in dB
  QCheckBox* colourSonagraph;
  QCheckBox* peakHold;
  QPushButton* clearPeaks;

 private:
  void UpdateEnabled();
  void UserChanged();

  QVBoxLayout* sections_;  // the window's layout: controls above, sections below
  OptionsHandlers handlers_;
  MeasureOptions measure_;
  bool showing_ = false;  // controls being set from code: no handler runs
};

}  // namespace tavri
