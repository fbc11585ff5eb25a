// TForm1: the measurement view ("Tavri Measurements") - its window, keys and
// menu action, the per-buffer measurement fed by the data handler's tap, the
// figures shown on each refresh, the [Measure] options and the CSV export of
// the averaged spectrum.
//
// Keys: F4 shows or hides the view (on either window), Ctrl+E exports the
// spectrum (on either window), Ctrl+C in the view copies its figures as
// text. The measurement runs only while the view is shown; hidden, the data
// handler gets no tap and transforms as before.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QShortcut>

#include <algorithm>
#include <string>

#include "core/Modes.h"
#include "core/SpectrumCsv.h"
#include "display/MeasurementWindow.h"
#include "settings/OptionsFile.h"
#include "platform/qt/Panel.h"
#include "platform/qt/SpeedButton.h"
#include "shell/MainWindow.h"

namespace tavri {

namespace {

using Kind = MeasurementFigures::Kind;

const QString CsvFilter = QStringLiteral("CSV (*.csv)");
const QString CsvProposedName = QStringLiteral("spectrum.csv");

// Calls `closed` when the watched window is closed (its close box, Escape).
class CloseWatcher : public QObject {
 public:
  CloseWatcher(QObject* parent, std::function<void()> closed) : QObject(parent), closed_(std::move(closed)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close) closed_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> closed_;
};

void AddShortcut(QWidget* window, const QKeySequence& key, std::function<void()> run) {
  auto* shortcut = new QShortcut(key, window);
  QObject::connect(shortcut, &QShortcut::activated, window, std::move(run));
}

}  // namespace

void TForm1::BuildMeasurement() {
  measurement_ = new MeasurementWindow(this);
  measurement_->SetTargetChanged([this](const TuningTarget& target) { MeasureTargetChanged(target); });
  measurement_->SetExportRequested([this] { ExportSpectrumCsv(); });
  measurement_->installEventFilter(new CloseWatcher(measurement_, [this] {
    if (!state_.Closing) measureOptions_.visible = false;
  }));
  measurement_->SetTarget(ShownTarget());
  // The view itself takes the focus when it opens, so Ctrl+C copies the
  // figures rather than a target field's text.
  measurement_->setFocusPolicy(Qt::StrongFocus);
  measureTap_.step.SetTargets({.CentreHz = measureOptions_.cwTargetHz, .ShiftHz = 0},
                              {.CentreHz = measureOptions_.fskCentreHz, .ShiftHz = measureOptions_.fskShiftHz});

  measureAction_ = new QAction(QStringLiteral("Measurements..."), this);
  measureAction_->setShortcut(QKeySequence(Qt::Key_F4));
  measureAction_->setShortcutContext(Qt::WidgetShortcut);  // F4 itself toggles, below
  connect(measureAction_, &QAction::triggered, this, [this] {
    measureOptions_.visible = true;
    measurement_->show();
    measurement_->setFocus(Qt::ActiveWindowFocusReason);
    measurement_->raise();
    measurement_->activateWindow();
  });


  for (QWidget* window : {static_cast<QWidget*>(this), static_cast<QWidget*>(measurement_)}) {
    AddShortcut(window, QKeySequence(Qt::Key_F4), [this] { ToggleMeasurement(); });
    AddShortcut(window, QKeySequence(Qt::CTRL | Qt::Key_E), [this] { ExportSpectrumCsv(); });
  }
  AddShortcut(measurement_, QKeySequence(QKeySequence::Copy),
              [this] { QApplication::clipboard()->setText(measurement_->FiguresText()); });
}

// The [Measure] keys; the view's entry goes after "Options..." in the
// toolbar's menu.
void TForm1::ReadOptionsFile() {
  ApplyMeasureOptions(ReadOptions(optionsPaths_.readPath));
  Panel3->addAction(measureAction_);
}

// A failed write leaves the options as they were on disk; the close goes on.
void TForm1::WriteOptionsFile() {
  if (optionsPaths_.writePath.empty()) return;
  Options options = ReadOptions(optionsPaths_.readPath);
  StoreMeasureOptions(options);
  WriteOptions(options, optionsPaths_.writePath);
}

void TForm1::ToggleMeasurement() {
  if (measurement_->isVisible()) {
    measurement_->close();
  } else {
    measureAction_->trigger();
  }
}

void TForm1::ApplyMeasureOptions(const Options& options) {
  measureOptions_ = options.measure;
  measureTap_.step.SetTargets({.CentreHz = measureOptions_.cwTargetHz, .ShiftHz = 0},
                              {.CentreHz = measureOptions_.fskCentreHz, .ShiftHz = measureOptions_.fskShiftHz});
  measurement_->SetTarget(ShownTarget());
  if (measureOptions_.visible) {
    measureAction_->trigger();
  } else {
    measurement_->hide();
  }
}

void TForm1::StoreMeasureOptions(Options& options) const { options.measure = measureOptions_; }

// The target the view shows: the CW tone while CW is tracked, else the FSK
// centre and shift.
TuningTarget TForm1::ShownTarget() const {
  if (shownTracking_ == Kind::Cw) return {.CentreHz = measureOptions_.cwTargetHz, .ShiftHz = 0};
  return {.CentreHz = measureOptions_.fskCentreHz, .ShiftHz = measureOptions_.fskShiftHz};
}

// An edited target belongs to the tracking shown; without tracking a shift
// of 0 makes it the CW tone.
void TForm1::MeasureTargetChanged(const TuningTarget& target) {
  const bool cw = shownTracking_ == Kind::Cw || (shownTracking_ == Kind::None && target.ShiftHz == 0);
  if (cw) {
    measureOptions_.cwTargetHz = target.CentreHz;
  } else {
    measureOptions_.fskCentreHz = target.CentreHz;
    measureOptions_.fskShiftHz = std::max(target.ShiftHz, MinFskShiftHz);
  }
  measureTap_.step.SetTargets({.CentreHz = measureOptions_.cwTargetHz, .ShiftHz = 0},
                              {.CentreHz = measureOptions_.fskCentreHz, .ShiftHz = measureOptions_.fskShiftHz});
}

BufferTap* TForm1::MeasurementTap() {
  return measurement_ != nullptr && measurement_->isVisible() ? &measureTap_ : nullptr;
}

BufferTap* CapturePorts::Tap() {
  BufferTap* tap = form1_.FeatureTap();
  return tap != nullptr ? tap : form1_.MeasurementTap();
}

void TForm1::MeasureTap::Tapped(const std::int16_t* samples, int count, bool transformed) {
  const AnalyserState& s = form_.state_;
  TrackedPeaks peaks;
  if (form_.fskbutton->Down()) {
    peaks.Tracking = Kind::Fsk;
  } else if (form_.cwbutton->Down()) {
    peaks.Tracking = Kind::Cw;
  }
  peaks.MarkBin = CursorBin(s.MarkPos, s.HalfRate, s.Bandwidth);
  peaks.SpaceBin = CursorBin(s.SpacePos, s.HalfRate, s.Bandwidth);
  step.Buffer(samples, count, transformed, s.Spectrum, peaks, s.SampleRate, clock.elapsed());
}

void TForm1::ShowMeasureFigures() {
  if (MeasurementTap() == nullptr) return;
  const MeasurementFigures& figures = measureTap_.step.Figures();
  if (figures.Tracking != shownTracking_ && figures.Tracking != Kind::None) {
    shownTracking_ = figures.Tracking;
    measurement_->SetTarget(ShownTarget());
  }
  measurement_->ShowFigures(figures);
}

// Export freezes a running display first, so the saved spectrum is the one
// on the screen when the dialog opens.
void TForm1::ExportSpectrumCsv() {
  if (!Onbutton->Down()) Onbutton->click();
  const QString folder = QFile::decodeName(SnapshotFolder().c_str());
  const std::optional<QString> chosen = snapshotDialogs_->AskSaveName(folder, CsvProposedName, CsvFilter);
  if (!chosen) return;
  QString path = *chosen;
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");

  SpectrumCsvHeader header;
  header.SampleRate = state_.SampleRate;
  header.Bandwidth = state_.Bandwidth;
  header.Averaging = state_.AvgCount;
  header.SpectrumGain = state_.SpecGainLevel;
  header.WaveformGain = state_.WaveGainLevel;
  header.TrackMode = fskbutton->Down() ? TrackFSK : cwbutton->Down() ? TrackCW : TrackNone;
  header.Time = QDateTime::currentDateTime().toString(Qt::ISODate).toStdString();
  const std::string text = SpectrumCsv(header, state_.Spectrum);

  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
      !file.flush()) {
    snapshotDialogs_->ShowError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
  }
}

}  // namespace tavri
