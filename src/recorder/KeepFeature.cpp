/*
 * Keeps a SampleRing of seconds times the rate, pushes each processed buffer into it, and on each
 * saved file writes the ring's samples as a WAV beside that file. The rate starts at 0 and is
 * learnt from the host's state with each buffer, so the ring has size 0 before the first buffer.
 */
#include "recorder/KeepFeature.h"

#include <QString>

#include <algorithm>
#include <string>

#include "features/FeatureHost.h"
#include "recorder/RecorderOptions.h"
#include "recorder/RecorderSection.h"
#include "recording/AudioFileWriter.h"
#include "snapshot/SnapshotDialogs.h"

namespace tavri {

KeepFeature::KeepFeature(FeatureHost& host, RecorderSection& section)
    : host_(host), section_(section), seconds_(DefaultKeepSeconds) {
  // The section shows the default before any options load.
  section_.SetKeepSeconds(seconds_);
  section_.OnKeepChanged([this](int seconds) { SetKeepSeconds(seconds); });
}

void KeepFeature::SetKeepSeconds(int seconds) {
  // A negative value gives 0, which keeps nothing.
  seconds_ = std::clamp(seconds, 0, MaxKeepSeconds);
  section_.SetKeepSeconds(seconds_);
  Resize();
}

void KeepFeature::Resize() {
  // The size is counted in samples: 10 s at 48000 Hz is 480000.
  ring_.Reset(static_cast<std::size_t>(seconds_) * rate_);
}

std::filesystem::path KeepFeature::KeptName(const std::filesystem::path& saved) {
  std::filesystem::path name = saved;
  // spectrum.bmp gives spectrum.wav; a name without an extension gets ".wav" appended.
  return name.replace_extension(".wav");
}

void KeepFeature::LoadOptions(const OptionsStore& store) {
  SetKeepSeconds(LoadKeepSeconds(store));
}

void KeepFeature::StoreOptions(OptionsStore& store) const {
  StoreKeepSeconds(seconds_, store);
}

void KeepFeature::BufferProcessed(const std::int16_t* samples, int count) {
  const std::uint32_t rate = host_.State().SampleRate;
  // A new rate resets the ring and drops the samples kept at the old one.
  if (rate != rate_) {
    rate_ = rate;
    Resize();
  }
  if (count > 0) ring_.Push(samples, static_cast<std::size_t>(count));
}

void KeepFeature::FileSaved(const std::filesystem::path& path) {
  if (seconds_ == 0 || ring_.Size() == 0) return;
  const std::vector<std::int16_t> kept = ring_.Samples();
  std::string error;
  auto writer = AudioFileWriter::Create(KeptName(path), static_cast<int>(rate_), AudioFileFormat::Wav, error);
  if (writer) {
    writer->Append(kept);
    writer->Close();
    // An error raised by Close is reported too.
    if (writer->Error()) error = *writer->Error();
  }
  // An empty error means that both the create and the write succeeded.
  if (!error.empty()) host_.Dialogs().ShowError(QStringLiteral("Cannot write %1").arg(QString::fromStdString(error)));
}

}  // namespace tavri
