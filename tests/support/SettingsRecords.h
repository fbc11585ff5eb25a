#pragma once
// Settings records for the tests, Qt-free: a sample record with every field
// set, a record as the configuration file's bytes, and files written and
// read whole.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/SpecData.h"

namespace tavri {

using Bytes = std::vector<std::uint8_t>;

// A record with every field set to a distinct value within the limits (the
// sliders' maxima are 100).
inline TSpecData SampleRecord() {
  TSpecData d;
  d.Mode = 3000;
  d.MarkX = 123;
  d.SpaceX = 456;
  d.AvgCount = 17;
  d.WaveRate = 22050;
  d.SonaRate = 11025;
  d.SonaBW = 2756;
  d.SpecRate = 48000;
  d.SpecBW = 24000;
  d.SpecGainPos = 42;
  d.WaveGainPos = 100;
  d.HzPerBin = 93.75;
  d.BandwidthPos = 0x12345;
  d.WinTop = 0xFFF0;
  d.WinLeft = 1000;
  d.WinHeight = 300;
  d.WinWidth = 640;
  d.SonaFlow = 1;
  d.TrackMode = 4000;
  d.SpeedPos = 250;
  d.SampleSpeedOn = 1;
  d.NyquistOn = 0;
  d.TriggerOn = 1;
  return d;
}

// The record as the configuration file holds it.
inline Bytes RecordBytes(const TSpecData& record) {
  const SpecDataBytes bytes = EncodeSpecData(record);
  return Bytes(bytes.begin(), bytes.end());
}

// Replaces `file` with exactly `bytes`; false when that failed.
inline bool WriteBytes(const std::filesystem::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return out.good();
}

// Everything `file` holds (nothing when it cannot be read).
inline Bytes ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace tavri
