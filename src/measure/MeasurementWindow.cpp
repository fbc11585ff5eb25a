#include "measure/MeasurementWindow.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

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
  targetCentre_ = new QDoubleSpinBox(this);
  targetCentre_->setObjectName(QStringLiteral("targetCentre"));
  targetCentre_->setRange(0, 24000);
  targetCentre_->setDecimals(1);
  targetCentre_->setSuffix(QStringLiteral(" Hz"));
  targetCentre_->setToolTip(QStringLiteral("The CW tone or the FSK centre to tune to"));
  targetShift_ = new QDoubleSpinBox(this);
  targetShift_->setObjectName(QStringLiteral("targetShift"));
  targetShift_->setRange(0, 5000);
  targetShift_->setDecimals(1);
  targetShift_->setSuffix(QStringLiteral(" Hz"));
  targetShift_->setToolTip(QStringLiteral("The FSK shift; 0 for a single tone"));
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
  mark_->setText(fskValue(f.Fsk.MarkHz, 1, "Hz"));
  space_->setText(fskValue(f.Fsk.SpaceHz, 1, "Hz"));
  centre_->setText(fsk && f.Fsk.Valid ? Fixed(f.Fsk.CentreHz, 1, "Hz") : None);
  shift_->setText(fskValue(f.Fsk.ShiftHz, 1, "Hz"));
  levels_->setText(fskValue(f.Fsk.LevelDifferenceDb, 1, "dB"));
  baud_->setText(fsk ? Fixed(f.Baud, 1, "Bd") : None);
  const bool cw = f.Tracking == MeasurementFigures::Kind::Cw;
  pitch_->setText(cw ? Fixed(f.PitchHz, 1, "Hz") : None);
  drift_->setText(cw ? Fixed(f.DriftHzPerMinute, 1, "Hz/min", true) : None);
  snr_->setText(Fixed(f.SnrDb, 1, "dB"));
  offset_->setText(Fixed(f.OffsetHz, 1, "Hz", true));
  inTune_->setText(
      f.OffsetHz
          ? QStringLiteral("within \u00b1%1 Hz for %2 s").arg(InTuneHz).arg(QString::number(f.SecondsInTune, 'f', 1))
          : None);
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
