// The choice of the sound input and a lost input, over the simulated device,
// through the options window's "Input" list as a user reaches it (F3, Alt+I,
// arrow keys, clicks): the list shows the inputs by their descriptions when
// the window opens and when the source reports a change, a choice reprobes
// the rates and reopens capture on the new input at once, a remembered
// input that is gone falls back to the default and says so in the caption,
// and a lost device leaves the window open with " - no input" until the
// recovery timer finds the input again.

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "WindowsFixture.h"
#include "input/InputFeature.h"
#include "input/InputSection.h"
#include "settings/OptionsStore.h"
#include "settings/OptionsWindow.h"
#include "support/KeyTyping.h"

namespace tavri {
namespace {

const QString Caption = QStringLiteral("Tavri V2.01");
const std::vector<std::uint32_t> AllRates(SampleRateTable.begin(), SampleRateTable.end());

// The texts of the list's items, top to bottom.
std::vector<QString> Items(const QComboBox& list) {
  std::vector<QString> items;
  for (int i = 0; i < list.count(); ++i) items.push_back(list.itemText(i));
  return items;
}

class InputChoice : public UnstartedWindows {
 protected:
  InputChoice() {
    backend.SetSignal(SimulatedSignal::Tone(1000, 8000));
    inputs.offered = {{"", "Default input"},
                      {"pulse:usb", "USB Audio CODEC Analog Mono"},
                      {"pulse:mic", "Built-in Audio Analog Stereo"}};
    inputs.rates = {{"", AllRates}, {"pulse:usb", {44100, 48000}}, {"pulse:mic", AllRates}};
  }

  void WriteRememberedInput(const std::string& id) {
    std::ofstream(ProgramFolder() / "tavri.ini") << "[Input]\nDevice=" << id << "\n";
  }

  void Start() {
    form1.FormCreate();
    form1.show();
    QApplication::setActiveWindow(&form1);
    HandleEvents();
  }

  // F3 on the main window, as a user opens the options window.
  void OpenOptions() {
    test::TypeKey(form1, Qt::Key_F3);
    ASSERT_TRUE(Options().isVisible());
    QApplication::setActiveWindow(&Options());
  }

  // A key typed into the options window.
  void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { test::TypeKey(Options(), key, modifiers); }

  OptionsWindow& Options() { return *features->optionsWindow; }
  InputFeature& Feature() { return *features->input; }
  QComboBox& List() { return *Feature().Section().input; }
  std::string ListedId(int index) { return List().itemData(index).toString().toStdString(); }

  // Samples that reached the analyser: headers queued again after processing.
  std::uint32_t BuffersQueued() const { return waveIn.Calls(WaveOperation::AddBuffer); }

