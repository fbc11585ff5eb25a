#pragma once
// The picture options' section of the options window: "Snapshot format",
// annotated BMP or PNG with scales and caption, and "Draw at the screen's
// pace". A change by the user reaches the owner at once through its
// handler.

#include <QWidget>

#include <functional>

#include "pictures/PictureOptions.h"

class QCheckBox;
class QComboBox;

namespace tavri {

class PictureSection : public QWidget {
 public:
  struct Handlers {
    std::function<void(SnapshotFormat)> format;  // a format chosen
    std::function<void(bool)> screenPace;        // the pace ticked or not
  };

  explicit PictureSection(Handlers handlers, QWidget* parent = nullptr);

  // Show the option without calling a handler.
  void SetFormat(SnapshotFormat format);
  void SetScreenPace(bool paced);

  QComboBox* format;  // item data: the SnapshotFormat as an int
  QCheckBox* screenPace;

 private:
  Handlers handlers_;
  bool setting_ = false;
};

}  // namespace tavri
