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
//
// A recording device that goes away after a successful open does not end the
// program: capture is shut down as at a rate change (the ring is kept), the
// window is told the input is lost, and ResumeCapture() reopens it at the
// rate chosen by then. SuspendCapture() does the same shut-down on request
// (a change of input). A device that cannot be opened at start-up still
// shows the error box and closes the window.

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
  // The recording device has gone away (true) or capture has resumed
  // (false); the window shows it without a modal box.
  virtual void ShowInputLost(bool lost) = 0;
};

class CaptureLifecycle {
 public:
  // `receiver` is the main window as the receiver of the device's
  // notifications. All references must outlive the lifecycle.
  CaptureLifecycle(AnalyserState& state, WaveIn& waveIn, WaveDev& waveDev, WaveMessageSink& receiver,
                   CaptureWindowPorts& ports);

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
  // window is shutting down and the ring may be gone), while capture is
  // suspended, or for a device that is no longer the open one.
  void MMWimOpen(const WaveMessage& message);

  // MM_WIM_CLOSE: only while a rate change is pending (Restarting) clears
  // Restarting and reopens the device at the new SampleRate. Does nothing at
  // shutdown.
  void MMWimClose(const WaveMessage& message);

  // Restarts capture at the rate now chosen in the settings window; does
  // nothing while no device has been opened (WaveInHandle null). While
  // capture is suspended only the rate is taken over, for the reopen.
  void SamplerateChange();

  // The device steps of the close query: freeze, then Closing.
  void FormCloseQuery();

  // The device steps of the close: reset, unprepare the eight headers (a
  // failure of header 8 shows the error box and shutdown goes on, unless no
  // device was ever opened: the refusal then says nothing the open's box
  // did not), close, free the ring, write the settings record. While capture
  // is suspended there is no device: only the ring is freed and the record
  // written.
  void FormClose();

  // True while the error box of a failed open is shown: the box then also
  // says what to check (NoSoundInputAdvice).
  bool OpenFailing() const { return openFailing_; }

  // The layer's device failure handler (WaveIn::SetDeviceFailureHandler):
  // the recording device has gone away. Suspends capture and tells the
  // window the input is lost (ShowInputLost(true)), once; nothing while the
  // window is closing or capture is suspended already.
  void DeviceFailed(MMRESULT code);

  // Shuts an open device down as a rate change does (reset, unprepare,
  // close; the ring and every setting kept) without reopening it. Returned
  // headers are neither processed nor queued again. Nothing if no device is
  // open.
  void SuspendCapture();
  // Opens the device again at SampleRate after a suspension; MM_WIM_OPEN
  // then starts recording into the kept ring. On failure nothing changes
  // and no box is shown (the caller tries again later). Returns the open's
  // result; MMSYSERR_ERROR while closing or not suspended.
  [[nodiscard]] MMRESULT ResumeCapture();
  // Whether capture is suspended (input lost or being changed).
  bool Suspended() const { return suspended_; }
  // Whether the suspension came from a lost device.
  bool InputLost() const { return inputLost_; }

 private:
  // Shows `code` and closes the main window.
  void Fail(MMRESULT code);
  // Reset, unprepare and close of the open device, as at a rate change;
  // the unprepare's failure, with the device still open, if a header cannot
  // be unprepared.
  MMRESULT ShutDevice();

  AnalyserState& state_;
  WaveIn& waveIn_;
  WaveDev& waveDev_;
  WaveMessageSink& receiver_;
  CaptureWindowPorts& ports_;
  bool everOpened_ = false;
  bool openFailing_ = false;
  bool suspended_ = false;  // no device open until ResumeCapture()
  bool inputLost_ = false;  // suspended because the device went away
  int quietCloses_ = 0;     // close notifications of suspensions still due
};

}  // namespace tavri
