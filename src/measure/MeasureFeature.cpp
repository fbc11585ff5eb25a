#include "measure/MeasureFeature.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPen>
#include <QProgressBar>
#include <QShortcut>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "core/LongSpectrum.h"
#include "core/Modes.h"
#include "core/Numeric.h"
#include "features/FeatureHost.h"
#include "features/SpectrumSource.h"
#include "measure/ClockCalibration.h"
#include "measure/MeasureSection.h"
#include "measure/MeasurementWindow.h"
#include "measure/SpectrumCsv.h"
#include "measure/TuningLines.h"
#include "snapshot/SnapshotDialogs.h"
#include "snapshot/SnapshotFolderQt.h"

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

// The targets' lines in the cursors' colours (mark green, space red),
// dashed so that a cursor standing on its target still shows.
const QColor TargetMarkColour(0, 128, 0);
const QColor TargetSpaceColour(255, 0, 0);

// The display's widgets repaint their overlays.
void RepaintDisplay(FeatureHost& host) {
  for (QWidget* widget : host.DisplayWidgets()) widget->update();
}

// A key on `window` that runs `run` while `context` lives.
void AddShortcut(QWidget& window, const QKeySequence& key, QObject* context, std::function<void()> run) {
  QObject::connect(new QShortcut(key, &window), &QShortcut::activated, context, std::move(run));
}

}  // namespace

MeasureFeature::MeasureFeature(FeatureHost& host) : host_(host), tap_(host) {
  section_ = new MeasureSection([this](double seconds) {
    options_.smoothingS = seconds;
    SetStepTargets();
  });
  view_ = new MeasurementWindow(&host.MainWindow());
  view_->AddSetting(section_);
  view_->SetTargetChanged([this](const TuningTarget& target) { TargetChanged(target); });
  view_->SetExportRequested([this] { ExportSpectrumCsv(); });
  view_->SetTuningLinesChanged([this](bool on) { SetTuningLines(on); });
  view_->installEventFilter(new CloseWatcher(view_, [this] {
    if (!host_.Closing()) options_.visible = false;
  }));
  view_->SetTarget(ShownTarget());
  // The view itself takes the focus when it opens, so Ctrl+C copies the
  // figures rather than a target field's text.
  view_->setFocusPolicy(Qt::StrongFocus);
  SetStepTargets();

  menuAction_ = new QAction(QStringLiteral("Measurements..."), view_);
  menuAction_->setShortcut(QKeySequence(Qt::Key_F4));
  menuAction_->setShortcutContext(Qt::WidgetShortcut);  // F4 itself toggles, below
  QObject::connect(menuAction_, &QAction::triggered, view_, [this] {
    options_.visible = true;
    host_.ShowHelperWindow(QStringLiteral("Measure"), *view_);
    view_->setFocus(Qt::ActiveWindowFocusReason);
    view_->activateWindow();
  });
  host.AddMenuAction(*menuAction_);
  host.AddMenuEntry(QStringLiteral("Measurements"), *menuAction_);

  view_->SetCalibrateRequested([this](double referenceHz) { Calibrate(referenceHz); });
  view_->SetClearRequested([this] { ClearCalibration(); });
  view_->SetLogRequested([this](bool on) { SetLogging(on); });
  view_->SetUseMeasuredRequested([this] { UseMeasured(); });
  logTimer_ = new QTimer(view_);
  QObject::connect(logTimer_, &QTimer::timeout, view_, [this] { WriteLogRow(); });

  for (QWidget* window : {&host.MainWindow(), static_cast<QWidget*>(view_)}) {
    AddShortcut(*window, QKeySequence(Qt::Key_F4), view_, [this] { ToggleView(); });
    AddShortcut(*window, QKeySequence(Qt::CTRL | Qt::Key_E), view_, [this] { ExportSpectrumCsv(); });
    AddShortcut(*window, QKeySequence(Qt::CTRL | Qt::Key_U), view_, [this] { UseMeasured(); });
  }
}

