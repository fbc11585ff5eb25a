#pragma once
// WaveDev: the capture ring of eight buffers and the device handle, and the
// two calls that open or query the wave-input device in the one capture
// format (16-bit mono PCM). The main window owns one WaveDev.
//
// The ring's buffers are indexed 0 to 7 (the first to eighth buffer):
// header i always addresses block i. Each header and each 1024-byte block is
// a separate zero-filled allocation at a fixed address, taken once by
// AllocateWaveBuffers() and given back once by FreeWaveBuffers(). Between
// being queued and being handed back by the device a header and its block
// belong to the device; the ring must stay allocated while a device is open.

#include <array>
#include <cstdint>
#include <memory>

#include "platform/audio/WaveIn.h"
#include "platform/audio/WaveTypes.h"

namespace tavri {

constexpr int CaptureRingSize = 8;
constexpr std::uint32_t CaptureBlockBytes = 1024;  // 512 samples of 16 bits

// The capture format at `rate` samples per second: PCM, one channel, 16
// bits, block alignment 2, 2 x rate bytes per second.
[[nodiscard]] WaveFormat CaptureFormat(std::uint32_t rate);

class WaveDev {
 public:
  explicit WaveDev(WaveIn& waveIn) : waveIn_(waveIn) {}
  WaveDev(const WaveDev&) = delete;
  WaveDev& operator=(const WaveDev&) = delete;

  // Sets WaveInHandle to null and, unless the ring is live already, takes
  // the eight headers and blocks: blocks all zero, every header with its own
  // block, dwBufferLength 1024, dwLoops 1 and every other field 0.
  void AllocateWaveBuffers();

  // Gives the ring back, headers first, then blocks, and clears the pointer
  // arrays. Only after the device has been reset, its headers unprepared and
  // the device closed.
  void FreeWaveBuffers();

  // Opens the wave-input device at `rate` with `receiver` as the receiver of
  // its notifications; the handle goes into *slot. The layer's result,
  // unchanged: 0 on success, and MM_WIM_OPEN follows.
  [[nodiscard]] MMRESULT OpenWaveIn(WaveMessageSink* receiver, tavri::WaveInHandle* slot, std::uint32_t rate);

  // Asks whether the device can record at `rate` (0: it can). Opens
  // nothing, posts nothing; receiver and slot are passed on as given.
  [[nodiscard]] MMRESULT QueryWaveIn(WaveMessageSink* receiver, tavri::WaveInHandle* slot, std::uint32_t rate);

  // True from AllocateWaveBuffers() to FreeWaveBuffers(): only then may a
  // header handed back by the device be read or queued again.
  bool RingLive() const { return live_; }

  // The open device: null until one is opened; after a close it keeps the
  // closed device's value until the next open. Its address is the slot that
  // OpenWaveIn fills.
  tavri::WaveInHandle WaveInHandle = 0;
  // The ring (null while not allocated). Written only by WaveDev.
  std::array<WaveHeader*, CaptureRingSize> CaptureHeaders{};
  std::array<char*, CaptureRingSize> CaptureBlocks{};

 private:
  WaveIn& waveIn_;
  std::array<std::unique_ptr<WaveHeader>, CaptureRingSize> headerMem_;
  std::array<std::unique_ptr<char[]>, CaptureRingSize> blockMem_;
  bool live_ = false;
};

}  // namespace tavri
