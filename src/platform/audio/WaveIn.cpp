/*
 * Emulates a wave-input device over a WaveBackend, holding at most one Device: its handle,
 * receiver, the CaptureQueue the capture thread fills and the count of headers it holds. The
 * header calls move a header through PREPARED, INQUEUE and DONE; waveInAddBuffer hands it to the
 * queue, the capture thread fills it and signals notifier_, and Pump() on the user-interface
 * thread hands filled headers back as MM_WIM_DATA. A device must be reset until it holds no
 * headers before waveInClose succeeds.
 */
#include "platform/audio/WaveIn.h"

#include <array>
#include <cstddef>
#include <utility>

#include "platform/audio/CaptureQueue.h"

namespace tavri {

struct WaveIn::Device {
  // The queue signals the layer's notifier, so filled headers and failures make NotifyFd()
  // readable.
  Device(WaveInHandle h, WaveMessageSink* r, EventNotifier& notifier) : handle(h), receiver(r), queue(notifier) {}
  WaveInHandle handle;
  WaveMessageSink* receiver;
  CaptureQueue queue;
  // Counts headers from waveInAddBuffer until HandBack; waveInClose refuses while it is above
  // zero.
  std::size_t held = 0;  // headers queued and not yet handed back
  bool started = false;
};

namespace {

bool IsCaptureFormat(const WaveFormat& format) {
  // At 8000 Hz, nAvgBytesPerSec must be 16000; a rate of 0 is refused.
  return format.wFormatTag == WAVE_FORMAT_PCM && format.nChannels == 1 && format.wBitsPerSample == 16 &&
         format.nBlockAlign == 2 && format.nSamplesPerSec > 0 && format.nAvgBytesPerSec == 2 * format.nSamplesPerSec;
}

bool HeaderArgumentsValid(const WaveHeader* header, std::uint32_t size) {
  return header != nullptr && size >= WaveHeaderSize;
}

}  // namespace

WaveIn::WaveIn(WaveBackend& backend) : backend_(backend) {}

WaveIn::~WaveIn() {
  if (device_) {
    backend_.Close();
  }
}

WaveIn::Device* WaveIn::Find(WaveInHandle handle) const {
  if (handle == 0 || !device_ || device_->handle != handle) {
    return nullptr;
  }
  return device_.get();
}

MMRESULT WaveIn::waveInOpen(WaveInHandle* slot, const WaveFormat& format, WaveMessageSink* receiver,
                            std::uint32_t flags) {
  const bool query = (flags & WAVE_FORMAT_QUERY) != 0;
  // Without the query bit the flags must be exactly CALLBACK_WINDOW; with it, other bits are
  // ignored.
  if (!query && flags != CALLBACK_WINDOW) {
    return MMSYSERR_INVALFLAG;
  }
  if (!query && (slot == nullptr || receiver == nullptr)) {
    return MMSYSERR_INVALPARAM;
  }
  if (!IsCaptureFormat(format)) {
    return WAVERR_BADFORMAT;
  }
  // Answered before the open-device check, so a query works while a device is open.
  if (query) {
    return backend_.Query(format.nSamplesPerSec);
  }
  if (device_) {
    return MMSYSERR_ALLOCATED;
  }
  // Handles count up from 1 and lastHandle_ advances only after the backend opens, so 0 and a
  // closed device's handle fail Find().
  auto device = std::make_unique<Device>(lastHandle_ + 1, receiver, notifier_);
  if (const MMRESULT opened = backend_.Open(format.nSamplesPerSec, device->queue)) {
    return opened;
  }
  lastHandle_ = device->handle;
  device_ = std::move(device);
  *slot = lastHandle_;
  // Posted after device_ is set, so the receiver's handling of it can use the handle.
  receiver->PostWaveMessage({MM_WIM_OPEN, lastHandle_, nullptr});
  return MMSYSERR_NOERROR;
}

MMRESULT WaveIn::waveInPrepareHeader(WaveInHandle device, WaveHeader* header, std::uint32_t size) {
  if (Find(device) == nullptr) {
    return MMSYSERR_INVALHANDLE;
  }
  if (!HeaderArgumentsValid(header, size)) {
    return MMSYSERR_INVALPARAM;
  }
  header->dwFlags |= WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT WaveIn::waveInUnprepareHeader(WaveInHandle device, WaveHeader* header, std::uint32_t size) {
  if (Find(device) == nullptr) {
    return MMSYSERR_INVALHANDLE;
  }
  if (!HeaderArgumentsValid(header, size)) {
    return MMSYSERR_INVALPARAM;
  }
  if ((header->dwFlags & WHDR_INQUEUE) != 0) {
    return WAVERR_STILLPLAYING;
  }
  header->dwFlags &= ~WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT WaveIn::waveInAddBuffer(WaveInHandle device, WaveHeader* header, std::uint32_t size) {
  Device* open = Find(device);
  if (open == nullptr) {
    return MMSYSERR_INVALHANDLE;
  }
  if (!HeaderArgumentsValid(header, size)) {
    return MMSYSERR_INVALPARAM;
  }
  if ((header->dwFlags & WHDR_PREPARED) == 0) {
    return WAVERR_UNPREPARED;
  }
  if ((header->dwFlags & WHDR_INQUEUE) != 0) {
    return WAVERR_STILLPLAYING;
  }
  // The block must hold at least one sample.
  if (header->lpData == nullptr || header->dwBufferLength < sizeof(std::int16_t)) {
    return MMSYSERR_INVALPARAM;
  }
  // Keeps held within the array waveInReset collects headers into.
  if (open->held == CaptureQueue::MaxHeaders) {
    return MMSYSERR_NOMEM;
  }
  header->dwBytesRecorded = 0;
  // A header from an earlier round loses DONE; PREPARED stays.
  header->dwFlags = (header->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
  ++open->held;
  open->queue.Queue(header);
  return MMSYSERR_NOERROR;
}

MMRESULT WaveIn::waveInStart(WaveInHandle device) {
  Device* open = Find(device);
  if (open == nullptr) {
    return MMSYSERR_INVALHANDLE;
  }
  if (open->started) {
    return MMSYSERR_NOERROR;
  }
  const MMRESULT started = backend_.Start();
  // A failed start leaves started false, so a later call tries the backend again.
  open->started = started == MMSYSERR_NOERROR;
  return started;
}

MMRESULT WaveIn::waveInReset(WaveInHandle device) {
  Device* open = Find(device);
  if (open == nullptr) {
    return MMSYSERR_INVALHANDLE;
  }
  // Stopped first: once Stop() returns the capture thread no longer writes into the headers being
  // handed back.
  backend_.Stop();
  open->started = false;
  // Collected first and posted afterwards, so that a receiver that queues a
  // header again at once cannot make this loop run forever.
  std::array<WaveHeader*, CaptureQueue::MaxHeaders> back{};
  std::size_t count = 0;
  open->queue.TakeAll([&](WaveHeader* header) { back[count++] = header; });
  for (std::size_t i = 0; i < count; ++i) {
    HandBack(*open, back[i]);
  }
  return MMSYSERR_NOERROR;
}

MMRESULT WaveIn::waveInClose(WaveInHandle device) {
  Device* open = Find(device);
  if (open == nullptr) {
    return MMSYSERR_INVALHANDLE;
  }
  if (open->held > 0) {
    return WAVERR_STILLPLAYING;
  }
  backend_.Close();
  // Copied out because device_.reset() destroys the Device they live in.
  WaveMessageSink* receiver = open->receiver;
  const WaveInHandle handle = open->handle;
  // Destroyed only after backend_.Close(), so the queue the stream feeds outlives the stream.
  device_.reset();
  receiver->PostWaveMessage({MM_WIM_CLOSE, handle, nullptr});
  return MMSYSERR_NOERROR;
}

std::uint32_t WaveIn::timeGetTime() const {
  return backend_.NowMs();
}

void WaveIn::HandBack(Device& device, WaveHeader* header) {
  // Flags and held are updated before posting, so the receiver may queue the header again straight
  // away.
  header->dwFlags = (header->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
  --device.held;
  device.receiver->PostWaveMessage({MM_WIM_DATA, device.handle, header});
}

void WaveIn::Pump() {
  // Cleared before taking headers, so a signal during the loop wakes the thread again instead of
  // being lost.
  notifier_.Clear();
  // The device is looked up afresh for every header: a receiver is free to
  // reset or close it in between.
  while (device_) {
    WaveHeader* header = device_->queue.TakeFilled();
    if (header == nullptr) {
      break;
    }
    HandBack(*device_, header);
  }
  if (device_) {
    // Checked after the filled headers are handed back, so samples recorded before the loss reach
    // the receiver first.
    const MMRESULT failure = device_->queue.TakeFailure();
    if (failure != MMSYSERR_NOERROR && failureHandler_) {
      failureHandler_(failure);
    }
  }
}

void WaveIn::SetDeviceFailureHandler(std::function<void(MMRESULT)> handler) {
  failureHandler_ = std::move(handler);
}

std::uint64_t WaveIn::DroppedSamples() const {
  // 0 when no device is open.
  return device_ ? device_->queue.DroppedSamples() : 0;
}

}  // namespace tavri
