// The main window and the settings window as assistive technology reads
// them, through Qt's accessibility interfaces: every control named, the
// read-outs' values, the display's focus and its cursor keys typed into the
// shown window, and the look of a pressed toolbar button.

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QLabel>
#include <QMap>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <iterator>
#include <utility>

#include "TestPixels.h"
#include "WindowsFixture.h"
#include "platform/qt/UpDown.h"
#include "settings/OptionsWindow.h"
#include "shell/Features.h"
#include "shell/Shortcuts.h"
#include "support/Contrast.h"
#include "support/KeyTyping.h"

namespace tavri {
namespace {

// Looks the widget up through Qt's accessibility layer; a widget without an interface is recorded
// as a test failure.
QAccessibleInterface& Accessible(QWidget* widget) {
  QAccessibleInterface* found = QAccessible::queryAccessibleInterface(widget);
  EXPECT_NE(found, nullptr);
  return *found;
}

// The Name text is what a screen reader announces for the control, and the Value text below is its
// current reading.
QString Name(QWidget* widget) {
  return Accessible(widget).text(QAccessible::Name);
}
QString Value(QWidget* widget) {
  return Accessible(widget).text(QAccessible::Value);
}

// Installs the keyboard on both windows before they are shown, then shows them, so every test
// starts from the first-run state on screen.
class Accessibility : public UnstartedWindows {
 protected:
  Accessibility() {
    InstallKeyboard(form1, form2);  // the hints then name the keys too
    StartShown();
  }

