#include "pictures/PictureSection.h"

#include <QComboBox>
#include <QFormLayout>

#include <utility>

namespace tavri {

PictureSection::PictureSection(std::function<void(SnapshotFormat)> changed, QWidget* parent)
    : QWidget(parent), changed_(std::move(changed)) {
  format = new QComboBox(this);
  format->setObjectName(QStringLiteral("snapshotFormat"));
  format->addItem(QStringLiteral("BMP, annotated"), static_cast<int>(SnapshotFormat::Bmp));
  format->addItem(QStringLiteral("PNG with scales and caption"), static_cast<int>(SnapshotFormat::Png));
  format->setToolTip(
      QStringLiteral("File format of a saved picture (Save): a Windows bitmap annotated with the rate and cursors, "
                     "or a PNG picture with the scales as shown, a caption and its facts as text; with PNG the "
                     "viewer opens PNG and JPEG pictures too"));
  auto* layout = new QFormLayout(this);
  layout->addRow(QStringLiteral("Snapshot f&ormat"), format);
  connect(format, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!setting_ && changed_ && index >= 0) changed_(static_cast<SnapshotFormat>(format->itemData(index).toInt()));
  });
}

void PictureSection::SetFormat(SnapshotFormat chosen) {
  setting_ = true;
  format->setCurrentIndex(format->findData(static_cast<int>(chosen)));
  setting_ = false;
}

}  // namespace tavri
