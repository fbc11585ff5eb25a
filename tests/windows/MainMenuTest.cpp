// The menu button's menu through its real controls: the button and F10 open
// it, its four menus hold the window's own entries and the features', each
// entry acts as its control does, Help shows the keys and the About box, and
// "Modern view" sets the features' options together.

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include "WindowsFixture.h"
#include "access/ModernViewFeature.h"
#include "displayoptions/DisplayOptionsFeature.h"
#include "resolution/ResolutionFeature.h"
#include "shell/AboutBox.h"
#include "shell/HelpWindow.h"
#include "shell/MainMenu.h"
#include "shell/Shortcuts.h"
#include "support/KeyTyping.h"

namespace tavri {
namespace {

// Installs the keyboard on both windows before StartShown, so the windows appear with their keys
// already attached and F10 can be typed as soon as a test begins.
class MainMenu : public UnstartedWindows {
 protected:
  MainMenu() {
    InstallKeyboard(form1, form2);
    StartShown();
  }
  // Closes any popup a test left open, such as the menu that F10 reopens at the end of
  // ButtonAndF10OpenTheFourMenus, so it does not outlive this fixture's windows.
  ~MainMenu() override {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }

  // Looks up one of the four menus by its title; a missing menu is recorded as a failure that
  // names the title.
  QMenu& Part(const QString& title) {
    QMenu* part = MainMenuPart(form1, title);
    EXPECT_NE(part, nullptr) << title.toStdString();
    return *part;
  }

  // The entry of `title` whose text (without mnemonics and key) is `text`;
  // the menu is shown first as a user opens it, so checks and enabled
  // states are those of the moment.
  QAction* Entry(const QString& title, const QString& text) {
    QMenu& part = Part(title);
    // Only the signal is emitted, so the menu's handlers refresh its checks and enabled states
    // while no popup appears that would need closing.
    emit part.aboutToShow();
    for (QAction* action : part.actions()) {
      // The text is compared after stripping mnemonics and cutting at the first tab, so
      // "&Waveform\t2" matches "Waveform".
      if (action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0) == text) return action;
    }
    // An absent entry fails the test and yields null.
    ADD_FAILURE() << "no entry " << text.toStdString() << " in " << title.toStdString();
    return nullptr;
  }

  // Cleans each text the same way Entry does but leaves out separators, so lists compare only
  // named entries in their order; aboutToShow is not emitted, so the texts are as they were built.
  static QStringList Texts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions()) {
      if (!action->isSeparator()) texts << action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
    }
    return texts;
  }
};

// Clicking the button must make the top-level menu the active popup, and after it closes, F10 must
// bring back that same QMenu object.
TEST_F(MainMenu, ButtonAndF10OpenTheFourMenus) {
  ASSERT_TRUE(form1.MenuButton->isVisible());
  EXPECT_EQ(form1.MenuButton->accessibleName(), QStringLiteral("Menu"));
  form1.MenuButton->click();
  auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(Texts(*shown), (QStringList{"View", "Options", "Measurements", "Help"}));
  shown->close();
  // Nothing may still be popped up here, so the F10 check below can only pass through a popup that
  // F10 itself opened.
  ASSERT_EQ(QApplication::activePopupWidget(), nullptr);

  test::TypeKey(form1, Qt::Key_F10);
  EXPECT_EQ(QApplication::activePopupWidget(), shown);
}

// The lists fix order as well as content; a key is named either as a tab suffix in the text
// (Waveform's "\t2") or as the action's real shortcut (F3, F4).
TEST_F(MainMenu, EntriesNameTheirKeysAndFeaturesAddTheirs) {
  EXPECT_EQ(Texts(Part(ViewMenu)), (QStringList{"Spectrum", "Waveform", "Sonagraph", "Freeze", "Save image...",
                                                "View saved image...", "Open audio file...", "Modern view"}));
  EXPECT_EQ(Texts(Part(OptionsMenu)), (QStringList{"Settings...", "Options..."}));
  EXPECT_EQ(Texts(Part(MeasurementsMenu)),
            (QStringList{"Cursors track FSK", "Mark cursor tracks peak (Morse)", "Measurements...", "Record"}));
  EXPECT_EQ(Texts(Part(HelpMenu)), (QStringList{"Keys and display...", "Maker's web page", "About Tavri..."}));
  EXPECT_TRUE(Entry(ViewMenu, "Waveform")->text().endsWith(QStringLiteral("\t2")));
  EXPECT_EQ(Entry(OptionsMenu, "Options...")->shortcut(), QKeySequence(Qt::Key_F3));
  EXPECT_EQ(Entry(MeasurementsMenu, "Measurements...")->shortcut(), QKeySequence(Qt::Key_F4));
}

// Triggering an entry must reach the same state its button does: Sonagraph presses SonaButton and
// sets the mode, and the check moves from Spectrum to Sonagraph.
TEST_F(MainMenu, EntriesActThroughTheirControls) {
  Entry(ViewMenu, "Sonagraph")->trigger();
  EXPECT_TRUE(form1.SonaButton->Down());
  EXPECT_EQ(State().SpecData.Mode, ModeSonagraph);
  EXPECT_TRUE(Entry(ViewMenu, "Sonagraph")->isChecked());
  EXPECT_FALSE(Entry(ViewMenu, "Spectrum")->isChecked());

  Entry(MeasurementsMenu, "Cursors track FSK")->trigger();
  EXPECT_EQ(State().SpecData.TrackMode, TrackFSK);
  // Waveform disables the tracking buttons, and the FSK entry then follows its button's enabled
  // state.
  Entry(ViewMenu, "Waveform")->trigger();
  EXPECT_FALSE(Entry(MeasurementsMenu, "Cursors track FSK")->isEnabled()) << "disabled as its button";

  Entry(ViewMenu, "Freeze")->trigger();
  EXPECT_TRUE(form1.Onbutton->Down());
  EXPECT_TRUE(form1.SaveButton->isEnabled());

  Entry(OptionsMenu, "Settings...")->trigger();
  EXPECT_TRUE(form2.isVisible());
}

