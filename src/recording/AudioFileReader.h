#pragma once
// Reads an audio file as 16-bit mono samples, one block at a time: WAV,
// FLAC, Ogg Vorbis, MP3 and the other formats libsndfile reads (a library
// that knows the formats' corners, rather than parsers of our own). Memory
// stays the same whatever the file's length: one block of the file's frames
// is held at a time.
//
// Frames of several channels are mixed to one by averaging (rounded, halves
// to even) or one channel is taken. Samples of any encoding arrive scaled to
// 16 bits (a 16-bit file's samples unchanged), rounded and clipped at full
// scale (a float file's 1.0 reads 32767).
//
// libsndfile reads no further than the frame count it finds: for a
// variable-bit-rate MP3 without a Xing/Info frame that count is its estimate
// from the first frame's bit rate, so such a file may end early.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavri {

// The sample rates a file may have, Hz.
constexpr int MinFileRate = 8000;
constexpr int MaxFileRate = 192000;
// More channels than this is taken for a broken header.
constexpr int MaxFileChannels = 64;
// Channel argument: average every channel.
constexpr int MixChannels = -1;

struct AudioFileError {
  enum class Kind {
    CannotOpen,   // missing, a directory, no permission, a read error
    Unsupported,  // not an audio format or encoding that can be read
    Empty,        // no bytes, or no frames
    Corrupt,      // a malformed or truncated header or body
    BadHeader,    // header values out of range: channels, rate
    NoChannel,    // the chosen channel is not in the file
  };
  Kind Cause = Kind::CannotOpen;
  std::string Message;  // "<path>: <reason>", for the user
};

struct AudioFileInfo {
  int SampleRate = 0;       // Hz, MinFileRate..MaxFileRate
  int Channels = 0;         // 1..MaxFileChannels
  std::int64_t Frames = 0;  // as the header (or the decoder) states, > 0
  std::string Format;       // e.g. "WAV (Microsoft), Signed 16 bit PCM"
};

class AudioFileReader {
 public:
  // The reader for `path`, or nullptr with *error set. channel: 0-based, or
  // MixChannels.
  static std::unique_ptr<AudioFileReader> Open(const std::string& path, int channel, AudioFileError& error);
  ~AudioFileReader();
  AudioFileReader(const AudioFileReader&) = delete;
  AudioFileReader& operator=(const AudioFileReader&) = delete;

  const AudioFileInfo& Info() const { return info_; }

  // Reads up to out.size() mono samples (one per frame) and returns how many
  // were read: fewer only at the end of the file or on an error, 0 once
  // there is nothing more. After a short read Error() tells whether the file
  // ended cleanly (nullopt) or broke off: a decoder error, fewer frames than
  // Info().Frames, or a WAV data chunk cut short (Info().Frames then counts
  // the frames present, which are all read first).
  std::size_t Read(std::span<std::int16_t> out);
  // Drops up to `frames` frames; returns how many were dropped.
  std::int64_t Skip(std::int64_t frames);
  const std::optional<AudioFileError>& Error() const { return error_; }

 private:
  struct Handle;
  AudioFileReader(std::unique_ptr<Handle> handle, std::string path, int channel, AudioFileInfo info);

  std::unique_ptr<Handle> handle_;
  std::string path_;
  int channel_;
  AudioFileInfo info_;
  std::int64_t framesRead_ = 0;
  std::vector<float> frames_;  // one block of interleaved frames
  std::optional<AudioFileError> error_;
};

}  // namespace tavri
