/*
 * Builds the resolution options' section of the options window as a grid of six rows: length and
 * window lists, the whole-band button, the logarithmic-axis box, the row-rate box and the
 * row-combination list. Each control's signal is connected to a handler in Handlers, and the calls
 * from the user end there. The Set methods raise showing_ while they write controls from code, so
 * the slots that their signals reach return before calling any handler. The length and window
 * tooltips are rebuilt from the current choice and the rate given by SetSampleRate.
 */
#include "resolution/ResolutionSection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <string>

#include "core/LongSpectrum.h"

namespace tavri {
namespace {

// How a window reads in the list.
QString WindowTitle(WindowKind kind) {
  switch (kind) {
    case WindowKind::Rectangular: return QStringLiteral("Rectangular (none)");
    case WindowKind::Hann: return QStringLiteral("Hann");
    case WindowKind::BlackmanHarris: return QStringLiteral("Blackman-Harris");
    case WindowKind::FlatTop: return QStringLiteral("Flat-top");
  }
  return {};
}

// The top of the rate box: above the fastest buffer rate (48000 / 512), so
// any rate the buffers reach can be asked for.
constexpr double MaxRowsPerSecondShown = 100;

// Four significant digits: 48000 / 4096 = 11.71875 reads as "11.72 Hz".
QString Hz(double hz) {
  return QString::number(hz, 'g', 4) + QStringLiteral(" Hz");
}

}  // namespace

ResolutionSection::ResolutionSection(Handlers handlers, QWidget* parent)
    : QWidget(parent), handlers_(std::move(handlers)) {
  lengthLabel = new QLabel(QStringLiteral("Transform &length"), this);
  length = new QComboBox(this);
  // One item per doubling from MinTransformLength up to MaxTransformLength; the item's data is the
  // point count that SetChoice searches for and UserChanged reads back.
  for (int points = MinTransformLength; points <= MaxTransformLength; points *= 2) {
    length->addItem(QStringLiteral("%1 points").arg(points), points);
  }
  lengthLabel->setBuddy(length);
  windowLabel = new QLabel(QStringLiteral("&Window"), this);
  window = new QComboBox(this);
  for (const WindowKind kind :
       {WindowKind::Rectangular, WindowKind::Hann, WindowKind::BlackmanHarris, WindowKind::FlatTop}) {
    // The data is the window's name as text, so ParseWindow can turn the current item back into a
    // WindowKind and SetChoice can find it with the same string.
    window->addItem(WindowTitle(kind), QString::fromStdString(std::string(WindowName(kind))));
  }
  windowLabel->setBuddy(window);
  wholeBand = new QPushButton(QStringLiteral("Whole &band"), this);
  wholeBand->setToolTip(QStringLiteral("Show every frequency from 0 Hz to the bandwidth again (key 0)"));
  // Keeps the button from becoming the dialog's default button when it has focus, so Enter does
  // not reset the span.
  wholeBand->setAutoDefault(false);
  logFrequency = new QCheckBox(QStringLiteral("L&ogarithmic frequency axis"), this);
  logFrequency->setToolTip(
      QStringLiteral("Spread the spectrum and sonagraph by octaves and decades, so low and high tones get room alike"));
  rowsLabel = new QLabel(QStringLiteral("So&nagraph rows"), this);
  rowsPerSecond = new QDoubleSpinBox(this);
  // The lowest value, 0, is displayed as the special text set below and means one row a refresh.
  rowsPerSecond->setRange(0, MaxRowsPerSecondShown);
  rowsPerSecond->setDecimals(1);
  rowsPerSecond->setSingleStep(0.5);
  rowsPerSecond->setSuffix(QStringLiteral(" a second"));
  rowsPerSecond->setSpecialValueText(QStringLiteral("Every buffer"));
  rowsLabel->setBuddy(rowsPerSecond);
  const QString rowsTip = QStringLiteral(
      "Rows the sonagraph adds a second, from one every 10 s (0.1) up to one a buffer; every buffer counts "
      "towards a row, so slow rows show long stretches of time without losing anything");
  rowsPerSecond->setToolTip(rowsTip);
  rowsLabel->setToolTip(rowsTip);
  combineLabel = new QLabel(QStringLiteral("Each row &gives"), this);
  combine = new QComboBox(this);
  combine->addItem(QStringLiteral("Maximum of its buffers"), QStringLiteral("max"));
  combine->addItem(QStringLiteral("Average of its buffers"), QStringLiteral("average"));
  combineLabel->setBuddy(combine);
  const QString combineTip = QStringLiteral(
      "A row that covers several buffers shows, frequency by frequency, the strongest of them (short bursts stay "
      "visible) or their average (steady tones stand out of the noise)");
  combine->setToolTip(combineTip);
  combineLabel->setToolTip(combineTip);

  auto* layout = new QGridLayout(this);
  layout->addWidget(lengthLabel, 0, 0);
  layout->addWidget(length, 0, 1);
  layout->addWidget(windowLabel, 1, 0);
  layout->addWidget(window, 1, 1);
  layout->addWidget(wholeBand, 2, 0, 1, 2);
  layout->addWidget(logFrequency, 3, 0, 1, 2);
  layout->addWidget(rowsLabel, 4, 0);
  layout->addWidget(rowsPerSecond, 4, 1);
  layout->addWidget(combineLabel, 5, 0);
  layout->addWidget(combine, 5, 1);

  // Set before any signal is connected, so the first choice reaches no handler; SetChoice also
  // fills the tooltips.
  SetChoice(MinTransformLength, WindowKind::Rectangular);

  for (QComboBox* box : {length, window}) {
    // Both lists go through UserChanged, which reads both, so a change in either reports the full
    // pair.
    connect(box, &QComboBox::currentIndexChanged, this, [this] { UserChanged(); });
  }
  connect(wholeBand, &QPushButton::clicked, this, [this] {
    // No showing_ check is needed here: no Set method presses the button.
    if (handlers_.wholeBand) handlers_.wholeBand();
  });
  connect(logFrequency, &QCheckBox::toggled, this, [this](bool on) {
    // Skipped while SetLogFrequency checks the box from code, so the owner's own change is not
    // echoed back.
    if (!showing_ && handlers_.logFrequency) handlers_.logFrequency(on);
  });
  connect(rowsPerSecond, &QDoubleSpinBox::valueChanged, this, [this] { RowsChanged(); });
  // The rate and the combination share RowsChanged, which reads both, so either change hands over
  // the full pair.
  connect(combine, &QComboBox::currentIndexChanged, this, [this] { RowsChanged(); });
}

void ResolutionSection::SetChoice(int points, WindowKind kind) {
  showing_ = true;
  const int lengthIndex = length->findData(points);
  // A length or window that is not in the list selects the first item, the shortest length or the
  // rectangular window.
  length->setCurrentIndex(lengthIndex >= 0 ? lengthIndex : 0);
  const int windowIndex = window->findData(QString::fromStdString(std::string(WindowName(kind))));
  window->setCurrentIndex(windowIndex >= 0 ? windowIndex : 0);
  // Called here as well, because setting an index that is already current emits no signal and so
  // would not reach UserChanged.
  UpdateTips();
  showing_ = false;
}

void ResolutionSection::SetLogFrequency(bool on) {
  showing_ = true;
  logFrequency->setChecked(on);
  showing_ = false;
}

void ResolutionSection::SetRows(double rows, RowCombine kind) {
  showing_ = true;
  rowsPerSecond->setValue(rows);
  // findData gives -1 for a name not in the list; clamping to 0 selects "max", the first item.
  combine->setCurrentIndex(std::max(combine->findData(QString::fromUtf8(RowCombineName(kind))), 0));
  showing_ = false;
}

// A rate the box shows between 0 and the slowest is read as the slowest.
void ResolutionSection::RowsChanged() {
  if (showing_ || !handlers_.rows) return;
  const double value = rowsPerSecond->value();
  RowCombine kind = RowCombine::Maximum;
  // If the item's data does not parse, the combination stays Maximum.
  ParseRowCombine(combine->currentData().toString().toStdString(), kind);
  handlers_.rows(value > 0 ? std::max(value, MinRowsPerSecond) : 0, kind);
}

void ResolutionSection::SetSampleRate(std::uint32_t rate) {
  rate_ = rate;
  // A rate of 0 makes UpdateTips leave the bin figures out until a rate arrives.
  UpdateTips();
}

// Two tones are told apart when they lie about the window's noise bandwidth
// plus one bin apart (a dip between two main lobes).
void ResolutionSection::UpdateTips() {
  const int points = length->currentData().toInt();
  const WindowKind kind = ParseWindow(window->currentData().toString().toStdString()).value_or(WindowKind::Rectangular);
  QString lengthTip = QStringLiteral(
      "Points of the transform: more points resolve tones closer together but follow changes more slowly");
  QString windowTip = QStringLiteral(
      "Window applied before the transform: Hann, Blackman-Harris and flat-top keep a strong tone's skirts off weak "
      "tones beside it; flat-top reads levels exactly between bins");
  // Needs both a rate and a point count, so neither division is by zero. With 48000 Hz and 4096
  // points, a bin is 48000 / 4096 = 11.72 Hz and the signal lasts 1000 × 4096 / 48000 = 85.3 ms,
  // shown as "85 ms".
  if (rate_ > 0 && points > 0) {
    const double binHz = static_cast<double>(rate_) / points;
    lengthTip += QStringLiteral(" (now %1 a bin at %2 Hz, %3 ms of signal)")
                     .arg(Hz(binHz))
                     .arg(rate_)
                     .arg(QString::number(1000.0 * points / rate_, 'f', 0));
    windowTip +=
        QStringLiteral(" (now tones about %1 apart are told apart)").arg(Hz(binHz * (NoiseBandwidthBins(kind) + 1)));
  }
  length->setToolTip(lengthTip);
  lengthLabel->setToolTip(lengthTip);
  window->setToolTip(windowTip);
  windowLabel->setToolTip(windowTip);
}

void ResolutionSection::UserChanged() {
  UpdateTips();
  // The tips follow every change, even one made from code, but only the user's changes reach the
  // handler.
  if (showing_) return;
  // A window name that does not parse is reported as rectangular.
  const WindowKind kind = ParseWindow(window->currentData().toString().toStdString()).value_or(WindowKind::Rectangular);
  if (handlers_.changed) handlers_.changed(length->currentData().toInt(), kind);
}

}  // namespace tavri
