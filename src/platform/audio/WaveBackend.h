#pragma once
// What the wave-input layer (WaveIn) needs from a sound source: probing and
// opening a 16-bit mono capture stream at a rate, starting and stopping it,
// and a millisecond clock. Implementations: PulseBackend (a source of a
// PulseAudio-protocol server), PortAudioBackend (a PortAudio input device),
// SoundInputs (whichever of the two serves the chosen input) and
// SimulatedBackend (tests drive signal, clock and device loss).
//
// Threads: every member function is called on the thread that uses the
// WaveIn layer (the user-interface thread). A started backend feeds samples
// to its CaptureSink on its own capture thread, or, for the simulated one, on
// the calling thread inside its Advance().

#include <cstddef>
#include <cstdint>

#include "platform/audio/WaveTypes.h"

namespace tavri {

// "Wave Port no longer connected": the result a recording device reports when
// it goes away while it records (unplugged, sound server gone). The number is
// the multimedia layer's MIDIERR_NODEVICE; its text names the cause exactly.
constexpr MMRESULT MIDIERR_NODEVICE = 68;

// Receives the samples of a started stream. Called on the capture thread:
// implementations copy and signal only (no allocation, no waiting on the
// user-interface thread).
class CaptureSink {
 public:
  virtual ~CaptureSink() = default;
  // `count` signed 16-bit mono samples in recording order.
  virtual void Capture(const std::int16_t* samples, std::size_t count) = 0;
  // The stream has failed for good (device gone); `code` tells why. May be
  // called on any thread, at most once is acted upon.
  virtual void Fail(MMRESULT code) = 0;
};

class WaveBackend {
 public:
  virtual ~WaveBackend() = default;

  // 0 if a stream at `rate` samples per second can be opened; opens nothing.
  [[nodiscard]] virtual MMRESULT Query(std::uint32_t rate) = 0;

  // Opens a stopped stream at `rate` that will feed `sink` once started. At
  // most one stream is open at a time. `sink` must outlive the stream.
  [[nodiscard]] virtual MMRESULT Open(std::uint32_t rate, CaptureSink& sink) = 0;

  // Starts feeding the sink. Starting a running stream does nothing.
  [[nodiscard]] virtual MMRESULT Start() = 0;

  // Stops feeding the sink. When Stop() returns, the sink is not called any
  // more and everything it wrote is visible to the caller. Stopping a stopped
  // (or failed) stream does nothing.
  virtual void Stop() = 0;

  // Stops if needed and closes the stream. Closing with none open does
  // nothing.
  virtual void Close() = 0;

  // Milliseconds from an arbitrary start, wrapping around at 2^32.
  [[nodiscard]] virtual std::uint32_t NowMs() const = 0;
};

}  // namespace tavri
