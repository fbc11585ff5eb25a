#pragma once
// TForm2: the settings window. It holds only its controls; its handlers
// write into the main window's analyser state or call the main window's
// routines at once (there is no OK or Cancel). Several of its controls are
// the authority for a setting that other code reads: the checked rate
// button, cbTrigger, FlowButton/SweepButton, AudioBandwidth and tbSpeed.
//
// Setting a control from code runs its handler exactly as a user's action
// does (see the adapters in platform/qt), so the handlers nest: a rate
// change can run AudioBandwidthChange two levels deep.
//
// Closing the window hides it; the main window's Settings button shows it
// again, without making it modal.
//
// Split: SettingsWindowLayout.cpp builds and places the controls,
// SettingsWindowHandlers.cpp holds the handlers.

#include <QWidget>

#include <cstdint>

class QGroupBox;

namespace tavri {

class CheckBox;
class Label;
class Panel;
class RadioButton;
class TForm1;
class TrackBar;

class TForm2 : public QWidget {
 public:
  // The main window must outlive this window.
  explicit TForm2(TForm1& form1);
  ~TForm2() override;

  void SpecGainChange();
  void WavegainChange();
  void AVGChange();
  void BandwidthCheck(std::uint16_t position);
  void AudioBandwidthChange();
  void SampleClick(RadioButton* sender);
  void cbNyquistClick();
  void cbTriggerClick();
  void tbSpeedChange();
  void cbSampleSpeedClick();

  QGroupBox* FrameGroup;  // the untitled box around everything
  QGroupBox* SpectrumGroup;
  QGroupBox* WaveformGroup;
  QGroupBox* SamplingGroup;
  QGroupBox* SonagraphGroup;
  QGroupBox* SpeedGroup;

  // Spectrum.
  Label* SpecGainLabel;
  TrackBar* SpecGain;
  Panel* pSpecGain;
  Label* BandwidthLabel;
  TrackBar* AudioBandwidth;
  Panel* pBandwidth;
  CheckBox* cbNyquist;
  Label* AVGLabel;
  TrackBar* AVG;
  Panel* pAVG;

  // Waveform.
  Label* WavegainLabel;
  TrackBar* Wavegain;
  Panel* pWavegain;
  CheckBox* cbTrigger;

  // Sampling: each button's Tag is its rate in Hz.
  RadioButton* Sample48;
  RadioButton* Sample44;
  RadioButton* Sample22;
  RadioButton* Sample11;
  RadioButton* Sample8;

  // Sonagraph layout.
  RadioButton* FlowButton;
  RadioButton* SweepButton;

  // Display update speed.
  TrackBar* tbSpeed;
  Panel* pSpeed;
  CheckBox* cbSampleSpeed;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildSpectrumGroup();
  void BuildWaveformGroup();
  void BuildSamplingGroup();
  void BuildSonagraphGroup();
  void BuildSpeedGroup();
  void BindHandlers();

  TForm1& form1_;
  bool placed_ = false;
};

}  // namespace tavri
