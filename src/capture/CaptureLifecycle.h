#pragma once
// The capture lifecycle: rate probing at start-up, the answers to the
// device's open and close notifications, the restart at a new sample rate and
// the device steps of shutting down. The main window's handlers call these
// and stay thin; everything runs on the user-interface thread.
//
// The flags of AnalyserState decide what happens to a header the device
// hands back (see MMWimData): Restarting (set by SamplerateChange, cleared by
// MMWimClose) keeps returned headers from being processed or queued again;
// Closing (set by FormCloseQuery, never cleared) keeps them from being queued
// again. Once Closing is set the device is never opened or started again.

#include <array>
#include <cstdint>

#include "capture/WaveDev.h"
#include "core/AnalyserState.h"
#include "core/SampleRates.h"
#include "platform/audio/WaveIn.h"
#include "platform/audio/WaveTypes.h"

namespace tavri {

// What the lifecycle needs from the main window and the settings window.
class CaptureWindowPorts {
 public:
  virtual ~CaptureWindowPorts() = default;
  // Enables or disables the settings window's radio button for `rate`.
  virtual void EnableRateButton(std::uint32_t rate, bool enabled) = 0;
  // The modal device error box with WaveErrorText(code); returns when the
  // user has pressed OK.
  virtual void ShowDeviceError(MMRESULT code) = 0;
  // The main window's ordinary close, which runs FormCloseQuery and then
  // FormClose and ends the program.
  virtual void CloseMainWindow() = 0;
  // Sets the freeze button Onbutton down without running its click handler.
  virtual void PressFreeze() = 0;
  // Re-reads the chosen rate into SampleRate and recomputes the scales.
  virtual void GetValues() = 0;
  // Refreshes the cursor read-outs.
  virtual void DisplayCursorValue() = 0;
  // Starts a new throughput measurement.
  virtual void PerformanceReset() = 0;
  // Writes the settings record to the configuration file.
  virtual void WriteSpecData() = 0;
};

class CaptureLifecycle {
 public:
  // `receiver` is the main window as the receiver of the device's
  // notifications. All references must outlive the lifecycle.
  CaptureLifecycle(AnalyserState& state, WaveIn& waveIn, WaveDev& waveDev,
                   WaveMessageSink& receiver, CaptureWindowPorts& ports);

  // Disables the five rate buttons, then enables, in SampleRateTable order,
  // each rate the device accepts; leaves WaveInHandle null.
  void DriverGetSampleRate();

  // Opens the device at SampleRate. On failure shows the device error box
  // and closes the main window. Returns the open's result. Start-up's last
  // step; MMWimClose reopens through it too.
  MMRESULT OpenDevice();

  // MM_WIM_OPEN: prepares the eight headers, queues them, resets the
  // throughput monitor and starts recording. Only the result for header 8 of
  // each run of eight is examined; a failure shows the error box, closes the
  // main window and stops there. Does nothing once Closing is set (the
  // window is shutting down and the ring may be gone).
  void MMWimOpen(const WaveMessage& message);

  // MM_WIM_CLOSE: only while a rate change is pending (Restarting) clears
  // Restarting and reopens the device at the new SampleRate. Does nothing at
  // shutdown.
  void MMWimClose(const WaveMessage& message);

  // Restarts capture at the rate now chosen in the settings window; does
  // nothing while no device has been opened (WaveInHandle null).
  void SamplerateChange();

  // The device steps of the close query: freeze, then Closing.
  void FormCloseQuery();

  // The device steps of the close: reset, unprepare the eight headers (a
  // failure of header 8 shows the error box and shutdown goes on, unless no
  // device was ever opened: the refusal then says nothing the open's box
  // did not), close, free the ring, write the settings record.
  void FormClose();

  // True while the error box of a failed open is shown: the box then also
  // says what to check (NoSoundInputAdvice).
  bool OpenFailing() const { return openFailing_; }

  // The layer's device failure handler (WaveIn::SetDeviceFailureHandler):
  // the recording device has gone away. Shows the error box with `code` and
  // closes the main window, unless it is closing already.
  void DeviceFailed(MMRESULT code);

 private:
  // Shows `code` and closes the main window.
  void Fail(MMRESULT code);

  AnalyserState& state_;
  WaveIn& waveIn_;
  WaveDev& waveDev_;
  WaveMessageSink& receiver_;
  CaptureWindowPorts& ports_;
  bool everOpened_ = false;
  bool openFailing_ = false;
};

}  // namespace tavri
