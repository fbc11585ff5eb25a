/*
 * Builds the display options' controls, lays them out in a grid and reports each change the user
 * makes. SetOptions fills the controls with showing_ raised, so the signals their setters emit
 * reach UserChanged but stop before the `changed` handler. UserChanged re-enables the dependent
 * controls and then sends the whole set from CurrentOptions. "Clear peaks" goes straight to its
 * own handler.
 */
#include "displayoptions/DisplayOptionsSection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVariant>

namespace tavri {

DisplayOptionsSection::DisplayOptionsSection(Handlers handlers, QWidget* parent)
    : QWidget(parent), handlers_(std::move(handlers)) {
  dbSpectrum = new QCheckBox("&dB spectrum", this);
  dbSpectrum->setToolTip("Show the spectrum trace in decibels below full scale");
  dbRangeLabel = new QLabel("dB &range:", this);
  dbRange = new QComboBox(this);
  // Each item's data is its range in dB, which SetOptions finds with findData and CurrentOptions
  // reads back.
  for (const int range : DbRanges) dbRange->addItem(QString("%1 dB").arg(range), range);
  dbRange->setToolTip("How many decibels the dB spectrum and the colour sonagraph show, top to bottom");
  dbRangeLabel->setBuddy(dbRange);
  colourSonagraph = new QCheckBox("&Colour sonagraph", this);
  colourSonagraph->setToolTip("Draw the sonagraph in colours, from black for silence to yellow for full scale");
  peakHold = new QCheckBox("&Peak hold", this);
  peakHold->setToolTip("Show the highest level each frequency has reached over the spectrum trace");
  clearPeaks = new QPushButton("Cl&ear peaks", this);
  clearPeaks->setToolTip("Forget the held peaks and start again");
  // Keeps the button from becoming the default button when it has focus, so Enter does not clear
  // the peaks.
  clearPeaks->setAutoDefault(false);

  auto* layout = new QGridLayout(this);
  layout->addWidget(dbSpectrum, 0, 0, 1, 2);
  layout->addWidget(dbRangeLabel, 1, 0);
  layout->addWidget(dbRange, 1, 1);
  layout->addWidget(colourSonagraph, 2, 0, 1, 2);
  layout->addWidget(peakHold, 3, 0);
  layout->addWidget(clearPeaks, 3, 1);

  // The defaults are shown before the signals are connected, so building the section runs no
  // handler.
  SetOptions(DisplayOptions{});

  for (QCheckBox* box : {dbSpectrum, colourSonagraph, peakHold}) {
    connect(box, &QCheckBox::toggled, this, [this] { UserChanged(); });
  }
  connect(dbRange, &QComboBox::currentIndexChanged, this, [this] { UserChanged(); });
  connect(clearPeaks, &QPushButton::clicked, this, [this] {
    if (handlers_.clearPeaks) handlers_.clearPeaks();
  });
}

void DisplayOptionsSection::SetOptions(const DisplayOptions& options) {
  showing_ = true;
  dbSpectrum->setChecked(options.dbSpectrum);
  const int rangeIndex = dbRange->findData(options.dbRange);
  // A range that is not one of DbRanges falls back to DefaultDbRange's item instead of leaving the
  // old selection.
  dbRange->setCurrentIndex(rangeIndex >= 0 ? rangeIndex : dbRange->findData(DefaultDbRange));
  colourSonagraph->setChecked(options.colourSonagraph);
  peakHold->setChecked(options.peakHold);
  UpdateEnabled();
  showing_ = false;
}

DisplayOptions DisplayOptionsSection::CurrentOptions() const {
  DisplayOptions options;
  options.dbSpectrum = dbSpectrum->isChecked();
  options.dbRange = dbRange->currentData().toInt();
  options.colourSonagraph = colourSonagraph->isChecked();
  options.peakHold = peakHold->isChecked();
  return options;
}

void DisplayOptionsSection::UpdateEnabled() {
  // The range is used by both the dB trace and the colour sonagraph, so it stays enabled while
  // either is checked.
  const bool dbShown = dbSpectrum->isChecked() || colourSonagraph->isChecked();
  dbRange->setEnabled(dbShown);
  dbRangeLabel->setEnabled(dbShown);
  clearPeaks->setEnabled(peakHold->isChecked());
}

void DisplayOptionsSection::UserChanged() {
  UpdateEnabled();
  // The enabled states follow the controls even while SetOptions fills them; only the handler is
  // held back.
  if (showing_) return;
  if (handlers_.changed) handlers_.changed(CurrentOptions());
}

}  // namespace tavri
