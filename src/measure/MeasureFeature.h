#pragma once
// The measurement view ("Tavri Measurements") as a feature of the main
// window: its window, keys and menu entry, the per-buffer measurement fed by
// the data handler's tap, the figures shown after each refresh, the
// [Measure] options, the CSV export of the averaged spectrum and, while
// [Measure] TuningLines is on, the tuning targets drawn over the spectrum
// and sonagraph as dashed lines (the FSK mark and space targets in the
// cursors' green and red, the CW target in green) through the frequency
// map the cursors read.
//
// Keys: F4 shows or hides the view, Ctrl+E exports the spectrum and Ctrl+U
// makes the measured centre and shift (or pitch) the target (on the main
// window and in the view); Ctrl+C in the view copies its figures as text.
// The measurement runs only while the view is shown or the log runs; hidden,
// the data handler gets no tap and transforms as before. The view draws the
// figures at a reader's pace (MeasurementWindow::UpdateFigures); Ctrl+C, the
// log and the export read the latest.
//
// The options window's "Measurement" section sets [Measure] SmoothingS.
//
// The input levels are measured on every captured buffer while the view,
// the toolbar's meter or the log reads them; with
// [Measure] LevelMeter on they are also shown in the main window's toolbar
// and written into the export's header. The log ("Start log" in the view)
// writes the figures as shown into the snapshot folder every
// [Measure] LogIntervalS seconds; the clock calibration corrects every
// frequency shown and logged by [Measure] ClockPpm (the export's bins
// stay at the card's own frequencies).
//
// With a spectrum source whose Long() gives a spectrum (a longer transform
// or a window), the measurement and the export use that spectrum in place of
// the analyser state's 512-point one.

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <vector>

#include "core/DataHandler.h"
#include "features/Feature.h"
#include "measure/InputLevels.h"
#include "measure/MeasureOptions.h"
#include "measure/MeasurementFigures.h"
#include "measure/MeasurementLog.h"
#include "measure/MeasurementStep.h"
#include "measure/MeasurementWindow.h"
#include "measure/TuningLines.h"
#include "measure/TuningMeter.h"

class QAction;
class QProgressBar;
class QTimer;

namespace tavri {

class FeatureHost;
class MeasureSection;
class SpectrumSource;

class MeasureFeature final : public Feature {
 public:
  // Builds the view (hidden), its keys, its menu entry and its section of
  // the options window (the measurement's smoothing); `host` must outlive
  // the feature.
  explicit MeasureFeature(FeatureHost& host);
  ~MeasureFeature() override;

  MeasurementWindow& View() { return *view_; }
  // "Measurements...": shows the view and brings it to the front.
  QAction& MenuAction() { return *menuAction_; }
  // Shows or hides the view (F4).
  void ToggleView();
  // Saves the averaged spectrum as CSV through the save dialog (Ctrl+E,
  // "Export CSV..."); freezes a running display first, and lets it run
  // again when the dialog is cancelled.
  void ExportSpectrumCsv();
  // Where the long spectrum comes from; nullptr (the default): always the
  // analyser state's 512-point transform. `source` must outlive the feature.
  void SetSpectrumSource(const SpectrumSource* source) { tap_.source = source; }
  // The [Measure] options as they stand.
  const MeasureOptions& Options() const { return options_; }

  void LoadOptions(const OptionsStore& store) override;
  void StoreOptions(OptionsStore& store) const override;
  BufferTap* Tap() override;
  void Refreshed() override;
  void PaintOverlay(QPainter& painter, int width, int height) override;
  void BufferCaptured(const std::int16_t* samples, int count) override;
  void DataHandled() override;

  // The figures as the view shows them now: the measurement's, with the
  // input levels, corrected by the clock calibration.
  MeasurementFigures ShownFigures() const;
  // Takes the clock error from the tracked CW tone's pitch read against
  // referenceHz ("Calibrate"); a message box says why when no CW tone is
  // tracked or the error would exceed MaxClockPpm.
  void Calibrate(double referenceHz);
  void ClearCalibration();
  // "Use measured" (Ctrl+U): the measured FSK centre and shift, or the CW
  // pitch, to a tenth of a hertz, become the target of their tracking (the
  // [Measure] options; the tuning lines follow). Nothing without a figure.
  void UseMeasured();
  // Starts the log in the snapshot folder (a message box when the file
  // cannot be written) or stops it.
  void SetLogging(bool on);
  bool Logging() const { return log_.IsOpen(); }
  // The log file being written, or the last one.
  const QString& LogPath() const { return logPath_; }

 private:
  // Hands each buffer to the measurement, with the tracked peaks.
  class MeasureTap final : public BufferTap {
   public:
    explicit MeasureTap(FeatureHost& host) : host_(host) { clock.start(); }
    ComplexBins& Bins() override { return step.Bins(); }
    void Tapped(const std::int16_t* samples, int count, bool transformed) override;
    MeasurementStep step;
    QElapsedTimer clock;                     // the measurement's millisecond clock
    const SpectrumSource* source = nullptr;  // the long spectrum, if any

   private:
    FeatureHost& host_;
  };

  void TargetChanged(const TuningTarget& target);
  TuningTarget ShownTarget() const;
  void SetStepTargets();
  void SetTuningLines(bool on);
  void WriteLogRow();
  // Stops the log after a failed write, with a message box.
  void LogFailed(const QString& what);
  void ShowLevelMeter();
  void UpdateToolbarMeter();
  // The tuning lines for a display `width` pixels wide, as shown now.
  std::vector<TuningLine> LinesToPaint(int width) const;

  FeatureHost& host_;
  QPointer<MeasurementWindow> view_;   // a child of the main window
  MeasureSection* section_ = nullptr;  // owned by the view
  QAction* menuAction_ = nullptr;      // owned by the view
  MeasureOptions options_;
  MeasurementFigures::Kind shownTracking_ = MeasurementFigures::Kind::None;
  // The lines last drawn over the display: the display repaints only what
  // its picture changed, so lines that move (a new span, a resize) ask for
  // a whole repaint to take them off their old places.
  std::vector<TuningLine> linesPainted_;
  MeasureTap tap_;
  LevelMeter levels_;
  std::uint32_t levelsRate_ = 0;  // the rate levels_ was reset for
  LogFile log_;
  QString logPath_;
  QTimer* logTimer_ = nullptr;           // owned by the view
  QPointer<QProgressBar> toolbarMeter_;  // owned by the toolbar once shown
};

}  // namespace tavri
