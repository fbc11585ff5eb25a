/*
 * Builds the recording controls of the options window and passes only the user's edits to the
 * registered handlers. The setters raise setting_ around their changes, so the Qt signals those
 * changes still emit do not call the handlers back.
 */
#include "recorder/RecorderSection.h"

#include <QComboBox>
#include <QFormLayout>
#include <QSpinBox>

#include "recorder/RecorderOptions.h"

namespace tavri {

RecorderSection::RecorderSection() {
  keep_ = new QSpinBox(this);
  keep_->setObjectName(QStringLiteral("keepSeconds"));
  keep_->setRange(0, MaxKeepSeconds);
  keep_->setSuffix(QStringLiteral(" s"));
  // At 0, the lowest value, the box shows "off" instead of "0 s".
  keep_->setSpecialValueText(QStringLiteral("off"));
  keep_->setToolTip(
      QStringLiteral("Seconds of input kept and saved as a WAV of the same name beside each snapshot (Ctrl+S) or "
                     "CSV export (Ctrl+E); 0: off"));
  format_ = new QComboBox(this);
  format_->setObjectName(QStringLiteral("recordFormat"));
  // Each item carries its enum value as data, so the handler and SetFormat map formats by value,
  // not by row.
  format_->addItem(QStringLiteral("WAV"), static_cast<int>(AudioFileFormat::Wav));
  format_->addItem(QStringLiteral("FLAC"), static_cast<int>(AudioFileFormat::Flac));
  format_->setToolTip(QStringLiteral("File format of a recording of the input (Ctrl+R)"));
  auto* layout = new QFormLayout(this);
  layout->addRow(QStringLiteral("&Keep last seconds"), keep_);
  layout->addRow(QStringLiteral("Recording &format"), format_);
  connect(keep_, &QSpinBox::valueChanged, this, [this](int seconds) {
    if (!setting_ && keepChanged_) keepChanged_(seconds);
  });
  connect(format_, &QComboBox::currentIndexChanged, this, [this](int index) {
    // index is -1 when the box has no current item, and that case is skipped rather than cast to a
    // format.
    if (!setting_ && formatChanged_ && index >= 0)
      formatChanged_(static_cast<AudioFileFormat>(format_->itemData(index).toInt()));
  });
}

void RecorderSection::SetKeepSeconds(int seconds) {
  setting_ = true;
  keep_->setValue(seconds);
  setting_ = false;
}

void RecorderSection::SetFormat(AudioFileFormat format) {
  setting_ = true;
  format_->setCurrentIndex(format_->findData(static_cast<int>(format)));
  setting_ = false;
}

}  // namespace tavri
