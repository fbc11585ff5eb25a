#pragma once
// The "Recording" section of the options window: the seconds of input kept
// for a snapshot or export, and the file format of a recording.

#include <QWidget>

#include <functional>

#include "recording/AudioFileWriter.h"

class QComboBox;
class QSpinBox;

namespace tavri {

class RecorderSection final : public QWidget {
 public:
  RecorderSection();

  // Called after the user changed a control (not after the setters).
  void OnKeepChanged(std::function<void(int seconds)> changed) { keepChanged_ = std::move(changed); }
  void OnFormatChanged(std::function<void(AudioFileFormat format)> changed) { formatChanged_ = std::move(changed); }
  void SetKeepSeconds(int seconds);
  void SetFormat(AudioFileFormat format);

 private:
  QSpinBox* keep_;
  QComboBox* format_;
  bool setting_ = false;  // a setter is running: no handler
  std::function<void(int)> keepChanged_;
  std::function<void(AudioFileFormat)> formatChanged_;
};

}  // namespace tavri
