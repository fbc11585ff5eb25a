// TForm1: the device's notifications, the capture restart at a new rate, the
// device error box, and the ports through which the capture lifecycle, the
// data handler and the throughput monitor reach the windows.

#include <QCoreApplication>
#include <QMessageBox>

#include <chrono>
#include <thread>

#include "capture/ErrorText.h"
#include "platform/qt/ImageView.h"
#include "platform/qt/Panel.h"
#include "platform/qt/SpeedButton.h"
#include "platform/qt/Timer.h"
#include "settings/SettingsWindow.h"
#include "shell/MainWindow.h"
#include "shell/WaveEvent.h"

namespace tavri {

void TForm1::ConnectCapture() {
  connect(&waveNotifier_, &QSocketNotifier::activated, this, [this] { waveIn_.Pump(); });
  waveIn_.SetDeviceFailureHandler([this](MMRESULT code) { lifecycle_.DeviceFailed(code); });
}

bool TForm1::event(QEvent* event) {
  if (event->type() != WaveEvent::Type()) {
    return QWidget::event(event);
  }
  const WaveMessage& message = static_cast<const WaveEvent*>(event)->Message();
  switch (message.message) {
    case MM_WIM_OPEN: MMWimOpen(message); break;
    case MM_WIM_CLOSE: MMWimClose(message); break;
    case MM_WIM_DATA: MMWimData(message); break;
    default: break;
  }
  return true;
}

void TForm1::MMWimOpen(const WaveMessage& message) {
  lifecycle_.MMWimOpen(message);
}

void TForm1::MMWimClose(const WaveMessage& message) {
  lifecycle_.MMWimClose(message);
}

// While a rate change is pending the spectrum still holds the old rate's
// bins, which no feature may take in at the new rate's scale.
void TForm1::MMWimData(const WaveMessage& message) {
  const bool restarting = state_.Restarting;
  tavri::MMWimData(state_, ports_, message);
  if (!restarting) {
    for (Feature* feature : features_) feature->DataHandled();
  }
}

// Without an open device (during start-up) there is nothing to restart.
void TForm1::SamplerateChange() {
  lifecycle_.SamplerateChange();
}

// Modal: its own event loop handles the messages queued meanwhile.
void TForm1::ShowErrorBox(const QString& text) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok, this);
  box.exec();
}

void CapturePorts::PostWaveMessage(const WaveMessage& message) {
  QCoreApplication::postEvent(&form1_, new WaveEvent(message));
}

void CapturePorts::EnableRateButton(std::uint32_t rate, bool enabled) {
  form1_.form2_->EnableRate(rate, enabled);
}

void CapturePorts::ShowDeviceError(MMRESULT code) {
  QString text = QString::fromLatin1(WaveErrorText(static_cast<std::uint16_t>(code)));
  if (form1_.lifecycle_.OpenFailing()) {
    text += QLatin1Char('\n') + QString::fromLatin1(NoSoundInputAdvice);
  }
  form1_.DeviceErrorBox(text);
}

void CapturePorts::CloseMainWindow() {
  form1_.close();
}

void CapturePorts::PressFreeze() {
  form1_.Onbutton->SetDown(true);
}

void CapturePorts::GetValues() {
  form1_.GetValues();
}

void CapturePorts::DisplayCursorValue() {
  form1_.DisplayCursorValue();
}

void CapturePorts::PerformanceReset() {
  tavri::PerformanceReset(form1_.state_, *this);
}

void CapturePorts::WriteSpecData() {
  form1_.WriteSpecData();
}

void CapturePorts::ShowInputLost(bool lost) {
  for (Feature* feature : form1_.features_) feature->InputLost(lost);
}

BufferTap* CapturePorts::Tap() {
  return form1_.FeatureTap();
}

void CapturePorts::Processed(const std::int16_t* samples, int count) {
  for (Feature* feature : form1_.features_) feature->BufferProcessed(samples, count);
}

void CapturePorts::Captured(const std::int16_t* samples, int count) {
  for (Feature* feature : form1_.features_) feature->BufferCaptured(samples, count);
}

bool CapturePorts::RingLive() const {
  return form1_.waveDev_.RingLive();
}

bool CapturePorts::Frozen() const {
  return form1_.Onbutton->Down();
}

ShownMode CapturePorts::Shown() const {
  return form1_.Shown();
}

bool CapturePorts::RefreshTimerEnabled() const {
  return form1_.Timer1->Enabled();
}

int CapturePorts::DisplayHeight() const {
  return form1_.SpecDisplay->Bitmap().height();
}

bool CapturePorts::TriggerChecked() const {
  return form1_.form2_->TriggerOn();
}

bool CapturePorts::PerformanceCheck() {
  return tavri::PerformanceCheck(form1_.state_, *this);
}

void CapturePorts::Refresh() {
  form1_.PacedRefresh();
}

void CapturePorts::AddBuffer(WaveInHandle device, WaveHeader* header) {
  form1_.waveIn_.waveInAddBuffer(device, header, WaveHeaderSize);
}

std::uint32_t CapturePorts::TimeGetTime() {
  return form1_.waveIn_.timeGetTime();
}

void CapturePorts::SetOverLate(bool late) {
  Panel& over = *form1_.Over;
  over.SetColor(late ? LateColour : over.palette().color(QPalette::Button));
  over.setAccessibleDescription(late ? QStringLiteral("Buffers missed") : QString());
}

bool CapturePorts::SampleSpeedChecked() const {
  return form1_.form2_->SampleSpeedOn();
}

// The slider limits the position to its range and runs its handler if the
// position changed.
void CapturePorts::RaiseUpdateSpeed(int ms) {
  form1_.form2_->RaiseUpdateInterval(ms);
}

void CapturePorts::Sleep(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace tavri
