#pragma once
// A snapshot written in a format of a feature's own in place of the
// annotated Windows bitmap (Feature::Snapshots). The main window still runs
// the save dialog, adds the mode's suffix with the writer's extension and
// asks before a file is replaced; the writer only makes the file.
#include <QImage>
#include <QString>

#include <string>

#include "core/Modes.h"

namespace tavri {

// What the display showed when the user saved it.
struct SnapshotScene {
  // The display's picture in its logical pixels with the features' overlays
  // (scales, labels, tuning lines) drawn onto it as the screen shows them;
  // QImage::Format_RGB32. The display's own picture is left untouched.
  QImage picture;
  ShownMode shown = ShownMode::None;
  // The cursor bar's texts as shown: the read-outs with their units ("hz"
  // or "ms"; the middle one's title "Shift" or "Freq " and unit "Hz"), and
  // the two ends of the scale under the picture (Hz, or ms in waveform).
  QString mark, markUnit;
  QString space, spaceUnit;
  QString middleTitle, middle, middleUnit;
  QString scaleLow, scaleHigh;
};

class SnapshotWriter {
 public:
  virtual ~SnapshotWriter() = default;
  // The extension of the file name, without its dot ("png"): a spectrum is
  // saved as "<name>.Spec.png".
  virtual std::string Extension() const = 0;
  // Writes `scene` to `fileName`, replacing a file there. On failure returns
  // false with `error` the reason, for the error box.
  virtual bool WriteSnapshot(const SnapshotScene& scene, const QString& fileName, QString& error) = 0;
};

}  // namespace tavri
