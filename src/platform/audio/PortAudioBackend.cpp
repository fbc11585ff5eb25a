/*
 * Records PortAudio input into a CaptureSink and turns PortAudio's errors into multimedia result
 * codes. Open creates a per-stream StreamContext, which the static callbacks OnInput and
 * OnFinished reach through PortAudio's user pointer. Start runs the stream together with a
 * watchdog thread, Stop aborts it, and Close frees it. A failure seen by OnFinished or by the
 * watchdog goes through StreamContext::Fail, which reports it once. After that, Stop abandons the
 * stream instead of aborting it, and the destructor skips Pa_Terminate.
 */
#include "platform/audio/PortAudioBackend.h"

#include <cerrno>
#include <memory>
#include <utility>

#include "platform/audio/LibraryChatter.h"
#include "platform/audio/MonotonicClock.h"

namespace tavri {

namespace {

// Only ALSA's negated errno values are examined; any other host API or code gives MMSYSERR_ERROR.
// Example: an errorCode of -EBUSY gives MMSYSERR_ALLOCATED.
MMRESULT FromHostError() {
  const PaHostErrorInfo* info = Pa_GetLastHostErrorInfo();
  if (info != nullptr && info->hostApiType == paALSA) {
    switch (-info->errorCode) {
      case EBUSY:
      case EAGAIN: return MMSYSERR_ALLOCATED;
      case ENODEV:
      case ENOENT:
      case ENXIO: return MMSYSERR_BADDEVICEID;
      default: break;
    }
  }
  return MMSYSERR_ERROR;
}

MMRESULT FromPortAudio(PaError error) {
  switch (error) {
    case paNoError:  // also paFormatIsSupported
      return MMSYSERR_NOERROR;
    case paNotInitialized:
    case paHostApiNotFound:
    case paInvalidHostApi: return MMSYSERR_NODRIVER;
    case paNoDevice:
    case paInvalidDevice: return MMSYSERR_BADDEVICEID;
    case paDeviceUnavailable: return MMSYSERR_ALLOCATED;
    case paInvalidSampleRate:
    case paSampleFormatNotSupported:
    case paInvalidChannelCount:
    case paBadIODeviceCombination:
    case paIncompatibleHostApiSpecificStreamInfo: return WAVERR_BADFORMAT;
    case paInsufficientMemory: return MMSYSERR_NOMEM;
    case paUnanticipatedHostError: return FromHostError();
    default: return MMSYSERR_ERROR;
  }
}

}  // namespace

void PortAudioBackend::StreamContext::Fail() {
  // The exchange lets only the first caller, whether the watchdog or OnFinished, reach the sink.
  if (!failed.exchange(true)) {
    sink->Fail(MIDIERR_NODEVICE);
  }
}

PortAudioBackend::PortAudioBackend() {
  SilenceSoundLibraryChatter();
  // Kept rather than checked here: InputParameters reports it on every Query and Open.
  initialised_ = Pa_Initialize();
}

PortAudioBackend::~PortAudioBackend() {
  Close();
  // Once a stream has been abandoned its thread may still be stuck, and Pa_Terminate would wait
  // for it.
  if (initialised_ == paNoError && !anyAbandoned_) {
    Pa_Terminate();
  }
}

MMRESULT PortAudioBackend::InputParameters(PaStreamParameters& parameters) const {
  if (initialised_ != paNoError) {
    const MMRESULT code = FromPortAudio(initialised_);
    // A start-up failure with no specific mapping still reads as no driver, since PortAudio itself
    // did not start.
    return code == MMSYSERR_ERROR ? MMSYSERR_NODRIVER : code;
  }
  if (Pa_GetHostApiCount() <= 0 || Pa_GetDeviceCount() <= 0) {
    return MMSYSERR_NODRIVER;
  }
  // Example: with device_ left at paNoDevice the host's default input is used; if there is none,
  // the result is MMSYSERR_BADDEVICEID.
  const PaDeviceIndex device = device_ != paNoDevice ? device_ : Pa_GetDefaultInputDevice();
  const PaDeviceInfo* info = device == paNoDevice ? nullptr : Pa_GetDeviceInfo(device);
  if (info == nullptr || info->maxInputChannels < 1) {
    return MMSYSERR_BADDEVICEID;
  }
  parameters = PaStreamParameters{};
  parameters.device = device;
  parameters.channelCount = 1;
  parameters.sampleFormat = paInt16;
  parameters.suggestedLatency = info->defaultLowInputLatency;
  parameters.hostApiSpecificStreamInfo = nullptr;
  return MMSYSERR_NOERROR;
}

MMRESULT PortAudioBackend::Query(std::uint32_t rate) {
  PaStreamParameters input;
  // Any nonzero code means there is no usable input and is returned unchanged.
  if (const MMRESULT missing = InputParameters(input)) {
    return missing;
  }
  return FromPortAudio(Pa_IsFormatSupported(&input, nullptr, rate));
}

MMRESULT PortAudioBackend::Open(std::uint32_t rate, CaptureSink& sink) {
  // Only one stream at a time; a second Open fails until Close.
  if (stream_ != nullptr) {
    return MMSYSERR_ALLOCATED;
  }
  PaStreamParameters input;
  if (const MMRESULT missing = InputParameters(input)) {
    return missing;
  }
  auto context = std::make_unique<StreamContext>();
  context->sink = &sink;
  PaStream* stream = nullptr;
  // Input only (no output parameters), with FramesPerCallback frames asked for per callback and
  // clipping turned off.
  const PaError opened = Pa_OpenStream(&stream, &input, nullptr, rate, FramesPerCallback, paClipOff,
                                       &PortAudioBackend::OnInput, context.get());
  // On failure the context is freed by its unique_ptr and no member has changed.
  if (opened != paNoError) {
    return FromPortAudio(opened);
  }
  stream_ = stream;
  context_ = std::move(context);
  lost_ = false;
  // Set once the stream exists; OnFinished runs on every end of the stream, wanted or not.
  Pa_SetStreamFinishedCallback(stream_, &PortAudioBackend::OnFinished);
  return MMSYSERR_NOERROR;
}

MMRESULT PortAudioBackend::Start() {
  if (stream_ == nullptr) {
    // `lost_` tells a stream abandoned after a failure apart from one that was never opened.
    return lost_ ? MIDIERR_NODEVICE : MMSYSERR_INVALHANDLE;
  }
  // A failed stream is not touched again (see Abandon()).
  if (context_->failed.load()) {
    return MIDIERR_NODEVICE;
  }
  // Starting a stream that is already running does nothing, and its watchdog keeps running.
  if (Pa_IsStreamActive(stream_) == 1) {
    return MMSYSERR_NOERROR;
  }
  // Cleared before starting, so that a later end nobody asked for counts as a failure.
  context_->stopping.store(false);
  const MMRESULT started = FromPortAudio(Pa_StartStream(stream_));
  if (started == MMSYSERR_NOERROR) {
    StartWatchdog();
  }
  return started;
}

void PortAudioBackend::Stop() {
  if (stream_ == nullptr) {
    return;
  }
  // Stops the watchdog first, so it cannot call Fail while the stream is being stopped.
  StopWatchdog();
  if (context_->failed.load()) {
    Abandon();
    return;
  }
  // Set before aborting, so that OnFinished takes this end as requested.
  context_->stopping.store(true);
  if (Pa_IsStreamStopped(stream_) == 0) {
    Pa_AbortStream(stream_);
  }
  // Pairs with the release in OnInput: whatever the last callback wrote is
  // visible from here on.
  context_->callbacks.load(std::memory_order_acquire);
}

void PortAudioBackend::Close() {
  if (stream_ == nullptr) {
    return;
  }
  Stop();
  // Stop() may have abandoned the stream and cleared stream_; its context is then already
  // released.
  if (stream_ == nullptr) {  // abandoned
    return;
  }
  Pa_CloseStream(stream_);
  pastOverflows_ += context_->overflows.load();
  context_.reset();
  stream_ = nullptr;
}

void PortAudioBackend::Abandon() {
  // With `abandoned` set no callback starts touching the sink; one that is
  // touching it now is waited for (a copy of one period, not the stuck host
  // thread, which is never inside OnInput when it hangs).
  context_->abandoned.store(true);
  // New callbacks see `abandoned` and return paAbort; this loop waits only for one that was
  // already past that check.
  while (context_->inCallback.load()) {
    std::this_thread::yield();
  }
  pastOverflows_ += context_->overflows.load();
  stream_ = nullptr;
  // Left to the stream's thread, which may still run: never freed.
  static_cast<void>(context_.release());
  lost_ = true;
  anyAbandoned_ = true;
}

std::uint64_t PortAudioBackend::Overflows() const {
  // The count over closed streams plus the stream that is open now.
  return pastOverflows_ + (context_ != nullptr ? context_->overflows.load() : 0);
}

void PortAudioBackend::StartWatchdog() {
  StopWatchdog();
  // No watchdog thread exists at this point, because StopWatchdog() joined any earlier one.
  watchStop_ = false;
  // Given this stream's context by reference, so the watchdog watches only the stream it was
  // started for.
  watchdog_ = std::thread(&PortAudioBackend::Watch, this, std::ref(*context_));
}

void PortAudioBackend::StopWatchdog() {
  if (!watchdog_.joinable()) {
    return;
  }
  {
    const std::lock_guard lock(watchMutex_);
    // Written under the lock so that the wait's predicate cannot miss it.
    watchStop_ = true;
  }
  watchWake_.notify_one();
  watchdog_.join();
}

void PortAudioBackend::Watch(StreamContext& context) {
  using Clock = std::chrono::steady_clock;
  constexpr std::chrono::milliseconds checkEvery{100};
  std::uint64_t seen = context.callbacks.load(std::memory_order_relaxed);
  Clock::time_point lastInput = Clock::now();
  std::unique_lock lock(watchMutex_);
  // Wakes every 100 ms, or at once when stopped; the wait returns true only once watchStop_ is
  // set.
  while (!watchWake_.wait_for(lock, checkEvery, [this] { return watchStop_; })) {
    const std::uint64_t now = context.callbacks.load(std::memory_order_relaxed);
    if (now != seen) {
      seen = now;
      lastInput = Clock::now();
    } else if (Clock::now() - lastInput >= StallLimit) {
      context.Fail();
      return;
    }
  }
}

std::uint32_t PortAudioBackend::NowMs() const {
  return MonotonicMs();
}

int PortAudioBackend::OnInput(const void* input, void*, unsigned long frames, const PaStreamCallbackTimeInfo*,
                              PaStreamCallbackFlags status, void* opaque) {
  auto& context = *static_cast<StreamContext*>(opaque);
  // Sequentially consistent with Abandon(): either it sees this callback
  // running and waits, or this callback sees the abandonment.
  context.inCallback.store(true);
  if (context.abandoned.load()) {
    context.inCallback.store(false);
    return paAbort;
  }
  // Counts the callbacks that report an overflow, not the frames lost.
  if ((status & paInputOverflow) != 0) {
    context.overflows.fetch_add(1, std::memory_order_relaxed);
  }
  if (input != nullptr) {
    // The stream is mono, so frames equals the number of samples.
    context.sink->Capture(static_cast<const std::int16_t*>(input), frames);
  }
  // The release pairs with the acquire in Stop(); the watchdog reads the count relaxed, because it
  // needs only the number.
  context.callbacks.fetch_add(1, std::memory_order_release);
  context.inCallback.store(false);
  return paContinue;
}

void PortAudioBackend::OnFinished(void* opaque) {
  auto& context = *static_cast<StreamContext*>(opaque);
  // Called for every end of the stream; only an end nobody asked for means
  // the device has gone.
  context.inCallback.store(true);
  if (!context.stopping.load() && !context.abandoned.load()) {
    context.Fail();
  }
  context.inCallback.store(false);
}

}  // namespace tavri
