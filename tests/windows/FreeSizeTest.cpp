// A main window of any size ("Any window size", [Display] FreeSize) and the
// wheel and keys of the span navigation, on the windows as the program
// builds them (its keyboard, its features, windows kept normal) on one
// 2560 x 1600 screen.

#include <QCheckBox>
#include <QTest>
#include <QWheelEvent>

#include <cstdint>
#include <fstream>
#include <vector>

#include "WindowsFixture.h"
#include "core/Modes.h"
#include "platform/qt/NormalWindow.h"
#include "platform/qt/OuterSize.h"
#include "resolution/FreeSizeFeature.h"
#include "resolution/ResolutionFeature.h"
#include "resolution/SpanNavigator.h"
#include "settings/ConfigFile.h"
#include "settings/OptionsStore.h"
#include "settings/OptionsWindow.h"
#include "shell/Shortcuts.h"
#include "support/KeyTyping.h"

namespace tavri {
namespace {

constexpr int ScreenWidth = 2560;
constexpr int ScreenHeight = 1600;
constexpr int BarsHeight = 28 + 27;  // toolbar and cursor bar under the picture

// One run of the program in `folder`: both windows, the features, the keys
// and the windows kept normal, as main() builds them; Start runs start-up
// and shows the main window, Close closes it as the close box does.
struct Session {
  explicit Session(const std::filesystem::path& folder) : form2(form1) {
    form1.AttachSettingsWindow(&form2);
    form1.SetProgramFolder(folder);
    form1.DeviceErrorBox = [](const QString&) {};
    InstallKeyboard(form1, form2);
    features = WireFeatures(form1, form2, inputs);
    KeepWindowNormal(form1);
  }
  ~Session() { features.reset(); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void Start() {
    form1.FormCreate();
    form1.show();
    form1.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form1));
    HandleEvents();
  }
  void Close() {
    form1.close();
    HandleEvents();
  }
  FreeSizeFeature& FreeSize() { return *features->freeSize; }
  // The client size, as a user's drag of the frame gives it.
  void Resize(int width, int height) {
    form1.resize(width, height);
    HandleEvents();
  }

  SimulatedBackend backend;
  FaultyWaveIn waveIn{backend};
  SimulatedInputs inputs{backend};
  TForm1 form1{waveIn};
  TForm2 form2;
  std::unique_ptr<Features> features;
};

class FreeSize : public ::testing::Test {
 protected:
  std::filesystem::path Folder() const { return std::filesystem::path(folder.path().toStdString()); }
  std::filesystem::path OptionsFile() const { return Folder() / "tavri.ini"; }
  OptionsStore Options() const { return ReadOptionsStore(OptionsFile()); }
  void WriteOptionsText(const char* text) const { std::ofstream(OptionsFile()) << text; }
  TSpecData Record(Session& session) const {
    TSpecData record;
    EXPECT_EQ(ReadSpecData(record, Folder() / "tavri.cfg", session.form2.SliderLimits()), 0);
    return record;
  }

  // The picture and the cursor strip fill the client area's width, their
  // bitmaps as large as the picture, the picture every row the bars leave.
  static void ExpectDisplayFills(Session& session, QSize client) {
    const TForm1& form1 = session.form1;
    ASSERT_EQ(form1.size(), client);
    EXPECT_EQ(form1.SpecDisplay->width(), client.width());
    EXPECT_EQ(form1.CursorDisplay->width(), client.width());
    EXPECT_EQ(form1.SpecDisplay->y() + form1.SpecDisplay->height(), client.height() - BarsHeight);
    EXPECT_EQ(form1.SpecDisplay->Bitmap().size(), form1.SpecDisplay->size());
    EXPECT_EQ(form1.CursorDisplay->Bitmap().size(), form1.SpecDisplay->size());
  }

