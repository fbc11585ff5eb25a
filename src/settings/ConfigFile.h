#pragma once
// The configuration file: one 56-byte little-endian TSpecData record, no
// header. Only the first record of a longer file is used; a write always
// leaves exactly one record.

#include <cstdint>
#include <filesystem>

#include "core/SpecData.h"

namespace tavri {

// The current maxima of the settings window's sliders SpecGain, Wavegain and
// AVG (100 each in practice).
struct SliderMaxima {
  std::uint16_t specGain = 0;
  std::uint16_t waveGain = 0;
  std::uint16_t avg = 0;
};

// Error code for a file that ends before one whole record (errno values are
// positive, so it cannot be taken for one).
constexpr int ConfigShortRecord = -1;

// Reads the first record of `file` into `target`.
// Returns 0 when a whole record was read; otherwise the errno of the failing
// open or read, or ConfigShortRecord when the file holds fewer than 56 bytes.
// Unless a whole record was read, `target` keeps what it held before the call
// (a partial record is an error, and the caller applies its defaults).
// In every case SpecGainPos, WaveGainPos and AvgCount of `target` are then
// limited from above to `maxima` (compared as unsigned 16-bit numbers);
// nothing is limited from below.
int ReadSpecData(TSpecData& target, const std::filesystem::path& file, const SliderMaxima& maxima);

// Replaces `file` with exactly the 56 bytes of `record`, creating its folder
// when missing. The record goes to a temporary file in the same folder which
// is then renamed over `file`, so a crash or a full disk never leaves a
// truncated file: the old file either stays as it was or is replaced whole.
// Failures are silent.
void WriteSpecData(const TSpecData& record, const std::filesystem::path& file);

}  // namespace tavri
