#pragma once
// SoundOutput: 16-bit mono samples played through the default output of the
// sound server (PulseAudio, or PipeWire through its PulseAudio protocol), as
// the analyser feeds them. libpulse's simple API: one blocking stream, which
// is all a player running at the file's own rate needs; a write waits only
// while the server's buffer (about half a second) is full.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace tavri {

class SoundOutput {
 public:
  // The stream at `rate` Hz, or nullptr with *error set to the server's
  // reason ("Connection refused").
  static std::unique_ptr<SoundOutput> Open(std::uint32_t rate, std::string& error);
  ~SoundOutput();
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;

  // Queues `samples` for playing; false with *error set when the stream
  // broke (the server went away).
  bool Write(std::span<const std::int16_t> samples, std::string& error);
  // Drops what is queued and not yet played (a seek, a pause).
  void Flush();

 private:
  struct Stream;
  explicit SoundOutput(Stream* stream);
  Stream* stream_;
};

}  // namespace tavri
