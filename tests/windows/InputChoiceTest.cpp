// The choice of the sound input in the main window and a lost input, over
// the simulated device: a choice reprobes the rates and reopens capture on
// the new input, a remembered input that is gone falls back to the default
// and says so in the caption, and a lost device leaves the window open with
// " - no input" until the recovery timer finds the input again.

#include <QElapsedTimer>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "WindowsFixture.h"
#include "shell/InputPorts.h"

namespace tavri {
namespace {

const QString Caption = QStringLiteral("Tavri V2.01");

// Inputs over the simulated device: each offered input accepts its own
// rates, and the recovery answer is what the test sets.
class SimulatedInputs final : public InputPorts {
 public:
  explicit SimulatedInputs(SimulatedBackend& backend) : backend_(backend) {}

  std::vector<InputDevice> Inputs() override { return offered; }
  MMRESULT Select(std::string_view remembered, ResolvedInput& chosen) override {
    chosen = ResolveInput(offered, remembered);
    selected.push_back(chosen.id);
    const auto own = rates.find(chosen.id);
    backend_.SetSupportedRates(own != rates.end() ? own->second
                                                  : std::vector<std::uint32_t>(SampleRateTable.begin(),
                                                                               SampleRateTable.end()));
    return MMSYSERR_NOERROR;
  }
  SoundInputs::Recovery CheckRecovery(std::uint32_t rate) override {
    askedRates.push_back(rate);
    return recovery;
  }

  std::vector<InputDevice> offered{{"", "Default input"},
                                   {"pulse:usb", "USB Audio CODEC Analog Mono"},
                                   {"pulse:mic", "Built-in Audio Analog Stereo"}};
  std::map<std::string, std::vector<std::uint32_t>> rates{{"pulse:usb", {44100, 48000}}};
  SoundInputs::Recovery recovery = SoundInputs::Recovery::Waiting;
  std::vector<std::string> selected;  // every choice, in order
  std::vector<std::uint32_t> askedRates;

 private:
  SimulatedBackend& backend_;
};

class InputChoice : public UnstartedWindows {
 protected:
  InputChoice() {
    backend.SetSignal(SimulatedSignal::Tone(1000, 8000));
    form1.AttachInputs(inputs);
  }

  void WriteRememberedInput(const std::string& id) {
    std::ofstream(ProgramFolder() / "tavri.ini") << "[Input]\nDevice=" << id << "\n";
  }

  // Samples that reached the analyser: headers queued again after processing.
  std::uint32_t BuffersQueued() const { return waveIn.Calls(WaveOperation::AddBuffer); }

  void Lose() {
    backend.LoseDevice(MIDIERR_NODEVICE);
    HandleEvents();
  }

  SimulatedInputs inputs{backend};
};

TEST_F(InputChoice, OfferedInputsAreListedByDescriptionWithoutTheDefault) {
  form1.FormCreate();
  const std::vector<tavri::InputChoice> listed = form1.AvailableInputs();
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].id, "pulse:usb");
  EXPECT_EQ(listed[0].description, "USB Audio CODEC Analog Mono");
  EXPECT_EQ(listed[1].id, "pulse:mic");
  EXPECT_EQ(listed[1].description, "Built-in Audio Analog Stereo");
}

// The remembered input is chosen before the rates are probed, so the rate
// buttons are those of that input.
TEST_F(InputChoice, RememberedInputIsChosenBeforeTheRatesAreProbed) {
  WriteRememberedInput("pulse:usb");
  form1.FormCreate();
  ASSERT_FALSE(inputs.selected.empty());
  EXPECT_EQ(inputs.selected.front(), "pulse:usb");
  EXPECT_FALSE(form2.Sample8->isEnabled());
  EXPECT_TRUE(form2.Sample44->isEnabled());
  EXPECT_EQ(form1.windowTitle(), Caption);
}

TEST_F(InputChoice, RememberedInputThatIsGoneFallsBackToTheDefaultAndSaysSo) {
  WriteRememberedInput("pulse:unplugged");
  form1.FormCreate();
  EXPECT_EQ(inputs.selected, std::vector<std::string>{""});
  EXPECT_TRUE(errorBoxes.empty());
  EXPECT_EQ(form1.windowTitle(), Caption + " - default input (remembered input not found)");
  const std::uint32_t queued = BuffersQueued();
  Record(200);
  EXPECT_GT(BuffersQueued(), queued) << "the default input records";

  form1.ChooseInput("pulse:mic");  // a later choice that exists ends the notice
  EXPECT_EQ(form1.windowTitle(), Caption);
}

// A choice closes capture, reprobes the five rates for the new input, moves
// the checked rate to one it accepts and reopens there; the other settings
// stay as they were.
TEST_F(InputChoice, ChoiceReprobesTheRatesAndReopensCaptureOnTheNewInput) {
  form1.FormCreate();
  Drag(*form2.SpecGain, 7);
  Record(200);
  const std::uint32_t opens = waveIn.Calls(WaveOperation::Open);

  form1.ChooseInput("pulse:usb");
  HandleEvents();
  EXPECT_EQ(inputs.selected.back(), "pulse:usb");
  EXPECT_EQ(waveIn.Calls(WaveOperation::Open), opens + 1);
  for (RadioButton* button : form2.RateButtons()) {
    EXPECT_EQ(button->isEnabled(), button->Tag >= 44100) << button->Tag;
  }
  EXPECT_TRUE(form2.Sample44->isChecked());
  EXPECT_EQ(State().SampleRate, 44100);
  EXPECT_EQ(backend.OpenRate(), 44100u);
  EXPECT_TRUE(backend.IsRunning());
  EXPECT_EQ(form2.SpecGain->Position(), 7);
  const std::uint32_t queued = BuffersQueued();
  Record(200);
  EXPECT_GT(BuffersQueued(), queued);
  EXPECT_TRUE(errorBoxes.empty());
  EXPECT_FALSE(form1.InputMissing());
}

