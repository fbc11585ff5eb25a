// TForm1: the three display modes, the sample rate and bandwidth remembered
// for each mode, the scales and the resize handler.

#include <QString>

#include "core/Numeric.h"
#include "core/Scales.h"
#include "platform/qt/ImageView.h"
#include "platform/qt/Label.h"
#include "platform/qt/RadioButton.h"
#include "platform/qt/SpeedButton.h"
#include "platform/qt/TrackBar.h"
#include "settings/SettingsWindow.h"
#include "shell/MainWindow.h"

namespace tavri {

void TForm1::WantSpectrumClick() {
  state_.SpecData.Mode = ModeSpectrum;
  SetSampleRate(state_.SpecData.SpecRate);
  form2_->AudioBandwidth->setEnabled(true);
  form2_->AVG->setEnabled(true);
  SetCursorDisplayHeight(1);
  FormResize();
  MaxAudioFreq->SetCaption(QString::fromStdString(MaxAudioFreqText(state_, false)));
  SetUnitLabels(QStringLiteral("hz"));
  DisplayCursorValue();
  SetTrackingEnabled(true);
}

void TForm1::WantSona() {
  state_.SpecData.Mode = ModeSonagraph;
  SetSampleRate(state_.SpecData.SonaRate);
  form2_->AudioBandwidth->setEnabled(true);
  form2_->AVG->setEnabled(false);
  SetCursorDisplayHeight(10);
  FormResize();
  MaxAudioFreq->SetCaption(QString::fromStdString(MaxAudioFreqText(state_, false)));
  SetUnitLabels(QStringLiteral("hz"));
  DisplayCursorValue();
  ClearSonaDisplay(*SpecDisplay);
  state_.SonaRow = 0;
  SetTrackingEnabled(true);
}

// The rate is selected last here, and the bandwidth is fixed at half the
// waveform rate as the mode is entered; a later rate change in this mode
// leaves it (SetBW does nothing in the waveform mode).
void TForm1::WantTimeClick() {
  state_.SpecData.Mode = ModeWaveform;
  state_.Bandwidth = static_cast<std::uint16_t>(Trunc(static_cast<Extended>(state_.SpecData.WaveRate) / 2));
  form2_->AudioBandwidth->setEnabled(false);
  form2_->AVG->setEnabled(false);
  SetCursorDisplayHeight(1);
  FormResize();
  MaxAudioFreq->SetCaption(QString::fromStdString(MaxAudioFreqText(state_, true)));
  SetUnitLabels(QStringLiteral("ms"));
  DisplayCursorValue();
  SetSampleRate(state_.SpecData.WaveRate);
  SetTrackingEnabled(false);
}

ShownMode TForm1::Shown() const {
  if (Specbutton->Down()) {
    return ShownMode::Spectrum;
  }
  if (WaveButton->Down()) {
    return ShownMode::Waveform;
  }
  if (SonaButton->Down()) {
    return ShownMode::Sonagraph;
  }
  return ShownMode::None;
}

void TForm1::SetUnitLabels(const QString& unit) {
  Label1->SetCaption(unit);
  Label3->SetCaption(unit);
}

void TForm1::SetTrackingEnabled(bool enabled) {
  fskbutton->setEnabled(enabled);
  cwbutton->setEnabled(enabled);
}

// Checking a button that was not checked runs the settings window's
// SampleClick (new rate, bandwidth memory, capture restart); checking the
// one already checked changes nothing.
void TForm1::SetSampleRate(std::uint16_t rate) {
  RadioButton* button = form2_->Sample8;
  if (rate == 48000) {
    button = form2_->Sample48;
  } else if (rate == 44100) {
    button = form2_->Sample44;
  } else if (rate == 22050) {
    button = form2_->Sample22;
  } else if (rate == 11025) {
    button = form2_->Sample11;
  }
  button->SetChecked(true);
}

void TForm1::SelectSampleRate(std::uint16_t rate) {
  const auto position = static_cast<std::uint16_t>(form2_->AudioBandwidth->Position());
  TSpecData& memory = state_.SpecData;
  switch (memory.Mode) {
    case ModeSpectrum:
      memory.SpecRate = rate;
      memory.SpecBW = position;
      break;
    case ModeWaveform:
      memory.WaveRate = rate;
      break;
    case ModeSonagraph:
      memory.SonaRate = rate;
      memory.SonaBW = position;
      break;
    default:
      break;
  }
}

// Setting the slider can run its change handler, which can rewrite the very
// memory being applied; Bandwidth takes the memory as it stands afterwards.
void TForm1::SetBW() {
  TSpecData& memory = state_.SpecData;
  switch (memory.Mode) {
    case ModeSpectrum:
      form2_->AudioBandwidth->SetPosition(memory.SpecBW);
      state_.Bandwidth = memory.SpecBW;
      break;
    case ModeSonagraph:
      form2_->AudioBandwidth->SetPosition(memory.SonaBW);
      state_.Bandwidth = memory.SonaBW;
      break;
    default:
      break;
  }
}

void TForm1::SelectBW() {
  const auto position = static_cast<std::uint16_t>(form2_->AudioBandwidth->Position());
  switch (state_.SpecData.Mode) {
    case ModeSpectrum:
      state_.SpecData.SpecBW = position;
      break;
    case ModeSonagraph:
      state_.SpecData.SonaBW = position;
      break;
    default:
      break;
  }
}

bool TForm1::GetValues() {
  std::uint16_t rate = 8000;
  if (form2_->Sample48->Checked()) {
    rate = 48000;
  } else if (form2_->Sample44->Checked()) {
    rate = 44100;
  } else if (form2_->Sample22->Checked()) {
    rate = 22050;
  } else if (form2_->Sample11->Checked()) {
    rate = 11025;
  }
  state_.SampleRate = rate;
  SetBW();
  ApplyScales(state_);
  const bool waveformLabel = !(Specbutton->Down() || SonaButton->Down());
  MaxAudioFreq->SetCaption(QString::fromStdString(MaxAudioFreqText(state_, waveformLabel)));
  return true;
}

// Busy keeps buffer processing out while the bitmaps and scales change. The
// cursor strip's bitmap is as tall as the drawing image; only its top rows
// are shown.
void TForm1::FormResize() {
  state_.Busy = true;
  SpecDisplay->ResizeBitmap(SpecDisplay->width(), SpecDisplay->height());
  CursorDisplay->ResizeBitmap(SpecDisplay->width(), SpecDisplay->height());
  if (form2_ != nullptr) {
    GetValues();
    DisplayCursorValue();
  }
  state_.SonaRow = 1;
  state_.Busy = false;
}

}  // namespace tavri
