#pragma once
// The measurement view: a small window ("Tavri Measurements") that shows the
// figures the analyser hands it on each refresh, takes the tuning target and
// offers the spectrum export. It knows nothing of the main window: figures
// come in as a plain struct, the target and the export go out through
// callbacks.
//
// A figure with a standard uncertainty shows it, to the digits it supports
// ("1415.03 ± 0.04 Hz"); an empty figure says why it is missing, where the
// measurement says (MeasurementFigures::Why, BaudWhy).

#include <QElapsedTimer>
#include <QHash>
#include <QWidget>

#include <functional>
#include <optional>

#include "measure/MeasurementFigures.h"
#include "measure/TuningMeter.h"

class QCheckBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace tavri {

class MeasurementWindow : public QWidget {
  Q_OBJECT
 public:
  explicit MeasurementWindow(QWidget* parent = nullptr);

  // Shows `figures` at once, every row, the level bar and the offset.
  void ShowFigures(const MeasurementFigures& figures);
  // The latest figures, shown at a reader's pace: the rows at most every
  // RowsIntervalMs, the level bar, clip light, offset and time in tune at
  // most every MeterIntervalMs, the latest always shown in the end; nothing
  // is drawn while the view is hidden (it shows the latest when it opens).
  // FiguresText and "Use measured" read the latest at once.
  void UpdateFigures(const MeasurementFigures& figures);
  static constexpr int RowsIntervalMs = 250;
  static constexpr int MeterIntervalMs = 100;
  // The level rows, the bar and the clip light alone (ShowFigures shows
  // them with the rest).
  void ShowLevels(const InputLevels& levels);
  // Called when "Use measured" is pressed (or Ctrl+U typed in the view): the
  // latest figures' centre and shift, or pitch, are to become the target.
  void SetUseMeasuredRequested(std::function<void()> callback) { useMeasuredRequested_ = std::move(callback); }

  // Called with the new target whenever a spin box changes.
  void SetTargetChanged(std::function<void(const TuningTarget&)> callback) { targetChanged_ = std::move(callback); }
  // Called with the new state whenever "Show targets on the display" is
  // checked or cleared by the user.
  void SetTuningLinesChanged(std::function<void(bool)> callback) { tuningLinesChanged_ = std::move(callback); }
  // Shows the box's state without calling its callback.
  void SetTuningLines(bool on);
  // Adds a control of the measurement's own settings below the targets'
  // check box; the view takes it over.
  void AddSetting(QWidget* setting);
  // Called when "Export CSV..." is pressed.
  void SetExportRequested(std::function<void()> callback) { exportRequested_ = std::move(callback); }
  // Called with the reference tone's frequency, Hz, when "Calibrate" is
  // pressed.
  void SetCalibrateRequested(std::function<void(double)> callback) { calibrateRequested_ = std::move(callback); }
  // Called when "Clear calibration" is pressed.
  void SetClearRequested(std::function<void()> callback) { clearRequested_ = std::move(callback); }
  // Called when the log button is pressed: true for "Start log", false for
  // "Stop log".
  void SetLogRequested(std::function<void(bool)> callback) { logRequested_ = std::move(callback); }
  // The log button as "Stop log" while `logging`, else as "Start log".
  void SetLogging(bool logging);
  TuningTarget Target() const;
  // Shows a target without calling the target callback.
  void SetTarget(const TuningTarget& target);
  // The latest figures, one "name value" line each as the view shows them,
  // the tuning offset and its time in tune last.
  QString FiguresText() const;
  // What a figure that is missing for `why` shows; empty for Nothing.
  static QString MissingText(MeasurementFigures::Missing why);

 protected:
  // Escape closes the view; Ctrl+C copies FiguresText to the clipboard,
  // wherever the focus is in the view (a target field included: its own
  // text is never what Ctrl+C copies here).
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* AddRow(QFormLayout* form, const QString& name);
  void EmitTarget();
  // Each figure row's text for `f`, by its value label.
  QHash<const QLabel*, QString> RowTexts(const MeasurementFigures& f) const;
  void ShowRows();
  void ShowMeter();
  void showEvent(QShowEvent* event) override;

  MeasurementFigures latest_;
  QElapsedTimer rowsShown_;   // since the rows were last drawn
  QElapsedTimer meterShown_;  // since the meter was last drawn
  QTimer* rowsLater_;         // draws the latest rows once their interval is over
  QTimer* meterLater_;
  QPushButton* useMeasured_;
  std::function<void()> useMeasuredRequested_;

  QFormLayout* figures_;
  QLabel* mark_;
  QLabel* space_;
  QLabel* centre_;
  QLabel* shift_;
  QLabel* levels_;
  QLabel* baud_;
  QLabel* pitch_;
  QLabel* drift_;
  QLabel* snr_;
  QLabel* offset_;
  QLabel* inTune_;
  QLabel* peak_;
  QLabel* rms_;
  QLabel* clips_;
  QLabel* noise_;
  QLabel* thd_;
  QLabel* thdN_;
  QLabel* sinad_;
  QLabel* clock_;
  QProgressBar* levelBar_;
  QLabel* clipLight_;
  QDoubleSpinBox* reference_;
  QPushButton* calibrate_;
  QPushButton* clearCalibration_;
  QPushButton* log_;
  bool logging_ = false;
  std::function<void(double)> calibrateRequested_;
  std::function<void()> clearRequested_;
  std::function<void(bool)> logRequested_;
  QDoubleSpinBox* targetCentre_;
  QDoubleSpinBox* targetShift_;
  QCheckBox* tuningLines_;
  QPushButton* export_;
  std::function<void(const TuningTarget&)> targetChanged_;
  std::function<void()> exportRequested_;
  std::function<void(bool)> tuningLinesChanged_;
};

}  // namespace tavri
