// Where the settings window opens and where the main window comes back, on
// two screens side by side (1280 x 800, primary, and 1024 x 768 right of
// it; ScreensTestMain.cpp): beside the main window the first time, not over
// its display; afterwards where the user left it, kept in tavri.ini; every
// restored place wholly on a screen.
//
// Built twice: with screens of device pixel ratio 1 and of ratio 2
// (TAVRI_TEST_SCREEN_RATIO). Places are logical pixels, so every expected
// place is the same at both ratios.

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

#include <fstream>
#include <memory>

#include "WindowsFixture.h"
#include "measure/MeasureFeature.h"
#include "platform/qt/OuterSize.h"
#include "platform/qt/WindowPlaces.h"
#include "settings/ConfigFile.h"
#include "settings/OptionsWindow.h"
#include "support/KeyTyping.h"
#include "support/SettingsRecords.h"

namespace tavri {

std::ostream& operator<<(std::ostream& out, const PlaceRect& r) {
  return out << "(" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << ")";
}

namespace {

constexpr int SettingsWidth = 288;  // client 280 x 352 in the frame
constexpr int SettingsHeight = 379;

class WindowPlacesTest : public Windows {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::screens().size(), 2) << "the two test screens";
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1280, 800));
    ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), TAVRI_TEST_SCREEN_RATIO);
    ASSERT_EQ(form1.devicePixelRatio(), TAVRI_TEST_SCREEN_RATIO);
  }

  void MoveMain(int left, int top) {
    SetOuterLeft(form1, left);
    SetOuterTop(form1, top);
  }

  void OpenSettings() {
    form1.SpeedButton3->click();
    HandleEvents();
    ASSERT_TRUE(form2.isVisible());
  }

  void CloseSettings() {
    form2.close();
    HandleEvents();
    ASSERT_FALSE(form2.isVisible());
  }
};

TEST_F(WindowPlacesTest, TheScreensAreThoseOfTheLayoutFile) {
  const std::vector<PlaceRect> areas = AvailableScreenAreas();
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_EQ(areas[0], (PlaceRect{0, 0, 1280, 800}));
  EXPECT_EQ(areas[1], (PlaceRect{1280, 0, 1024, 768}));
}

