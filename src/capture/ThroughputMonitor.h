#pragma once
// The throughput monitor: tells whether the program keeps up with the device.
//
// The data handler counts every returned buffer in AnalyserState::BufferCount
// and then calls PerformanceCheck. Once a batch of about half a second of
// audio has arrived, the check measures how long the batch took; a batch that
// took 541 ms or more is late: the Over indicator turns red, the timer-driven
// refresh is slowed by 5 ms, the thread pauses for 10 ms and the caller is
// told to skip processing. Every check starts the next measurement.

#include <cstdint>

#include "core/AnalyserState.h"

namespace tavri {

// What the monitor needs from the wave-input layer and the windows.
class MonitorPorts {
 public:
  virtual ~MonitorPorts() = default;
  virtual std::uint32_t TimeGetTime() = 0;      // ms tick from the wave-input layer, wraps at 2^32
  virtual void SetOverLate(bool late) = 0;      // Over panel: red when late, button face otherwise
  virtual bool SampleSpeedChecked() const = 0;  // "Sampling Speed"
  virtual void RaiseUpdateSpeed(int ms) = 0;    // tbSpeed.Position += ms (the slider limits it, its handler runs)
  virtual void Sleep(int ms) = 0;               // give up the processor
};

// A batch that took this long or longer is late (540 ms is still in time).
constexpr std::int32_t LateBatchMs = 541;
// How much a late batch lengthens the refresh interval when the refresh is
// timer-driven, and how long it pauses the thread.
constexpr int LateSpeedStepMs = 5;
constexpr int LatePauseMs = 10;

// Starts a new measurement: the batch size becomes Trunc(SampleRate / 512 / 2)
// buffers, the count 0 and the start tick the current tick.
void PerformanceReset(AnalyserState& state, MonitorPorts& ports);

// Called once per returned buffer, after BufferCount has been raised.
// Before the batch is complete it returns state.Busy unchanged and does
// nothing else. At the end of a batch it returns false when the batch was in
// time and true when it was late (see above); either way a new measurement
// starts. The elapsed time is the 32-bit difference of the ticks, so it stays
// right across the tick's wrap-around. The caller stores the result in Busy.
[[nodiscard]] bool PerformanceCheck(AnalyserState& state, MonitorPorts& ports);

}  // namespace tavri
