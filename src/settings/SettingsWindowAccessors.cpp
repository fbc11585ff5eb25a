// TForm2: the named accessors through which other windows read and set the
// settings this window holds.

#include <QGroupBox>

#include "core/SampleRates.h"
#include "platform/qt/CheckBox.h"
#include "platform/qt/RadioButton.h"
#include "platform/qt/TrackBar.h"
#include "settings/SettingsWindow.h"

namespace tavri {

// Searches the five rate buttons by tag. A rate without a button, such as 16000, yields null.
RadioButton* TForm2::RateButton(std::uint32_t rate) const {
  for (RadioButton* button : RateButtons()) {
    if (static_cast<std::uint32_t>(button->Tag) == rate) {
      return button;
    }
  }
  return nullptr;
}

// Walks the buttons from the highest rate down, so the first checked button found gives the rate.
std::uint16_t TForm2::CheckedRate() const {
  for (RadioButton* button : RateButtons()) {
    if (button->Checked()) {
      return static_cast<std::uint16_t>(button->Tag);
    }
  }
  return static_cast<std::uint16_t>(LowestSampleRate);
}

void TForm2::CheckRate(std::uint16_t rate) {
  RadioButton* button = RateButton(rate);
  if (button == nullptr) {
    // A rate without a button, such as 16000, checks the lowest rate's button instead.
    button = RateButton(LowestSampleRate);
  }
  // Checking a button that was not checked runs SampleClick through its OnClick, so the analyser
  // rate and bandwidth follow.
  button->SetChecked(true);
}

void TForm2::EnableRate(std::uint32_t rate, bool enabled) {
  if (RadioButton* button = RateButton(rate)) {
    button->setEnabled(enabled);
  }
}

void TForm2::SetRateNote(const QString& note) {
  // An empty note restores the title given at build time.
  SamplingGroup->setTitle(note.isEmpty() ? QStringLiteral("Sampling") : note);
}

int TForm2::BandwidthPosition() const {
  return AudioBandwidth->Position();
}

void TForm2::SetBandwidthPosition(int hz) {
  // The trackbar keeps the value within its range. If the position moves, OnChange runs
  // AudioBandwidthChange.
  AudioBandwidth->SetPosition(hz);
}

void TForm2::EnableBandwidth(bool enabled) {
  AudioBandwidth->setEnabled(enabled);
}

void TForm2::EnableAveraging(bool enabled) {
  AVG->setEnabled(enabled);
}

void TForm2::SetAveraging(int count) {
  AVG->SetPosition(count);
}

void TForm2::SetSpecGain(int level) {
  SpecGain->SetPosition(level);
}

void TForm2::SetWaveGain(int level) {
  Wavegain->SetPosition(level);
}

// The built maxima are 100 each, so narrowing them to 16 bits loses nothing.
SliderMaxima TForm2::SliderLimits() const {
  return {static_cast<std::uint16_t>(SpecGain->Max()), static_cast<std::uint16_t>(Wavegain->Max()),
          static_cast<std::uint16_t>(AVG->Max())};
}

bool TForm2::TriggerOn() const {
  return cbTrigger->Checked();
}

bool TForm2::SampleSpeedOn() const {
  return cbSampleSpeed->Checked();
}

bool TForm2::FlowOn() const {
  return FlowButton->Checked();
}

bool TForm2::SweepOn() const {
  return SweepButton->Checked();
}

int TForm2::UpdateInterval() const {
  return tbSpeed->Position();
}

void TForm2::RaiseUpdateInterval(int ms) {
  // SetPosition keeps the value within the slider's 50 to 500 range. If the slider moves,
  // tbSpeedChange applies the new interval.
  tbSpeed->SetPosition(tbSpeed->Position() + ms);
}

// tbSpeedChange and cbNyquistClick are called directly because setting a control runs its handler
// only on a change. They still apply the interval and pin the bandwidth when the saved marks equal
// the current ones. The bandwidth position is stored but not restored here.
void TForm2::RestoreDisplaySettings(const TSpecData& saved) {
  FlowButton->SetChecked(saved.SonaFlow != 0);
  tbSpeed->SetPosition(saved.SpeedPos);
  cbSampleSpeed->SetChecked(saved.SampleSpeedOn != 0);
  tbSpeedChange();
  cbNyquist->SetChecked(saved.NyquistOn != 0);
  cbNyquistClick();
  cbTrigger->SetChecked(saved.TriggerOn != 0);
}

void TForm2::StoreDisplaySettings(TSpecData& record) const {
  // Each boolean is stored as 1 or 0.
  record.SonaFlow = FlowButton->Checked() ? 1 : 0;
  record.BandwidthPos = AudioBandwidth->Position();
  record.SpeedPos = static_cast<std::uint16_t>(tbSpeed->Position());
  record.SampleSpeedOn = cbSampleSpeed->Checked() ? 1 : 0;
  record.NyquistOn = cbNyquist->Checked() ? 1 : 0;
  record.TriggerOn = cbTrigger->Checked() ? 1 : 0;
}

}  // namespace tavri
