#pragma once
// The resolution options' section of the options window: "Transform
// &length" and "&Window" choices and the "Whole &band" button, each with its
// tooltip. A choice the user makes reaches the owner at once through
// `changed` with the length and window shown; the button through
// `wholeBand`; the "L&ogarithmic frequency axis" box through
// `logFrequency`; the sonagraph's "&Sonagraph rows" rate (0: "Every buffer")
// and "Each row &gives" (maximum or average) through `rows`. The tooltips tell the bin width and the narrowest tone
// spacing resolved at the rate given by SetSampleRate.

#include <QWidget>

#include <cstdint>
#include <functional>

#include "core/WindowFunction.h"
#include "resolution/RowPacer.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

namespace tavri {

class ResolutionSection : public QWidget {
 public:
  struct Handlers {
    std::function<void(int length, WindowKind window)> changed;          // after each choice by the user
    std::function<void()> wholeBand;                                     // "Whole band" pressed
    std::function<void(bool on)> logFrequency;                           // the box checked or cleared by the user
    std::function<void(double rowsPerSecond, RowCombine combine)> rows;  // after each change by the user
  };

  explicit ResolutionSection(Handlers handlers, QWidget* parent = nullptr);

  // Shows `length` and `window` without calling any handler.
  void SetChoice(int length, WindowKind window);
  // The rate the tooltips speak of, Hz (0: none yet).
  void SetSampleRate(std::uint32_t rate);
  // Shows the axis chosen without calling any handler.
  void SetLogFrequency(bool on);
  // Shows the sonagraph's row rate and combination without calling any
  // handler.
  void SetRows(double rowsPerSecond, RowCombine combine);

  QLabel* lengthLabel;
  QComboBox* length;  // item data: the number of points
  QLabel* windowLabel;
  QComboBox* window;  // item data: the window's name (WindowName)
  QPushButton* wholeBand;
  QCheckBox* logFrequency;
  QLabel* rowsLabel;
  QDoubleSpinBox* rowsPerSecond;  // 0 shows "Every buffer"
  QLabel* combineLabel;
  QComboBox* combine;  // item data: RowCombineName

 private:
  void UserChanged();
  void RowsChanged();
  void UpdateTips();

  Handlers handlers_;
  std::uint32_t rate_ = 0;
  bool showing_ = false;  // controls being set from code: no handler runs
};

}  // namespace tavri
