/*
 * Opens an audio file through libsndfile after checking the path, rejects out-of-range headers,
 * and decodes the file block by block into 16-bit mono samples. Every failure becomes an
 * AudioFileError whose message starts with the path. For WAV files Open reads libsndfile's log for
 * a data chunk cut short. Read reports that only after every present frame has been read, keeps
 * its first failure in error_ and returns 0 afterwards. Skip goes through Read, so it sets the
 * same errors.
 */
#include "recording/AudioFileReader.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/Numeric.h"

namespace tavri {

namespace {

// Frames read from the file at a time.
constexpr std::int64_t BlockFrames = 4096;

AudioFileError Failure(AudioFileError::Kind kind, const std::string& path, const std::string& reason) {
  return {.Cause = kind, .Message = path + ": " + reason};
}

// libsndfile's names of the container and the encoding.
std::string FormatName(int format) {
  auto name = [](int value) -> std::string {
    SF_FORMAT_INFO info{};
    info.format = value;
    // A nullptr file asks libsndfile about the format code alone; a failed query or a missing name
    // gives "unknown".
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) != 0 || info.name == nullptr) return "unknown";
    return info.name;
  };
  // The type mask picks the container and the sub mask the encoding, and the two names are joined
  // with ", ".
  return name(format & SF_FORMAT_TYPEMASK) + ", " + name(format & SF_FORMAT_SUBMASK);
}

// A WAV file whose data chunk the header makes longer than the file: the
// reason when it was cut short. libsndfile then reads what is there (and
// counts only those frames); its log records the chunk as
// "data : <stated> (should be <present>)". Programs that write as they go
// leave 0 or a huge placeholder in the size until they finish: such a file
// is read as it is.
std::optional<std::string> CutWavData(SNDFILE* file) {
  // Only the first 4096 bytes of the log are searched.
  std::string log(4096, '\0');
  sf_command(file, SFC_GET_LOG_INFO, log.data(), static_cast<int>(log.size()));
  const std::size_t line = log.find("\ndata : ");
  if (line == std::string::npos) return std::nullopt;
  const std::size_t should = log.find("(should be ", line);
  // The "(should be " must lie on the data line itself, before that line's next newline; otherwise
  // it belongs to another line.
  if (should == std::string::npos || should > log.find('\n', line + 1)) return std::nullopt;
  // 8 skips "\ndata : " and 11 skips "(should be ", landing on the numbers.
  const unsigned long long stated = std::strtoull(log.c_str() + line + 8, nullptr, 10);
  const unsigned long long present = std::strtoull(log.c_str() + should + 11, nullptr, 10);
  constexpr unsigned long long Placeholder = 0x7FFFF000;
  // Worked: "data : 1000000 (should be 400000)" gives stated above present, so a cut is reported.
  // A stated size of 0, one at or beyond Placeholder, or one no larger than present is not a cut.
  if (stated == 0 || stated >= Placeholder || stated <= present) return std::nullopt;
  return "truncated: the header states " + std::to_string(stated) + " bytes of samples, the file holds " +
         std::to_string(present);
}

// What the file system says before libsndfile is asked: a clearer reason
// than a failed open for a missing file, a directory or an empty file.
std::optional<AudioFileError> CheckPath(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code code;
  // not_found is tested before code, so a missing file gets its own message whether or not code is
  // set.
  const fs::file_status status = fs::status(path, code);
  if (status.type() == fs::file_type::not_found) {
    return Failure(AudioFileError::Kind::CannotOpen, path, "cannot open: no such file");
  }
  if (code) return Failure(AudioFileError::Kind::CannotOpen, path, "cannot open: " + code.message());
  if (status.type() == fs::file_type::directory) {
    return Failure(AudioFileError::Kind::CannotOpen, path, "cannot open: it is a directory");
  }
  // A size query that fails leaves code set and is not taken for empty; libsndfile then decides.
  if (status.type() == fs::file_type::regular && fs::file_size(path, code) == 0 && !code) {
    return Failure(AudioFileError::Kind::Empty, path, "empty: the file has no bytes");
  }
  return std::nullopt;
}

