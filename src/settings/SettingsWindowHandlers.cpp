// TForm2: the handlers. Each writes into the analyser state or calls the
// analyser's routines at once.

#include <QString>

#include "core/Numeric.h"
#include "platform/qt/CheckBox.h"
#include "platform/qt/Panel.h"
#include "platform/qt/RadioButton.h"
#include "platform/qt/TrackBar.h"
#include "settings/SettingsWindow.h"

namespace tavri {

namespace {

// Trunc(rate / divisor), the division in extended precision.
int RateFraction(std::uint32_t rate, int divisor) {
  return static_cast<int>(Trunc(static_cast<Extended>(rate) / divisor));
}

}  // namespace

void TForm2::SpecGainChange() {
  analyser_.State().SpecGainLevel = static_cast<std::uint16_t>(SpecGain->Position());
  pSpecGain->SetCaption(QString::number(SpecGain->Position()));
}

void TForm2::WavegainChange() {
  analyser_.State().WaveGainLevel = static_cast<std::uint16_t>(Wavegain->Position());
  pWavegain->SetCaption(QString::number(Wavegain->Position()));
}

// The averaging accumulators are left as they are.
void TForm2::AVGChange() {
  analyser_.State().AvgCount = static_cast<std::uint16_t>(AVG->Position());
  pAVG->SetCaption(QString::number(AVG->Position()));
}

// Keeps a bandwidth between a quarter and half the sample rate. The bounds
// are compared as reals: at 11025 Hz a position of 2756 lies below 2756.25
// and is set to 2756 again, which is no change.
void TForm2::BandwidthCheck(std::uint16_t position) {
  const auto rate = static_cast<Extended>(analyser_.State().SampleRate);
  if (position > rate / 2) {
    AudioBandwidth->SetPosition(static_cast<int>(Trunc(rate / 2)));
  } else if (position < rate / 4) {
    AudioBandwidth->SetPosition(static_cast<int>(Trunc(rate / 4)));
  }
}

// Steps 1 to 4 can move the slider and so run this handler again, nested,
// before they return; the nesting ends with the first run whose steps 1 to 4
// change nothing, and each outer run then completes on the settled values.
// The maximum is set before the minimum and an impossible bound is ignored,
// so a change to a much lower rate needs a nested run to bring the maximum
// down.
void TForm2::AudioBandwidthChange() {
  const AnalyserState& state = analyser_.State();
  cbNyquistClick();
  AudioBandwidth->SetMax(RateFraction(state.SampleRate, 2));
  AudioBandwidth->SetMin(RateFraction(state.SampleRate, 4));
  BandwidthCheck(static_cast<std::uint16_t>(AudioBandwidth->Position()));
  analyser_.SelectBW();
  analyser_.GetValues();
  analyser_.DisplayCursorValue();
  pBandwidth->SetCaption(QString::number(AudioBandwidth->Position()));
  AudioBandwidth->SetFrequency(static_cast<int>(Trunc(static_cast<Extended>(AudioBandwidth->Max()) / 10)));
}

// A rate button became checked (by the user or by a mode switch).
void TForm2::SampleClick(RadioButton* sender) {
  AnalyserState& state = analyser_.State();
  state.SampleRate = static_cast<std::uint32_t>(sender->Tag);
  analyser_.SetBW();
  BandwidthCheck(static_cast<std::uint16_t>(AudioBandwidth->Position()));
  analyser_.SelectBW();
  AudioBandwidthChange();
  analyser_.SelectSampleRate(static_cast<std::uint16_t>(state.SampleRate));
  analyser_.SamplerateChange();
  cbNyquistClick();
}

// While checked, any move of the bandwidth slider is undone at once: its
// change handler comes back here first.
void TForm2::cbNyquistClick() {
  if (cbNyquist->Checked()) {
    AudioBandwidth->SetPosition(RateFraction(analyser_.State().SampleRate, 2));
  }
}

void TForm2::cbTriggerClick() {
  analyser_.DisplayCursorValue();
}

void TForm2::tbSpeedChange() {
  analyser_.SetRefreshInterval(tbSpeed->Position());
  pSpeed->SetCaption(QString::number(tbSpeed->Position()));
  cbSampleSpeedClick();
}

// Checked: the display follows every buffer and the speed slider is greyed.
// Unchecked: the refresh timer runs at the slider's interval.
void TForm2::cbSampleSpeedClick() {
  const bool timerDriven = !cbSampleSpeed->Checked();
  tbSpeed->setEnabled(timerDriven);
  analyser_.SetRefreshTimerEnabled(timerDriven);
}

}  // namespace tavri
