// TForm1: the three display modes, the sample rate and bandwidth remembered
// for each mode, the scales and the resize handler.

#include <QString>

#include "core/Numeric.h"
#include "core/Scales.h"
#include "platform/qt/ImageView.h"
#include "platform/qt/Label.h"
#include "platform/qt/Panel.h"
#include "platform/qt/SpeedButton.h"
#include "settings/SettingsWindow.h"
#include "shell/MainWindow.h"

namespace tavri {

// What distinguishes the three mode switches. Each runs these steps in this
// order: mode code; rate (unless selected last); the two sliders; cursor
// strip height; FormResize; scale label; unit labels; read-outs; the picture
// cleared (sonagraph); rate (if selected last); tracking buttons.
//
// The waveform switch selects its rate last, and fixes the bandwidth at half
// the waveform rate as the mode is entered, in the rate's place; a later
// rate change in this mode leaves it (SetBW does nothing in the waveform
// mode).
struct DisplayModeSwitch {
  std::int16_t mode;               // SpecData.Mode
  std::uint16_t TSpecData::*rate;  // the mode's rate memory
  bool rateSelectedLast;           // waveform: bandwidth fixed first, rate last
  bool bandwidthSlider;            // settings window's AudioBandwidth enabled
  bool averagingSlider;            // settings window's AVG enabled
  int cursorStripHeight;           // CursorDisplay height, pixels
  bool waveformScale;              // MaxAudioFreq in ms rather than Hz
  const char* unit;                // Label1 and Label3
  bool clearsPicture;              // sonagraph: wiped and restarted at row 0
  bool tracking;                   // fskbutton and cwbutton enabled
};

namespace {

// One row per mode; the steps run in the order above.
constexpr DisplayModeSwitch SpectrumSwitch{.mode = ModeSpectrum,
                                           .rate = &TSpecData::SpecRate,
                                           .rateSelectedLast = false,
                                           .bandwidthSlider = true,
                                           .averagingSlider = true,
                                           .cursorStripHeight = 1,
                                           .waveformScale = false,
                                           .unit = "hz",
                                           .clearsPicture = false,
                                           .tracking = true};
constexpr DisplayModeSwitch SonagraphSwitch{.mode = ModeSonagraph,
                                            .rate = &TSpecData::SonaRate,
                                            .rateSelectedLast = false,
                                            .bandwidthSlider = true,
                                            .averagingSlider = false,
                                            .cursorStripHeight = 10,
                                            .waveformScale = false,
                                            .unit = "hz",
                                            .clearsPicture = true,
                                            .tracking = true};
constexpr DisplayModeSwitch WaveformSwitch{.mode = ModeWaveform,
                                           .rate = &TSpecData::WaveRate,
                                           .rateSelectedLast = true,
                                           .bandwidthSlider = false,
                                           .averagingSlider = false,
                                           .cursorStripHeight = 1,
                                           .waveformScale = true,
                                           .unit = "ms",
                                           .clearsPicture = false,
                                           .tracking = false};

}  // namespace

void TForm1::WantSpectrumClick() {
  SwitchMode(SpectrumSwitch);
}

void TForm1::WantTimeClick() {
  SwitchMode(WaveformSwitch);
}

void TForm1::WantSona() {
  SwitchMode(SonagraphSwitch);
}

void TForm1::SwitchMode(const DisplayModeSwitch& to) {
  TSpecData& memory = state_.SpecData;
  memory.Mode = to.mode;
  if (to.rateSelectedLast) {
    state_.Bandwidth = static_cast<std::uint32_t>(Trunc(static_cast<Extended>(memory.*to.rate) / 2));
  } else {
    SetSampleRate(memory.*to.rate);
  }
  form2_->EnableBandwidth(to.bandwidthSlider);
  form2_->EnableAveraging(to.averagingSlider);
  SetCursorDisplayHeight(to.cursorStripHeight);
  FormResize();
  MaxAudioFreq->SetCaption(QString::fromStdString(MaxAudioFreqText(state_, to.waveformScale)));
  SetUnitLabels(QString::fromLatin1(to.unit));
  DisplayCursorValue();
  if (to.clearsPicture) {
    ClearSonaDisplay(*SpecDisplay);
    state_.SonaRow = 0;
  }
  if (to.rateSelectedLast) {
    SetSampleRate(memory.*to.rate);
  }
  SetTrackingEnabled(to.tracking);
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
  // Read aloud after the read-outs' values.
  MarkLabel->setAccessibleDescription(unit);
  SpaceLabel->setAccessibleDescription(unit);
}

void TForm1::SetTrackingEnabled(bool enabled) {
  fskbutton->setEnabled(enabled);
  cwbutton->setEnabled(enabled);
}

// Checking a button that was not checked runs the settings window's
// SampleClick (new rate, bandwidth memory, capture restart); checking the
// one already checked changes nothing.
void TForm1::SetSampleRate(std::uint16_t rate) {
  form2_->CheckRate(rate);
}

void TForm1::SelectSampleRate(std::uint16_t rate) {
  const auto position = static_cast<std::uint16_t>(form2_->BandwidthPosition());
  TSpecData& memory = state_.SpecData;
  switch (memory.Mode) {
    case ModeSpectrum:
      memory.SpecRate = rate;
      memory.SpecBW = position;
      break;
    case ModeWaveform: memory.WaveRate = rate; break;
    case ModeSonagraph:
      memory.SonaRate = rate;
      memory.SonaBW = position;
      break;
    default: break;
  }
}

// Setting the slider can run its change handler, which can rewrite the very
// memory being applied; Bandwidth takes the memory as it stands afterwards.
void TForm1::SetBW() {
  TSpecData& memory = state_.SpecData;
  switch (memory.Mode) {
    case ModeSpectrum:
      form2_->SetBandwidthPosition(memory.SpecBW);
      state_.Bandwidth = memory.SpecBW;
      break;
    case ModeSonagraph:
      form2_->SetBandwidthPosition(memory.SonaBW);
      state_.Bandwidth = memory.SonaBW;
      break;
    default: break;
  }
}

void TForm1::SelectBW() {
  const auto position = static_cast<std::uint16_t>(form2_->BandwidthPosition());
  switch (state_.SpecData.Mode) {
    case ModeSpectrum: state_.SpecData.SpecBW = position; break;
    case ModeSonagraph: state_.SpecData.SonaBW = position; break;
    default: break;
  }
}

// While a source other than capture sets the rate (a file played), its
// whole band is shown and the bandwidth memory stays for the live input.
bool TForm1::GetValues() {
  const std::uint16_t rate = form2_->CheckedRate();
  state_.SampleRate = rate;
  SetBW();
  if (sourceRate_) {
    state_.SampleRate = *sourceRate_;
    state_.Bandwidth = static_cast<std::uint32_t>(Trunc(static_cast<Extended>(*sourceRate_) / 2));
  }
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
