#pragma once
// TForm2: the settings window. Its handlers write into the analyser state
// or call the analyser's routines at once (there is no OK or Cancel), through
// AnalyserPorts, which the main window implements. Several of its controls
// are the authority for a setting that other code reads: the checked rate
// button, cbTrigger, FlowButton/SweepButton, AudioBandwidth and tbSpeed.
// Other windows read and set them through the named accessors below, never
// through the controls themselves.
//
// Setting a control from code runs its handler exactly as a user's action
// does (see the adapters in platform/qt), so the handlers nest: a rate
// change can run AudioBandwidthChange two levels deep.
//
// Closing the window hides it; the main window's Settings button shows it
// again, without making it modal, beside the main window or where it was
// last (platform/qt/WindowPlaces.h places it; the window has no place of
// its own).
//
// Split: SettingsWindowLayout.cpp builds and places the controls,
// SettingsWindowHandlers.cpp holds the handlers, SettingsWindowAccessors.cpp
// the accessors.

#include <QWidget>

#include <array>
#include <cstdint>

#include "core/SpecData.h"
#include "settings/AnalyserPorts.h"
#include "settings/ConfigFile.h"

class QGroupBox;

namespace tavri {

class CheckBox;
class Label;
class Panel;
class RadioButton;
class TrackBar;

class TForm2 : public QWidget {
 public:
  // The analyser (the main window) must outlive this window.
  explicit TForm2(AnalyserPorts& analyser);
  ~TForm2() override;

  // --- Accessors: what other windows read and set -------------------------
  // Sample rate. A rate's button is the one whose tag holds it
  // (core/SampleRates.h lists the rates). CheckedRate: the rate of the
  // checked button, looking from the highest rate down; the lowest rate when
  // none is checked.
  std::uint16_t CheckedRate() const;
  // Checks the button of `rate`, or the lowest rate's for any rate without
  // one; runs SampleClick if that button was not checked.
  void CheckRate(std::uint16_t rate);
  // Enables or disables the button of `rate`; no button, no change.
  void EnableRate(std::uint32_t rate, bool enabled);
  // The sampling group's title: `note` ("File: 16000 Hz") while the rate
  // comes from elsewhere than the rate buttons; empty: "Sampling" as built.
  void SetRateNote(const QString& note);

  // Bandwidth slider (Hz) and the two sliders a display mode greys.
  int BandwidthPosition() const;
  // Limited to the slider's range; runs AudioBandwidthChange if it moved.
  void SetBandwidthPosition(int hz);
  void EnableBandwidth(bool enabled);
  void EnableAveraging(bool enabled);

  // Slider positions set as a user would, so their handlers run on a change.
  void SetAveraging(int count);
  void SetSpecGain(int level);
  void SetWaveGain(int level);
  // The largest positions of the gain and averaging sliders.
  SliderMaxima SliderLimits() const;

  // The settings other code reads.
  bool TriggerOn() const;      // cbTrigger checked
  bool SampleSpeedOn() const;  // cbSampleSpeed checked
  bool FlowOn() const;         // FlowButton checked
  bool SweepOn() const;        // SweepButton checked
  int UpdateInterval() const;  // tbSpeed position, ms
  // Moves the speed slider on by `ms`, limited to its range.
  void RaiseUpdateInterval(int ms);

  // The settings record's part that this window holds. Restore sets, in this
  // order, the sonagraph layout, the speed slider, the sampling-speed mark
  // (then runs tbSpeedChange), the Nyquist mark (then runs cbNyquistClick)
  // and the trigger mark. Store writes those and the bandwidth slider's
  // position.
  void RestoreDisplaySettings(const TSpecData& saved);
  void StoreDisplaySettings(TSpecData& record) const;

  // --- Handlers --------------------------------------------------------------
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

  // --- Controls (tests drive them as a user would) -------------------------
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
  // The five, highest rate first (top to bottom).
  std::array<RadioButton*, 5> RateButtons() const { return {Sample48, Sample44, Sample22, Sample11, Sample8}; }

  // Sonagraph layout.
  RadioButton* FlowButton;
  RadioButton* SweepButton;

  // Display update speed.
  TrackBar* tbSpeed;
  Panel* pSpeed;
  CheckBox* cbSampleSpeed;

 private:
  void BuildSpectrumGroup();
  void BuildWaveformGroup();
  void BuildSamplingGroup();
  void BuildSonagraphGroup();
  void BuildSpeedGroup();
  void BindHandlers();

  // The button whose tag is `rate`, or null.
  RadioButton* RateButton(std::uint32_t rate) const;

  AnalyserPorts& analyser_;
};

}  // namespace tavri