AudioFileError OpenFailure(const std::string& path, int code, int savedErrno) {
  using Kind = AudioFileError::Kind;
  switch (code) {
    case SF_ERR_UNRECOGNISED_FORMAT:
      return Failure(Kind::Unsupported, path, "unsupported: not an audio format that can be read");
    case SF_ERR_UNSUPPORTED_ENCODING:
      return Failure(Kind::Unsupported, path, "unsupported: the audio encoding cannot be read");
    case SF_ERR_MALFORMED_FILE:
      return Failure(Kind::Corrupt, path, std::string("corrupt or truncated: ") + sf_error_number(code));
    case SF_ERR_SYSTEM:
      // SF_ERR_SYSTEM with no saved errno falls through to libsndfile's generic text below.
      if (savedErrno != 0)
        return Failure(Kind::CannotOpen, path, std::string("cannot open: ") + std::strerror(savedErrno));
      break;
    default: break;
  }
  // libsndfile's own texts for the rest, e.g. a header it does not accept.
  return Failure(Kind::Corrupt, path, std::string("corrupt or truncated: ") + sf_error_number(code));
}

// A sample in libsndfile's float scale (16-bit s reads as s / 32768) to 16
// bits, rounded, clipped at full scale. NaN reads as 0.
std::int16_t ToSample(Extended value) {
  const Extended scaled = value * 32768;
  // The negated test also catches NaN, for which every comparison is false: NaN gives 0, and
  // anything at or below -32768 gives -32768.
  if (!(scaled > -32768)) return scaled < 0 ? -32768 : 0;
  // Worked: 1.0 scales to 32768 and clips to 32767; 0.5 scales to 16384 and is kept.
  if (scaled >= 32767) return 32767;
  return static_cast<std::int16_t>(Round(scaled));
}

}  // namespace

// Handle owns the SNDFILE and closes it when destroyed, so every early return in Open after
// sf_open closes the file.
struct AudioFileReader::Handle {
  SNDFILE* file = nullptr;
  std::optional<std::string> cut;  // why the samples end before the header says
  ~Handle() {
    if (file != nullptr) sf_close(file);
  }
};

