// The main window's size rule, scroll range, link panel and settings
// button.

#include <QDesktopServices>
#include <QObject>
#include <QScrollBar>
#include <QUrl>

#include "WindowsFixture.h"
#include "platform/qt/OuterSize.h"

namespace tavri {
namespace {

// Records each URL handed to it; Qt calls the slot by its name "Open" once the object is
// registered as a URL handler, which is why the class is a QObject with moc output included at the
// end.
class LinkCatcher : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> opened;

 public slots:
  void Open(const QUrl& url) { opened.append(url); }
};

class MainWindowLayout : public Windows {};

// Builds the main window alone with a simulated backend and no settings window, and checks its
// built state: outer 520×207 at 281,138, a 512-wide client and image, spectrum down, freeze off,
// saving disabled and the timer stopped.
TEST(MainWindowBuilt, StartsAtItsBuiltPlaceAndSize) {
  SimulatedBackend backend;
  WaveIn waveIn(backend);
  TForm1 form1(waveIn);
  EXPECT_EQ(form1.windowTitle(), QStringLiteral("Tavri V2.01"));
  EXPECT_EQ(OuterLeft(form1), 281);
  EXPECT_EQ(OuterTop(form1), 138);
  EXPECT_EQ(form1.OuterWidth(), 520);
  EXPECT_EQ(form1.OuterHeight(), 207);
  EXPECT_EQ(form1.width(), 512);
  EXPECT_EQ(form1.SpecDisplay->width(), 512);
  EXPECT_EQ(form1.SpecDisplay->Bitmap().size(), form1.SpecDisplay->size()) << "resized without the settings window";
  EXPECT_TRUE(form1.Specbutton->Down());
  EXPECT_FALSE(form1.SaveButton->isEnabled());
  EXPECT_FALSE(form1.Onbutton->Down());
  EXPECT_FALSE(form1.Timer1->Enabled());
}

// An outer width set on the window, the image width expected from it, and whether the horizontal
// scroll bar shows.
struct WidthCase {
  int outerWidth;
  int imageWidth;
  bool scrolled;
};

TEST_F(MainWindowLayout, DrawingImageIsNeverWiderThan512) {
  // Down to the cap the image is the outer width minus 8 (519 gives 511, 518 gives 510) and never
  // more than 512 (900 gives 512); below that it stays 510 and the scroll bar appears instead
  // (400, 60).
  const WidthCase cases[] = {{520, 512, false}, {900, 512, false}, {519, 511, false},
                             {518, 510, false}, {400, 510, true},  {60, 510, true}};
  for (const WidthCase& c : cases) {
    form1.SetOuterWidth(c.outerWidth);
    EXPECT_EQ(form1.SpecDisplay->width(), c.imageWidth) << c.outerWidth;
    EXPECT_EQ(form1.SpecDisplay->Bitmap().width(), c.imageWidth) << c.outerWidth;
    EXPECT_EQ(form1.CursorDisplay->Bitmap().width(), c.imageWidth) << c.outerWidth;
    const auto* scroll = form1.findChild<QScrollBar*>();
    ASSERT_NE(scroll, nullptr);
    // Visibility is taken relative to the window, so the result does not depend on the window's
    // own state on screen.
    EXPECT_EQ(scroll->isVisibleTo(&form1), c.scrolled) << c.outerWidth;
  }
}

// The outer height is clamped to 200..600 (1000 gives 600, 10 gives 200); Panel3 must end at the
// bottom of the client area and Panel6 directly above it.
TEST_F(MainWindowLayout, HeightLimitsAndAreas) {
  form1.Specbutton->click();
  form1.SetOuterHeight(1000);
  EXPECT_EQ(form1.OuterHeight(), 600);
  EXPECT_EQ(form1.SpecDisplay->height(), 600 - 27 - 55 - 1);
  EXPECT_EQ(form1.Panel3->y() + form1.Panel3->height(), form1.height());
  EXPECT_EQ(form1.Panel6->y() + form1.Panel6->height(), form1.Panel3->y());
  form1.SetOuterHeight(10);
  EXPECT_EQ(form1.OuterHeight(), 200);
}

// Hovering the link panel swaps the maker's name for the address in blue; hovering the bare cursor
// bar or toolbar puts the name back in grey, and any other caption is left untouched.
TEST_F(MainWindowLayout, LinkPanelAlternatesItsTwoCaptions) {
  EXPECT_EQ(form1.Panel1->Caption(), MakerName);
  MoveMouse(*form1.Panel1, {10, 10});
  EXPECT_EQ(form1.Panel1->Caption(), form1.LinkAddress);
  EXPECT_EQ(form1.Panel1->FontColor(), QColor(0, 0, 255));

  MoveMouse(*form1.Panel6, {60, 3});  // bare cursor bar
  EXPECT_EQ(form1.Panel1->Caption(), MakerName);
  EXPECT_EQ(form1.Panel1->FontColor(), QColor(128, 128, 128));

  MoveMouse(*form1.Panel1, {10, 10});
  MoveMouse(*form1.Panel3, {220, 14});  // bare toolbar
  EXPECT_EQ(form1.Panel1->Caption(), MakerName);

  form1.Panel1->SetCaption(QStringLiteral("other"));
  MoveMouse(*form1.Panel1, {10, 10});
  MoveMouse(*form1.Panel3, {220, 14});
  EXPECT_EQ(form1.Panel1->Caption(), QStringLiteral("other")) << "only the two exact captions alternate";
}

// The https handler is installed only around the click, so the panel's URL goes to the catcher;
// the address set just before the click is the one opened.
TEST_F(MainWindowLayout, LinkClickOpensTheAddressSetting) {
  LinkCatcher catcher;
  QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "Open");
  form1.LinkAddress = QStringLiteral("https://example.org/maker");
  Click(*form1.Panel1, {10, 10});
  QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  ASSERT_EQ(catcher.opened.size(), 1);
  EXPECT_EQ(catcher.opened.front(), QUrl(QStringLiteral("https://example.org/maker")));
}

// The settings window opens non-modal; closing only hides it, so a second click shows it again,
// and the final hide leaves no window open.
TEST_F(MainWindowLayout, SettingsButtonShowsTheSettingsWindowAndClosingHidesIt) {
  EXPECT_FALSE(form2.isVisible());
  form1.SpeedButton3->click();
  EXPECT_TRUE(form2.isVisible());
  EXPECT_FALSE(form2.isModal());
  form2.close();
  EXPECT_FALSE(form2.isVisible());
  form1.SpeedButton3->click();
  EXPECT_TRUE(form2.isVisible());
  form2.hide();
}

}  // namespace
}  // namespace tavri

#include "MainWindowLayoutTest.moc"
