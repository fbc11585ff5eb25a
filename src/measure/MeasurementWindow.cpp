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
#include <QVBoxLayout>

#include <cmath>

#include "measure/SignalToNoise.h"

namespace tavri {

namespace {

const QString None = QStringLiteral("-");

// "1275.3 Hz": fixed decimals, always a '.', whatever the locale.
QString Fixed(std::optional<double> value, int decimals, const char* unit, bool sign = false) {
  if (!value) return None;
  QString text = QString::number(*value, 'f', decimals);
  if (text.toDouble() == 0) text = QString::number(0.0, 'f', decimals);  // no "-0.0"
  if (sign && *value > 0) text.prepend(QLatin1Char('+'));
  return text + QLatin1Char(' ') + QLatin1String(unit);
}

// A level in dBFS; "silent" for minus infinity (no sample off 0).
QString Dbfs(std::optional<double> value, const char* unit = "dBFS") {
  if (value && std::isinf(*value) && *value < 0) return QStringLiteral("silent");
  return Fixed(value, 1, unit);
}

// "-40.0 dB (1.00 %)".
QString DbAndPercent(double db, double percent) {
  if (std::isinf(db)) return None;
  return Fixed(db, 1, "dB") + QStringLiteral(" (") + QString::number(percent, 'f', percent < 0.1 ? 4 : 2) +
         QStringLiteral(" %)");
}

// A frequency entry in Hz from 0 (or 1) to `maxHz`, named for the tests.
QDoubleSpinBox* HzBox(QWidget* parent, const QString& name, double minHz, double maxHz, int decimals,
                      const QString& tip) {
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

MeasurementWindow::MeasurementWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("Tavri Measurements"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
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

  offset_ = new QLabel(None, this);
  offset_->setObjectName(QStringLiteral("offset"));
  offset_->setAlignment(Qt::AlignCenter);
  QFont big = offset_->font();
  big.setPointSizeF(big.pointSizeF() * 3);
  big.setBold(true);
  offset_->setFont(big);
  offset_->setToolTip(QStringLiteral("Measured centre minus the target, Hz"));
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
  connect(targetCentre_, &QDoubleSpinBox::valueChanged, this, [this] { EmitTarget(); });
  targetCentre_->installEventFilter(this);
  targetShift_->installEventFilter(this);
  connect(targetShift_, &QDoubleSpinBox::valueChanged, this, [this] { EmitTarget(); });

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

  peak_ = AddRow(form, QStringLiteral("Peak level:"));
  rms_ = AddRow(form, QStringLiteral("RMS level:"));
  clips_ = AddRow(form, QStringLiteral("Clipped samples:"));
  noise_ = AddRow(form, QStringLiteral("Noise density:"));
  thd_ = AddRow(form, QStringLiteral("THD:"));
  thdN_ = AddRow(form, QStringLiteral("THD+N:"));
  sinad_ = AddRow(form, QStringLiteral("SINAD:"));
  clock_ = AddRow(form, QStringLiteral("Clock:"));
  clips_->setText(QStringLiteral("0"));
  clock_->setText(QStringLiteral("uncalibrated"));

  // The input's peak level over the last 0.3 s, and the clip light.
  auto* meter = new QHBoxLayout;
  layout->insertLayout(1, meter);
  levelBar_ = new QProgressBar(this);
  levelBar_->setObjectName(QStringLiteral("levelBar"));
  levelBar_->setRange(LevelBarFloorDb * 10, 0);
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
    if (calibrateRequested_) calibrateRequested_(reference_->value());
  });
  connect(clearCalibration_, &QPushButton::clicked, this, [this] {
    if (clearRequested_) clearRequested_();
  });