std::unique_ptr<AudioFileReader> AudioFileReader::Open(const std::string& path, int channel, AudioFileError& error) {
  using Kind = AudioFileError::Kind;
  if (auto failure = CheckPath(path)) {
    error = *failure;
    return nullptr;
  }
  SF_INFO sf{};
  // errno is cleared first so that OpenFailure sees only an error set by this sf_open.
  errno = 0;
  auto handle = std::make_unique<Handle>();
  handle->file = sf_open(path.c_str(), SFM_READ, &sf);
  if (handle->file == nullptr) {
    error = OpenFailure(path, sf_error(nullptr), errno);
    return nullptr;
  }
  if (sf.channels < 1 || sf.channels > MaxFileChannels) {
    error = Failure(Kind::BadHeader, path,
                    "bad header: " + std::to_string(sf.channels) + " channels (1 to " +
                        std::to_string(MaxFileChannels) + " can be read)");
    return nullptr;
  }
  if (sf.samplerate < MinFileRate || sf.samplerate > MaxFileRate) {
    error = Failure(Kind::BadHeader, path,
                    "bad header: sample rate " + std::to_string(sf.samplerate) + " Hz (" + std::to_string(MinFileRate) +
                        " to " + std::to_string(MaxFileRate) + " Hz can be read)");
    return nullptr;
  }
  if (sf.frames <= 0) {
    error = Failure(Kind::Empty, path, "empty: the file holds no samples");
    return nullptr;
  }
  // channel is 0-based but the message counts from 1: channel 2 of a stereo file reads "no channel
  // 3: the file has 2".
  if (channel != MixChannels && (channel < 0 || channel >= sf.channels)) {
    error = Failure(Kind::NoChannel, path,
                    "no channel " + std::to_string(channel + 1) + ": the file has " + std::to_string(sf.channels));
    return nullptr;
  }
  // Only WAV files get the log check; the result waits in the handle until Read reaches the end.
  if ((sf.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAV) handle->cut = CutWavData(handle->file);
  AudioFileInfo info{
      .SampleRate = sf.samplerate, .Channels = sf.channels, .Frames = sf.frames, .Format = FormatName(sf.format)};
  return std::unique_ptr<AudioFileReader>(new AudioFileReader(std::move(handle), path, channel, std::move(info)));
}

AudioFileReader::AudioFileReader(std::unique_ptr<Handle> handle, std::string path, int channel, AudioFileInfo info)
    : handle_(std::move(handle)), path_(std::move(path)), channel_(channel), info_(std::move(info)) {
  // One block of interleaved frames: 4096 frames times the channel count floats, e.g. 8192 for
  // stereo.
  frames_.resize(static_cast<std::size_t>(BlockFrames * info_.Channels));
}

AudioFileReader::~AudioFileReader() = default;

std::size_t AudioFileReader::Read(std::span<std::int16_t> out) {
  // After any failure nothing more is read, so a caller sees 0 rather than samples past a break.
  if (error_) return 0;
  const int channels = info_.Channels;
  std::size_t done = 0;
  while (done < out.size()) {
    // One output sample is made per frame, so frames are requested, at most BlockFrames per call.
    const auto wanted = static_cast<sf_count_t>(std::min<std::size_t>(out.size() - done, BlockFrames));
    const sf_count_t got = sf_readf_float(handle_->file, frames_.data(), wanted);
    if (got > 0) {
      for (sf_count_t f = 0; f < got; ++f) {
        const float* frame = frames_.data() + f * channels;
        Extended sum = 0;
        if (channel_ != MixChannels) {
          sum = frame[channel_];
        } else {
          for (int c = 0; c < channels; ++c) sum += frame[c];
          // Mixing averages the channels: frames of 0.5 and -0.25 give 0.125, which is 4096 after
          // scaling.
          sum /= channels;
        }
        out[done + static_cast<std::size_t>(f)] = ToSample(sum);
      }
      done += static_cast<std::size_t>(got);
      framesRead_ += got;
    }
    // A short read ends the loop. The checks run in order: decoder error, fewer frames than the
    // header count, then a WAV chunk cut short; a clean end leaves error_ empty.
    if (got < wanted) {
      if (sf_error(handle_->file) != SF_ERR_NO_ERROR) {
        error_ = Failure(AudioFileError::Kind::Corrupt, path_,
                         std::string("corrupt: ") + sf_strerror(handle_->file) + " after " +
                             std::to_string(framesRead_) + " frames");
      } else if (framesRead_ < info_.Frames) {
        error_ = Failure(AudioFileError::Kind::Corrupt, path_,
                         "truncated: " + std::to_string(framesRead_) + " of " + std::to_string(info_.Frames) +
                             " frames could be read");
      } else if (handle_->cut) {
        error_ = Failure(AudioFileError::Kind::Corrupt, path_, *handle_->cut);
      }
      break;
    }
  }
  return done;
}

std::int64_t AudioFileReader::Skip(std::int64_t frames) {
  // The scratch buffer is at most one block, however many frames are skipped.
  std::vector<std::int16_t> scratch(static_cast<std::size_t>(std::min(frames, BlockFrames)));
  std::int64_t skipped = 0;
  while (skipped < frames) {
    const auto want = static_cast<std::size_t>(std::min<std::int64_t>(frames - skipped, BlockFrames));
    const std::size_t got = Read(std::span(scratch.data(), want));
    skipped += static_cast<std::int64_t>(got);
    if (got < want) break;
  }
  return skipped;
}

}  // namespace tavri