  void Lose() {
    backend.LoseDevice(MIDIERR_NODEVICE);
    HandleEvents();
  }
};

TEST_F(InputChoice, OfferedInputsAreListedByDescriptionWithoutTheDefault) {
  Start();
  OpenOptions();
  EXPECT_EQ(Items(List()),
            (std::vector<QString>{"System default", "USB Audio CODEC Analog Mono", "Built-in Audio Analog Stereo"}));
  EXPECT_EQ(ListedId(0), "");
  EXPECT_EQ(ListedId(1), "pulse:usb");
  EXPECT_EQ(ListedId(2), "pulse:mic");
  EXPECT_EQ(List().currentIndex(), 0);
  EXPECT_EQ(List().toolTip(), "The sound input to analyse");
  EXPECT_EQ(Feature().Section().inputLabel->text(), "&Input:");
}

// The remembered input is chosen before the rates are probed, so the rate
// buttons are those of that input; the list shows it by its description.
TEST_F(InputChoice, RememberedInputIsChosenBeforeTheRatesAreProbed) {
  WriteRememberedInput("pulse:usb");
  Start();
  ASSERT_FALSE(inputs.selected.empty());
  EXPECT_EQ(inputs.selected.front(), "pulse:usb");
  EXPECT_FALSE(form2.Sample8->isEnabled());
  EXPECT_TRUE(form2.Sample44->isEnabled());
  EXPECT_EQ(form1.windowTitle(), Caption);

  OpenOptions();
  EXPECT_EQ(List().currentText(), "USB Audio CODEC Analog Mono");
  EXPECT_EQ(List().count(), 3) << "no \"(not available)\" entry";
}

TEST_F(InputChoice, RememberedInputThatIsGoneFallsBackToTheDefaultAndSaysSo) {
  WriteRememberedInput("pulse:unplugged");
  Start();
  EXPECT_EQ(inputs.selected, std::vector<std::string>{""});
  EXPECT_TRUE(errorBoxes.empty());
  EXPECT_EQ(form1.windowTitle(), Caption + " - default input (remembered input not found)");
  const std::uint32_t queued = BuffersQueued();
  Record(200);
  EXPECT_GT(BuffersQueued(), queued) << "the default input records";

  OpenOptions();
  EXPECT_EQ(Items(List()).back(), "pulse:unplugged (not available)");
  EXPECT_EQ(List().currentText(), "pulse:unplugged (not available)");

  // A later choice that exists ends the notice: Alt+I, then Up to the mic.
  Type(Qt::Key_I, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), &List());
  Type(Qt::Key_Up);
  EXPECT_EQ(inputs.selected.back(), "pulse:mic");
  EXPECT_EQ(form1.windowTitle(), Caption);
}

// A choice by keys closes capture, reprobes the five rates for the new input,
// moves the checked rate to the lowest one it accepts and reopens there at
// once; the other settings stay as they were. An input that accepts the
// checked rate keeps it.
TEST_F(InputChoice, ChoiceByKeysReprobesTheRatesAndReopensCaptureOnTheNewInput) {
  Start();
  Drag(*form2.SpecGain, 7);
  Record(200);
  const std::uint32_t opens = waveIn.Calls(WaveOperation::Open);

  OpenOptions();
  Type(Qt::Key_I, Qt::AltModifier);
  ASSERT_EQ(QApplication::focusWidget(), &List());
  Type(Qt::Key_Down);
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
  std::uint32_t queued = BuffersQueued();
  Record(200);
  EXPECT_GT(BuffersQueued(), queued);
  EXPECT_TRUE(errorBoxes.empty());
  EXPECT_FALSE(Feature().InputMissing());

  // The mic accepts every rate: 44100 stays checked.
  Type(Qt::Key_Down);
  EXPECT_EQ(inputs.selected.back(), "pulse:mic");
  EXPECT_EQ(waveIn.Calls(WaveOperation::Open), opens + 2);
  for (RadioButton* button : form2.RateButtons()) EXPECT_TRUE(button->isEnabled()) << button->Tag;
  EXPECT_TRUE(form2.Sample44->isChecked());
  EXPECT_EQ(backend.OpenRate(), 44100u);
  queued = BuffersQueued();
  Record(200);
  EXPECT_GT(BuffersQueued(), queued);

  // Kept for the next start.
  form1.close();
  EXPECT_EQ(ReadOptionsStore(ProgramFolder() / "tavri.ini").Text("Input/Device"), "pulse:mic");
}

// The same choice by the mouse: the list opened by a click, the entry
// clicked in its popup.
TEST_F(InputChoice, ChoiceByMouseSwitchesCaptureAtOnce) {
  Start();
  OpenOptions();
  QTest::mouseClick(&List(), Qt::LeftButton, Qt::NoModifier, List().rect().center());
  HandleEvents();
  QAbstractItemView& popup = *List().view();
  ASSERT_TRUE(popup.isVisible());
  QTest::qWait(QApplication::doubleClickInterval() + 50);  // the popup takes no release sooner
  const QRect usb = popup.visualRect(popup.model()->index(1, 0));
  QTest::mouseClick(popup.viewport(), Qt::LeftButton, Qt::NoModifier, usb.center());
  HandleEvents();
  EXPECT_EQ(List().currentText(), "USB Audio CODEC Analog Mono");
  EXPECT_EQ(inputs.selected.back(), "pulse:usb");
  EXPECT_EQ(backend.OpenRate(), 44100u);
  EXPECT_TRUE(backend.IsRunning());
}

// A source added or removed while the window is open reaches the list at
// once; the chosen input, once gone, stays listed by its description and is
// marked "(not available)", and capture is left alone.
TEST_F(InputChoice, ListFollowsTheSourcesChangesWhileOpen) {
  WriteRememberedInput("pulse:mic");
  Start();
  ASSERT_TRUE(inputs.Watched());
  OpenOptions();
  const int listedOnOpen = inputs.listed;
  EXPECT_GE(listedOnOpen, 1);
  EXPECT_EQ(List().currentText(), "Built-in Audio Analog Stereo");

  inputs.offered.push_back({"pulse:radio.monitor", "Monitor of Radio"});
  inputs.InputsChanged();
  EXPECT_EQ(Items(List()), (std::vector<QString>{"System default", "USB Audio CODEC Analog Mono",
                                                 "Built-in Audio Analog Stereo", "Monitor of Radio"}));
  EXPECT_EQ(List().currentText(), "Built-in Audio Analog Stereo");

  const std::size_t choices = inputs.selected.size();
  inputs.offered.erase(inputs.offered.begin() + 2);  // the mic is unplugged
  inputs.InputsChanged();
  EXPECT_EQ(Items(List()), (std::vector<QString>{"System default", "USB Audio CODEC Analog Mono", "Monitor of Radio",
                                                 "Built-in Audio Analog Stereo (not available)"}));
  EXPECT_EQ(List().currentIndex(), 3);
  EXPECT_EQ(inputs.selected.size(), choices) << "a refresh chooses nothing";

  // Closed and opened again, the window lists the inputs afresh.
  Type(Qt::Key_Escape);
  ASSERT_FALSE(Options().isVisible());
  inputs.offered.push_back({"pulse:mic", "Built-in Audio Analog Stereo"});
  OpenOptions();
  EXPECT_GT(inputs.listed, listedOnOpen + 2);
  EXPECT_EQ(List().currentText(), "Built-in Audio Analog Stereo");
  EXPECT_EQ(List().count(), 4);

  features.reset();
  EXPECT_FALSE(inputs.Watched()) << "the feature stops listening when it goes";
}

// A chosen input that cannot be opened (it accepts no rate) is treated as a
// lost one: the checked rate stays, and it is looked for again.
TEST_F(InputChoice, ChosenInputThatCannotBeOpenedShowsNoInput) {
  Start();
  inputs.rates["pulse:mic"] = {};
  Feature().ChooseInput("pulse:mic");
  HandleEvents();
  EXPECT_TRUE(errorBoxes.empty()) << (errorBoxes.empty() ? "" : errorBoxes[0].toStdString());
  EXPECT_FALSE(form1.HasClosed());
  EXPECT_TRUE(Feature().InputMissing());
  EXPECT_EQ(form1.windowTitle(), Caption + " - no input");
  EXPECT_EQ(State().SampleRate, 8000);

  backend.SetSupportedRates({8000});  // the input is back
  inputs.recovery = SoundInputs::Recovery::Chosen;
  Feature().CheckInputRecovery();
  HandleEvents();
  EXPECT_FALSE(Feature().InputMissing());
  EXPECT_TRUE(backend.IsRunning());
}

// Loss, a rate change by the user while the input is gone, then the real
// recovery timer: capture resumes at the new rate into the same ring, the
// settings untouched, and the caption is plain again.
TEST_F(InputChoice, LostInputResumesByItselfWithEverySettingKept) {
  Start();
  Drag(*form2.SpecGain, 9);
  Record(200);
  Lose();
  EXPECT_TRUE(errorBoxes.empty());
  EXPECT_FALSE(form1.HasClosed());
  EXPECT_TRUE(Feature().InputMissing());
  EXPECT_EQ(form1.windowTitle(), Caption + " - no input");
  EXPECT_FALSE(backend.IsOpen());

  form2.Sample22->click();
  EXPECT_EQ(State().SampleRate, 22050);
  Feature().CheckInputRecovery();  // still gone
  EXPECT_TRUE(Feature().InputMissing());
  EXPECT_EQ(inputs.askedRates, std::vector<std::uint32_t>{22050});

  inputs.recovery = SoundInputs::Recovery::Chosen;
  QElapsedTimer waited;
  waited.start();
  while (Feature().InputMissing() && waited.elapsed() < 3 * InputFeature::InputRecoveryMs) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  HandleEvents();
  EXPECT_FALSE(Feature().InputMissing()) << "the recovery timer reopened capture";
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
  EXPECT_TRUE(Feature().InputMissing());
  EXPECT_TRUE(errorBoxes.empty());
}

// The chosen input stays gone but the default is there: capture resumes on
// the default, and the caption says why for a while.
TEST_F(InputChoice, LostChosenInputResumesOnTheDefaultAndSaysSo) {
  WriteRememberedInput("pulse:mic");
  Start();
  Lose();
  inputs.recovery = SoundInputs::Recovery::Default;
  Feature().CheckInputRecovery();
  HandleEvents();
  EXPECT_EQ(inputs.selected.back(), "");
  EXPECT_FALSE(Feature().InputMissing());
  EXPECT_TRUE(backend.IsRunning());
  EXPECT_EQ(form1.windowTitle(), Caption + " - default input (chosen input not found)");
}

// A sound source that offers only its default input and answers every
// check with "try it": the lost device is found again by reopening it.
TEST_F(InputChoice, WithOnlyTheDefaultTheLostDeviceIsFoundByReopeningIt) {
  inputs.offered.resize(1);
  inputs.recovery = SoundInputs::Recovery::Chosen;
  Start();
  OpenOptions();
  EXPECT_EQ(Items(List()), std::vector<QString>{"System default"});
  Lose();
  EXPECT_TRUE(Feature().InputMissing());
  waveIn.FailOn(WaveOperation::Open, waveIn.Calls(WaveOperation::Open) + 1, MMSYSERR_BADDEVICEID);
  Feature().CheckInputRecovery();
  EXPECT_TRUE(Feature().InputMissing());
  Feature().CheckInputRecovery();
  HandleEvents();
  EXPECT_FALSE(Feature().InputMissing());
  EXPECT_TRUE(backend.IsRunning());
  EXPECT_TRUE(errorBoxes.empty());
}

// [Input] Device holds any identifier as it is (commas, quotes, non-ASCII
// text, blanks, INI punctuation) from one run to the next; comments after
// the value and unknown keys are ignored, and an empty value is the default.
TEST_F(InputChoice, TheRememberedInputKeyKeepsAnyIdentifier) {
  for (const std::string id : {"alsa_input.usb-0d8c_C-Media_USB-00.analog-mono", "a,b,c", "Mikrofon \"eingebaut\" – Ü",
                               " spaced ", "semi;colon=equal", "HDA Intel PCH: ALC892 Analog (hw:0,0)"}) {
    inputs.offered.push_back({id, "Offered"});
  }
  for (std::size_t i = 3; i < inputs.offered.size(); ++i) {
    const std::string id = inputs.offered[i].id;
    std::filesystem::remove(ProgramFolder() / "tavri.ini");
    {
      SimulatedInputs own{backend};
      own.offered = inputs.offered;
      FaultyWaveIn windowLayer{backend};
      TForm1 window(windowLayer);
      TForm2 settings(window);
      window.AttachSettingsWindow(&settings);
      window.SetProgramFolder(ProgramFolder());
      window.DeviceErrorBox = [this](const QString& text) { errorBoxes.push_back(text); };
      std::unique_ptr<Features> wired = WireFeatures(window, settings, own);
      window.FormCreate();
      wired->input->ChooseInput(id);
      window.close();
      wired.reset();
    }
    EXPECT_EQ(ReadOptionsStore(ProgramFolder() / "tavri.ini").Text("Input/Device"), id);
    SimulatedInputs again{backend};
    again.offered = inputs.offered;
    FaultyWaveIn windowLayer{backend};
    TForm1 window(windowLayer);
    TForm2 settings(window);
    window.AttachSettingsWindow(&settings);
    window.SetProgramFolder(ProgramFolder());
    std::unique_ptr<Features> wired = WireFeatures(window, settings, again);
    window.FormCreate();
    ASSERT_FALSE(again.selected.empty());
    EXPECT_EQ(again.selected.front(), id) << "read back as written";
    window.close();
    wired.reset();
  }

  struct Case {
    const char* text;
    const char* chosen;
  };
  const Case cases[] = {
      {"[Future]\nThing=5\n[Input]\nDevice=pulse:usb\nRate=48000\n", "pulse:usb"},
      {"[Input]\nDevice=                ; empty: the default\n", ""},
      {"[Display]\nDbSpectrum=true\n", ""},
  };
  for (const Case& c : cases) {
    std::ofstream(ProgramFolder() / "tavri.ini") << c.text;
    SimulatedInputs own{backend};
    own.offered = inputs.offered;
    FaultyWaveIn windowLayer{backend};
    TForm1 window(windowLayer);
    TForm2 settings(window);
    window.AttachSettingsWindow(&settings);
    window.SetProgramFolder(ProgramFolder());
    std::unique_ptr<Features> wired = WireFeatures(window, settings, own);
    window.FormCreate();
    ASSERT_FALSE(own.selected.empty()) << c.text;
    EXPECT_EQ(own.selected.front(), c.chosen) << c.text;
    EXPECT_EQ(window.windowTitle(), Caption) << c.text;
    window.close();
    wired.reset();
  }
  EXPECT_TRUE(errorBoxes.empty());
}

// The section as the options window holds it: texts, mnemonic, and what a
// list filled from code shows and calls back.
class InputSectionTest : public ::testing::Test {
 protected:
  InputSectionTest() {
    other_ = new QCheckBox("&Other");
    window_.AddSection(QStringLiteral("Display"), other_);
    section_ = new InputSection;
    section_->chosen = [this](const std::string& id) { chosen_.push_back(id); };
    window_.AddSection(QStringLiteral("Sound input"), section_);
    window_.show();
    window_.activateWindow();
    QApplication::setActiveWindow(&window_);
    QCoreApplication::processEvents();
  }