// The view goes first, and with it every connection that reaches this
// feature; the toolbar's meter goes with it.
MeasureFeature::~MeasureFeature() {
  log_.Close();
  delete view_.data();
  delete toolbarMeter_.data();
}

void MeasureFeature::ToggleView() {
  if (view_->isVisible()) {
    view_->close();
  } else {
    menuAction_->trigger();
  }
}

void MeasureFeature::LoadOptions(const OptionsStore& store) {
  options_ = LoadMeasureOptions(store);
  SetStepTargets();
  section_->SetSmoothing(options_.smoothingS);
  view_->SetTarget(ShownTarget());
  view_->SetTuningLines(options_.tuningLines);
  if (Logging()) logTimer_->setInterval(static_cast<int>(options_.logIntervalS * 1000));
  ShowLevelMeter();
  if (options_.visible) {
    menuAction_->trigger();
  } else {
    view_->hide();
  }
}

void MeasureFeature::StoreOptions(OptionsStore& store) const {
  StoreMeasureOptions(options_, store);
}

void MeasureFeature::SetStepTargets() {
  tap_.step.SetSmoothing(options_.smoothingS);
  tap_.step.SetTargets({.CentreHz = options_.cwTargetHz, .ShiftHz = 0},
                       {.CentreHz = options_.fskCentreHz, .ShiftHz = options_.fskShiftHz});
}

// The target the view shows: the CW tone while CW is tracked, else the FSK
// centre and shift.
TuningTarget MeasureFeature::ShownTarget() const {
  if (shownTracking_ == Kind::Cw) return {.CentreHz = options_.cwTargetHz, .ShiftHz = 0};
  return {.CentreHz = options_.fskCentreHz, .ShiftHz = options_.fskShiftHz};
}

// An edited target belongs to the tracking shown; without tracking a shift
// of 0 makes it the CW tone.
void MeasureFeature::TargetChanged(const TuningTarget& target) {
  const bool cw = shownTracking_ == Kind::Cw || (shownTracking_ == Kind::None && target.ShiftHz == 0);
  if (cw) {
    options_.cwTargetHz = target.CentreHz;
  } else {
    options_.fskCentreHz = target.CentreHz;
    options_.fskShiftHz = std::max(target.ShiftHz, MinFskShiftHz);
  }
  SetStepTargets();
  if (options_.tuningLines) RepaintDisplay(host_);
}

void MeasureFeature::SetTuningLines(bool on) {
  options_.tuningLines = on;
  RepaintDisplay(host_);
}

// The lines go where the cursors read their frequencies: the source's span
// (linear or logarithmic) or whole 512-point bins from 0 Hz.
std::vector<TuningLine> MeasureFeature::LinesToPaint(int width) const {
  const ShownMode mode = host_.Shown();
  if (!options_.tuningLines || (mode != ShownMode::Spectrum && mode != ShownMode::Sonagraph)) return {};
  const AnalyserState& state = host_.State();
  std::optional<PixelHzMap> map = tap_.source != nullptr ? tap_.source->CursorMap() : std::nullopt;
  if (!map) {
    if (!(state.PixelsPerBin > 0) || !(state.HzPerBin > 0)) return {};
    map = PixelHzMap{0, state.HzPerBin / state.PixelsPerBin};
  }
  Kind tracking = Kind::None;
  if (host_.Tracking() == TrackFSK) tracking = Kind::Fsk;
  if (host_.Tracking() == TrackCW) tracking = Kind::Cw;
  const TuningTargets targets{
      .cwHz = options_.cwTargetHz, .fskCentreHz = options_.fskCentreHz, .fskShiftHz = options_.fskShiftHz};
  return TuningLinesFor(tracking, shownTracking_, targets, *map, width);
}

