#pragma once
// What the windows around the analyser ask of it: the analyser state, the
// routines of the rate and bandwidth memory, the capture restart, the cursor
// read-outs and the refresh timer. The main window implements it; the
// settings window (and any other window that changes how the analyser runs)
// depends on this and not on the main window itself.

#include <cstdint>

#include "core/AnalyserState.h"

namespace tavri {

class AnalyserPorts {
 public:
  virtual ~AnalyserPorts() = default;

  virtual AnalyserState& State() = 0;

  // Applies the current mode's bandwidth memory to the bandwidth slider and
  // to Bandwidth.
  virtual void SetBW() = 0;
  // Stores the bandwidth slider's position in the current mode's memory.
  virtual void SelectBW() = 0;
  // Stores a newly chosen rate (and the slider's position) in the current
  // mode's memory.
  virtual void SelectSampleRate(std::uint16_t rate) = 0;
  // Rate from the checked rate button, bandwidth memory, scales and the
  // scale label. Always returns true.
  virtual bool GetValues() = 0;
  // Restarts capture at the rate just chosen; nothing while no device is open.
  virtual void SamplerateChange() = 0;
  // Rewrites the cursor read-outs.
  virtual void DisplayCursorValue() = 0;

  // The refresh timer: its interval in milliseconds, and whether it runs
  // (when it does not, the display follows every buffer).
  virtual void SetRefreshInterval(int ms) = 0;
  virtual void SetRefreshTimerEnabled(bool enabled) = 0;
};

}  // namespace tavri