  // A key typed into the shown main window, to whichever control has the
  // focus.
  void Type(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { test::TypeKey(form1, key, modifiers); }
};

// Each expected name is the start of the button's tooltip, so the hint may add its key after the
// name while the accessible name carries the hint alone.
TEST_F(Accessibility, ToolbarButtonsAreNamedByTheirHintsWithoutKeys) {
  const std::pair<SpeedButton*, const char*> buttons[] = {
      {form1.Specbutton, "Spectrum display"},
      {form1.WaveButton, "Waveform display"},
      {form1.SonaButton, "Sonagraph display"},
      {form1.fskbutton, "Cursors track FSK"},
      {form1.cwbutton, "Mark cursor tracks peak (Morse)"},
      {form1.SpeedButton3, "Settings"},
      {form1.SaveButton, "Save image as Bitmap"},
      {form1.OpenButton, "View saved image (Bitmap)"},
      {form1.Onbutton, "Freeze display (to save image)"},
  };
  for (const auto& [button, name] : buttons) {
    EXPECT_EQ(Name(button), QString::fromLatin1(name));
    EXPECT_TRUE(button->toolTip().startsWith(QString::fromLatin1(name))) << button->toolTip().toStdString();
    // A button that stays down is a toggle to assistive technology.
    const QAccessible::Role role = button->GroupIndex() == 0 ? QAccessible::Button : QAccessible::CheckBox;
    EXPECT_EQ(Accessible(button).role(), role) << name;
  }
  // First run: the spectrum button is down, the waveform button is up, and saving is disabled
  // until there is an image.
  EXPECT_TRUE(Accessible(form1.Specbutton).state().checked);
  EXPECT_FALSE(Accessible(form1.WaveButton).state().checked);
  EXPECT_TRUE(Accessible(form1.SaveButton).state().disabled);
  EXPECT_EQ(Name(form1.Over), QStringLiteral("Buffer Missed Indicator"));
  // The arrows of the cursors' up-down controls are named one by one, since each is a separate
  // button to a screen reader.
  EXPECT_EQ(Name(form1.MarkUpDown->PreviousArrow()), QStringLiteral("Mark cursor one pixel left"));
  EXPECT_EQ(Name(form1.SpaceUpDown->NextArrow()), QStringLiteral("Space cursor one pixel right"));
  EXPECT_EQ(Name(form1.MenuButton), QStringLiteral("Menu"));
  // As a Pane, the toolbar is a container whose child buttons are read one by one.
  EXPECT_EQ(Accessible(form1.Panel3).role(), QAccessible::Pane) << "the toolbar holds controls";
  EXPECT_EQ(Name(form1.Panel3), QStringLiteral("Toolbar"));
  EXPECT_EQ(Name(form1.Panel1), MakerName) << "the link panel reads as its caption";
}

// Every control of both windows, walked through the accessibility tree as
// a screen reader walks it, has a name.
void ExpectNamedControls(QAccessibleInterface& node, QStringList& unnamed) {
  // The roles that count as controls. A node is reported only when it is visible, has one of these
  // roles and its name is empty or only whitespace.
  static const QAccessible::Role controls[] = {QAccessible::Button, QAccessible::CheckBox,   QAccessible::RadioButton,
                                               QAccessible::Slider, QAccessible::ButtonMenu, QAccessible::StaticText};
  if (!node.state().invisible &&
      std::find(std::begin(controls), std::end(controls), node.role()) != std::end(controls) &&
      node.text(QAccessible::Name).trimmed().isEmpty()) {
    // Each entry gives the widget's class name (empty when the node has no object) and its
    // position, so a failure points to the control.
    unnamed << (node.object() != nullptr ? QString::fromLatin1(node.object()->metaObject()->className()) : QString()) +
                   QStringLiteral(" at ") + QString::number(node.rect().x()) + QLatin1Char(',') +
                   QString::number(node.rect().y());
  }
  // Children that come back null are skipped; every other child is walked depth first.
  for (int i = 0; i < node.childCount(); ++i) {
    if (QAccessibleInterface* child = node.child(i)) ExpectNamedControls(*child, unnamed);
  }
}

TEST_F(Accessibility, EveryControlOfBothWindowsHasAName) {
  // The settings window is shown first, because invisible nodes are skipped and its controls would
  // otherwise never be checked.
  form2.show();
  HandleEvents();
  for (QWidget* window : {static_cast<QWidget*>(&form1), static_cast<QWidget*>(&form2)}) {
    QStringList unnamed;
    ExpectNamedControls(Accessible(window), unnamed);
    // The window title in the message tells which of the two windows holds the unnamed controls.
    EXPECT_TRUE(unnamed.isEmpty()) << window->windowTitle().toStdString() << ": "
                                   << unnamed.join(QStringLiteral("; ")).toStdString();
  }
}

// First run: 8000 Hz, bandwidth 4000, mark at 50 (390.625 Hz), space at 100
// (781.25 Hz).
TEST_F(Accessibility, ReadoutsExposeTheirValuesUnderTheirNames) {
  // Values are cut, not rounded: 390.625 Hz reads "390" and 781.25 Hz reads "781"; the shift,
  // 781.25 - 390.625 = 390.625, also reads "390". The unit travels in the Description.
  EXPECT_EQ(Name(form1.MarkLabel), QStringLiteral("Mark cursor"));
  EXPECT_EQ(Value(form1.MarkLabel), QStringLiteral("390"));
  EXPECT_EQ(Accessible(form1.MarkLabel).text(QAccessible::Description), QStringLiteral("Hz"));
  EXPECT_EQ(Name(form1.SpaceLabel), QStringLiteral("Space cursor"));
  EXPECT_EQ(Value(form1.SpaceLabel), QStringLiteral("781"));
  EXPECT_EQ(Name(form1.Panel5), QStringLiteral("Shift"));
  EXPECT_EQ(Value(form1.Panel5), QStringLiteral("390"));
  EXPECT_EQ(Accessible(form1.MarkLabel).role(), QAccessible::StaticText);

  // Switching to the waveform display retitles the middle read-out to "Freq" and changes the mark
  // read-out's unit to ms; its value stays equal to the label's caption.
  form1.WaveButton->click();
  EXPECT_EQ(Name(form1.Panel5), QStringLiteral("Freq")) << "the middle read-out follows its title";
  EXPECT_EQ(Value(form1.MarkLabel), form1.MarkLabel->Caption());
  EXPECT_EQ(Accessible(form1.MarkLabel).text(QAccessible::Description), QStringLiteral("ms"));
}

TEST_F(Accessibility, SettingsSlidersAreNamedByWhatTheySet) {
  const std::pair<TrackBar*, const char*> sliders[] = {
      {form2.SpecGain, "Spectrum and sonagraph gain"},
      {form2.AudioBandwidth, "Display bandwidth"},
      {form2.AVG, "Spectrum averaging"},
      {form2.Wavegain, "Waveform gain"},
      {form2.tbSpeed, "Display update interval"},
  };
  for (const auto& [slider, name] : sliders) {
    EXPECT_EQ(Name(slider), QString::fromLatin1(name));
    // Each slider must offer a value interface whose current value equals the slider's own
    // Position.
    QAccessibleValueInterface* value = Accessible(slider).valueInterface();
    ASSERT_NE(value, nullptr) << name;
    EXPECT_EQ(value->currentValue().toInt(), slider->Position()) << name;
  }
  // After a drag to 3000, the bandwidth read-out's accessible value is the caption it shows,
  // "3000".
  Drag(*form2.AudioBandwidth, 3000);
  EXPECT_EQ(Name(form2.pBandwidth), QStringLiteral("Display bandwidth"));
  EXPECT_EQ(Value(form2.pBandwidth), form2.pBandwidth->Caption());
  EXPECT_EQ(Value(form2.pBandwidth), QStringLiteral("3000"));
}

TEST_F(Accessibility, DisplayTakesTheFocusAndItsKeysMoveTheCursors) {
  EXPECT_EQ(QApplication::focusWidget(), form1.SpecDisplay) << "the display is the window's first focus";
  EXPECT_EQ(Name(form1.SpecDisplay), QStringLiteral("Display"));
  EXPECT_TRUE(Accessible(form1.SpecDisplay).state().focusable);
  EXPECT_TRUE(Accessible(form1.SpecDisplay).state().focused);

  // One key press, then the mark and space positions expected after it.
  struct Step {
    int key;
    Qt::KeyboardModifiers modifiers;
    int mark;
    int space;
  };
  // From the first-run cursors at 50 and 100 on a 512-pixel picture.
  for (const Step step :
       {Step{Qt::Key_Right, Qt::NoModifier, 51, 100}, Step{Qt::Key_Left, Qt::ShiftModifier, 51, 99},
        Step{Qt::Key_PageUp, Qt::NoModifier, 61, 99}, Step{Qt::Key_PageDown, Qt::ShiftModifier, 61, 89},
        Step{Qt::Key_Right, Qt::ControlModifier, 61, 89}}) {
    // Plain keys move the mark and Shift moves the space; arrows step 1 pixel and page keys 10:
    // 50->51, 100->99, 51->61, 99->89. Ctrl+Right moves neither cursor.
    Type(step.key, step.modifiers);
    // Declared after the key is typed, it names the step in any failure message of this turn.
    SCOPED_TRACE(QKeySequence(step.key | step.modifiers.toInt()).toString().toStdString());
    EXPECT_EQ(State().MarkPos, step.mark);
    EXPECT_EQ(State().SpacePos, step.space);
  }
  // The read-outs follow at once: 61 / 2 * 15.625 = 476.6 Hz, 89 -> 695.3 Hz.
  EXPECT_EQ(Value(form1.MarkLabel), QStringLiteral("476"));
  EXPECT_EQ(Value(form1.SpaceLabel), QStringLiteral("695"));

  // The edges hold: seven large steps left from 61 end at 0, not 65535.
  for (int step = 0; step < 7; ++step) Type(Qt::Key_PageDown);
  // Six steps take 61 down to 1; the seventh would go to -9 and stops at 0.
  EXPECT_EQ(State().MarkPos, 0);
  // Sixty steps of 10 from 89 would pass 689, far beyond the 512-pixel picture, so the space stops
  // at the last column.
  for (int step = 0; step < 60; ++step) Type(Qt::Key_PageUp, Qt::ShiftModifier);
  EXPECT_EQ(State().SpacePos, form1.SpecDisplay->Bitmap().width() - 1);
}

// While frozen no refresh runs: a key redraws the trace and the cursors at
// once, as a drag does.
TEST_F(Accessibility, KeysRedrawAFrozenPictureAtOnce) {
  form1.Onbutton->click();
  ASSERT_TRUE(form1.Onbutton->Down());
  QImage& picture = form1.SpecDisplay->Bitmap();
  // A black fill means any colour seen afterwards can only come from the redraw that the key
  // caused.
  picture.fill(Qt::black);
  Type(Qt::Key_PageUp);
  // PageUp moved the mark from 50 to 60; row 5 shows the cursor colours at 60 and 100, and white
  // at 50.
  EXPECT_EQ(picture.pixel(60, 5), test::Green);
  EXPECT_EQ(picture.pixel(50, 5), test::White);
  EXPECT_EQ(picture.pixel(100, 5), test::Red);
}

TEST_F(Accessibility, PressedToolbarButtonStandsOutFromAnUpOne) {
  const QImage down = form1.Specbutton->grab().toImage();
  const QImage up = form1.WaveButton->grab().toImage();
  // Points on the middle of each edge of the button, at and one pixel inside the left and top
  // borders. Each down pixel must reach a contrast of 3 with the up pixel, the ratio required for
  // parts that show a control's state.
  for (const QPoint at : {QPoint(0, 11), QPoint(1, 11), QPoint(11, 0), QPoint(11, 1), QPoint(22, 11), QPoint(11, 22)}) {
    EXPECT_GE(test::ContrastRatio(down.pixelColor(at), up.pixelColor(at)), 3.0) << at.x() << "," << at.y();
  }
}

// Every Alt key of "Tavri Options" reaches one control: the sections come
// from different features, none of which may take a letter another has.
TEST_F(Accessibility, EveryAltKeyOfTheOptionsWindowIsTakenOnce) {
  // Maps each Alt letter to the texts of every control that uses it.
  QMap<QChar, QStringList> owners;
  // Captures the character after an "&" when that character is not itself an "&".
  const QRegularExpression mnemonic(QStringLiteral("&([^&])"));
  for (const QWidget* widget : features->optionsWindow->findChildren<QWidget*>()) {
    QString text;
    // Only buttons and labels are read; any other widget keeps an empty text and never matches.
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
      text = button->text();
    } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
      text = label->text();
    }
    const QRegularExpressionMatch match = mnemonic.match(text);
    // Lowercased, so "&A" and "&a" count as the same Alt key.
    if (match.hasMatch()) owners[match.captured(1).at(0).toLower()] << text;
  }
  // A lower bound on the letters found, so a search that found no controls cannot pass the
  // uniqueness check below.
  EXPECT_GE(owners.size(), 15) << "the sections' controls were found";
  // Each letter must have exactly one owner; the message lists every text that shares it.
  for (auto owner = owners.cbegin(); owner != owners.cend(); ++owner) {
    EXPECT_EQ(owner.value().size(), 1) << "Alt+" << QString(owner.key()).toStdString() << ": "
                                       << owner.value().join(QStringLiteral(", ")).toStdString();
  }
}

}  // namespace
}  // namespace tavri