void MeasureFeature::PaintOverlay(QPainter& painter, int width, int height) {
  const std::vector<TuningLine> lines = LinesToPaint(width);
  if (lines != linesPainted_) {
    linesPainted_ = lines;
    // After this repaint, which may cover only part of the display.
    QTimer::singleShot(0, view_.data(), [this] { RepaintDisplay(host_); });
  }
  painter.save();
  for (const TuningLine& line : lines) {
    QPen pen(line.role == TuningLine::Role::Space ? TargetSpaceColour : TargetMarkColour);
    pen.setWidth(1);
    pen.setDashPattern({4, 3});
    painter.setPen(pen);
    painter.drawLine(line.x, 0, line.x, height - 1);
  }
  painter.restore();
}

BufferTap* MeasureFeature::Tap() {
  return view_ != nullptr && (view_->isVisible() || Logging()) ? &tap_ : nullptr;
}

void MeasureFeature::MeasureTap::Tapped(const std::int16_t* samples, int count, bool transformed) {
  const AnalyserState& s = host_.State();
  TrackedPeaks peaks;
  switch (host_.Tracking()) {
    case TrackFSK: peaks.Tracking = Kind::Fsk; break;
    case TrackCW: peaks.Tracking = Kind::Cw; break;
    default: break;
  }
  peaks.MarkBin = CursorBin(s.MarkPos, s.HalfRate, s.Bandwidth);
  peaks.SpaceBin = CursorBin(s.SpacePos, s.HalfRate, s.Bandwidth);
  const LongSpectrum* spectrum = source != nullptr ? source->Long() : nullptr;
  if (spectrum != nullptr) {
    const SpectrumView view{.Bins = spectrum->Bins(),
                            .Magnitudes = spectrum->Averaged(),
                            .Res = {.HzPerBin = spectrum->HzPerBin(), .Window = spectrum->Window()}};
    // The cursors read through the source's span, or as whole 512-point bins.
    TrackedTones tones = TonesOfBins(peaks, s.SampleRate);
    if (const std::optional<PixelHzMap> map = source->CursorMap()) {
      tones.MarkHz = map->Hz(s.MarkPos);
      tones.SpaceHz = map->Hz(s.SpacePos);
      // A pixel's width at the mark (on a logarithmic axis it grows with
      // the frequency).
      tones.ToleranceHz = map->Log() ? map->Hz(s.MarkPos + 1.0) - map->Hz(s.MarkPos) : map->hzPerPixel;
    }
    step.Buffer(samples, count, transformed, view, tones, s.SampleRate, clock.elapsed());
  } else {
    step.Buffer(samples, count, transformed, s.Spectrum, peaks, s.SampleRate, clock.elapsed());
  }
}

void MeasureFeature::Refreshed() {
  if (Tap() == nullptr) return;
  const MeasurementFigures& figures = tap_.step.Figures();
  if (figures.Tracking != shownTracking_ && figures.Tracking != Kind::None) {
    shownTracking_ = figures.Tracking;
    view_->SetTarget(ShownTarget());
  }
  view_->UpdateFigures(ShownFigures());
}

// The entries hold tenths of a hertz: the target is what they show.
void MeasureFeature::UseMeasured() {
  if (Tap() == nullptr) return;  // nothing measured meanwhile
  const MeasurementFigures figures = ShownFigures();
  const auto tenths = [](double hz) { return static_cast<double>(Round(static_cast<Extended>(hz) * 10) / 10.0L); };
  if (figures.Tracking == Kind::Fsk && figures.Fsk.Valid && figures.Fsk.Resolved) {
    options_.fskCentreHz = tenths(figures.Fsk.CentreHz);
    options_.fskShiftHz = std::max(tenths(figures.Fsk.ShiftHz), MinFskShiftHz);
  } else if (figures.Tracking == Kind::Cw && figures.PitchHz) {
    options_.cwTargetHz = tenths(*figures.PitchHz);
  } else {
    return;
  }
  options_ = ValidMeasureOptions(options_);
  shownTracking_ = figures.Tracking;
  SetStepTargets();
  view_->SetTarget(ShownTarget());
  if (options_.tuningLines) RepaintDisplay(host_);
}

