// libFuzzer target (built with Clang only): any bytes as an audio file. The
// reader opens them or says why not, reads to the end or stops with an error
// naming the file, never returns more samples than the frames it stated,
// and never touches memory it does not own (AddressSanitizer).

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "recording/AudioFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int fd = memfd_create("tavri-fuzz", 0);
  if (fd < 0) return 0;
  for (std::size_t done = 0; done < size;) {
    const ssize_t wrote = write(fd, data + done, size - done);
    if (wrote <= 0) break;
    done += static_cast<std::size_t>(wrote);
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  tavri::AudioFileError error;
  auto reader = tavri::AudioFileReader::Open(path, tavri::MixChannels, error);
  if (!reader) {
    if (error.Message.rfind(path + ": ", 0) != 0) std::abort();
  } else {
    std::array<std::int16_t, 700> block{};
    std::int64_t total = 0;
    for (std::size_t got = block.size(); got == block.size();) {
      got = reader->Read(block);
      total += static_cast<std::int64_t>(got);
    }
    if (total > reader->Info().Frames) std::abort();
    if (reader->Error() && reader->Error()->Message.rfind(path + ": ", 0) != 0) std::abort();
  }
  reader.reset();
  close(fd);
  return 0;
}
