/*
 * Builds the one capture format and manages the eight-buffer ring. AllocateWaveBuffers takes the
 * headers and blocks and points each header at its own block; FreeWaveBuffers releases them. live_
 * links the two, so the ring is taken at most once between frees. The open and the query hand the
 * same format to the layer's waveInOpen and differ only in the flag they pass.
 */
#include "capture/WaveDev.h"

namespace tavri {

WaveFormat CaptureFormat(std::uint32_t rate) {
  WaveFormat format;
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = rate;
  // One channel of 2-byte samples: 8000 Hz gives 16000 bytes per second and a block alignment of
  // 2.
  format.nAvgBytesPerSec = 2 * rate;
  format.nBlockAlign = 2;
  format.wBitsPerSample = 16;
  format.cbSize = 0;
  return format;
}

void WaveDev::AllocateWaveBuffers() {
  // The handle is cleared before the live check, so a second call on a live ring still nulls it.
  WaveInHandle = 0;
  // Taken once per run: taking it again would pull the memory from under a
  // device that may hold some of it.
  if (live_) {
    return;
  }
  for (int i = 0; i < CaptureRingSize; ++i) {
    headerMem_[i] = std::make_unique<WaveHeader>();
    CaptureHeaders[i] = headerMem_[i].get();
  }
  for (int i = 0; i < CaptureRingSize; ++i) {
    blockMem_[i] = std::make_unique<char[]>(CaptureBlockBytes);  // zero-filled
    CaptureBlocks[i] = blockMem_[i].get();
  }
  for (int i = 0; i < CaptureRingSize; ++i) {
    WaveHeader& header = *CaptureHeaders[i];
    header.lpData = CaptureBlocks[i];
    header.dwBufferLength = CaptureBlockBytes;
    header.dwBytesRecorded = 0;
    header.dwUser = 0;
    header.dwFlags = 0;
    header.dwLoops = 1;
    header.lpNext = nullptr;
    header.reserved = 0;
  }
  live_ = true;
}

void WaveDev::FreeWaveBuffers() {
  // The flag drops first, so RingLive() already reports false while the memory is being released.
  live_ = false;
  for (int i = 0; i < CaptureRingSize; ++i) {
    headerMem_[i].reset();
    CaptureHeaders[i] = nullptr;
  }
  for (int i = 0; i < CaptureRingSize; ++i) {
    blockMem_[i].reset();
    CaptureBlocks[i] = nullptr;
  }
}

MMRESULT WaveDev::OpenWaveIn(WaveMessageSink* receiver, tavri::WaveInHandle* slot, std::uint32_t rate) {
  return waveIn_.waveInOpen(slot, CaptureFormat(rate), receiver, CALLBACK_WINDOW);
}

MMRESULT WaveDev::QueryWaveIn(WaveMessageSink* receiver, tavri::WaveInHandle* slot, std::uint32_t rate) {
  // WAVE_FORMAT_QUERY in place of CALLBACK_WINDOW turns the same call into a format query.
  return waveIn_.waveInOpen(slot, CaptureFormat(rate), receiver, WAVE_FORMAT_QUERY);
}

}  // namespace tavri
