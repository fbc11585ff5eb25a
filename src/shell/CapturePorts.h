#pragma once
// CapturePorts: the main window's side of the capture code. One object gives
// the capture lifecycle, the data handler and the throughput monitor what
// they need from the windows, and receives the wave-input layer's
// notifications, which it posts to the main window as WaveEvents. Each
// member is a one-line bridge to a control or routine of TForm1 or TForm2.

#include <cstdint>

#include "capture/CaptureLifecycle.h"
#include "capture/ThroughputMonitor.h"
#include "core/DataHandler.h"
#include "platform/audio/WaveIn.h"

namespace tavri {

class TForm1;

class CapturePorts final : public WaveMessageSink,
                           public CaptureWindowPorts,
                           public DataHandlerPorts,
                           public MonitorPorts {
 public:
  // Only stores the window: the ports are used once it is built.
  explicit CapturePorts(TForm1& form1) : form1_(form1) {}

  // WaveMessageSink
  void PostWaveMessage(const WaveMessage& message) override;

  // CaptureWindowPorts
  void EnableRateButton(std::uint32_t rate, bool enabled) override;
  void ShowDeviceError(MMRESULT code) override;
  void CloseMainWindow() override;
  void PressFreeze() override;
  void GetValues() override;
  void DisplayCursorValue() override;
  void PerformanceReset() override;
  void WriteSpecData() override;
  void ShowInputLost(bool lost) override;

  // DataHandlerPorts
  bool RingLive() const override;
  bool Frozen() const override;
  ShownMode Shown() const override;
  bool RefreshTimerEnabled() const override;
  int DisplayHeight() const override;
  bool TriggerChecked() const override;
  bool PerformanceCheck() override;
  void Refresh() override;
  void AddBuffer(WaveInHandle device, WaveHeader* header) override;
  BufferTap* Tap() override;                                        // the first feature that wants the buffer
  void Processed(const std::int16_t* samples, int count) override;  // every feature's BufferProcessed
  void Captured(const std::int16_t* samples, int count) override;   // every feature's BufferCaptured

  // MonitorPorts
  std::uint32_t TimeGetTime() override;
  void SetOverLate(bool late) override;
  bool SampleSpeedChecked() const override;
  void RaiseUpdateSpeed(int ms) override;
  void Sleep(int ms) override;

 private:
  TForm1& form1_;
};

}  // namespace tavri
