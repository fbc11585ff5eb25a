#pragma once
// Saved and drawn pictures as a feature of the main window: the snapshot's
// file format ([Snapshot] Format), drawing at the screen's pace ([Display]
// ScreenPace, FeatureHost::SetScreenPaced) and their section of the options
// window.
//
// With PNG chosen, the save button writes "<name>.Spec.png" (".Wave.png",
// ".Sona.png"): the display's picture with every feature's overlay drawn
// onto a copy as the screen shows it (scales, labels, tuning lines), a
// caption strip under it and the same facts as PNG text chunks: the mode,
// the date and time (UTC), the sample rate, the transform's length and
// window, the span of the scale and the cursors' read-outs as shown
// (SnapshotFacts.h). The display itself is not annotated. The picture
// dialog then offers PNG and JPEG pictures too. With BMP chosen (the
// default) the feature does nothing.

#include <QDateTime>

#include <functional>

#include "features/Feature.h"
#include "features/SnapshotWriter.h"
#include "pictures/PictureOptions.h"
#include "pictures/SnapshotFacts.h"

namespace tavri {

class FeatureHost;
class OptionsWindow;
class PictureSection;
class SpectrumSource;

class PicturesFeature final : public Feature, public SnapshotWriter {
 public:
  // Adds the section to `window`; both `host` and `window` must outlive the
  // feature.
  PicturesFeature(FeatureHost& host, OptionsWindow& window);

  SnapshotFormat Format() const { return format_; }
  // What choosing a format in the section does.
  void SetFormat(SnapshotFormat format);
  bool ScreenPaced() const { return screenPaced_; }
  // What ticking the pace in the section does, at once.
  void SetScreenPaced(bool paced);
  PictureSection& Section() { return *section_; }
  // The feature whose transform draws the picture; nullptr: the 512-point
  // rectangular transform. It must outlive this one.
  void SetSpectrumSource(const SpectrumSource* source) { source_ = source; }
  // The clock a snapshot's date and time are read from (UTC); the system's
  // by default.
  void SetClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

  // The facts of a snapshot of `scene` taken now.
  SnapshotFacts Facts(const SnapshotScene& scene) const;

  void LoadOptions(const OptionsStore& store) override;
  void StoreOptions(OptionsStore& store) const override;
  SnapshotWriter* Snapshots() override;

  std::string Extension() const override { return "png"; }
  bool WriteSnapshot(const SnapshotScene& scene, const QString& fileName, QString& error) override;

 private:
  FeatureHost& host_;
  PictureSection* section_;  // owned by the options window
  const SpectrumSource* source_ = nullptr;
  SnapshotFormat format_ = SnapshotFormat::Bmp;
  bool screenPaced_ = false;
  std::function<QDateTime()> clock_ = [] { return QDateTime::currentDateTimeUtc(); };
};

}  // namespace tavri
