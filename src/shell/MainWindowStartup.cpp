// TForm1: start-up (FormCreate), run once after the splash. It restores the
// settings file or applies the first-run defaults, then prepares capture and
// opens the device.
//
// Every setting goes through its control, so the toolkit's rules decide what
// happens: a slider limits a position to its range and runs its handler only
// when the position changed, a check box or radio button runs its handler
// only when its state changed, and a speed button set down runs nothing.

#include <QCoreApplication>
#include <QFile>

#include <algorithm>

#include "core/Modes.h"
#include "core/SampleRates.h"
#include "platform/qt/ImageView.h"
#include "platform/qt/SpeedButton.h"
#include "platform/qt/WindowPlaces.h"
#include "settings/ConfigFile.h"
#include "settings/OptionsLocation.h"
#include "settings/SettingsWindow.h"
#include "shell/MainWindow.h"

namespace tavri {

namespace {

// A saved window place beyond 1000 (as an unsigned 16-bit number, so also
// any negative place) is taken as 0.
constexpr std::uint16_t FarthestWindowPlace = 1000;

std::uint16_t NearWindowPlace(std::uint16_t place) {
  return place > FarthestWindowPlace ? 0 : place;
}

std::filesystem::path ProgramFolder() {
  return std::filesystem::path(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
}

}  // namespace

void TForm1::FormCreate() {
  state_.Busy = true;
  state_.DragMark = false;
  state_.DragSpace = false;
  const std::filesystem::path folder = programFolder_.empty() ? ProgramFolder() : programFolder_;
  optionsPaths_ = ResolveOptionsPathsForThisProcess(folder);
  // The helper windows' places first: a feature may show its window as it
  // reads its options.
  helperPlaces_.SetPlaces(ReadWindowPlacesFile(optionsPaths_.readPath));
  LoadFeatureOptions();
  lifecycle_.DriverGetSampleRate();

  configPaths_ = ResolveConfigPathsForThisProcess(folder);
  if (ReadSpecData(state_.SpecData, configPaths_.readPath, form2_->SliderLimits()) == 0) {
    RestoreSettings();
  } else {
    ApplyDefaultSettings();
  }
  FeatureSettingsRestored();

  state_.AvgAccum.fill(0);
  waveDev_.AllocateWaveBuffers();
  state_.Closing = false;
  state_.Restarting = false;
  Onbutton->SetDown(false);
  SpecDisplay->ResizeBitmap(SpecDisplay->width(), SpecDisplay->height());
  GetValues();
  lifecycle_.OpenDevice();
}

// No mode switch runs here: the cursor strip keeps its built height and the
// unit labels their built texts until the user picks a mode, AvgCount stays
// 0 (averaging treats it as 1) and the window keeps its built place and
// width. Checking the 8000 Hz button Sample8 (Sample48 is the built one)
// runs the rate handler, which applies the spectrum bandwidth 4000 and sets
// the rate.
void TForm1::ApplyDefaultSettings() {
  state_.SpecGainLevel = 1;
  state_.WaveGainLevel = 1;
  state_.MarkPos = 50;
  state_.SpacePos = 100;
  Specbutton->SetDown(true);
  form2_->SetAveraging(1);
  form2_->SetSpecGain(1);
  form2_->SetWaveGain(1);
  state_.SampleRate = 8000;
  state_.HalfRate = 4000;
  TSpecData& memory = state_.SpecData;
  memory.SpecRate = 8000;
  memory.SonaRate = 8000;
  memory.WaveRate = 8000;
  memory.SpecBW = 4000;
  memory.SonaBW = 4000;
  memory.Mode = ModeSpectrum;
  SetOuterHeight(200);
  form2_->CheckRate(static_cast<std::uint16_t>(LowestSampleRate));
  form2_->tbSpeedChange();
}

// A size that differs from the built one runs FormResize while Sample48 is
// still the checked rate button, so the bandwidth memory of a spectrum or
// sonagraph mode first passes through the 48 kHz slider range; the mode
// switch at the end then limits it to the saved rate's range.
void TForm1::RestoreSettings() {
  TSpecData& saved = state_.SpecData;
  if (saved.TrackMode == TrackCW) {
    cwbutton->SetDown(true);
  } else if (saved.TrackMode == TrackFSK) {
    fskbutton->SetDown(true);
  }
  state_.AvgCount = saved.AvgCount;
  form2_->SetAveraging(saved.AvgCount);
  state_.MarkPos = saved.MarkX;
  state_.SpacePos = saved.SpaceX;
  form2_->SetSpecGain(saved.SpecGainPos);
  state_.SpecGainLevel = saved.SpecGainPos;
  form2_->SetWaveGain(saved.WaveGainPos);
  state_.WaveGainLevel = saved.WaveGainPos;
  form2_->RestoreDisplaySettings(saved);
  state_.Bandwidth = static_cast<std::uint16_t>(saved.BandwidthPos);
  // The record's size means the same with a free size: the built limits
  // apply to it.
  const auto limited = [this](std::uint16_t size, int least, int most) {
    return freeSize_ ? std::clamp(static_cast<int>(size), least, most) : size;
  };
  SetOuterHeight(limited(saved.WinHeight, BuiltMinOuterHeight, BuiltMaxOuterHeight));
  SetOuterWidth(limited(saved.WinWidth, BuiltMinOuterWidth, BuiltMaxOuterWidth));
  saved.WinLeft = NearWindowPlace(saved.WinLeft);
  SetOuterLeft(saved.WinLeft);
  saved.WinTop = NearWindowPlace(saved.WinTop);
  SetOuterTop(saved.WinTop);
  // A place off the screens' available area (saved on a larger screen, or
  // one gone since) comes back wholly on a screen. The record keeps what was
  // read; the close writes the place the window then has, as always.
  KeepWindowOnScreen(*this);

  // The mode's button goes down before its switch runs, so that the
  // read-outs and the scale label the switch writes are those of the saved
  // mode. (Pressed after the switch, a saved waveform mode would show
  // spectrum read-outs in Hz beside "ms" until a cursor moved.)
  switch (saved.Mode) {
    case ModeWaveform:
      WaveButton->SetDown(true);
      WantTimeClick();
      break;
    case ModeSonagraph:
      SonaButton->SetDown(true);
      WantSona();
      break;
    default:
      Specbutton->SetDown(true);
      WantSpectrumClick();
      break;
  }
}

}  // namespace tavri
