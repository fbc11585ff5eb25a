#pragma once
// The wave-input layer: the operations of the multimedia wave-input interface
// that the capture code is written against, over a WaveBackend (PortAudio or
// simulated). Results are the multimedia result codes of WaveTypes.h.
//
// What callers rely on:
//  - waveInOpen stores the new handle in the slot before it returns; the
//    open and close notifications are posted to the receiver, never handled
//    inside the call that causes them.
//  - Queued headers are filled in queue order; each comes back as MM_WIM_DATA
//    (device handle, header) with dwBytesRecorded set and WHDR_DONE.
//  - waveInReset stops recording and hands back every queued header at once,
//    in queue order, partly filled ones with the bytes they hold.
//  - A queued header cannot be unprepared (WAVERR_STILLPLAYING), an
//    unprepared one cannot be queued (WAVERR_UNPREPARED), and a device with
//    queued headers cannot be closed (WAVERR_STILLPLAYING).
//  - Any call on a null or closed handle fails with MMSYSERR_INVALHANDLE.
//  - Samples that find no queued header are dropped.
//
// Threads: every operation, Pump() and the receiver's PostWaveMessage run on
// one thread, the user-interface thread. The capture thread only copies
// samples into queued headers and signals NotifyFd(); the user-interface
// thread calls Pump() when NotifyFd() is readable, and Pump() posts
// MM_WIM_DATA for the headers filled meanwhile.
//
// One device is open at a time; opening a second one fails with
// MMSYSERR_ALLOCATED.
//
// The eight operations are virtual so that a stand-in can take the layer's
// place wherever capture code is handed a WaveIn: tests put one there that
// counts the calls and makes chosen ones fail (tests/support/FaultyWaveIn.h).
// The layer itself fails a call only for the reasons stated here and those
// its backend gives.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/audio/EventNotifier.h"
#include "platform/audio/WaveBackend.h"
#include "platform/audio/WaveTypes.h"

namespace tavri {

// The size argument of the header operations: the size of WaveHeader, passed
// with each header so the layer can tell a header record it does not know.
// A smaller size fails with MMSYSERR_INVALPARAM.
constexpr std::uint32_t WaveHeaderSize = sizeof(WaveHeader);

// The receiver of a device's notifications. PostWaveMessage queues the
// message for later handling on the user-interface thread and returns at once
// (the main window posts an event to itself); it is only ever called on the
// user-interface thread.
class WaveMessageSink {
 public:
  virtual ~WaveMessageSink() = default;
  virtual void PostWaveMessage(const WaveMessage& message) = 0;
};

class WaveIn {
 public:
  explicit WaveIn(WaveBackend& backend);
  // Stops and closes a device still open, posting nothing. Headers it still
  // holds are not touched again.
  virtual ~WaveIn();
  WaveIn(const WaveIn&) = delete;
  WaveIn& operator=(const WaveIn&) = delete;

  // flags: CALLBACK_WINDOW opens the device (the handle goes into *slot, then
  // MM_WIM_OPEN is posted to receiver); WAVE_FORMAT_QUERY only asks whether
  // the format can be recorded (slot and receiver are not used; nothing is
  // opened or posted). The format must be 16-bit mono PCM with
  // nBlockAlign 2 and nAvgBytesPerSec 2 x nSamplesPerSec, else
  // WAVERR_BADFORMAT.
  [[nodiscard]] virtual MMRESULT waveInOpen(WaveInHandle* slot, const WaveFormat& format, WaveMessageSink* receiver,
                                            std::uint32_t flags);
  // Results of the header operations, reset and close may go unexamined:
  // capture looks only at the last of each run of eight header calls, and
  // never at a reset's or a close's.
  virtual MMRESULT waveInPrepareHeader(WaveInHandle device, WaveHeader* header, std::uint32_t size);
  // The header's block (lpData, dwBufferLength of at least 2 bytes) receives
  // whole samples; dwBytesRecorded is reset to 0.
  virtual MMRESULT waveInAddBuffer(WaveInHandle device, WaveHeader* header, std::uint32_t size);
  [[nodiscard]] virtual MMRESULT waveInStart(WaveInHandle device);
  virtual MMRESULT waveInReset(WaveInHandle device);
  virtual MMRESULT waveInUnprepareHeader(WaveInHandle device, WaveHeader* header, std::uint32_t size);
  // Posts MM_WIM_CLOSE to the receiver given at open.
  virtual MMRESULT waveInClose(WaveInHandle device);

  // Milliseconds, wrapping at 2^32, from the backend's clock.
  [[nodiscard]] std::uint32_t timeGetTime() const;

  // Readable when Pump() has work; the same descriptor for the layer's life.
  int NotifyFd() const { return notifier_.Fd(); }

  // Posts MM_WIM_DATA for every header filled since the last call, in order;
  // then, if the recording device has failed (gone away), calls the device
  // failure handler once with the failure's result code. Recording has then
  // stopped for good; the queued headers stay queued until waveInReset.
  void Pump();

  // Called from Pump() on the user-interface thread; see Pump().
  void SetDeviceFailureHandler(std::function<void(MMRESULT)> handler);

  // Samples the open device has dropped for want of a queued header.
  [[nodiscard]] std::uint64_t DroppedSamples() const;

 private:
  struct Device;

  // The open device `handle` names, or null.
  Device* Find(WaveInHandle handle) const;
  // Marks a header done and posts it back to the receiver.
  void HandBack(Device& device, WaveHeader* header);

  WaveBackend& backend_;
  EventNotifier notifier_;
  std::unique_ptr<Device> device_;
  WaveInHandle lastHandle_ = 0;
  std::function<void(MMRESULT)> failureHandler_;
};

}  // namespace tavri
