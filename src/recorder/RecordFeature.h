#pragma once
// Records the input to a file on request: "Record" in the toolbar's
// right-click menu or Ctrl+R starts and stops it. The file goes into the
// snapshot folder as "tavri-YYYYMMDD-HHMMSS.wav" (or .flac, [Record] Format,
// the "Recording" section's "Recording format"), 16-bit mono at the capture
// rate, every captured buffer appended, also while the display is frozen or
// the throughput monitor skips buffers, so that the file has no gaps; it is
// handed to the disk about once a second of input and stays a valid file if
// the program stops. While recording the caption reads
// " - recording M:SS, N kB" (kB of 1000 bytes), renewed four times a second
// of input.
//
// A write error, a change of rate or the input lost stops the recording,
// closes the file validly and says so in the error box (name and reason).

#include <QString>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "features/Feature.h"
#include "recording/AudioFileWriter.h"

class QAction;

namespace tavri {

class FeatureHost;
class RecorderSection;

class RecordFeature final : public Feature {
 public:
  // Both must outlive the feature.
  RecordFeature(FeatureHost& host, RecorderSection& section);
  ~RecordFeature() override;

  bool Recording() const { return writer_ != nullptr; }
  // Starts or stops, as the menu entry and the key do.
  void Toggle();
  // The file being written, or the last one written.
  const std::filesystem::path& File() const { return file_; }
  AudioFileFormat Format() const { return format_; }
  void SetFormat(AudioFileFormat format);
  QAction& Action() { return *action_; }

  void LoadOptions(const OptionsStore& store) override;
  void StoreOptions(OptionsStore& store) const override;
  void BufferCaptured(const std::int16_t* samples, int count) override;
  void InputLost(bool lost) override;

 private:
  void Start();
  // Closes the file; `why`, when not empty, goes to the error box.
  void Stop(const QString& why = {});
  void ShowProgress();

  FeatureHost& host_;
  RecorderSection& section_;
  QAction* action_;  // owned by the main window
  AudioFileFormat format_ = AudioFileFormat::Wav;
  std::unique_ptr<AudioFileWriter> writer_;
  std::filesystem::path file_;
  std::uint32_t rate_ = 0;
  std::int64_t shownAt_ = 0;    // frames written when the caption was last renewed
  std::int64_t flushedAt_ = 0;  // frames written when last handed to the disk
};

}  // namespace tavri
