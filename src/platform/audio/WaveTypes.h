#pragma once
// Plain types of the wave-input layer: result codes, message numbers, the
// capture format and the buffer header. They mirror the multimedia wave-input
// interface that the analyser was designed against, so that its callers keep
// their contracts word for word. No behaviour lives here.

#include <cstdint>

namespace tavri {

using MMRESULT = std::uint32_t;

// Result codes (the numbers are the multimedia layer's own).
constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_ERROR = 1;
constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
constexpr MMRESULT MMSYSERR_NOTENABLED = 3;
constexpr MMRESULT MMSYSERR_ALLOCATED = 4;
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr MMRESULT MMSYSERR_NODRIVER = 6;
constexpr MMRESULT MMSYSERR_NOMEM = 7;
constexpr MMRESULT MMSYSERR_NOTSUPPORTED = 8;
constexpr MMRESULT MMSYSERR_INVALFLAG = 10;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT WAVERR_BADFORMAT = 32;
constexpr MMRESULT WAVERR_STILLPLAYING = 33;
constexpr MMRESULT WAVERR_UNPREPARED = 34;

// Notification message numbers, posted to the receiver's event queue.
constexpr std::uint32_t MM_WIM_OPEN = 0x3BE;
constexpr std::uint32_t MM_WIM_CLOSE = 0x3BF;
constexpr std::uint32_t MM_WIM_DATA = 0x3C0;

// Header flags.
constexpr std::uint32_t WHDR_DONE = 0x01;
constexpr std::uint32_t WHDR_PREPARED = 0x02;
constexpr std::uint32_t WHDR_INQUEUE = 0x10;

// Open flags.
constexpr std::uint32_t WAVE_FORMAT_QUERY = 0x0001;
constexpr std::uint32_t CALLBACK_WINDOW = 0x10000;
constexpr std::uint16_t WAVE_FORMAT_PCM = 1;

struct WaveFormat {
  std::uint16_t wFormatTag = WAVE_FORMAT_PCM;
  std::uint16_t nChannels = 1;
  std::uint32_t nSamplesPerSec = 0;
  std::uint32_t nAvgBytesPerSec = 0;
  std::uint16_t nBlockAlign = 2;
  std::uint16_t wBitsPerSample = 16;
  std::uint16_t cbSize = 0;
};

// A capture buffer header. lpData addresses the header's block; the device
// records dwBytesRecorded bytes into it before handing the header back.
struct WaveHeader {
  char* lpData = nullptr;
  std::uint32_t dwBufferLength = 0;
  std::uint32_t dwBytesRecorded = 0;
  std::uintptr_t dwUser = 0;
  std::uint32_t dwFlags = 0;
  std::uint32_t dwLoops = 0;
  WaveHeader* lpNext = nullptr;
  std::uintptr_t reserved = 0;
};

// An open device; null (0) while none is open.
using WaveInHandle = std::uintptr_t;

// One notification as the receiver sees it.
struct WaveMessage {
  std::uint32_t message = 0;   // MM_WIM_OPEN, MM_WIM_DATA or MM_WIM_CLOSE
  WaveInHandle device = 0;     // first parameter: the device handle
  WaveHeader* header = nullptr;  // second parameter (MM_WIM_DATA only)
};

}  // namespace tavri
