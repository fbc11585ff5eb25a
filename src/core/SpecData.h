#pragma once
// TSpecData: the settings record, held in the analyser state as SpecData and
// stored as the configuration file's only record.
//
// The in-memory struct has exactly the file's 56-byte layout (checked below),
// but files are read and written only through EncodeSpecData/DecodeSpecData,
// which fix the byte order to little-endian whatever the host is.

#include <array>
#include <cstddef>
#include <cstdint>

namespace tavri {

struct TSpecData {
  std::int16_t Mode = 0;          // 1000 spectrum, 2000 waveform, 3000 sonagraph
  std::uint16_t MarkX = 0;        // mark cursor, pixels
  std::uint16_t SpaceX = 0;       // space cursor, pixels
  std::uint16_t AvgCount = 0;     // buffers averaged
  std::uint16_t WaveRate = 0;     // Hz, remembered for the waveform mode
  std::uint16_t SonaRate = 0;     // Hz, remembered for the sonagraph mode
  std::uint16_t SonaBW = 0;       // Hz, remembered for the sonagraph mode
  std::uint16_t SpecRate = 0;     // Hz, remembered for the spectrum mode
  std::uint16_t SpecBW = 0;       // Hz, remembered for the spectrum mode
  std::uint16_t SpecGainPos = 0;  // spectrum gain slider, 1..100
  std::uint16_t WaveGainPos = 0;  // waveform gain slider, 1..100
  std::uint8_t Padding22[2] = {};
  double HzPerBin = 0.0;          // not used on reading
  std::int32_t BandwidthPos = 0;  // bandwidth slider position
  std::uint16_t WinTop = 0;       // main window outer top, low 16 bits
  std::uint16_t WinLeft = 0;      // main window outer left, low 16 bits
  std::uint16_t WinHeight = 0;    // main window outer height
  std::uint16_t WinWidth = 0;     // main window outer width
  std::uint8_t SonaFlow = 0;      // 1 when "Flow" is checked
  std::uint8_t Padding45 = 0;
  std::int16_t TrackMode = 0;      // 0 none, 4000 FSK, 5000 CW
  std::uint16_t SpeedPos = 0;      // update-speed slider, ms
  std::uint8_t SampleSpeedOn = 0;  // 1 when "Sampling Speed" is checked
  std::uint8_t NyquistOn = 0;      // 1 when "Nyquist Bandwidth" is checked
  std::uint8_t TriggerOn = 0;      // 1 when "Trigger Waveform" is checked
  std::uint8_t Padding53[3] = {};
};

constexpr std::size_t SpecDataSize = 56;
using SpecDataBytes = std::array<std::uint8_t, SpecDataSize>;

static_assert(sizeof(TSpecData) == SpecDataSize);
static_assert(offsetof(TSpecData, Mode) == 0);
static_assert(offsetof(TSpecData, MarkX) == 2);
static_assert(offsetof(TSpecData, SpaceX) == 4);
static_assert(offsetof(TSpecData, AvgCount) == 6);
static_assert(offsetof(TSpecData, WaveRate) == 8);
static_assert(offsetof(TSpecData, SonaRate) == 10);
static_assert(offsetof(TSpecData, SonaBW) == 12);
static_assert(offsetof(TSpecData, SpecRate) == 14);
static_assert(offsetof(TSpecData, SpecBW) == 16);
static_assert(offsetof(TSpecData, SpecGainPos) == 18);
static_assert(offsetof(TSpecData, WaveGainPos) == 20);
static_assert(offsetof(TSpecData, HzPerBin) == 24);
static_assert(offsetof(TSpecData, BandwidthPos) == 32);
static_assert(offsetof(TSpecData, WinTop) == 36);
static_assert(offsetof(TSpecData, WinLeft) == 38);
static_assert(offsetof(TSpecData, WinHeight) == 40);
static_assert(offsetof(TSpecData, WinWidth) == 42);
static_assert(offsetof(TSpecData, SonaFlow) == 44);
static_assert(offsetof(TSpecData, TrackMode) == 46);
static_assert(offsetof(TSpecData, SpeedPos) == 48);
static_assert(offsetof(TSpecData, SampleSpeedOn) == 50);
static_assert(offsetof(TSpecData, NyquistOn) == 51);
static_assert(offsetof(TSpecData, TriggerOn) == 52);

// The record as the file's 56 little-endian bytes; padding is written as 0.
SpecDataBytes EncodeSpecData(const TSpecData& data);

// The record from 56 little-endian bytes; padding bytes are ignored.
TSpecData DecodeSpecData(const SpecDataBytes& bytes);

}  // namespace tavri
