/*
 * A separate top-level window that shows the measurement figures: text rows in a form, the offset
 * from the target in large type, the time in tune, a peak-level bar with a clip light, and
 * controls for the tuning target, clock calibration, the display's target lines, CSV export and
 * logging. Every display path draws from the one stored copy latest_, and RowTexts turns it into
 * text, so the labels and the clipboard text always agree. ShowFigures draws at once.
 * UpdateFigures paces the rows and the meter separately, with a single-shot timer each for a
 * held-back update. Actions leave the window only through callback members, each called only when
 * it has been set.
 */
#include "measure/MeasurementWindow.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

#include "measure/SignalToNoise.h"
#include "measure/UncertainText.h"

namespace tavri {

namespace {

// The text for an absent figure; it is also the level bar's text before any level arrives.
const QString None = QStringLiteral("-");

// "1275.3 Hz": fixed decimals, always a '.', whatever the locale.
QString Fixed(std::optional<double> value, int decimals, const char* unit, bool sign = false) {
  if (!value) return None;
  // QString::number ignores the locale, so the decimal point is always '.'.
  QString text = QString::number(*value, 'f', decimals);
  // For example, -0.04 with 1 decimal formats as "-0.0"; that parses as -0.0, which compares equal
  // to 0, so it becomes "0.0".
  if (text.toDouble() == 0) text = QString::number(0.0, 'f', decimals);  // no "-0.0"
  // The sign test reads the unrounded value, so 0.03 with 1 decimal and sign set gives "+0.0".
  // Negatives already carry their '-', and exact zero gets no sign.
  if (sign && *value > 0) text.prepend(QLatin1Char('+'));
  return text + QLatin1Char(' ') + QLatin1String(unit);
}

// A figure with its standard uncertainty where one is known ("1415.03 ±
// 0.04 Hz"), else as Fixed; `missing` in place of an absent value.
QString Figure(std::optional<double> value, std::optional<double> sigma, int decimals, const char* unit,
               bool sign = false, const QString& missing = None) {
  if (!value) return missing;
  // A sigma that is absent, NaN, infinite, zero or negative falls back to the plain figure without
  // "±".
  if (!sigma || !std::isfinite(*sigma) || !(*sigma > 0)) return Fixed(value, decimals, unit, sign);
  return QString::fromStdString(WithUncertainty(*value, sigma, {.decimals = decimals, .unit = unit, .sign = sign}));
}

// A level in dBFS; "silent" for minus infinity (no sample off 0).
QString Dbfs(std::optional<double> value, std::optional<double> sigma = std::nullopt, const char* unit = "dBFS") {
  // Only minus infinity reads "silent"; any other value, including plus infinity, goes through
  // Figure with one decimal.
  if (value && std::isinf(*value) && *value < 0) return QStringLiteral("silent");
  return Figure(value, sigma, 1, unit);
}

// Something measured that can become the target: the FSK centre and
// shift, or the CW pitch.
bool HasMeasured(const MeasurementFigures& f) {
  // FSK offers its figures only when they are both valid and resolved; CW offers only a measured
  // pitch; no tracking offers nothing.
  if (f.Tracking == MeasurementFigures::Kind::Fsk) return f.Fsk.Valid && f.Fsk.Resolved;
  return f.Tracking == MeasurementFigures::Kind::Cw && f.PitchHz.has_value();
}

// The big figure: the measured centre (or pitch) minus the target.
QString OffsetText(const MeasurementFigures& f) {
  // The sign flag puts '+' on a positive offset; the unit says "cal." once a clock correction is
  // in force.
  return Figure(f.OffsetHz, f.Sigma.OffsetHz, 1, f.ClockPpm != 0 ? "Hz cal." : "Hz", true);
}

// How long the tones have stayed in tune; why not, without a reading.
QString InTuneText(const MeasurementFigures& f) {
  // Without an offset the line gives the reason, or "-" when the reason is Nothing, since
  // MissingText gives an empty string for it.
  if (!f.OffsetHz) {
    const QString why = MeasurementWindow::MissingText(f.Why);
    return why.isEmpty() ? None : why;
  }
  return QStringLiteral("within \u00b1%1 Hz for %2 s").arg(InTuneHz).arg(QString::number(f.SecondsInTune, 'f', 1));
}

// "-40.0 dB (1.00 %)".
QString DbAndPercent(double db, double percent) {
  // A dB value at either infinity shows "-". The percentage has 4 decimals below 0.1 (0.0123 →
  // "0.0123") and 2 otherwise (1.0 → "1.00").
  if (std::isinf(db)) return None;
  return Fixed(db, 1, "dB") + QStringLiteral(" (") + QString::number(percent, 'f', percent < 0.1 ? 4 : 2) +
         QStringLiteral(" %)");
}

// A frequency entry in Hz from 0 (or 1) to `maxHz`, named for the tests.
QDoubleSpinBox* HzBox(QWidget* parent, const QString& name, double minHz, double maxHz, int decimals,
                      const QString& tip) {
  // The parent owns the box; values set outside [minHz, maxHz] are clamped by the spin box.
  auto* box = new QDoubleSpinBox(parent);
  box->setObjectName(name);
  box->setRange(minHz, maxHz);
  box->setDecimals(decimals);
  box->setSuffix(QStringLiteral(" Hz"));
  box->setToolTip(tip);
  return box;
}

// The level bar's scale: tenths of a dB from LevelBarFloorDb to 0 dBFS.
constexpr int LevelBarFloorDb = -80;

}  // namespace

// Qt::Window makes this a window of its own even though it has a parent.
MeasurementWindow::MeasurementWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("Tavri Measurements"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  // Kept so that FiguresText can walk the rows in display order.
  figures_ = form;
  layout->addLayout(form);
  mark_ = AddRow(form, QStringLiteral("Mark:"));
  space_ = AddRow(form, QStringLiteral("Space:"));
  centre_ = AddRow(form, QStringLiteral("Centre:"));
  shift_ = AddRow(form, QStringLiteral("Shift:"));
  levels_ = AddRow(form, QStringLiteral("Mark - space level:"));
  baud_ = AddRow(form, QStringLiteral("Speed:"));
  pitch_ = AddRow(form, QStringLiteral("Pitch:"));
  drift_ = AddRow(form, QStringLiteral("Drift:"));
  snr_ = AddRow(form, QStringLiteral("SNR in %1 Hz:").arg(ReferenceBandwidthHz));

  // The big figure says what it is: the offset from the target.
  auto* offsetCaption = new QLabel(QStringLiteral("Offset from the target:"), this);
  offsetCaption->setObjectName(QStringLiteral("offsetCaption"));
  offsetCaption->setAlignment(Qt::AlignCenter);
  layout->addWidget(offsetCaption);
  offset_ = new QLabel(None, this);
  offset_->setObjectName(QStringLiteral("offset"));
  offset_->setAlignment(Qt::AlignCenter);
  QFont big = offset_->font();
  big.setPointSizeF(big.pointSizeF() * 3);
  big.setBold(true);
  offset_->setFont(big);
  offset_->setToolTip(QStringLiteral("Offset from the target: the measured centre (or CW pitch) minus the target, Hz"));
  offset_->setAccessibleName(QStringLiteral("Offset from the target"));
  layout->addWidget(offset_);
  inTune_ = new QLabel(None, this);
  inTune_->setObjectName(QStringLiteral("inTune"));
  inTune_->setAlignment(Qt::AlignCenter);
  layout->addWidget(inTune_);

  auto* target = new QFormLayout;
  layout->addLayout(target);
  targetCentre_ = HzBox(this, QStringLiteral("targetCentre"), 0, 24000, 1,
                        QStringLiteral("The CW tone or the FSK centre to tune to"));
  targetShift_ =
      HzBox(this, QStringLiteral("targetShift"), 0, 5000, 1, QStringLiteral("The FSK shift; 0 for a single tone"));
  auto* centreLabel = new QLabel(QStringLiteral("&Target tone/centre:"), this);
  centreLabel->setBuddy(targetCentre_);
  auto* shiftLabel = new QLabel(QStringLiteral("Target s&hift:"), this);
  shiftLabel->setBuddy(targetShift_);
  target->addRow(centreLabel, targetCentre_);
  target->addRow(shiftLabel, targetShift_);
  // Each edit of either target box reports the whole target. The event filters let Ctrl+C inside a
  // box copy the figures, as eventFilter explains.
  connect(targetCentre_, &QDoubleSpinBox::valueChanged, this, [this] { EmitTarget(); });
  targetCentre_->installEventFilter(this);
  targetShift_->installEventFilter(this);
  connect(targetShift_, &QDoubleSpinBox::valueChanged, this, [this] { EmitTarget(); });
  useMeasured_ = new QPushButton(QStringLiteral("&Use measured"), this);
  useMeasured_->setObjectName(QStringLiteral("useMeasured"));
  useMeasured_->setToolTip(
      QStringLiteral("Make the measured centre and shift (FSK) or the pitch (CW) the target (Ctrl+U)"));
  // Stays disabled until HasMeasured is true for the figures last received.
  useMeasured_->setEnabled(false);
  connect(useMeasured_, &QPushButton::clicked, this, [this] {
    if (useMeasuredRequested_) useMeasuredRequested_();
  });
  // An empty label puts the button in the field column, under the entries.
  target->addRow(QString(), useMeasured_);

  tuningLines_ = new QCheckBox(QStringLiteral("Show targets on the &display"), this);
  tuningLines_->setObjectName(QStringLiteral("tuningLines"));
  tuningLines_->setToolTip(QStringLiteral(
      "Dashed lines on the spectrum and sonagraph at the targets: the FSK mark and space, or the CW tone"));
  connect(tuningLines_, &QCheckBox::toggled, this, [this](bool on) {
    if (tuningLinesChanged_) tuningLinesChanged_(on);
  });
  layout->addWidget(tuningLines_);

  export_ = new QPushButton(QStringLiteral("&Export CSV..."), this);
  export_->setObjectName(QStringLiteral("exportCsv"));
  export_->setToolTip(QStringLiteral("Save the averaged spectrum as CSV"));
  connect(export_, &QPushButton::clicked, this, [this] {
    if (exportRequested_) exportRequested_();
  });
  layout->addWidget(export_);

  // These rows join the same form, below the SNR row, so they also appear in the copied text.
  peak_ = AddRow(form, QStringLiteral("Peak level:"));
  rms_ = AddRow(form, QStringLiteral("RMS level:"));
  clips_ = AddRow(form, QStringLiteral("Clipped samples:"));
  noise_ = AddRow(form, QStringLiteral("Noise density:"));
  thd_ = AddRow(form, QStringLiteral("THD:"));
  thdN_ = AddRow(form, QStringLiteral("THD+N:"));
  sinad_ = AddRow(form, QStringLiteral("SINAD:"));
  clock_ = AddRow(form, QStringLiteral("Clock:"));
  // Starting texts that match what RowTexts gives for zero clips and no calibration.
  clips_->setText(QStringLiteral("0"));
  clock_->setText(QStringLiteral("uncalibrated"));

  // The input's peak level over the last 0.3 s, and the clip light.
  auto* meter = new QHBoxLayout;
  // Index 1 puts the meter directly after the figures form, above the offset caption.
  layout->insertLayout(1, meter);
  levelBar_ = new QProgressBar(this);
  levelBar_->setObjectName(QStringLiteral("levelBar"));
  levelBar_->setRange(LevelBarFloorDb * 10, 0);
  // The bar starts empty, at the floor, until a level arrives.
  levelBar_->setValue(LevelBarFloorDb * 10);
  levelBar_->setFormat(None);
  levelBar_->setToolTip(QStringLiteral("Input peak level over the last 0.3 s, dBFS"));
  meter->addWidget(levelBar_, 1);
  clipLight_ = new QLabel(QStringLiteral("CLIP"), this);
  clipLight_->setObjectName(QStringLiteral("clipLight"));
  clipLight_->setAlignment(Qt::AlignCenter);
  clipLight_->setAutoFillBackground(true);
  clipLight_->setEnabled(false);
  clipLight_->setToolTip(QStringLiteral("A sample reached the end of the range within the last 2 s"));
  meter->addWidget(clipLight_);

  auto* calibration = new QHBoxLayout;
  layout->addLayout(calibration);
  reference_ = HzBox(this, QStringLiteral("referenceHz"), 1, 24000, 3,
                     QStringLiteral("The true frequency of the tracked CW tone, e.g. a standard-frequency carrier"));
  // The starting reference, 1000 Hz, lies inside the box's range of 1 to 24000 Hz.
  reference_->setValue(1000);
  reference_->installEventFilter(this);
  auto* referenceLabel = new QLabel(QStringLiteral("&Reference:"), this);
  referenceLabel->setBuddy(reference_);
  calibrate_ = new QPushButton(QStringLiteral("&Calibrate"), this);
  calibrate_->setObjectName(QStringLiteral("calibrate"));
  calibrate_->setToolTip(QStringLiteral("Take the sound card's clock error from the tracked CW tone"));
  clearCalibration_ = new QPushButton(QStringLiteral("Cle&ar"), this);
  clearCalibration_->setObjectName(QStringLiteral("clearCalibration"));
  clearCalibration_->setToolTip(QStringLiteral("Forget the clock calibration"));
  calibration->addWidget(referenceLabel);
  calibration->addWidget(reference_, 1);
  calibration->addWidget(calibrate_);
  calibration->addWidget(clearCalibration_);
  connect(calibrate_, &QPushButton::clicked, this, [this] {
    // Hands the reference frequency, in Hz, to the owner.
    if (calibrateRequested_) calibrateRequested_(reference_->value());
  });
  connect(clearCalibration_, &QPushButton::clicked, this, [this] {
    if (clearRequested_) clearRequested_();
  });

  log_ = new QPushButton(this);
  log_->setObjectName(QStringLiteral("log"));
  log_->setToolTip(QStringLiteral("Write the figures to a CSV file in the snapshot folder at every interval"));
  // Needs log_ to exist, since SetLogging sets its text; the window starts out not logging.
  SetLogging(false);
  connect(log_, &QPushButton::clicked, this, [this] {
    // Asks for the opposite state; logging_ changes only when the owner answers through
    // SetLogging, so the button shows what the owner decided.
    if (logRequested_) logRequested_(!logging_);
  });
  layout->addWidget(log_);

  // Draws an update that pacing held back; if the window has been hidden meanwhile, showEvent
  // draws instead.
  rowsLater_ = new QTimer(this);
  rowsLater_->setSingleShot(true);
  connect(rowsLater_, &QTimer::timeout, this, [this] {
    if (isVisible()) ShowRows();
  });
  meterLater_ = new QTimer(this);
  meterLater_->setSingleShot(true);
  connect(meterLater_, &QTimer::timeout, this, [this] {
    if (isVisible()) ShowMeter();
  });
}

QString MeasurementWindow::MissingText(MeasurementFigures::Missing why) {
  using Missing = MeasurementFigures::Missing;
  switch (why) {
    // Nothing has no text; callers put "-" in its place.
    case Missing::Nothing: return {};
    case Missing::NoTracking: return QStringLiteral("turn on FSK (F) or CW (C) tracking");
    case Missing::NoTone: return QStringLiteral("no tone stands out of the noise");
    case Missing::TonesTooClose:
      return QStringLiteral("tones closer than two bins: choose 8000 Hz or a longer transform");
    case Missing::NoPair: return QStringLiteral("no pair of tones with the shift sought");
    case Missing::NoKeying: return QStringLiteral("no keying found");
    case Missing::Settling: return QStringLiteral("settling: too little signal seen yet");
  }
  // Reached for a value outside the listed cases.
  return {};
}

void MeasurementWindow::SetLogging(bool logging) {
  logging_ = logging;
  log_->setText(logging ? QStringLiteral("Stop &log") : QStringLiteral("Start &log"));
}

void MeasurementWindow::AddSetting(QWidget* setting) {
  // Relies on the top-level layout being the QVBoxLayout made in the constructor. Each setting
  // goes just below the target-lines box, so a later setting lands above an earlier one.
  auto* box = static_cast<QBoxLayout*>(layout());
  box->insertWidget(box->indexOf(tuningLines_) + 1, setting);
}

void MeasurementWindow::SetTuningLines(bool on) {
  // Keeps a change made from outside from calling tuningLinesChanged_ back.
  const QSignalBlocker quiet(tuningLines_);
  tuningLines_->setChecked(on);
}

QLabel* MeasurementWindow::AddRow(QFormLayout* form, const QString& name) {
  auto* value = new QLabel(None, this);
  value->setTextInteractionFlags(Qt::TextSelectableByMouse);
  form->addRow(name, value);
  return value;
}

// Maps each value label to its text without touching any label, so ShowRows, ShowLevels and
// FiguresText all share it.
QHash<const QLabel*, QString> MeasurementWindow::RowTexts(const MeasurementFigures& f) const {
  using Kind = MeasurementFigures::Kind;
  const MeasurementFigures::Uncertainty& u = f.Sigma;
  const bool fsk = f.Tracking == Kind::Fsk;
  const bool cw = f.Tracking == Kind::Cw;
  const bool resolved = fsk && f.Fsk.Resolved;
  // An empty figure says why, where the measurement says; without tracking
  // every tone figure does, with it those of the tracking.
  const QString why = MissingText(f.Why);
  const QString missing = why.isEmpty() ? None : why;
  const bool untracked = f.Why == MeasurementFigures::Missing::NoTracking;
  // A reason appears in the FSK rows only under FSK or with nothing tracked. For example, NoTone
  // under CW puts the reason in the pitch row and "-" in the mark row.
  const QString fskMissing = fsk || untracked ? missing : None;
  const QString cwMissing = cw || untracked ? missing : None;
  const QString baudWhy = MissingText(f.BaudWhy);
  // Frequencies corrected for the sound card's clock are marked.
  const bool calibrated = f.ClockPpm != 0;
  const char* hz = calibrated ? "Hz cal." : "Hz";
  const auto fskValue = [&](double v, std::optional<double> sigma, const char* unit) {
    // Not FSK or not valid gives the FSK reason; valid but unresolved gives "unresolved". The
    // centre row below shows a valid centre even when unresolved.
    if (!fsk || !f.Fsk.Valid) return fskMissing;
    return resolved ? Figure(v, sigma, 1, unit) : QStringLiteral("unresolved");
  };
  QHash<const QLabel*, QString> rows;
  rows[mark_] = fskValue(f.Fsk.MarkHz, u.MarkHz, hz);
  rows[space_] = fskValue(f.Fsk.SpaceHz, u.SpaceHz, hz);
  rows[centre_] = fsk && f.Fsk.Valid ? Figure(f.Fsk.CentreHz, u.CentreHz, 1, hz) : fskMissing;
  rows[shift_] = fskValue(f.Fsk.ShiftHz, u.ShiftHz, hz);
  rows[levels_] = fskValue(f.Fsk.LevelDifferenceDb, std::nullopt, "dB");
  // The speed row prefers its own reason (BaudWhy) and falls back to the general one.
  rows[baud_] = fsk ? Figure(f.Baud, u.Baud, 1, "Bd", false, baudWhy.isEmpty() ? missing : baudWhy) : fskMissing;
  rows[pitch_] = cw ? Figure(f.PitchHz, u.PitchHz, 1, hz, false, missing) : cwMissing;
  rows[drift_] =
      cw ? Figure(f.DriftHzPerMinute, u.DriftHzPerMinute, 1, calibrated ? "Hz/min cal." : "Hz/min", true, missing)
         : cwMissing;
  // The SNR row shows its reason under any tracking.
  rows[snr_] = Figure(f.SnrDb, u.SnrDb, 1, "dB", false, missing);
  const InputLevels& levels = f.Levels;
  rows[peak_] = Dbfs(levels.PeakDbfs, u.PeakDbfs);
  rows[rms_] = Dbfs(levels.RmsDbfs, u.RmsDbfs);
  // For example, 3 clips while clipping reads "3, clipping".
  rows[clips_] = levels.Clipping ? QStringLiteral("%1, clipping").arg(levels.Clips) : QString::number(levels.Clips);
  rows[noise_] = Dbfs(f.NoiseDbfsPerHz, u.NoiseDbfsPerHz, "dBFS/Hz");
  // Distortion figures are shown only under CW tracking.
  const std::optional<DistortionFigures>& d = cw ? f.Distortion : std::nullopt;
  rows[thd_] = d ? DbAndPercent(d->ThdDb, d->ThdPercent) : None;
  rows[thdN_] = d ? DbAndPercent(d->ThdNDb, d->ThdNPercent) : None;
  // An infinite SINAD shows "-".
  rows[sinad_] = d && !std::isinf(d->SinadDb) ? Fixed(d->SinadDb, 1, "dB") : None;
  // For example, 12.3456 ppm reads "+12.346 ppm, cal.".
  rows[clock_] = calibrated ? Fixed(f.ClockPpm, 3, "ppm, cal.", true) : QStringLiteral("uncalibrated");
  return rows;
}

void MeasurementWindow::ShowFigures(const MeasurementFigures& f) {
  latest_ = f;
  // Draws at once, whether or not the window is visible, and restarts both pacing clocks.
  useMeasured_->setEnabled(HasMeasured(f));
  ShowRows();
  ShowMeter();
}

void MeasurementWindow::UpdateFigures(const MeasurementFigures& f) {
  latest_ = f;
  useMeasured_->setEnabled(HasMeasured(f));
  // A hidden window only stores the figures; showEvent draws them.
  if (!isVisible()) return;
  const auto paced = [](const QElapsedTimer& shown, QTimer* later, int intervalMs) {
    // Draws when nothing has been drawn yet or the interval has passed. Otherwise it arms the
    // catch-up timer once for what remains: an interval of 250 ms with 100 ms elapsed gives 150
    // ms.
    if (!shown.isValid() || shown.elapsed() >= intervalMs) return true;
    if (!later->isActive()) later->start(static_cast<int>(intervalMs - shown.elapsed()));
    return false;
  };
  if (paced(rowsShown_, rowsLater_, RowsIntervalMs)) ShowRows();
  if (paced(meterShown_, meterLater_, MeterIntervalMs)) ShowMeter();
}

void MeasurementWindow::ShowRows() {
  // A direct draw makes a pending catch-up needless and restarts the interval.
  rowsLater_->stop();
  rowsShown_.start();
  const QHash<const QLabel*, QString> rows = RowTexts(latest_);
  // The hash keys are const, but the labels are this window's own.
  for (auto row = rows.cbegin(); row != rows.cend(); ++row) const_cast<QLabel*>(row.key())->setText(row.value());
  // Unresolved tones say why in their tips.
  const bool unresolved =
      latest_.Tracking == MeasurementFigures::Kind::Fsk && latest_.Fsk.Valid && !latest_.Fsk.Resolved;
  // Unresolved FSK tones carry the reason in the tips of the mark, space, shift and level rows;
  // otherwise the tips are cleared.
  const QString tip = unresolved ? MissingText(latest_.Why) : QString();
  for (QLabel* label : {mark_, space_, shift_, levels_}) label->setToolTip(tip);
}

void MeasurementWindow::ShowMeter() {
  meterLater_->stop();
  meterShown_.start();
  offset_->setText(OffsetText(latest_));
  inTune_->setText(InTuneText(latest_));
  const InputLevels& levels = latest_.Levels;
  // A missing peak counts as minus infinity and clamps to the floor, -800. For example, -12.34
  // dBFS becomes -123.4 and rounds to -123.
  const double peak = levels.PeakDbfs.value_or(-HUGE_VAL);
  levelBar_->setValue(static_cast<int>(std::lround(std::clamp<double>(peak, LevelBarFloorDb, 0) * 10)));
  // The bar's text is the Dbfs text: "silent" at minus infinity, "-" when absent.
  levelBar_->setFormat(Dbfs(levels.PeakDbfs));
  clipLight_->setEnabled(levels.Clipping);
  QPalette palette = clipLight_->palette();
  // Red while clipping; otherwise the button colour, so the light looks unlit.
  palette.setColor(QPalette::Window, levels.Clipping ? QColor(Qt::red) : palette.color(QPalette::Button));
  clipLight_->setPalette(palette);
}

void MeasurementWindow::ShowLevels(const InputLevels& levels) {
  // Replaces only the levels and their sigmas, then redraws just the three level rows and the
  // meter, without pacing.
  latest_.Levels = levels;
  latest_.Sigma.PeakDbfs = levels.PeakSigmaDb;
  latest_.Sigma.RmsDbfs = levels.RmsSigmaDb;
  const QHash<const QLabel*, QString> rows = RowTexts(latest_);
  for (QLabel* label : {peak_, rms_, clips_}) label->setText(rows.value(label));
  ShowMeter();
}

void MeasurementWindow::showEvent(QShowEvent* event) {
  // Draws before showing, since updates that arrived while hidden were only stored.
  ShowRows();
  ShowMeter();
  QWidget::showEvent(event);
}

TuningTarget MeasurementWindow::Target() const {
  return {.CentreHz = targetCentre_->value(), .ShiftHz = targetShift_->value()};
}

void MeasurementWindow::SetTarget(const TuningTarget& target) {
  // A target set from outside does not report itself back through targetChanged_.
  const QSignalBlocker centre(targetCentre_);
  const QSignalBlocker shift(targetShift_);
  targetCentre_->setValue(target.CentreHz);
  targetShift_->setValue(target.ShiftHz);
}

QString MeasurementWindow::FiguresText() const {
  const QHash<const QLabel*, QString> rows = RowTexts(latest_);
  QString text;
  // Walks the form in display order; every row holds two QLabels, as made by AddRow.
  for (int row = 0; row < figures_->rowCount(); ++row) {
    const auto* name = qobject_cast<QLabel*>(figures_->itemAt(row, QFormLayout::LabelRole)->widget());
    const auto* value = qobject_cast<QLabel*>(figures_->itemAt(row, QFormLayout::FieldRole)->widget());
    // One line per row, for example "Pitch: 1000.0 Hz".
    text += name->text() + QLatin1Char(' ') + rows.value(value) + QLatin1Char('\n');
  }
  text += QStringLiteral("Offset: ") + OffsetText(latest_) + QLatin1Char('\n');
  text += QStringLiteral("In tune: ") + InTuneText(latest_) + QLatin1Char('\n');
  return text;
}

void MeasurementWindow::EmitTarget() {
  if (targetChanged_) targetChanged_(Target());
}

void MeasurementWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  // Ctrl+C copies every figure, not just a selected label's text.
  if (event->matches(QKeySequence::Copy)) {
    QGuiApplication::clipboard()->setText(FiguresText());
    return;
  }
  QWidget::keyPressEvent(event);
}

// A target field would take Ctrl+C for its own text (first as a shortcut
// override, then as the key): the view answers both for it.
bool MeasurementWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Copy)) {
      // Only the key press copies, so one Ctrl+C copies once. Accepting the override claims the
      // key, and returning true keeps it from the field.
      if (event->type() == QEvent::KeyPress) QGuiApplication::clipboard()->setText(FiguresText());
      event->accept();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace tavri
