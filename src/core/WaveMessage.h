#pragma once
// One capture buffer as the recording device hands it back, and the
// notification that carries it. The data handler reads these; the
// wave-input layer (platform/audio/WaveIn.h) fills them. Plain types only.

#include <cstdint>

namespace tavri {

// Notification message numbers, posted to the receiver's event queue.
constexpr std::uint32_t MM_WIM_OPEN = 0x3BE;
constexpr std::uint32_t MM_WIM_CLOSE = 0x3BF;
constexpr std::uint32_t MM_WIM_DATA = 0x3C0;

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
  std::uint32_t message = 0;     // MM_WIM_OPEN, MM_WIM_DATA or MM_WIM_CLOSE
  WaveInHandle device = 0;       // first parameter: the device handle
  WaveHeader* header = nullptr;  // second parameter (MM_WIM_DATA only)
};

}  // namespace tavri