  log_ = new QPushButton(this);
  log_->setObjectName(QStringLiteral("log"));
  log_->setToolTip(QStringLiteral("Write the figures to a CSV file in the snapshot folder at every interval"));
  SetLogging(false);
  connect(log_, &QPushButton::clicked, this, [this] {
    if (logRequested_) logRequested_(!logging_);
  });
  layout->addWidget(log_);
}

void MeasurementWindow::SetLogging(bool logging) {
  logging_ = logging;
  log_->setText(logging ? QStringLiteral("Stop &log") : QStringLiteral("Start &log"));
}

void MeasurementWindow::SetTuningLines(bool on) {
  const QSignalBlocker quiet(tuningLines_);
  tuningLines_->setChecked(on);
}

QLabel* MeasurementWindow::AddRow(QFormLayout* form, const QString& name) {
  auto* value = new QLabel(None, this);
  value->setTextInteractionFlags(Qt::TextSelectableByMouse);
  form->addRow(name, value);
  return value;
}

void MeasurementWindow::ShowFigures(const MeasurementFigures& f) {
  const bool fsk = f.Tracking == MeasurementFigures::Kind::Fsk;
  const bool resolved = fsk && f.Fsk.Resolved;
  const QString unresolved = QStringLiteral("unresolved");
  auto fskValue = [&](double v, int decimals, const char* unit) {
    if (!fsk || !f.Fsk.Valid) return None;
    return resolved ? Fixed(v, decimals, unit) : unresolved;
  };
  // Frequencies corrected for the sound card's clock are marked.
  const bool calibrated = f.ClockPpm != 0;
  const char* hz = calibrated ? "Hz cal." : "Hz";
  mark_->setText(fskValue(f.Fsk.MarkHz, 1, hz));
  space_->setText(fskValue(f.Fsk.SpaceHz, 1, hz));
  centre_->setText(fsk && f.Fsk.Valid ? Fixed(f.Fsk.CentreHz, 1, hz) : None);
  shift_->setText(fskValue(f.Fsk.ShiftHz, 1, hz));
  levels_->setText(fskValue(f.Fsk.LevelDifferenceDb, 1, "dB"));
  baud_->setText(fsk ? Fixed(f.Baud, 1, "Bd") : None);
  const bool cw = f.Tracking == MeasurementFigures::Kind::Cw;
  pitch_->setText(cw ? Fixed(f.PitchHz, 1, hz) : None);
  drift_->setText(cw ? Fixed(f.DriftHzPerMinute, 1, calibrated ? "Hz/min cal." : "Hz/min", true) : None);
  snr_->setText(Fixed(f.SnrDb, 1, "dB"));
  offset_->setText(Fixed(f.OffsetHz, 1, hz, true));
  inTune_->setText(
      f.OffsetHz
          ? QStringLiteral("within \u00b1%1 Hz for %2 s").arg(InTuneHz).arg(QString::number(f.SecondsInTune, 'f', 1))
          : None);
  ShowLevels(f.Levels);
  noise_->setText(Dbfs(f.NoiseDbfsPerHz, "dBFS/Hz"));
  const std::optional<DistortionFigures>& d = cw ? f.Distortion : std::nullopt;
  thd_->setText(d ? DbAndPercent(d->ThdDb, d->ThdPercent) : None);
  thdN_->setText(d ? DbAndPercent(d->ThdNDb, d->ThdNPercent) : None);
  sinad_->setText(d && !std::isinf(d->SinadDb) ? Fixed(d->SinadDb, 1, "dB") : None);
  clock_->setText(calibrated ? Fixed(f.ClockPpm, 3, "ppm, cal.", true) : QStringLiteral("uncalibrated"));
}

void MeasurementWindow::ShowLevels(const InputLevels& levels) {
  peak_->setText(Dbfs(levels.PeakDbfs));
  rms_->setText(Dbfs(levels.RmsDbfs));
  clips_->setText(levels.Clipping ? QStringLiteral("%1, clipping").arg(levels.Clips) : QString::number(levels.Clips));
  const double peak = levels.PeakDbfs.value_or(-HUGE_VAL);
  levelBar_->setValue(static_cast<int>(std::lround(std::clamp<double>(peak, LevelBarFloorDb, 0) * 10)));
  levelBar_->setFormat(Dbfs(levels.PeakDbfs));
  clipLight_->setEnabled(levels.Clipping);
  QPalette palette = clipLight_->palette();
  palette.setColor(QPalette::Window, levels.Clipping ? QColor(Qt::red) : palette.color(QPalette::Button));
  clipLight_->setPalette(palette);
}

TuningTarget MeasurementWindow::Target() const {
  return {.CentreHz = targetCentre_->value(), .ShiftHz = targetShift_->value()};
}

void MeasurementWindow::SetTarget(const TuningTarget& target) {
  const QSignalBlocker centre(targetCentre_);
  const QSignalBlocker shift(targetShift_);
  targetCentre_->setValue(target.CentreHz);
  targetShift_->setValue(target.ShiftHz);
}

QString MeasurementWindow::FiguresText() const {
  QString text;
  for (int row = 0; row < figures_->rowCount(); ++row) {
    const auto* name = qobject_cast<QLabel*>(figures_->itemAt(row, QFormLayout::LabelRole)->widget());
    const auto* value = qobject_cast<QLabel*>(figures_->itemAt(row, QFormLayout::FieldRole)->widget());
    text += name->text() + QLatin1Char(' ') + value->text() + QLatin1Char('\n');
  }
  text += QStringLiteral("Offset: ") + offset_->text() + QLatin1Char('\n');
  text += QStringLiteral("In tune: ") + inTune_->text() + QLatin1Char('\n');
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
      if (event->type() == QEvent::KeyPress) QGuiApplication::clipboard()->setText(FiguresText());
      event->accept();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace tavri