  void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { test::TypeKey(window_, key, modifiers); }

  OptionsWindow window_;
  QCheckBox* other_;  // another part's control in the same window
  InputSection* section_;
  std::vector<std::string> chosen_;
};

TEST_F(InputSectionTest, OpensOnTheSystemDefaultExplainedAndReachedByAltI) {
  EXPECT_EQ(section_->input->currentText(), "System default");
  EXPECT_EQ(section_->Current(), "");
  EXPECT_FALSE(section_->input->toolTip().isEmpty());
  other_->click();

  section_->Fill({{"", "Default input"}, {"usb-id", "USB Audio Device"}}, "");
  EXPECT_TRUE(chosen_.empty());
  Type(Qt::Key_I, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), section_->input);
  Type(Qt::Key_Down);
  ASSERT_EQ(chosen_, std::vector<std::string>{"usb-id"});
  EXPECT_TRUE(other_->isChecked());  // the rest stays as chosen
}

TEST_F(InputSectionTest, FilledFromCodeShowsTheChoiceWithoutCallingBack) {
  section_->Fill({{"built-in", "Built-in Audio Analog Stereo"}, {"usb", "USB Audio"}}, "built-in");
  EXPECT_EQ(section_->input->currentText(), "Built-in Audio Analog Stereo");
  // A new list of inputs keeps the choice and calls nothing back.
  section_->Fill({{"usb", "USB Audio"}, {"built-in", "Built-in Audio Analog Stereo"}}, "built-in");
  EXPECT_EQ(section_->Current(), "built-in");
  EXPECT_TRUE(chosen_.empty());
}

TEST_F(InputSectionTest, ARememberedInputThatIsGoneStaysListedAsNotAvailable) {
  section_->Fill({{"built-in", "Built-in"}}, "usb-gone");
  ASSERT_EQ(section_->input->count(), 3);
  EXPECT_EQ(section_->input->currentText(), "usb-gone (not available)");
  EXPECT_EQ(section_->Current(), "usb-gone");

  section_->input->setFocus();
  Type(Qt::Key_Home);  // back to the system default
  ASSERT_FALSE(chosen_.empty());
  EXPECT_EQ(chosen_.back(), "");
}

}  // namespace
}  // namespace tavri