// A chosen input that cannot be opened (it accepts no rate) is treated as a
// lost one: the checked rate stays, and it is looked for again.
TEST_F(InputChoice, ChosenInputThatCannotBeOpenedShowsNoInput) {
  form1.FormCreate();
  inputs.rates["pulse:mic"] = {};
  form1.ChooseInput("pulse:mic");
  HandleEvents();
  EXPECT_TRUE(errorBoxes.empty()) << (errorBoxes.empty() ? "" : errorBoxes[0].toStdString());
  EXPECT_FALSE(form1.HasClosed());
  EXPECT_TRUE(form1.InputMissing());
  EXPECT_EQ(form1.windowTitle(), Caption + " - no input");
  EXPECT_EQ(State().SampleRate, 8000);

  backend.SetSupportedRates({8000});  // the input is back
  inputs.recovery = SoundInputs::Recovery::Chosen;
  form1.CheckInputRecovery();
  HandleEvents();
  EXPECT_FALSE(form1.InputMissing());
  EXPECT_TRUE(backend.IsRunning());
}

// Loss, a rate change by the user while the input is gone, then the real
// recovery timer: capture resumes at the new rate into the same ring, the
// settings untouched, and the caption is plain again.
TEST_F(InputChoice, LostInputResumesByItselfWithEverySettingKept) {
  form1.FormCreate();
  Drag(*form2.SpecGain, 9);
  Record(200);
  Lose();
  EXPECT_TRUE(errorBoxes.empty());
  EXPECT_FALSE(form1.HasClosed());
  EXPECT_TRUE(form1.InputMissing());
  EXPECT_EQ(form1.windowTitle(), Caption + " - no input");
  EXPECT_FALSE(backend.IsOpen());

  form2.Sample22->click();
  EXPECT_EQ(State().SampleRate, 22050);
  form1.CheckInputRecovery();  // still gone
  EXPECT_TRUE(form1.InputMissing());
  EXPECT_EQ(inputs.askedRates, std::vector<std::uint32_t>{22050});

  inputs.recovery = SoundInputs::Recovery::Chosen;
  QElapsedTimer waited;
  waited.start();
  while (form1.InputMissing() && waited.elapsed() < 3 * TForm1::InputRecoveryMs) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  HandleEvents();
  EXPECT_FALSE(form1.InputMissing()) << "the recovery timer reopened capture";
  EXPECT_EQ(form1.windowTitle(), Caption);
  EXPECT_EQ(backend.OpenRate(), 22050u);
  EXPECT_TRUE(backend.IsRunning());
  EXPECT_EQ(form2.SpecGain->Position(), 9);
  EXPECT_TRUE(form2.Sample22->isChecked());
  const std::uint32_t queued = BuffersQueued();
  Record(200);
  EXPECT_GT(BuffersQueued(), queued);
  EXPECT_TRUE(errorBoxes.empty());

  Lose();  // a second loss is handled as the first
  EXPECT_TRUE(form1.InputMissing());
  EXPECT_TRUE(errorBoxes.empty());
}

// The chosen input stays gone but the default is there: capture resumes on
// the default, and the caption says why for a while.
TEST_F(InputChoice, LostChosenInputResumesOnTheDefaultAndSaysSo) {
  WriteRememberedInput("pulse:mic");
  form1.FormCreate();
  Lose();
  inputs.recovery = SoundInputs::Recovery::Default;
  form1.CheckInputRecovery();
  HandleEvents();
  EXPECT_EQ(inputs.selected.back(), "");
  EXPECT_FALSE(form1.InputMissing());
  EXPECT_TRUE(backend.IsRunning());
  EXPECT_EQ(form1.windowTitle(), Caption + " - default input (chosen input not found)");
}

// Without inputs of its own (a bare sound source) the window finds the lost
// device again by reopening it.
TEST_F(InputChoice, WithoutInputsTheLostDeviceIsFoundByReopeningIt) {
  FaultyWaveIn bareLayer(backend);
  TForm1 bare(bareLayer);
  TForm2 settings(bare);
  bare.AttachSettingsWindow(&settings);
  bare.SetProgramFolder(ProgramFolder());
  bare.DeviceErrorBox = [this](const QString& text) { errorBoxes.push_back(text); };
  bare.FormCreate();
  EXPECT_TRUE(bare.AvailableInputs().empty());
  Lose();
  EXPECT_TRUE(bare.InputMissing());
  bareLayer.FailOn(WaveOperation::Open, bareLayer.Calls(WaveOperation::Open) + 1, MMSYSERR_BADDEVICEID);
  bare.CheckInputRecovery();
  EXPECT_TRUE(bare.InputMissing());
  bare.CheckInputRecovery();
  HandleEvents();
  EXPECT_FALSE(bare.InputMissing());
  EXPECT_TRUE(backend.IsRunning());
  EXPECT_TRUE(errorBoxes.empty());
  bare.close();
  HandleEvents();
}

}  // namespace
}  // namespace tavri
