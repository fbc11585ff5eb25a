#include "recording/AudioFileWriter.h"

#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <system_error>

namespace tavri {

// The file's descriptor is ours (libsndfile closes it with the file), so
// that the disk can be synced on a worker thread: an fsync may take tens of
// milliseconds, longer than the capture ring lasts at 48000 Hz, and must not
// hold up the thread that takes the buffers.
struct AudioFileWriter::Handle {
  SNDFILE* File = nullptr;
  int Fd = -1;
  std::future<int> Sync;  // the running or finished sync: 0 or its errno

  // Waits for a sync under way; its errno, 0 when it succeeded or none ran.
  int AwaitSync() { return Sync.valid() ? Sync.get() : 0; }
};

namespace {

// Why the last call on `file` (or the open, for nullptr) failed: the
// system's reason where there is one (it names "No space left on device"),
// else libsndfile's.
std::string Reason(SNDFILE* file, int savedErrno) {
  if (savedErrno != 0) return std::strerror(savedErrno);
  const char* text = sf_strerror(file);
  return text != nullptr && *text != '\0' ? text : "write failed";
}

}  // namespace

std::unique_ptr<AudioFileWriter> AudioFileWriter::Create(const std::filesystem::path& path, int rate,
                                                         AudioFileFormat format, std::string& error) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 1;
  info.format =
      format == AudioFileFormat::Flac ? (SF_FORMAT_FLAC | SF_FORMAT_PCM_16) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  std::error_code code;
  if (!std::filesystem::is_directory(path.parent_path().empty() ? "." : path.parent_path(), code)) {
    error = path.string() + ": " + "the folder does not exist";
    return nullptr;
  }
  errno = 0;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = path.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  SNDFILE* file = sf_open_fd(fd, SFM_WRITE, &info, SF_TRUE);
  const int saved = errno;
  if (file == nullptr) {
    ::close(fd);
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    error = path.string() + ": " + Reason(nullptr, saved);
    return nullptr;
  }
  // The header follows every write, so the file is valid at every point.
  sf_command(file, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
  auto handle = std::make_unique<Handle>();
  handle->File = file;
  handle->Fd = fd;
  return std::unique_ptr<AudioFileWriter>(new AudioFileWriter(std::move(handle), path));
}

AudioFileWriter::AudioFileWriter(std::unique_ptr<Handle> handle, std::filesystem::path path)
    : handle_(std::move(handle)), path_(std::move(path)) {}

AudioFileWriter::~AudioFileWriter() {
  Close();
}

void AudioFileWriter::Fail(const std::string& reason) {
  if (!error_) error_ = path_.string() + ": " + reason;
  if (handle_) {
    handle_->AwaitSync();
    sf_close(handle_->File);
    handle_.reset();
  }
}

bool AudioFileWriter::Append(std::span<const std::int16_t> samples) {
  if (!handle_) return false;
  if (samples.empty()) return true;
  errno = 0;
  const sf_count_t wrote = sf_write_short(handle_->File, samples.data(), static_cast<sf_count_t>(samples.size()));
  const int saved = errno;
  if (wrote > 0) frames_ += wrote;
  if (wrote != static_cast<sf_count_t>(samples.size())) {
    Fail(Reason(handle_->File, saved));
    return false;
  }
  return true;
}

// The header is current after every block already; what is left is the
// disk. The previous sync's failure is reported here; a sync still under
// way is left to finish rather than waited for.
bool AudioFileWriter::Flush() {
  if (!handle_) return false;
  std::future<int>& sync = handle_->Sync;
  if (sync.valid()) {
    if (sync.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return true;
    if (const int failed = sync.get(); failed != 0) {
      Fail(std::strerror(failed));
      return false;
    }
  }
  sync = std::async(std::launch::async, [fd = handle_->Fd] { return ::fsync(fd) == 0 ? 0 : errno; });
  return true;
}

bool AudioFileWriter::Close() {
  if (!handle_) return !error_;
  const int synced = handle_->AwaitSync();
  errno = 0;
  const int result = sf_close(handle_->File);
  const int saved = errno;
  handle_.reset();
  if (synced != 0 && !error_) error_ = path_.string() + ": " + std::strerror(synced);
  if (result != 0 && !error_)
    error_ = path_.string() + ": " + (saved != 0 ? std::strerror(saved) : sf_error_number(result));
  return !error_;
}

std::int64_t AudioFileWriter::Bytes() const {
  std::error_code code;
  const auto size = std::filesystem::file_size(path_, code);
  return code ? 0 : static_cast<std::int64_t>(size);
}

std::optional<AudioFileFormat> ParseAudioFileFormat(const std::string& name) {
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "wav") return AudioFileFormat::Wav;
  if (lower == "flac") return AudioFileFormat::Flac;
  return std::nullopt;
}

const char* AudioFileFormatName(AudioFileFormat format) {
  return format == AudioFileFormat::Flac ? "flac" : "wav";
}

}  // namespace tavri
