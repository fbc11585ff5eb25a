#pragma once
// Writes 16-bit mono samples to a WAV or FLAC file, one block at a time
// (libsndfile does the formats). The WAV header is rewritten after every
// block, so the file written so far stays a valid file if the program stops
// later, and Flush() has what was written synced to the disk on a worker
// thread, without waiting for it.
//
// Every failure (the folder missing or not writable, the disk full) is kept
// as "<path>: <reason>" for the user; after a failed write the file is
// closed at once, holding the blocks written before it, and takes no more.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace tavri {

enum class AudioFileFormat { Wav, Flac };

class AudioFileWriter {
 public:
  // A new file at `path` (an existing one is replaced) of `rate` samples per
  // second, or nullptr with *error set to "<path>: <reason>".
  static std::unique_ptr<AudioFileWriter> Create(const std::filesystem::path& path, int rate, AudioFileFormat format,
                                                 std::string& error);
  // Closes the file (as Close does).
  ~AudioFileWriter();
  AudioFileWriter(const AudioFileWriter&) = delete;
  AudioFileWriter& operator=(const AudioFileWriter&) = delete;

  // Appends `samples`; false on a failure (Error() tells it; the file is
  // then closed) or once the file is closed.
  bool Append(std::span<const std::int16_t> samples);
  // Starts syncing what was written to the disk, unless a sync is still
  // under way, and returns at once; false when the previous sync failed (the
  // file is then closed, as after a failed write).
  bool Flush();
  // Finishes the file; false when that fails or an earlier step did.
  bool Close();

  const std::filesystem::path& Path() const { return path_; }
  // Frames (samples) written so far.
  std::int64_t Frames() const { return frames_; }
  // Size of the file on disk now, bytes (0 when it cannot be told).
  std::int64_t Bytes() const;
  const std::optional<std::string>& Error() const { return error_; }
  bool IsOpen() const { return handle_ != nullptr; }

 private:
  struct Handle;
  AudioFileWriter(std::unique_ptr<Handle> handle, std::filesystem::path path);
  void Fail(const std::string& reason);

  std::unique_ptr<Handle> handle_;
  std::filesystem::path path_;
  std::int64_t frames_ = 0;
  std::optional<std::string> error_;
};

// The format named in the options file ("wav", "flac"; any case), or nullopt.
std::optional<AudioFileFormat> ParseAudioFileFormat(const std::string& name);
// "wav" or "flac": the options file's name and the file name's extension.
const char* AudioFileFormatName(AudioFileFormat format);

}  // namespace tavri
