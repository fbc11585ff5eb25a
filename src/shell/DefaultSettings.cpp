/*
 * Puts both windows into first-run state. It writes analyser fields directly and moves controls so
 * their handlers run. The 8000 Hz rate and 4000 Hz bandwidth are stored in every mode's memory.
 */
#include "shell/DefaultSettings.h"

#include "core/Modes.h"
#include "platform/qt/RadioButton.h"
#include "platform/qt/SpeedButton.h"
#include "platform/qt/TrackBar.h"
#include "settings/SettingsWindow.h"
#include "shell/MainWindow.h"

namespace tavri {

void ApplyDefaultSettings(TForm1& form1, TForm2& form2) {
  AnalyserState& state = form1.State();
  state.Busy = true;
  state.DragMark = false;
  state.DragSpace = false;

  state.SpecGainLevel = 1;
  state.WaveGainLevel = 1;
  state.MarkPos = 50;
  state.SpacePos = 100;
  form1.Specbutton->SetDown(true);
  form2.AVG->SetPosition(1);
  form2.SpecGain->SetPosition(1);
  form2.Wavegain->SetPosition(1);
  state.SampleRate = 8000;
  state.HalfRate = 4000;
  state.SpecData.SpecRate = 8000;
  state.SpecData.SonaRate = 8000;
  state.SpecData.WaveRate = 8000;
  state.SpecData.SpecBW = 4000;
  state.SpecData.SonaBW = 4000;
  state.SpecData.Mode = ModeSpectrum;
  form1.SetOuterHeight(200);
  // The build checks 48 kHz, so this normally changes the check and runs SampleClick for 8000 Hz.
  form2.Sample8->SetChecked(true);
  // Called directly because the speed slider keeps its built position, and that applies the
  // interval and the refresh timer state.
  form2.tbSpeedChange();

  state.AvgAccum.fill(0);
  state.Closing = false;
  state.Restarting = false;
  form1.Onbutton->SetDown(false);
  form1.GetValues();
}

}  // namespace tavri