MeasurementFigures MeasureFeature::ShownFigures() const {
  MeasurementFigures figures = CalibratedFigures(tap_.step.Figures(), options_.clockPpm, ShownTarget().CentreHz);
  figures.Levels = levels_.Levels(tap_.clock.elapsed());
  figures.Sigma.PeakDbfs = figures.Levels.PeakSigmaDb;
  figures.Sigma.RmsDbfs = figures.Levels.RmsSigmaDb;
  figures.ClockPpm = options_.clockPpm;
  return figures;
}

// The levels are measured only while the view, the toolbar's meter or the
// log reads them; they start afresh when one does again, so that no stale
// buffer from before stands in the window.
void MeasureFeature::BufferCaptured(const std::int16_t* samples, int count) {
  const bool used = options_.levelMeter || Logging() || (view_ != nullptr && view_->isVisible());
  if (!used) {
    levelsRate_ = 0;
    return;
  }
  const std::uint32_t rate = host_.SampleRate();
  if (rate != levelsRate_) {
    levels_.Reset(rate);
    levelsRate_ = rate;
  }
  levels_.Add(samples, count, tap_.clock.elapsed());
}

// The toolbar's meter follows every buffer, frozen display or not.
void MeasureFeature::DataHandled() {
  UpdateToolbarMeter();
}

void MeasureFeature::ShowLevelMeter() {
  if (!options_.levelMeter) {
    if (toolbarMeter_ != nullptr) host_.ShowInToolbar(nullptr);
    return;
  }
  if (toolbarMeter_ == nullptr) {
    toolbarMeter_ = new QProgressBar;
    toolbarMeter_->setObjectName(QStringLiteral("toolbarLevel"));
    toolbarMeter_->setRange(-600, 0);  // tenths of a dB, -60 to 0 dBFS
    toolbarMeter_->setTextVisible(true);
    toolbarMeter_->setToolTip(QStringLiteral("Input peak level, dBFS (red: clipping)"));
    toolbarMeter_->resize(72, 21);
  }
  host_.ShowInToolbar(toolbarMeter_);
  UpdateToolbarMeter();
}

void MeasureFeature::UpdateToolbarMeter() {
  if (toolbarMeter_ == nullptr || !options_.levelMeter) return;
  const InputLevels levels = levels_.Levels(tap_.clock.elapsed());
  const double peak = levels.PeakDbfs.value_or(-HUGE_VAL);
  toolbarMeter_->setValue(static_cast<int>(std::lround(std::clamp(peak, -60.0, 0.0) * 10)));
  QString text = !levels.PeakDbfs               ? QStringLiteral("-")
                 : std::isinf(*levels.PeakDbfs) ? QStringLiteral("silent")
                                                : QString::number(*levels.PeakDbfs, 'f', 1) + QStringLiteral(" dB");
  if (levels.Clipping) text = QStringLiteral("CLIP");
  toolbarMeter_->setFormat(text);
  QPalette palette = toolbarMeter_->palette();
  palette.setColor(QPalette::Highlight, levels.Clipping ? QColor(Qt::red) : QColor(0, 160, 0));
  toolbarMeter_->setPalette(palette);
}

void MeasureFeature::Calibrate(double referenceHz) {
  const MeasurementFigures& raw = tap_.step.Figures();
  if (raw.Tracking != Kind::Cw || !raw.PitchHz || !(referenceHz > 0)) {
    host_.Dialogs().ShowError(
        QStringLiteral("Calibrate needs the CW tone tracked: turn on CW tracking on the "
                       "reference tone and keep the measurement view open."));
    return;
  }
  const double ppm = ClockPpm(*raw.PitchHz, referenceHz);
  if (!(std::fabs(ppm) <= MaxClockPpm)) {
    host_.Dialogs().ShowError(QStringLiteral("The tracked tone (%1 Hz) lies too far from %2 Hz for a clock error: "
                                             "more than %3 ppm.")
                                  .arg(QString::number(*raw.PitchHz, 'f', 1), QString::number(referenceHz, 'f', 3))
                                  .arg(MaxClockPpm));
    return;
  }
  options_.clockPpm = ppm;
  Refreshed();
}

