#pragma once
// Keeps the last seconds of input ([Record] KeepS, the "Recording" section's
// "Keep last seconds") as 16-bit samples at the capture rate, and saves them
// as a WAV of the same name beside every file the user saves (a snapshot,
// spectrum.bmp -> spectrum.wav; a spectrum export). 0 seconds keeps and
// saves none. A change of rate or of the seconds starts the ring afresh. A
// WAV that cannot be written shows the error box with its name and reason.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "features/Feature.h"
#include "recorder/SampleRing.h"

namespace tavri {

class FeatureHost;
class RecorderSection;

class KeepFeature final : public Feature {
 public:
  // Both must outlive the feature.
  KeepFeature(FeatureHost& host, RecorderSection& section);

  int KeepSeconds() const { return seconds_; }
  void SetKeepSeconds(int seconds);
  // The samples kept, oldest first.
  std::vector<std::int16_t> Kept() const { return ring_.Samples(); }
  // The WAV kept beside `saved`: its name with the extension ".wav".
  static std::filesystem::path KeptName(const std::filesystem::path& saved);

  void LoadOptions(const OptionsStore& store) override;
  void StoreOptions(OptionsStore& store) const override;
  // Processed buffers only, unlike a recording: the seconds kept end where
  // the picture ends, so a snapshot of the frozen display is saved with the
  // sound it shows, not with what came in after the freeze.
  void BufferProcessed(const std::int16_t* samples, int count) override;
  void FileSaved(const std::filesystem::path& path) override;

 private:
  void Resize();

  FeatureHost& host_;
  RecorderSection& section_;
  int seconds_;
  std::uint32_t rate_ = 0;  // rate of the samples kept
  SampleRing ring_;
};

}  // namespace tavri
