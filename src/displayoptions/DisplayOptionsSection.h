#pragma once
// The display options' section of the options window: "dB spectrum",
// "dB range", "Colour sonagraph", "Peak hold" and "Clear peaks", each with
// its mnemonic and tooltip. Every change a user makes reaches the owner at
// once through `changed`, with the whole new option set; "Clear peaks"
// through `clearPeaks`. The range is enabled only while something is drawn
// in dB, "Clear peaks" only while peaks are held.

#include <QWidget>

#include <functional>

#include "displayoptions/DisplayOptions.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace tavri {

class DisplayOptionsSection : public QWidget {
 public:
  struct Handlers {
    std::function<void(const DisplayOptions&)> changed;  // after each change by the user
    std::function<void()> clearPeaks;                    // "Clear peaks" pressed
  };

  explicit DisplayOptionsSection(Handlers handlers, QWidget* parent = nullptr);

  // Shows `options` in the controls without calling any handler.
  void SetOptions(const DisplayOptions& options);
  // The options as the controls show them.
  DisplayOptions CurrentOptions() const;

  QCheckBox* dbSpectrum;
  QLabel* dbRangeLabel;
  QComboBox* dbRange;  // item data: the range in dB
  QCheckBox* colourSonagraph;
  QCheckBox* peakHold;
  QPushButton* clearPeaks;

 private:
  void UpdateEnabled();
  void UserChanged();

  Handlers handlers_;
  bool showing_ = false;  // controls being set from code: no handler runs
};

}  // namespace tavri