// The first run's main window stands at (281, 138), 520 wide.
TEST_F(WindowPlacesTest, SettingsOpenBesideTheMainWindowNotOverIt) {
  struct Case {
    const char* what;
    int mainLeft, mainTop;
    PlaceRect expected;
  };
  const Case cases[] = {
      {"room on the right", 281, 138, {801, 138, SettingsWidth, SettingsHeight}},
      {"at the right edge of the first screen: on the second", 760, 138, {1280, 138, SettingsWidth, SettingsHeight}},
      {"right of it would span both screens: left of it", 700, 138, {412, 138, SettingsWidth, SettingsHeight}},
      {"low on the screen: slid up", 100, 700, {620, 800 - SettingsHeight, SettingsWidth, SettingsHeight}},
      {"at the far right of the second screen: left of it",
       1780,
       50,
       {1780 - SettingsWidth, 50, SettingsWidth, SettingsHeight}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MoveMain(c.mainLeft, c.mainTop);
    form1.HelperPlaces().SetPlaces({});  // nothing remembered: the first time
    OpenSettings();
    const PlaceRect settings = OuterFrame(form2);
    EXPECT_EQ(settings, c.expected);
    EXPECT_EQ(OverlapArea(settings, OuterFrame(form1)), 0);
    CloseSettings();
  }
}

TEST_F(WindowPlacesTest, SettingsComeBackWhereTheyWereLeft) {
  OpenSettings();
  SetOuterLeft(form2, 1500);  // the user moves it to the second screen
  SetOuterTop(form2, 300);
  HandleEvents();
  CloseSettings();
  EXPECT_EQ(form1.HelperPlaces().Places().at(QStringLiteral("Settings")), (WindowPlace{1500, 300}));

  MoveMain(40, 40);  // the main window moving does not take them along
  OpenSettings();
  EXPECT_EQ(OuterLeft(form2), 1500);
  EXPECT_EQ(OuterTop(form2), 300);

  // Shown again while shown: raised where it is.
  SetOuterLeft(form2, 1400);
  form1.SpeedButton3->click();
  HandleEvents();
  EXPECT_EQ(OuterLeft(form2), 1400);
  EXPECT_EQ(form1.HelperPlaces().Places().at(QStringLiteral("Settings")), (WindowPlace{1400, 300}));
}

TEST_F(WindowPlacesTest, ARememberedPlaceOffTheScreensComesBackWhollyOnOne) {
  struct Case {
    const char* what;
    WindowPlace remembered;
    WindowPlace shown;
  };
  const Case cases[] = {
      {"on the screens: as it was", {1300, 10}, {1300, 10}},
      {"half off the second screen's bottom", {1500, 600}, {1500, 768 - SettingsHeight}},
      {"across both screens, mostly the first", {1100, 100}, {1280 - SettingsWidth, 100}},
      // A third screen, gone since: overlapping neither, onto the primary.
      {"beyond the second screen", {2600, 900}, {1280 - SettingsWidth, 800 - SettingsHeight}},
      {"left of and above the screens", {-500, -40}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form1.HelperPlaces().SetPlaces({{QStringLiteral("Settings"), c.remembered}});
    OpenSettings();
    EXPECT_EQ(OuterLeft(form2), c.shown.left);
    EXPECT_EQ(OuterTop(form2), c.shown.top);
    CloseSettings();
  }
}

// Screens given to the places in place of the platform's: one small
// screen where no side of the first-run window (281, 138, 520 x 227) has
// room; the place covering least of it is left of it, slid onto the
// screen (7 x 227 pixels of the window covered).
TEST_F(WindowPlacesTest, GivenScreensDecideThePlace) {
  form1.HelperPlaces().SetScreenAreas([] { return std::vector<PlaceRect>{{0, 0, 640, 480}}; });
  OpenSettings();
  EXPECT_EQ(OuterFrame(form2), (PlaceRect{0, 101, SettingsWidth, SettingsHeight}));
}

// Where the platform places the windows (Wayland), nothing is moved and the
// places read from the file are given back as they were.
TEST_F(WindowPlacesTest, WherePlacesAreNotOursNothingMoves) {
  WindowPlaces& places = form1.HelperPlaces();
  places.SetPlacesWindows(false);
  places.SetPlaces({{QStringLiteral("Settings"), {3000, 900}}});
  SetOuterLeft(form2, 50);
  SetOuterTop(form2, 60);
  OpenSettings();
  EXPECT_EQ(OuterLeft(form2), 50);
  EXPECT_EQ(OuterTop(form2), 60);
  SetOuterLeft(form2, 700);
  HandleEvents();
  CloseSettings();
  EXPECT_EQ(places.Places(), (WindowPlaceMap{{QStringLiteral("Settings"), {3000, 900}}}));
}

// The place goes to tavri.ini's [Windows] group at the close and is read
// again at the next start; the group's other keys and the file's other
// groups are the options' own.
TEST_F(WindowPlacesTest, ThePlaceIsKeptInTheOptionsFile) {
  OpenSettings();
  SetOuterLeft(form2, 900);
  SetOuterTop(form2, 250);
  HandleEvents();
  form1.close();
  HandleEvents();

  const std::filesystem::path ini = ProgramFolder() / "tavri.ini";
  {
    const QSettings file(QString::fromStdString(ini.string()), QSettings::IniFormat);
    EXPECT_EQ(file.value(QStringLiteral("Windows/SettingsLeft")).toInt(), 900);
    EXPECT_EQ(file.value(QStringLiteral("Windows/SettingsTop")).toInt(), 250);
    EXPECT_TRUE(file.contains(QStringLiteral("Display/ColourSonagraph")));  // the options are still there
  }

  SimulatedBackend nextBackend;
  WaveIn nextLayer(nextBackend);
  auto next = std::make_unique<TForm1>(nextLayer);
  TForm2 nextSettings(*next);
  next->AttachSettingsWindow(&nextSettings);
  next->SetProgramFolder(ProgramFolder());
  next->DeviceErrorBox = [](const QString&) {};
  next->FormCreate();
  next->SpeedButton3->click();
  HandleEvents();
  EXPECT_EQ(OuterLeft(nextSettings), 900);
  EXPECT_EQ(OuterTop(nextSettings), 250);
  nextSettings.hide();
  next->close();
}

// The features' windows go the same way: "Tavri Options" (F3) and "Tavri
// Measurements" (F4) open beside the main window, not over it, and come back
// where the user left them, from tavri.ini, at the next start.
TEST_F(WindowPlacesTest, OptionsAndMeasurementsOpenBesideAndComeBackWhereLeft) {
  struct Helper {
    const char* name;
    Qt::Key key;
    QWidget* (*window)(Features&);
    WindowPlace moved;
  };
  const Helper helpers[] = {
      {"Options", Qt::Key_F3, [](Features& f) -> QWidget* { return f.optionsWindow; }, {1300, 40}},
      {"Measure", Qt::Key_F4, [](Features& f) -> QWidget* { return &f.measure->View(); }, {20, 500}},
  };
  form1.show();
  MoveMain(281, 138);
  for (const Helper& h : helpers) {
    SCOPED_TRACE(h.name);
    test::TypeKey(form1, h.key);
    QWidget& window = *h.window(*features);
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(OverlapArea(OuterFrame(window), OuterFrame(form1)), 0);
    SetOuterLeft(window, h.moved.left);
    SetOuterTop(window, h.moved.top);
    HandleEvents();
    EXPECT_EQ(form1.HelperPlaces().Places().at(QString::fromLatin1(h.name)), h.moved);
  }
  form1.close();
  HandleEvents();
  features.reset();

  const QSettings file(QString::fromStdString((ProgramFolder() / "tavri.ini").string()), QSettings::IniFormat);
  EXPECT_EQ(file.value(QStringLiteral("Windows/OptionsLeft")).toInt(), 1300);
  EXPECT_EQ(file.value(QStringLiteral("Windows/MeasureTop")).toInt(), 500);

  SimulatedBackend nextBackend;
  WaveIn nextLayer(nextBackend);
  SimulatedInputs nextInputs(nextBackend);
  TForm1 next(nextLayer);
  TForm2 nextSettings(next);
  next.AttachSettingsWindow(&nextSettings);
  next.SetProgramFolder(ProgramFolder());
  next.DeviceErrorBox = [](const QString&) {};
  std::unique_ptr<Features> wired = WireFeatures(next, nextSettings, nextInputs);
  next.FormCreate();
  next.show();
  for (const Helper& h : helpers) {
    SCOPED_TRACE(h.name);
    QWidget& window = *h.window(*wired);
    if (!window.isVisible()) test::TypeKey(next, h.key);  // the view may have come back open
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(OuterLeft(window), h.moved.left);
    EXPECT_EQ(OuterTop(window), h.moved.top);
  }
  next.close();
  HandleEvents();
  wired.reset();
}

TEST(WindowPlacesFile, ReadsWholeNumberPairsAndWritesTheGroupAfresh) {
  QTemporaryDir folder;
  const std::filesystem::path ini = std::filesystem::path(folder.path().toStdString()) / "tavri.ini";
  {
    std::ofstream out(ini);
    out << "[Display]\nPeakHold=true\n"
           "[Windows]\nSettingsLeft=12\nSettingsTop=-34\nOptionsLeft=7\nMeasureLeft=x\nMeasureTop=5\n"
           "OldLeft=1\nOldTop=2\n";
  }
  const WindowPlaceMap read = ReadWindowPlacesFile(ini);
  // Options has no top and Measure no number: both are left out.
  EXPECT_EQ(read, (WindowPlaceMap{{QStringLiteral("Old"), {1, 2}}, {QStringLiteral("Settings"), {12, -34}}}));

  ASSERT_TRUE(WriteWindowPlacesFile(ini, {{QStringLiteral("Measure"), {300, 400}}}));
  EXPECT_EQ(ReadWindowPlacesFile(ini), (WindowPlaceMap{{QStringLiteral("Measure"), {300, 400}}}));
  const QSettings file(QString::fromStdString(ini.string()), QSettings::IniFormat);
  EXPECT_EQ(file.value(QStringLiteral("Display/PeakHold")).toString(), QStringLiteral("true"));
  EXPECT_FALSE(file.contains(QStringLiteral("Windows/SettingsLeft")));
  EXPECT_TRUE(ReadWindowPlacesFile({}).empty());
  EXPECT_TRUE(ReadWindowPlacesFile(ini.parent_path() / "missing.ini").empty());
}

// The main window's place from tavri.cfg (each coordinate at most 1000).
class MainWindowPlace : public UnstartedWindows {
 protected:
  PlaceRect StartAt(int left, int top) {
    TSpecData record = SampleRecord();
    record.WinLeft = static_cast<std::uint16_t>(left);
    record.WinTop = static_cast<std::uint16_t>(top);
    record.WinWidth = 520;
    record.WinHeight = 300;
    WriteSpecData(record, ConfigFile());
    form1.FormCreate();
    return OuterFrame(form1);
  }

  TSpecData CloseAndRead() {
    form1.close();
    TSpecData saved;
    EXPECT_EQ(ReadSpecData(saved, ConfigFile(), SliderMaxima{100, 100, 100}), 0);
    return saved;
  }
};

TEST_F(MainWindowPlace, OnAScreenItComesBackWhereItWas) {
  EXPECT_EQ(StartAt(700, 400), (PlaceRect{700, 400, 520, 300}));
  const TSpecData saved = CloseAndRead();
  EXPECT_EQ(saved.WinLeft, 700);
  EXPECT_EQ(saved.WinTop, 400);
}

TEST_F(MainWindowPlace, OffTheScreensItComesBackWhollyOnOne) {
  // Saved on a larger screen: rows 700 to 1000 reach past both screens'
  // bottom edges, columns 1000 to 1520 across both; it overlaps the first
  // screen more (280 x 100 against 240 x 68), so it comes back on that.
  EXPECT_EQ(StartAt(1000, 700), (PlaceRect{1280 - 520, 800 - 300, 520, 300}));
  const TSpecData saved = CloseAndRead();  // the place it came back at
  EXPECT_EQ(saved.WinLeft, 760);
  EXPECT_EQ(saved.WinTop, 500);
  EXPECT_EQ(saved.WinWidth, 520);
  EXPECT_EQ(saved.WinHeight, 300);
}

}  // namespace
}  // namespace tavri
