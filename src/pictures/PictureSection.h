#pragma once
// The picture options' section of the options window: "Snapshot format",
// annotated BMP or PNG with scales and caption. A change by the user
// reaches the owner at once through `changed`.

#include <QWidget>

#include <functional>

#include "pictures/PictureOptions.h"

class QComboBox;

namespace tavri {

class PictureSection : public QWidget {
 public:
  explicit PictureSection(std::function<void(SnapshotFormat)> changed, QWidget* parent = nullptr);

  // Shows `format` without calling `changed`.
  void SetFormat(SnapshotFormat format);

  QComboBox* format;  // item data: the SnapshotFormat as an int

 private:
  std::function<void(SnapshotFormat)> changed_;
  bool setting_ = false;
};

}  // namespace tavri
