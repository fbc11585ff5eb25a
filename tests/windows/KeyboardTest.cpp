// The main window's keys, typed as real key events into the shown, active
// window: each acts through its control exactly as a click on it does, the
// toolbar hints name the keys, and Escape hides the settings window.

#include <QTest>

#include <utility>

#include "WindowsFixture.h"
#include "core/Modes.h"
#include "settings/ConfigFile.h"
#include "shell/Shortcuts.h"
#include "snapshot/ImageViewer.h"
#include "snapshot/ScriptedDialogs.h"
#include "support/KeyTyping.h"

namespace tavri {
namespace {

class Keyboard : public Windows {
 protected:
  Keyboard() {
    InstallKeyboard(form1, form2);
    form1.AttachImageViewer(&viewer);
    form1.UseSnapshotDialogs(dialogs, ProgramFolder());
    form1.show();
    Activate(form1);
  }

  static void Activate(QWidget& window) {
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  TEditForm viewer;
  test::ScriptedDialogs dialogs;
};

TEST_F(Keyboard, DigitsSwitchTheModeAndLettersTheTracking) {
  struct Case {
    Qt::Key key;
    std::int16_t mode;
    std::int16_t tracking;
  };
  // From the first-run spectrum mode without tracking.
  for (const Case step : {Case{Qt::Key_2, ModeWaveform, TrackNone}, Case{Qt::Key_3, ModeSonagraph, TrackNone},
                          Case{Qt::Key_F, ModeSonagraph, TrackFSK}, Case{Qt::Key_C, ModeSonagraph, TrackCW},
                          Case{Qt::Key_C, ModeSonagraph, TrackNone}, Case{Qt::Key_1, ModeSpectrum, TrackNone}}) {
    test::TypeKey(form1, step.key);
    SCOPED_TRACE(QKeySequence(step.key).toString().toStdString());
    EXPECT_EQ(State().SpecData.Mode, step.mode);
    EXPECT_EQ(State().SpecData.TrackMode, step.tracking);
  }
  // The buttons show the state the keys reached.
  EXPECT_TRUE(form1.Specbutton->Down());
  EXPECT_FALSE(form1.SonaButton->Down());
  EXPECT_FALSE(form1.cwbutton->Down());
}

TEST_F(Keyboard, SpaceFreezesAndCtrlSSavesWhatIsFrozen) {
  test::TypeKey(form1, Qt::Key_Space);
  EXPECT_TRUE(form1.Onbutton->Down());
  EXPECT_TRUE(form1.SaveButton->isEnabled());
  dialogs.saveAnswers.push_back(std::nullopt);  // cancelled
  test::TypeKey(form1, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(dialogs.saveCalls.size(), 1u);
  EXPECT_TRUE(form1.Onbutton->Down());  // a frozen display stays frozen

  test::TypeKey(form1, Qt::Key_Space);
  EXPECT_FALSE(form1.Onbutton->Down());
  EXPECT_FALSE(form1.SaveButton->isEnabled());
}

// A running display is frozen first, as by the freeze button (which enables
// the save button), and then saved; it stays frozen after the dialog.
TEST_F(Keyboard, CtrlSFreezesARunningDisplayAndSaves) {
  ASSERT_FALSE(form1.Onbutton->Down());
  ASSERT_FALSE(form1.SaveButton->isEnabled());
  dialogs.saveAnswers.push_back(std::nullopt);  // cancelled
  test::TypeKey(form1, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(dialogs.saveCalls.size(), 1u);
  EXPECT_TRUE(form1.Onbutton->Down());
  EXPECT_TRUE(form1.SaveButton->isEnabled());
}

TEST_F(Keyboard, CtrlOAsksForAPicture) {
  dialogs.pictureAnswers.push_back(std::nullopt);
  test::TypeKey(form1, Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(dialogs.pictureCalls.size(), 1u);
}

TEST_F(Keyboard, CtrlCommaAndF2OpenTheSettingsAndEscapeClosesThem) {
  for (const auto& [key, modifiers] : {std::pair{Qt::Key_Comma, Qt::KeyboardModifiers(Qt::ControlModifier)},
                                       std::pair{Qt::Key_F2, Qt::KeyboardModifiers(Qt::NoModifier)}}) {
    test::TypeKey(form1, key, modifiers);
    ASSERT_TRUE(form2.isVisible()) << QKeySequence(key).toString().toStdString();
    Activate(form2);
    test::TypeKey(form2, Qt::Key_Escape);
    EXPECT_FALSE(form2.isVisible());
    Activate(form1);
  }
}

TEST_F(Keyboard, CtrlQClosesInOrderAndWritesTheSettings) {
  test::TypeKey(form1, Qt::Key_2);
  test::TypeKey(form1, Qt::Key_Q, Qt::ControlModifier);
  EXPECT_TRUE(form1.HasClosed());
  EXPECT_FALSE(form1.isVisible());
  TSpecData saved;
  ASSERT_EQ(ReadSpecData(saved, ConfigFile(), SliderMaxima{100, 100, 100}), 0);
  EXPECT_EQ(saved.Mode, ModeWaveform);
}

TEST_F(Keyboard, ToolbarHintsNameTheirKeys) {
  const std::pair<SpeedButton*, const char*> hints[] = {
      {form1.Specbutton, "Spectrum display (1)"},
      {form1.WaveButton, "Waveform display (2)"},
      {form1.SonaButton, "Sonagraph display (3)"},
      {form1.fskbutton, "Cursors track FSK  (F)"},
      {form1.cwbutton, "Mark cursor tracks peak (Morse) (C)"},
      {form1.SpeedButton3, "Settings (Ctrl+,, F2)"},
      {form1.SaveButton, "Save image as Bitmap (Ctrl+S)"},
      {form1.OpenButton, "View saved image (Bitmap) (Ctrl+O)"},
      {form1.Onbutton, "Freeze display (to save image) (Space)"},
  };
  for (const auto& [button, hint] : hints) {
    EXPECT_EQ(button->toolTip(), QString::fromLatin1(hint));
  }
}

}  // namespace
}  // namespace tavri
