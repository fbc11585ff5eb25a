#include "settings/ConfigFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace tavri {
namespace {

// errno after a failed call, never 0 (a failure must not read as success).
int LastError() {
  return errno != 0 ? errno : EIO;
}

// Reads up to `size` bytes, retrying after interruptions and short reads.
// Returns the number of bytes read (less than `size` only at the end of the
// file), or -1 with errno set.
ssize_t ReadFully(int fd, std::uint8_t* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

bool WriteFully(int fd, const std::uint8_t* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

int ReadRecord(SpecDataBytes& bytes, const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return LastError();
  const ssize_t n = ReadFully(fd, bytes.data(), bytes.size());
  int result = 0;
  if (n < 0) {
    result = LastError();
  } else if (static_cast<std::size_t>(n) < bytes.size()) {
    result = ConfigShortRecord;
  }
  ::close(fd);
  return result;
}

void LimitFromAbove(std::uint16_t& value, std::uint16_t maximum) {
  if (value > maximum) value = maximum;
}

// Creates a new, empty temporary file beside `file` and opens it for writing.
// The name carries the process id and an attempt number; a name left behind
// by an earlier crash is skipped. Returns -1 on failure.
int CreateTemporary(const std::filesystem::path& file, std::filesystem::path& temporary) {
  constexpr int Attempts = 100;
  for (int attempt = 0; attempt < Attempts; ++attempt) {
    temporary = file;
    temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    // Mode 0666 as for any newly created file; the umask narrows it.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

int ReadSpecData(TSpecData& target, const std::filesystem::path& file, const SliderMaxima& maxima) {
  SpecDataBytes bytes{};
  const int result = ReadRecord(bytes, file);
  if (result == 0) {
    target = DecodeSpecData(bytes);
  }
  LimitFromAbove(target.SpecGainPos, maxima.specGain);
  LimitFromAbove(target.WaveGainPos, maxima.waveGain);
  LimitFromAbove(target.AvgCount, maxima.avg);
  return result;
}

void WriteSpecData(const TSpecData& record, const std::filesystem::path& file) {
  std::error_code ignored;
  if (file.has_parent_path()) {
    std::filesystem::create_directories(file.parent_path(), ignored);
  }
  std::filesystem::path temporary;
  const int fd = CreateTemporary(file, temporary);
  if (fd < 0) return;
  const SpecDataBytes bytes = EncodeSpecData(record);
  // The data must be on disk before the rename makes it the file's content.
  bool written = WriteFully(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  written = (::close(fd) == 0) && written;
  if (!written || ::rename(temporary.c_str(), file.c_str()) != 0) {
    ::unlink(temporary.c_str());
  }
}

}  // namespace tavri
