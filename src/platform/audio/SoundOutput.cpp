/*
 * Wraps one libpulse simple playback stream of native-endian 16-bit mono samples. Open() builds
 * it, Write() blocks while the server's buffer is full, Flush() drops what is queued, and the
 * destructor frees it. Stream keeps pa_simple out of the header.
 */
#include "platform/audio/SoundOutput.h"

#include <pulse/error.h>
#include <pulse/simple.h>

namespace tavri {

struct SoundOutput::Stream {
  pa_simple* simple = nullptr;
};

std::unique_ptr<SoundOutput> SoundOutput::Open(std::uint32_t rate, std::string& error) {
  const pa_sample_spec spec{.format = PA_SAMPLE_S16NE, .rate = rate, .channels = 1};
  // About half a second queued at most; the server picks the rest.
  const std::uint32_t bytes = rate;  // rate / 2 samples of 2 bytes
  // Every field but tlength is -1, leaving it to the server.
  const pa_buffer_attr attr{.maxlength = static_cast<std::uint32_t>(-1),
                            .tlength = bytes,
                            .prebuf = static_cast<std::uint32_t>(-1),
                            .minreq = static_cast<std::uint32_t>(-1),
                            .fragsize = static_cast<std::uint32_t>(-1)};
  int code = 0;
  pa_simple* simple =
      pa_simple_new(nullptr, "Tavri", PA_STREAM_PLAYBACK, nullptr, "Audio file", &spec, nullptr, &attr, &code);
  if (simple == nullptr) {
    error = pa_strerror(code);
    return nullptr;
  }
  // The constructor is private, so std::make_unique cannot reach it.
  return std::unique_ptr<SoundOutput>(new SoundOutput(new Stream{simple}));
}

SoundOutput::SoundOutput(Stream* stream) : stream_(stream) {}

SoundOutput::~SoundOutput() {
  pa_simple_free(stream_->simple);
  delete stream_;
}

bool SoundOutput::Write(std::span<const std::int16_t> samples, std::string& error) {
  int code = 0;
  if (pa_simple_write(stream_->simple, samples.data(), samples.size_bytes(), &code) < 0) {
    error = pa_strerror(code);
    return false;
  }
  return true;
}

void SoundOutput::Flush() {
  int code = 0;
  pa_simple_flush(stream_->simple, &code);
}

}  // namespace tavri