// The help window is found as a child of form1 by its object name, which is also how the later
// count detects a second window.
TEST_F(MainMenu, HelpShowsTheKeysAndHowToUseTheDisplay) {
  Entry(HelpMenu, "Keys and display...")->trigger();
  auto* help = static_cast<HelpWindow*>(form1.findChild<QWidget*>(HelpWindow::Name));
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  const QString text = help->Text->toPlainText();
  for (const char* needed : {"Shift+Left", "Page Up", "Ctrl+S", "F3", "F10", "left mouse button", "right button",
                             "Over", "Flow", "Sweep", "Averaging", "Modern view"}) {
    EXPECT_TRUE(text.contains(QString::fromLatin1(needed))) << needed;
  }
  // Help is made the active window in both ways before Escape is typed to it.
  help->activateWindow();
  QApplication::setActiveWindow(help);
  test::TypeKey(*help, Qt::Key_Escape);
  EXPECT_FALSE(help->isVisible()) << "Escape closes it";
  // Triggering again after Escape must reuse the hidden window: one named child, the same pointer,
  // visible again.
  Entry(HelpMenu, "Keys and display...")->trigger();
  EXPECT_EQ(form1.findChildren<QWidget*>(HelpWindow::Name).size(), 1) << "one help window, shown again";
  EXPECT_TRUE(help->isVisible());
}

// The box must be non-modal, must survive a 50 ms wait during which timers can run, and must be
// gone once OK is clicked.
TEST_F(MainMenu, AboutBoxOpensAtAnyTimeAndCloses) {
  Entry(HelpMenu, "About Tavri...")->trigger();
  auto* about = static_cast<TAboutBox*>(form1.findChild<QWidget*>(TAboutBox::RequestName));
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(about->isVisible());
  EXPECT_FALSE(about->isModal()) << "the analyser runs on meanwhile";
  ASSERT_NE(about->OkButton, nullptr);
  QTest::qWait(50);
  EXPECT_TRUE(about->isVisible()) << "no splash timer ends it";
  about->OkButton->click();
  HandleEvents();
  // Deletion through deleteLater arrives as a DeferredDelete event, which is sent explicitly here
  // so that the box is destroyed before the lookup below.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(form1.findChild<QWidget*>(TAboutBox::RequestName), nullptr) << "closed and deleted";
}

// Turning on Modern view sets dB spectrum, colour sonagraph, length 4096 and a Hann window
// together and leaves peakHold as it was; the check is shown only while every part still holds its
// modern value.
TEST_F(MainMenu, ModernViewSetsTheFeaturesOptionsTogether) {
  const DisplayOptionsFeature& display = *features->displayOptions;
  const ResolutionFeature& resolution = *features->resolution;
  ASSERT_FALSE(Entry(ViewMenu, "Modern view")->isChecked());

  Entry(ViewMenu, "Modern view")->trigger();
  EXPECT_TRUE(display.Options().dbSpectrum);
  EXPECT_TRUE(display.Options().colourSonagraph);
  EXPECT_FALSE(display.Options().peakHold) << "other options stay";
  EXPECT_EQ(resolution.Options().length, 4096);
  EXPECT_EQ(resolution.Options().window, WindowKind::Hann);
  EXPECT_TRUE(Entry(ViewMenu, "Modern view")->isChecked());

  // A part changed on its own: the view is no longer wholly modern.
  features->resolution->Apply(8192, WindowKind::Hann);
  // Only the length moved, to 8192, yet the check already reads false.
  EXPECT_FALSE(Entry(ViewMenu, "Modern view")->isChecked());

  // Triggering while unchecked reapplies the whole modern set and checks the entry; the next
  // trigger turns everything back to 512, Rectangular and both display flags off.
  Entry(ViewMenu, "Modern view")->trigger();
  EXPECT_TRUE(Entry(ViewMenu, "Modern view")->isChecked());
  Entry(ViewMenu, "Modern view")->trigger();
  EXPECT_FALSE(display.Options().dbSpectrum);
  EXPECT_FALSE(display.Options().colourSonagraph);
  EXPECT_EQ(resolution.Options().length, 512);
  EXPECT_EQ(resolution.Options().window, WindowKind::Rectangular);
}

// The address must fit in the panel with 4 px to spare, and the panel, the menu button and the
// freeze button must run left to right with at least 2 px between them.
TEST_F(MainMenu, LinkPanelStillHoldsTheWebAddress) {
  const int text = form1.Panel1->fontMetrics().horizontalAdvance(form1.LinkAddress);
  EXPECT_LE(text, form1.Panel1->width() - 4);
  EXPECT_LE(form1.Panel1->geometry().right(), form1.MenuButton->x() - 2);
  EXPECT_LE(form1.MenuButton->geometry().right(), form1.Onbutton->x() - 2);
}

}  // namespace
}  // namespace tavri
