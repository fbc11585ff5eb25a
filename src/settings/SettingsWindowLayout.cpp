// TForm2: construction and placement of the controls, with their ranges,
// start values, captions, hints and tick spacing as built. Values are set
// before any handler is bound, so building runs no handler and every value
// panel shows its built text until its slider's handler first runs.

#include <QGroupBox>

#include <utility>

#include "platform/qt/CheckBox.h"
#include "platform/qt/FormFont.h"
#include "platform/qt/Label.h"
#include "platform/qt/Panel.h"
#include "platform/qt/RadioButton.h"
#include "platform/qt/TrackBar.h"
#include "settings/SettingsWindow.h"

namespace tavri {

namespace {

// The window's fixed client size. The frame group at 4,2, sized 272 by 346, leaves a 4-pixel
// margin on the right and at the bottom.
constexpr int ClientWidth = 280;
constexpr int ClientHeight = 352;

// Places a group at absolute coordinates inside its parent. No layout manager is used, so every
// child's coordinates are relative to the group that holds it.
QGroupBox* Group(const char* title, QWidget* parent, int x, int y, int width, int height) {
  auto* group = new QGroupBox(QString::fromLatin1(title), parent);
  group->setGeometry(x, y, width, height);
  return group;
}

// `name` says what the slider sets, for assistive technology; its value
// panel is named after it.
TrackBar* Slider(QWidget* parent, int x, int y, int width, int min, int max, int position, int frequency,
                 const char* hint, const char* name) {
  // All sliders share a height of 26 pixels.
  auto* slider = new TrackBar(parent);
  slider->setAccessibleName(QString::fromLatin1(name));
  slider->setGeometry(x, y, width, 26);
  // The maximum is set before the minimum. A minimum such as 1024 set above a still-lower maximum
  // would be an impossible bound and would be ignored.
  slider->SetMax(max);
  slider->SetMin(min);
  // The position is set after the range, so a start value like 1024 is not clamped by the range
  // the slider had before.
  slider->SetPosition(position);
  slider->SetFrequency(frequency);
  slider->setToolTip(QString::fromLatin1(hint));
  return slider;
}

// The caption is a placeholder, such as "000", until the slider's handler first writes the real
// value.
Panel* ValuePanel(QWidget* parent, int x, int y, const char* caption) {
  auto* panel = new Panel(parent);
  panel->setGeometry(x, y, 40, 17);
  panel->SetBevelOuter(Bevel::Lowered);
  panel->SetColor(Qt::white);
  panel->SetCaption(QString::fromLatin1(caption));
  return panel;
}

// The label is drawn to the left of the box. The checked state is set before handlers are bound,
// so it runs nothing.
CheckBox* Check(QWidget* parent, int x, int y, int width, const char* caption, bool checked, const char* hint) {
  auto* box = new CheckBox(QString::fromLatin1(caption), parent);
  box->setGeometry(x, y, width, 17);
  box->SetTextLeftOfBox(true);
  box->SetChecked(checked);
  box->setToolTip(QString::fromLatin1(hint));
  return box;
}

// For rate buttons the tag is the rate in Hz, which SampleClick and RateButton read. The sonagraph
// buttons pass 0 and are reached by pointer.
RadioButton* Radio(QWidget* parent, int x, int y, const char* caption, int tag, const char* hint) {
  auto* button = new RadioButton(QString::fromLatin1(caption), parent);
  button->setGeometry(x, y, 72, 17);
  button->Tag = tag;
  button->setToolTip(QString::fromLatin1(hint));
  return button;
}

}  // namespace

// A parentless dialog-style window with a title bar, system menu and close button.
// CustomizeWindowHint drops every decoration not listed, such as minimise and maximise.
TForm2::TForm2(AnalyserPorts& analyser)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      analyser_(analyser) {
  setWindowTitle(QStringLiteral("Tavri "));
  setFont(FormFont());
  setFixedSize(ClientWidth, ClientHeight);
  // Closing the main window ends the program even while this one is shown.
  setAttribute(Qt::WA_QuitOnClose, false);

  // The untitled frame that parents all five groups, which are placed within it.
  FrameGroup = Group("", this, 4, 2, 272, 346);
  BuildSpectrumGroup();
  BuildWaveformGroup();
  BuildSamplingGroup();
  BuildSonagraphGroup();
  BuildSpeedGroup();
  // Each value panel is read out under its slider's name.
  for (const auto& [slider, panel] :
       {std::pair{SpecGain, pSpecGain}, std::pair{AudioBandwidth, pBandwidth}, std::pair{AVG, pAVG},
        std::pair{Wavegain, pWavegain}, std::pair{tbSpeed, pSpeed}}) {
    panel->setAccessibleName(slider->accessibleName());
  }
  // Binding comes last, so the values set above, including the checks on Sample48 and
  // cbSampleSpeed, run no handler.
  BindHandlers();
}

TForm2::~TForm2() = default;

void TForm2::BuildSpectrumGroup() {
  SpectrumGroup = Group("Spectrum", FrameGroup, 8, 8, 160, 180);
  SpecGainLabel = new Label(QStringLiteral("Gain"), SpectrumGroup, 8, 20);
  pSpecGain = ValuePanel(SpectrumGroup, 112, 18, "000");
  // Gain runs from 1 to 100, starts at 1 and has a tick every 10.
  SpecGain = Slider(SpectrumGroup, 4, 36, 152, 1, 100, 1, 10, "Slide to adjust Spectrum and Sona display gain",
                    "Spectrum and sonagraph gain");

  BandwidthLabel = new Label(QStringLiteral("Bandwidth"), SpectrumGroup, 8, 64);
  pBandwidth = ValuePanel(SpectrumGroup, 112, 62, "000");
  // The built range is 1024 to 24000 Hz. AudioBandwidthChange later narrows it to a quarter to
  // half of the sample rate. For example, at 11025 Hz the range becomes 2756 to 5512, with ticks
  // every 551.
  AudioBandwidth = Slider(SpectrumGroup, 4, 80, 152, 1024, 24000, 1024, 2048, "Slide to adjust display bandwidth",
                          "Display bandwidth");
  // Starts unchecked, so the bandwidth slider moves freely until the user ticks it.
  cbNyquist = Check(SpectrumGroup, 8, 106, 144, "Nyquist Bandwidth", false, "Set bandwidth to Sample Rate / 2");

  AVGLabel = new Label(QStringLiteral("Averaging"), SpectrumGroup, 8, 128);
  pAVG = ValuePanel(SpectrumGroup, 112, 126, "000");
  AVG = Slider(SpectrumGroup, 4, 144, 152, 1, 100, 1, 10, "Slide to adjust averaging of Spectrum display",
               "Spectrum averaging");
}

void TForm2::BuildWaveformGroup() {
  WaveformGroup = Group("Waveform", FrameGroup, 8, 192, 160, 90);
  WavegainLabel = new Label(QStringLiteral("Gain"), WaveformGroup, 8, 20);
  pWavegain = ValuePanel(WaveformGroup, 112, 18, "000");
  Wavegain =
      Slider(WaveformGroup, 4, 36, 152, 1, 100, 1, 10, "Slide to adjust display gain of Waveform", "Waveform gain");
  // Starts checked, so TriggerOn is true before any settings are restored.
  cbTrigger = Check(WaveformGroup, 8, 64, 144, "Trigger Waveform", true, "Trigger on highest point of waveform");
}

void TForm2::BuildSamplingGroup() {
  const char* hint = "Set the audio sample rate";
  SamplingGroup = Group("Sampling", FrameGroup, 172, 8, 92, 124);
  SamplingGroup->setToolTip(QString::fromLatin1(hint));
  Sample48 = Radio(SamplingGroup, 12, 20, "48Khz", 48000, hint);
  Sample44 = Radio(SamplingGroup, 12, 40, "44 Khz", 44100, hint);
  Sample22 = Radio(SamplingGroup, 12, 60, "22 Khz", 22050, hint);
  Sample11 = Radio(SamplingGroup, 12, 80, "11 Khz", 11025, hint);
  Sample8 = Radio(SamplingGroup, 12, 100, "  8 Khz", 8000, hint);
  // Checking here runs no handler, so the analyser state is not set to 48000 by building the
  // window.
  Sample48->SetChecked(true);
}

void TForm2::BuildSonagraphGroup() {
  const char* hint = "Sonagraph display mode";
  SonagraphGroup = Group("Sonagraph", FrameGroup, 172, 136, 92, 146);
  SonagraphGroup->setToolTip(QString::fromLatin1(hint));
  FlowButton = Radio(SonagraphGroup, 12, 20, "Flow", 0, hint);
  SweepButton = Radio(SonagraphGroup, 12, 40, "Sweep", 0, hint);
  // The sonagraph layout starts as Sweep.
  SweepButton->SetChecked(true);
}

void TForm2::BuildSpeedGroup() {
  SpeedGroup = Group("Display Update Speed", FrameGroup, 8, 286, 256, 52);
  tbSpeed = Slider(SpeedGroup, 4, 20, 92, 50, 500, 100, 50, "Slide to adjust the display update speed",
                   "Display update interval");
  // Greyed at build because Sampling Speed starts checked. From then on, cbSampleSpeedClick keeps
  // the slider's enabled state in step with the box.
  tbSpeed->setEnabled(false);
  pSpeed = ValuePanel(SpeedGroup, 98, 24, "0000");
  cbSampleSpeed =
      Check(SpeedGroup, 140, 24, 112, "Sampling Speed", true, "Check this box for fastest display update speed");
}

// Each handler is bound as a lambda that captures this. The window must outlive its controls'
// callbacks, which holds because the controls are its children.
void TForm2::BindHandlers() {
  SpecGain->OnChange = [this] { SpecGainChange(); };
  Wavegain->OnChange = [this] { WavegainChange(); };
  AVG->OnChange = [this] { AVGChange(); };
  AudioBandwidth->OnChange = [this] { AudioBandwidthChange(); };
  cbNyquist->OnClick = [this] { cbNyquistClick(); };
  cbTrigger->OnClick = [this] { cbTriggerClick(); };
  tbSpeed->OnChange = [this] { tbSpeedChange(); };
  cbSampleSpeed->OnClick = [this] { cbSampleSpeedClick(); };
  for (RadioButton* rate : RateButtons()) {
    // Each button captures itself, so SampleClick reads the rate from the sender's tag.
    rate->OnClick = [this, rate] { SampleClick(rate); };
  }
}

}  // namespace tavri
