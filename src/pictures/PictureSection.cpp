/*
 * Builds the picture section of the options window: a combo box whose item data carries each
 * SnapshotFormat, and a check box for screen pacing, both wired to the owner's handlers. SetFormat
 * and SetScreenPace raise setting_ around their own change, so the signals that change emits do
 * not call back into the owner.
 */
#include "pictures/PictureSection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>

#include <utility>

namespace tavri {

PictureSection::PictureSection(Handlers handlers, QWidget* parent) : QWidget(parent), handlers_(std::move(handlers)) {
  format = new QComboBox(this);
  format->setObjectName(QStringLiteral("snapshotFormat"));
  format->addItem(QStringLiteral("BMP, annotated"), static_cast<int>(SnapshotFormat::Bmp));
  format->addItem(QStringLiteral("PNG with scales and caption"), static_cast<int>(SnapshotFormat::Png));
  format->setToolTip(
      QStringLiteral("File format of a saved picture (Save): a Windows bitmap annotated with the rate and cursors, "
                     "or a PNG picture with the scales as shown, a caption and its facts as text; with PNG the "
                     "viewer opens PNG and JPEG pictures too"));
  screenPace = new QCheckBox(QStringLiteral("Draw at &the screen's pace"), this);
  screenPace->setObjectName(QStringLiteral("screenPace"));
  screenPace->setToolTip(
      QStringLiteral("While the display follows the sampling speed, every buffer is still analysed and every "
                     "sonagraph row kept, but the spectrum and waveform are drawn at most as often as the screen "
                     "refreshes: much less work for a large window at a high rate"));
  auto* layout = new QFormLayout(this);
  layout->addRow(QStringLiteral("Snapshot for&mat"), format);
  layout->addRow(screenPace);
  // The format is read from the item's data rather than its index. An index of -1 (nothing
  // selected) and a missing handler are both skipped.
  connect(format, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!setting_ && handlers_.format && index >= 0) {
      handlers_.format(static_cast<SnapshotFormat>(format->itemData(index).toInt()));
    }
  });
  connect(screenPace, &QCheckBox::toggled, this, [this](bool on) {
    if (!setting_ && handlers_.screenPace) handlers_.screenPace(on);
  });
}

void PictureSection::SetScreenPace(bool paced) {
  // Qt emits toggled synchronously inside setChecked when the state changes, so setting_ is still
  // true when the lambda runs and the handler stays silent.
  setting_ = true;
  screenPace->setChecked(paced);
  setting_ = false;
}

void PictureSection::SetFormat(SnapshotFormat chosen) {
  setting_ = true;
  format->setCurrentIndex(format->findData(static_cast<int>(chosen)));
  setting_ = false;
}

}  // namespace tavri
