#pragma once
// The real sound source: PortAudio's default input device, recorded as
// 16-bit mono at the rate asked for.
//
// Result codes: PortAudio's failures become the multimedia codes that name
// their cause: no sound system or no device at all -> MMSYSERR_NODRIVER; no
// default input device -> MMSYSERR_BADDEVICEID; device busy or unavailable
// -> MMSYSERR_ALLOCATED; rate or sample format refused -> WAVERR_BADFORMAT;
// out of memory -> MMSYSERR_NOMEM; anything else -> MMSYSERR_ERROR.
//
// A device that goes away while it records is reported to the sink as
// MIDIERR_NODEVICE ("Wave Port no longer connected"); WaveIn::Pump() passes it
// on to the device failure handler. Two signs are watched: the stream ending
// on its own (PortAudio's stream-finished callback), and a started stream
// that delivers no input for StallLimit (a sound server that dies can leave
// the stream running but silent). The latter is checked by a watchdog thread
// that runs while the stream is started; it shares only atomics with the
// capture callback.
//
// A failed stream is abandoned rather than stopped: when a PulseAudio server
// dies, the ALSA pulse plugin can deadlock PortAudio's capture thread, and
// stopping the stream would then wait for that thread forever. The abandoned
// stream's callback never touches the sink again; the stream's memory is
// left to the end of the process, and PortAudio is then not terminated
// (which would wait for the same thread).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include <portaudio.h>

#include "platform/audio/WaveBackend.h"

namespace tavri {

class PortAudioBackend final : public WaveBackend {
 public:
  // Frames PortAudio hands to the capture callback at a time.
  static constexpr unsigned long FramesPerCallback = 256;
  // Longest time a started stream may go without input before its device
  // counts as gone. Generous: a sound server may take over a second to
  // deliver the first input after a start.
  static constexpr std::chrono::milliseconds StallLimit{3000};

  // Initialises PortAudio (with the libraries' start-up chatter silenced). A
  // failure here is kept and reported by every Query and Open.
  PortAudioBackend();
  ~PortAudioBackend() override;
  PortAudioBackend(const PortAudioBackend&) = delete;
  PortAudioBackend& operator=(const PortAudioBackend&) = delete;

  MMRESULT Query(std::uint32_t rate) override;
  MMRESULT Open(std::uint32_t rate, CaptureSink& sink) override;
  // MIDIERR_NODEVICE once the stream has failed.
  MMRESULT Start() override;
  void Stop() override;
  void Close() override;
  std::uint32_t NowMs() const override;

  // Callbacks in which PortAudio reported lost input (an overflow: the
  // capture thread was not scheduled in time), over every stream so far.
  std::uint64_t Overflows() const;

  // The input device of the next Query and Open; paNoDevice: the default.
  void SetDevice(PaDeviceIndex device) { device_ = device; }

 private:
  // What the capture callback may touch: one per stream, so that a stream
  // left behind after a failure can never reach a later stream's sink.
  struct StreamContext {
    CaptureSink* sink = nullptr;
    std::atomic<bool> stopping{false};   // an end asked for by Stop()
    std::atomic<bool> failed{false};     // failure reported to the sink
    std::atomic<bool> abandoned{false};  // the sink must not be touched
    std::atomic<bool> inCallback{false};
    std::atomic<std::uint64_t> callbacks{0};
    std::atomic<std::uint64_t> overflows{0};
    void Fail();
  };

  static int OnInput(const void* input, void* output, unsigned long frames, const PaStreamCallbackTimeInfo* time,
                     PaStreamCallbackFlags status, void* context);
  static void OnFinished(void* context);

  // The default input device's parameters, or the reason there are none.
  MMRESULT InputParameters(PaStreamParameters& parameters) const;

  // Leaves the failed stream behind for good (see above).
  void Abandon();

  // The watchdog thread's body, and its start and stop on the UI thread.
  void Watch(StreamContext& context);
  void StartWatchdog();
  void StopWatchdog();

  PaError initialised_;
  PaDeviceIndex device_ = paNoDevice;
  PaStream* stream_ = nullptr;
  // Released, not freed, when its stream is abandoned (see Abandon()).
  std::unique_ptr<StreamContext> context_;
  bool lost_ = false;  // the last stream was abandoned
  bool anyAbandoned_ = false;
  std::uint64_t pastOverflows_ = 0;

  std::thread watchdog_;
  std::mutex watchMutex_;
  std::condition_variable watchWake_;
  bool watchStop_ = false;  // guarded by watchMutex_
};

}  // namespace tavri
