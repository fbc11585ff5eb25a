#pragma once
// The analyser state: every working field of the main window, each with the
// width and start value its users rely on. The main window owns exactly one
// AnalyserState; every routine of the analyser reads or writes it. All fields
// start at zero or false.

#include <array>
#include <cstdint>

#include "core/SpecData.h"

namespace tavri {

constexpr int BufferSamples = 512;  // samples per capture buffer
constexpr int BinCount = 512;       // magnitudes per transform
constexpr int PointCount = 511;     // points per polyline, numbered 1..511

// A polyline point in display pixels, y growing downwards.
struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// Points are numbered 1 to 511; element 0 exists only so that every routine
// can count from 1, and is never written or drawn.
using Polyline = std::array<Point, PointCount + 1>;
using Bins = std::array<std::int32_t, BinCount>;

struct AnalyserState {
  // Throughput monitor.
  std::int32_t PerfStartTime = 0;    // ms tick at the last monitor reset
  std::int32_t PerfNowTime = 0;      // ms tick at the last full-batch check
  double ExpectedBuffersReal = 0;    // Trunc(SampleRate / 512 / 2) as a real
  std::int32_t BufferCount = 0;      // buffers since the last monitor reset
  std::int32_t ExpectedBuffers = 0;  // batch size between two checks

  // Scales (GetValues).
  double PixelsPerBin = 0;    // SampleRate / Bandwidth
  double MaxDisplayFreq = 0;  // frequency at pixel 512, Hz

  TSpecData SpecData;  // the settings record; 7 fields are live

  // Gates of the data handler.
  bool Busy = false;        // a refresh, resize or late batch is running
  bool Restarting = false;  // device closing to reopen at a new rate
  bool Closing = false;     // main window closing
  bool DragMark = false;    // mark cursor follows the mouse
  bool DragSpace = false;   // space cursor follows the mouse

  std::uint16_t SonaRow = 0;  // row the sweep sonagraph writes next
  double HzPerBin = 0;        // HalfRate / 256, Hz

  Bins AvgAccum{};        // running-average accumulators
  Bins Spectrum{};        // drawn and tracked magnitudes
  Bins Magnitudes{};      // latest transform, bins 0..511
  Polyline WavePoints{};  // waveform trace, points 1..511
  Polyline SpecPoints{};  // spectrum trace / sonagraph row source

  std::uint16_t MarkPos = 0;        // mark cursor x, pixels
  std::uint16_t SpacePos = 0;       // space cursor x, pixels
  std::uint32_t HalfRate = 0;       // Trunc(SampleRate / 2)
  std::uint16_t SpecGainLevel = 0;  // spectrum/sonagraph gain 1..100
  std::uint16_t WaveGainLevel = 0;  // waveform gain 1..100
  std::uint32_t SampleRate = 0;     // Hz: a capture rate, or a played file's (8000..192000)
  std::uint16_t AvgCount = 0;       // buffers averaged; 0 and 1: no averaging
  std::uint32_t Bandwidth = 0;      // displayed bandwidth, Hz
};

}  // namespace tavri
