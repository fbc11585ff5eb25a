#include "capture/ThroughputMonitor.h"

#include "core/Numeric.h"

namespace tavri {

void PerformanceReset(AnalyserState& state, MonitorPorts& ports) {
  state.ExpectedBuffersReal = static_cast<double>(Trunc(static_cast<Extended>(state.SampleRate) / BufferSamples / 2));
  state.BufferCount = 0;
  // The tick is kept as a signed 32-bit value; the conversion is modular.
  state.PerfStartTime = static_cast<std::int32_t>(ports.TimeGetTime());
  state.ExpectedBuffers = static_cast<std::int32_t>(Trunc(state.ExpectedBuffersReal));
}

bool PerformanceCheck(AnalyserState& state, MonitorPorts& ports) {
  if (state.BufferCount < state.ExpectedBuffers) {
    return state.Busy;
  }
  state.PerfNowTime = static_cast<std::int32_t>(ports.TimeGetTime());
  // Subtract as unsigned so that the wrap-around of the tick cancels out, then
  // compare the difference as a signed number.
  const auto elapsed = static_cast<std::int32_t>(static_cast<std::uint32_t>(state.PerfNowTime) -
                                                 static_cast<std::uint32_t>(state.PerfStartTime));
  if (elapsed < LateBatchMs) {
    ports.SetOverLate(false);
    PerformanceReset(state, ports);
    return false;
  }
  ports.SetOverLate(true);
  if (!ports.SampleSpeedChecked()) {
    ports.RaiseUpdateSpeed(LateSpeedStepMs);
  }
  ports.Sleep(LatePauseMs);
  // Reset only after the pause, so that the next batch is not charged for it.
  PerformanceReset(state, ports);
  return true;
}

}  // namespace tavri