  QTemporaryDir folder;
};

TEST_F(FreeSize, OffKeepsTheBuiltLimitsAndNeitherMaximisesNorGoesFullScreen) {
  Session session(Folder());
  session.Start();
  TForm1& form1 = session.form1;
  EXPECT_FALSE(session.FreeSize().Free());
  EXPECT_FALSE(session.FreeSize().Box().isChecked());
  EXPECT_EQ(form1.maximumSize(), QSize(512, 573));
  EXPECT_EQ(form1.minimumSize(), QSize(92, 173));
  EXPECT_FALSE(form1.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

  session.Resize(1600, 900);
  EXPECT_EQ(form1.size(), QSize(512, 573));
  EXPECT_EQ(form1.SpecDisplay->Bitmap().width(), 512);

  test::TypeKey(form1, Qt::Key_F11);
  EXPECT_FALSE(form1.isFullScreen());
  form1.showMaximized();
  HandleEvents();
  EXPECT_FALSE(form1.isMaximized()) << "kept normal";

  session.Close();
  EXPECT_FALSE(Options().Flag("Display/FreeSize", true));
  EXPECT_FALSE(Options().Has("Display/WindowWidth"));
  const TSpecData record = Record(session);
  EXPECT_EQ(record.WinWidth, 520);
  EXPECT_EQ(record.WinHeight, 600);
}

TEST_F(FreeSize, OnTheDisplayGrowsWithTheWindowAndEveryModeDrawsThere) {
  Session session(Folder());
  session.Start();
  TForm1& form1 = session.form1;
  session.FreeSize().Box().click();
  ASSERT_TRUE(session.FreeSize().Free());
  EXPECT_TRUE(form1.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(form1.minimumSize(), QSize(92, 173)) << "the minimum stays";

  session.Resize(1600, 900);
  ExpectDisplayFills(session, QSize(1600, 900));
  // The scale's high end moves to the right end, 3 px from the edge.
  EXPECT_EQ(form1.MaxAudioFreq->geometry().right(), 1600 - 4);

  // Each mode refreshes into the wide picture (the sonagraph's cursor strip
  // is taller; the picture still ends at the bars), with the mark cursor
  // dragged far beyond the built width and the peak tracked.
  const QPointF far(1500, 20);
  QMouseEvent press(QEvent::MouseButtonPress, far, form1.SpecDisplay->mapToGlobal(far), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(form1.SpecDisplay, &press);
  EXPECT_EQ(form1.State().MarkPos, 1500);
  form1.cwbutton->click();
  for (SpeedButton* mode : {form1.SonaButton, form1.WaveButton, form1.Specbutton}) {
    mode->click();
    session.backend.Advance(200);
    HandleEvents();
    form1.Timer1Timer();
    ExpectDisplayFills(session, QSize(1600, 900));
  }

  // Narrower than the built width the areas scroll as always.
  session.Resize(300, 400);
  EXPECT_EQ(form1.SpecDisplay->width(), 510);

  // Off again: the built limits, the areas and the scale end as built.
  session.Resize(1600, 900);
  session.FreeSize().Box().click();
  HandleEvents();
  EXPECT_EQ(form1.size(), QSize(512, 573));
  EXPECT_EQ(form1.SpecDisplay->Bitmap().width(), 512);
  EXPECT_EQ(form1.MaxAudioFreq->geometry().right(), 508);
  EXPECT_FALSE(form1.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

TEST_F(FreeSize, F11TogglesFullScreenAndEscapeLeavesIt) {
  WriteOptionsText("[Display]\nFreeSize=true\n");
  Session session(Folder());
  session.Start();
  TForm1& form1 = session.form1;
  ASSERT_TRUE(session.FreeSize().Free());

  test::TypeKey(form1, Qt::Key_F11);
  ASSERT_TRUE(form1.isFullScreen());
  ExpectDisplayFills(session, QSize(ScreenWidth, ScreenHeight));
  test::TypeKey(form1, Qt::Key_F11);
  EXPECT_FALSE(form1.isFullScreen());

  // Maximised (and kept so), full screen over it, Escape back to maximised.
  form1.showMaximized();
  HandleEvents();
  ASSERT_TRUE(form1.isMaximized());
  test::TypeKey(form1, Qt::Key_F11);
  EXPECT_TRUE(form1.isFullScreen());
  test::TypeKey(form1, Qt::Key_Escape);
  EXPECT_FALSE(form1.isFullScreen());
  EXPECT_TRUE(form1.isMaximized());

  // Switched off while full screen: back to normal at once, F11 does nothing.
  test::TypeKey(form1, Qt::Key_F11);
  ASSERT_TRUE(form1.isFullScreen());
  session.FreeSize().Box().click();
  HandleEvents();
  EXPECT_FALSE(form1.isFullScreen());
  EXPECT_FALSE(form1.isMaximized());
  test::TypeKey(form1, Qt::Key_F11);
  EXPECT_FALSE(form1.isFullScreen());
}

TEST_F(FreeSize, OptionRoundTripsThroughTheOptionsFileAndItsMnemonic) {
  {
    Session session(Folder());
    session.Start();
    session.features->optionsWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(session.features->optionsWindow));
    test::TypeKey(*session.features->optionsWindow, Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(session.FreeSize().Free());
    session.Close();
  }
  EXPECT_TRUE(Options().Flag("Display/FreeSize", false));
  {
    Session session(Folder());
    session.Start();
    EXPECT_TRUE(session.FreeSize().Box().isChecked());
    EXPECT_EQ(session.form1.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    session.FreeSize().Box().click();
    session.Close();
  }
  EXPECT_FALSE(Options().Flag("Display/FreeSize", true));
}

TEST_F(FreeSize, SizeAndMaximisedStateSurviveARestart) {
  {
    Session session(Folder());
    session.Start();
    session.FreeSize().Box().click();
    session.Resize(1600, 900);
    session.Close();
    // The record keeps a size within the built limits; the options file the
    // size chosen.
    const TSpecData record = Record(session);
    EXPECT_EQ(record.WinWidth, 520);
    EXPECT_EQ(record.WinHeight, 600);
    EXPECT_EQ(Options().Integer("Display/WindowWidth", 0), 1600 + FrameExtraWidth);
    EXPECT_EQ(Options().Integer("Display/WindowHeight", 0), 900 + FrameExtraHeight);
    EXPECT_FALSE(Options().Flag("Display/WindowMaximised", true));
  }
  {
    Session session(Folder());
    session.Start();
    ExpectDisplayFills(session, QSize(1600, 900));
    session.form1.showMaximized();
    HandleEvents();
    ASSERT_TRUE(session.form1.isMaximized());
    session.Close();
    EXPECT_EQ(Options().Integer("Display/WindowWidth", 0), 1600 + FrameExtraWidth) << "the normal size";
    EXPECT_TRUE(Options().Flag("Display/WindowMaximised", false));
  }
  {
    Session session(Folder());
    session.Start();
    EXPECT_TRUE(session.form1.isMaximized());
    ExpectDisplayFills(session, session.form1.size());
    EXPECT_GT(session.form1.width(), 1600);
    session.form1.showNormal();
    HandleEvents();
    EXPECT_EQ(session.form1.size(), QSize(1600, 900));
  }
}

// Switched off by hand in the file, the size kept there is not read: the
// record's size applies as built.
TEST_F(FreeSize, OffIgnoresTheKeptSize) {
  WriteOptionsText("[Display]\nFreeSize=false\nWindowWidth=1608\nWindowHeight=927\nWindowMaximised=true\n");
  Session session(Folder());
  session.Start();
  EXPECT_EQ(session.form1.OuterWidth(), 520);
  EXPECT_FALSE(session.form1.isMaximized());
}

// --- Span navigation --------------------------------------------------------

using Kind = SpanRequest::Kind;

class SpanNavigation : public FreeSize {
 protected:
  SpanNavigation() {
    session.Start();
    // The program's own navigator steps aside, so the keys are this one's alone.
    session.features->resolution->Navigator().SetEnabled(false);
    navigator = new SpanNavigator(session.form1, session.features->host.DisplayWidgets(),
                                  [this](SpanRequest request) { requests.push_back(request); });
  }

  void Wheel(QWidget& display, int x, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF at(x, 5);
    QWheelEvent event(at, display.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&display, &event);
  }

  // Takes the requests made so far.
  std::vector<SpanRequest> Taken() { return std::exchange(requests, {}); }

  Session session{Folder()};
  SpanNavigator* navigator = nullptr;  // owned by the main window
  std::vector<SpanRequest> requests;
};

void ExpectRequest(const SpanRequest& got, Kind kind, double amount, int anchorX) {
  EXPECT_EQ(got.kind, kind);
  EXPECT_DOUBLE_EQ(got.amount, amount);
  EXPECT_EQ(got.anchorX, anchorX);
}

TEST_F(SpanNavigation, WheelZoomsAroundThePointerAndShiftWheelPans) {
  ImageView& picture = *session.form1.SpecDisplay;
  Wheel(picture, 100, 120);
  Wheel(picture, 300, -120);
  Wheel(*session.form1.CursorDisplay, 40, 120);
  Wheel(picture, 100, 120, Qt::ShiftModifier);
  Wheel(picture, 100, -120, Qt::ShiftModifier);
  const std::vector<SpanRequest> got = Taken();
  ASSERT_EQ(got.size(), 5u);
  ExpectRequest(got[0], Kind::ZoomIn, 1.25, 100);
  ExpectRequest(got[1], Kind::ZoomOut, 1.25, 300);
  ExpectRequest(got[2], Kind::ZoomIn, 1.25, 40);
  ExpectRequest(got[3], Kind::Pan, 0.1, 100);
  ExpectRequest(got[4], Kind::Pan, -0.1, 100);
}

TEST_F(SpanNavigation, PartialWheelStepsAddUpToNotches) {
  ImageView& picture = *session.form1.SpecDisplay;
  Wheel(picture, 10, 50);
  Wheel(picture, 10, 50);
  EXPECT_TRUE(Taken().empty());
  Wheel(picture, 10, 50);  // 150: one notch, 30 left over
  ASSERT_EQ(Taken().size(), 1u);
  Wheel(picture, 10, 90);
  EXPECT_EQ(Taken().size(), 1u);
  Wheel(picture, 10, 40, Qt::ShiftModifier);  // Shift starts again from 0
  Wheel(picture, 10, 60, Qt::ShiftModifier);
  EXPECT_TRUE(Taken().empty());
  Wheel(picture, 10, -360);  // three notches at once
  const std::vector<SpanRequest> got = Taken();
  ASSERT_EQ(got.size(), 3u);
  for (const SpanRequest& request : got) EXPECT_EQ(request.kind, Kind::ZoomOut);
}

// The program's own keys are bound too: a key taken twice would fire
// neither (Qt reports it as ambiguous).
TEST_F(SpanNavigation, KeysZoomAroundTheCentrePanAndShowTheWholeBand) {
  TForm1& form1 = session.form1;
  const int centre = form1.SpecDisplay->width() / 2;
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    Kind kind;
    double amount;
  };
  const Case cases[] = {
      {Qt::Key_Plus, Qt::NoModifier, Kind::ZoomIn, 1.25},   {Qt::Key_Equal, Qt::NoModifier, Kind::ZoomIn, 1.25},
      {Qt::Key_Minus, Qt::NoModifier, Kind::ZoomOut, 1.25}, {Qt::Key_Left, Qt::ControlModifier, Kind::Pan, -0.1},
      {Qt::Key_Right, Qt::ControlModifier, Kind::Pan, 0.1}, {Qt::Key_0, Qt::NoModifier, Kind::WholeBand, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(QKeySequence(QKeyCombination(c.modifiers, static_cast<Qt::Key>(c.key))).toString().toStdString());
    test::TypeKey(form1, c.key, c.modifiers);
    const std::vector<SpanRequest> got = Taken();
    ASSERT_EQ(got.size(), 1u);
    ExpectRequest(got[0], c.kind, c.amount, centre);
  }
  // The mode keys beside them still work.
  test::TypeKey(form1, Qt::Key_2);
  EXPECT_EQ(form1.State().SpecData.Mode, ModeWaveform);
  EXPECT_TRUE(Taken().empty());
}

TEST_F(SpanNavigation, MouseButtonsStillMoveTheCursorsAndDisabledTakesNothing) {
  ImageView& picture = *session.form1.SpecDisplay;
  // A right press and drag: the space cursor follows (left would be the
  // mark's, as always).
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseMove, QEvent::MouseButtonRelease}) {
    const QPointF at(type == QEvent::MouseButtonPress ? 200 : 240, 20);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::RightButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::RightButton;
    QMouseEvent event(type, at, picture.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&picture, &event);
  }
  EXPECT_EQ(session.form1.State().SpacePos, 240);
  EXPECT_TRUE(Taken().empty());

  navigator->SetEnabled(false);
  Wheel(picture, 100, 120);
  test::TypeKey(session.form1, Qt::Key_Plus);
  EXPECT_TRUE(Taken().empty());
  navigator->SetEnabled(true);
  Wheel(picture, 100, 120);
  EXPECT_EQ(Taken().size(), 1u);
}

}  // namespace
}  // namespace tavri