void MeasureFeature::ClearCalibration() {
  options_.clockPpm = 0;
  Refreshed();
}

void MeasureFeature::SetLogging(bool on) {
  if (!on) {
    logTimer_->stop();
    log_.Close();
    view_->SetLogging(false);
    return;
  }
  if (Logging()) return;
  const QString name = QStringLiteral("tavri-log-%1.csv")
                           .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss'Z'")));
  logPath_ = QDir(QFile::decodeName(host_.SnapshotFolder().c_str())).filePath(name);
  CreateSnapshotFolder(host_.SnapshotFolder());  // as a snapshot would: a first log on a fresh install
  if (!log_.Open(QFile::encodeName(logPath_).toStdString())) {
    host_.Dialogs().ShowError(
        QStringLiteral("Cannot write the log %1: %2").arg(logPath_, QString::fromLocal8Bit(log_.Error().c_str())));
    view_->SetLogging(false);
    return;
  }
  view_->SetLogging(true);
  if (!log_.Write(MeasurementLogHeader())) {
    LogFailed(QStringLiteral("its header"));
    return;
  }
  logTimer_->start(static_cast<int>(options_.logIntervalS * 1000));
}

void MeasureFeature::WriteLogRow() {
  if (!Logging()) return;
  const std::string time = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
  if (!log_.Write(MeasurementLogRow(time, ShownFigures()))) LogFailed(QStringLiteral("a row"));
}

void MeasureFeature::LogFailed(const QString& what) {
  const QString error = QString::fromLocal8Bit(log_.Error().c_str());
  SetLogging(false);
  host_.Dialogs().ShowError(QStringLiteral("Cannot write %1 of the log %2: %3\nThe log has stopped; the rows "
                                           "written before are kept.")
                                .arg(what, logPath_, error));
}

// Export freezes a running display first, so the saved spectrum is the one
// on the screen when the dialog opens; a cancelled dialog leaves the freeze
// as it was before.
void MeasureFeature::ExportSpectrumCsv() {
  const bool wasFrozen = host_.Frozen();
  host_.SetFrozen(true);
  const QString folder = QFile::decodeName(host_.SnapshotFolder().c_str());
  // An existing file is replaced only when the user says so; No goes back
  // to the dialog with the name as chosen, as for a snapshot.
  QString proposed = CsvProposedName;
  QString path;
  for (;;) {
    const std::optional<QString> chosen = host_.Dialogs().AskSaveName(folder, proposed, CsvFilter);
    if (!chosen) {
      host_.SetFrozen(wasFrozen);
      return;
    }
    path = *chosen;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");
    const QFileInfo existing(path);
    if (!existing.exists() || existing.isDir() || host_.Dialogs().AskReplace(path)) break;
    proposed = *chosen;
  }

  const AnalyserState& state = host_.State();
  SpectrumCsvHeader header;
  header.SampleRate = state.SampleRate;
  header.Bandwidth = state.Bandwidth;
  header.Averaging = state.AvgCount;
  header.SpectrumGain = state.SpecGainLevel;
  header.WaveformGain = state.WaveGainLevel;
  header.TrackMode = host_.Tracking();
  header.Time = QDateTime::currentDateTime().toString(Qt::ISODate).toStdString();
  if (options_.levelMeter) header.Levels = levels_.Levels(tap_.clock.elapsed());
  const LongSpectrum* spectrum = tap_.source != nullptr ? tap_.source->Long() : nullptr;
  std::string text;
  if (spectrum != nullptr) {
    header.Length = spectrum->Length();
    header.Window = spectrum->Window();
    text = SpectrumCsv(header, spectrum->Averaged());
  } else {
    text = SpectrumCsv(header, state.Spectrum);
  }

  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) || !file.flush()) {
    host_.Dialogs().ShowError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    return;
  }
  file.close();
  host_.FileSaved(QFile::encodeName(path).toStdString());
}

}  // namespace tavri
