// The scales in the main window, driven through the options window, the
// mouse and the options file: what the display shows over the picture (read
// back from the widget as drawn on screen), what the picture itself keeps,
// and the reading under the pointer with its accessible text.

#include <QAccessible>
#include <QCheckBox>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <vector>

#include "TestPixels.h"
#include "WindowsFixture.h"
#include "displayoptions/DisplayOptionsFeature.h"
#include "displayoptions/DisplayOptionsSection.h"
#include "resolution/ResolutionFeature.h"
#include "resolution/RowPacer.h"
#include "scales/ScalesFeature.h"
#include "scales/ScalesSection.h"
#include "settings/OptionsStore.h"
#include "settings/OptionsWindow.h"
#include "support/KeyTyping.h"
#include "support/ToneSignals.h"

namespace tavri {
namespace {

using test::White;

// At the first-run rate (8000 Hz, bandwidth 4000) a pixel reads 7.8125 Hz:
// 1000 Hz stands at x = 128, the 500 Hz steps 64 pixels apart.
constexpr int ToneX = 128;

class Scales : public UnstartedWindows {
 protected:
  void Type(Qt::Key key) { test::TypeKey(form1, key); }
  ScalesFeature& Feature() { return *features->scales; }
  ScalesSection& Section() { return Feature().Section(); }

  static void Click(QWidget* control) {
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, QPoint(6, control->height() / 2));
    HandleEvents();
  }

  // The scales switched on as a user does: F3, then "Scales".
  void SwitchOn() {
    Type(Qt::Key_F3);
    ASSERT_TRUE(features->optionsWindow->isVisible());
    Click(Section().scales);
    ASSERT_TRUE(Feature().Options().scales);
  }

  void RecordAndDraw(std::uint32_t ms = 200) {
    Record(ms);
    form1.Timer1Timer();
  }

  // The display as drawn on the screen, and the picture it shows.
  QImage OnScreen() { return form1.SpecDisplay->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  QImage Picture() { return form1.SpecDisplay->Bitmap().convertToFormat(QImage::Format_RGB32); }

  std::filesystem::path OptionsFile() const { return ProgramFolder() / "tavri.ini"; }

  static void Leave(QWidget& target) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&target, &event);
  }
};

// Pixels of column x from y0 to y1 that are not white.
int Marked(const QImage& image, int x, int y0, int y1) {
  int marked = 0;
  for (int y = y0; y < y1; ++y) marked += image.pixel(x, y) != White ? 1 : 0;
  return marked;
}

TEST_F(Scales, OffByDefaultTheScreenShowsThePictureAlone) {
  StartShown();
  backend.SetSignal(SimulatedSignal::Silence());
  RecordAndDraw();
  EXPECT_FALSE(Feature().Options().scales);
  EXPECT_EQ(OnScreen(), Picture());
  const QString description = form1.SpecDisplay->accessibleDescription();
  MoveMouse(*form1.SpecDisplay, QPoint(ToneX, 20));
  EXPECT_TRUE(Feature().Reading().isEmpty());
  EXPECT_EQ(form1.SpecDisplay->accessibleDescription(), description);
  form1.close();
  EXPECT_EQ(LoadScalesOptions(ReadOptionsStore(OptionsFile())), ScalesOptions{});
}

// The grid lines stand on the 500 Hz ticks over the screen's picture, never
// in the picture, and the level labels stand at the left.
TEST_F(Scales, GridAndLabelsAreDrawnOverThePictureNotIntoIt) {
  StartShown();
  backend.SetSignal(SimulatedSignal::Silence());
  RecordAndDraw();
  const QImage plain = Picture();
  SwitchOn();
  RecordAndDraw();
  EXPECT_EQ(Picture(), plain) << "the picture (what a snapshot saves) holds no scale";
  const QImage screen = OnScreen();
  ASSERT_EQ(screen.size(), plain.size());
  const int height = screen.height();
  // Between the level labels and the bottom strip, a clear stretch of the
  // grid: each 500 Hz column is marked all along it, the columns beside it
  // only where a level line crosses them.
  const int y0 = height / 3;
  const int y1 = height - 30;
  for (const int x : {64, 192, 256, 384, 448}) {
    EXPECT_EQ(Marked(screen, x, y0, y1), y1 - y0) << "grid at x = " << x;
    EXPECT_LE(Marked(screen, x + 3, y0, y1), 3) << "beside the grid at x = " << x + 3;
  }
  // Labels: dark text in the bottom strip and at the top left.
  int dark = 0;
  for (int y = height - 14; y < height; ++y) {
    for (int x = 0; x < screen.width(); ++x) dark += qGray(screen.pixel(x, y)) < 96 ? 1 : 0;
  }
  EXPECT_GT(dark, 100);
  int darkLeft = 0;
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 30; ++x) darkLeft += qGray(screen.pixel(x, y)) < 96 ? 1 : 0;
  }
  EXPECT_GT(darkLeft, 5);
}

TEST_F(Scales, PointerOverTheToneReadsItsFrequencyAndLevel) {
  StartShown();
  backend.SetSignal(SimulatedSignal::Repeat(test::Tone(1000, 8000, BufferSamples, 16000)));
  SwitchOn();
  RecordAndDraw();
  const QString plain = form1.SpecDisplay->accessibleDescription();  // the display's own (its keys)
  const int base = form1.SpecDisplay->Bitmap().height() - 2;
  MoveMouse(*form1.SpecDisplay, QPoint(ToneX, base / 2));
  const QString half = "1000 Hz  " + QString::number(1 - (base / 2) / static_cast<double>(base), 'f', 2);
  EXPECT_EQ(Feature().Reading(), half);
  QAccessibleInterface* display = QAccessible::queryAccessibleInterface(form1.SpecDisplay);
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->text(QAccessible::Description), half);
  // The reading is drawn beside the pointer, on its pale ground.
  const QImage screen = OnScreen();
  EXPECT_EQ(screen.pixel(ToneX + 16, base / 2 - 16), qRgb(255, 255, 224) | 0xff000000u);

  // In dB the level reads from the top of the dB window: 20 gain steps put
  // -10 dBFS there, and 80 dB lie between it and the baseline.
  Type(Qt::Key_F3);
  QTest::mouseClick(features->displayOptions->Section().dbSpectrum, Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
  Drag(*form2.SpecGain, 21);
  MoveMouse(*form1.SpecDisplay, QPoint(ToneX + 64, 0));
  EXPECT_EQ(Feature().Reading(), "1500 Hz  -10.0 dB");
  MoveMouse(*form1.SpecDisplay, QPoint(ToneX, base));
  EXPECT_EQ(Feature().Reading(), "1000 Hz  -90.0 dB");

  // Over the cursor strip: the frequency alone; gone with the pointer.
  MoveMouse(*form1.CursorDisplay, QPoint(ToneX, 0));
  EXPECT_EQ(Feature().Reading(), "1000 Hz");
  Leave(*form1.CursorDisplay);
  EXPECT_TRUE(Feature().Reading().isEmpty());
  EXPECT_EQ(display->text(QAccessible::Description), plain) << "the display's own description is back";
}

// The screen repaints only what changes (the trace's and cursors' places,
// the reading's box where it was and where it is): after each step what the
// window's backing store holds is the display drawn whole, with no reading
// or trace left behind.
TEST_F(Scales, PartRepaintsLeaveTheScreenAsAWholeRepaintWould) {
  StartShown();
  SwitchOn();
  const int base = form1.SpecDisplay->Bitmap().height() - 2;
  const auto tone = [this](double hz) {
    backend.SetSignal(SimulatedSignal::Repeat(test::Tone(hz, 8000, BufferSamples, 16000)));
    RecordAndDraw();
  };
  struct Step {
    const char* what;
    std::function<void()> run;
  };
  const std::vector<Step> steps = {
      {"a tone", [&] { tone(1000); }},
      {"the pointer over it", [&] { MoveMouse(*form1.SpecDisplay, QPoint(ToneX, base / 2)); }},
      {"the pointer at the right edge",
       [&] { MoveMouse(*form1.SpecDisplay, QPoint(form1.SpecDisplay->width() - 3, 5)); }},
      {"another tone under a still pointer", [&] { tone(2000); }},
      {"the pointer over the cursor strip", [&] { MoveMouse(*form1.CursorDisplay, QPoint(ToneX, 0)); }},
      {"the pointer gone", [&] { Leave(*form1.CursorDisplay); }},
      {"the first tone again", [&] { tone(1000); }},
  };
  ImageView& display = *form1.SpecDisplay;
  for (const Step& step : steps) {
    step.run();
    HandleEvents();
    const QPoint at = display.mapTo(&form1, QPoint(0, 0));
    const QImage screen = form1.screen()
                              ->grabWindow(form1.winId(), at.x(), at.y(), display.width(), display.height())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(screen, OnScreen()) << step.what;
  }
}

// The labels are worked out again only when what they show changes; each
// change of the level scale shows at the next repaint, and going back shows
// the same labels as before.
TEST_F(Scales, LabelsFollowTheLevelScaleAtOnce) {
  StartShown();
  backend.SetSignal(SimulatedSignal::Silence());
  SwitchOn();
  RecordAndDraw();
  // The level labels' corner, above the trace's baseline.
  const auto levelLabels = [this] {
    const QImage screen = OnScreen();
    return screen.copy(0, 0, 48, screen.height() / 2);
  };
  const QImage relative = levelLabels();
  EXPECT_EQ(levelLabels(), relative) << "a repaint with nothing changed";
  QWidget* const db = features->displayOptions->Section().dbSpectrum;
  Type(Qt::Key_F3);
  QTest::mouseClick(db, Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
  RecordAndDraw();
  const QImage inDb = levelLabels();
  EXPECT_NE(inDb, relative) << "dB labels in place of the relative ones";
  Drag(*form2.SpecGain, 21);
  RecordAndDraw();
  EXPECT_NE(levelLabels(), inDb) << "the dB labels follow the gain";
  QTest::mouseClick(db, Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
  RecordAndDraw();
  EXPECT_EQ(levelLabels(), relative) << "the relative labels again";
}

// The waveform reads ms as the cursors do; the sonagraph's rows read their
// age, or their UTC time with the clock.
TEST_F(Scales, WaveformReadsMsAndSonagraphRowsReadTheirTime) {
  StartShown();
  SwitchOn();
  form1.WaveButton->click();
  RecordAndDraw();
  // As the cursors read it: 100 px * 500 ms (250 with the trigger) / HalfRate.
  MoveMouse(*form1.SpecDisplay, QPoint(100, 20));
  const double ms = 100 * (form2.TriggerOn() ? 250.0 : 500.0) / State().HalfRate;
  EXPECT_EQ(Feature().Reading(), QString::number(ms) + " ms");

  double now = 1700000000;  // 22:13:20 UTC
  Feature().SetClock([&now] { return now; });
  form2.FlowButton->click();
  form1.SonaButton->click();
  ASSERT_TRUE(form2.FlowOn());
  RecordAndDraw();
  // Frozen, each refresh still adds a row, and only the refreshes called here.
  form1.Onbutton->click();
  for (int refresh = 0; refresh < 20; ++refresh) {
    form1.Timer1Timer();
    now += 0.25;
  }
  // Flow: two rows a refresh, the newest at the top, a quarter second apart.
  MoveMouse(*form1.SpecDisplay, QPoint(ToneX, 0));
  EXPECT_EQ(Feature().Reading(), "1000 Hz  0 s");
  MoveMouse(*form1.SpecDisplay, QPoint(ToneX, 9));  // the fifth refresh back
  EXPECT_EQ(Feature().Reading(), "1000 Hz  -1 s");
  MoveMouse(*form1.SpecDisplay, QPoint(ToneX, 60));  // not written yet
  EXPECT_EQ(Feature().Reading(), "1000 Hz");

  Click(Section().sonagraphClock);
  ASSERT_TRUE(Feature().Options().sonagraphClock);
  MoveMouse(*form1.SpecDisplay, QPoint(ToneX, 9));
  EXPECT_EQ(Feature().Reading(), "1000 Hz  22:13:23");  // written at 1700000003.75
}

// With a row rate a refresh writes no row or several: the time scale dates
// the rows the sonagraph wrote, not its refreshes.
TEST_F(Scales, SonagraphRowsAtARateOfTheirOwnAreDatedAsWritten) {
  StartShown();
  SwitchOn();
  double now = 1700000000;
  Feature().SetClock([&now] { return now; });
  form2.FlowButton->click();
  form1.SonaButton->click();
  features->resolution->SetRows(1, RowCombine::Maximum);
  for (int step = 0; step < 8; ++step) {
    Record(500);
    form1.Timer1Timer();
    now += 0.5;
  }
  const std::vector<double> times = Feature().Inputs(Picture().width(), Picture().height()).rowTimes;
  const auto written = std::count_if(times.begin(), times.end(), [](double time) { return !std::isnan(time); });
  // Four seconds of buffers at a row a second: four rows of two picture
  // rows each (a refresh a row would have dated eight or more).
  EXPECT_GE(written, 6);
  EXPECT_LE(written, 10);
}

// 8192 points at 8000 Hz (0.98 Hz a bin) over 950 to 1050 Hz (0.2 Hz a
// pixel): the cursors and the pointer read tenths of a hertz.
TEST_F(Scales, NarrowBinsAndPixelsReadToATenthOfAHertz) {
  std::ofstream(OptionsFile()) << "[Analysis]\nLength=8192\n[Display]\nScales=true\nSpanStartHz=950\nSpanStopHz=1050\n";
  StartShown();
  RecordAndDraw(1200);
  const double hzPerPixel = 100.0 / form1.SpecDisplay->Bitmap().width();
  const double markHz = 950 + State().MarkPos * hzPerPixel;
  const auto tenths = [](double hz) { return QString::number(std::trunc(hz * 10) / 10, 'f', 1); };
  EXPECT_EQ(form1.MarkLabel->Caption(), tenths(markHz));
  MoveMouse(*form1.SpecDisplay, QPoint(256, 0));
  EXPECT_EQ(Feature().Reading(), QString::number(950 + 256 * hzPerPixel, 'f', 1) + " Hz  1.00");
}

// A window of any size shows the whole band over its width (the map the
// features give): the grid stands on 1 kHz there, the pointer reads the
// map's frequency, and the reading follows a mode switch under a pointer
// that stands still.
TEST_F(Scales, WideWindowKeepsTheScalesOnTheMapsFrequencies) {
  std::ofstream(OptionsFile()) << "[Display]\nScales=true\nFreeSize=true\n";
  StartShown();
  form1.resize(900, 500);
  HandleEvents();
  backend.SetSignal(SimulatedSignal::Silence());
  RecordAndDraw();
  const std::optional<PixelHzMap> map = features->host.FrequencyMap();
  ASSERT_TRUE(map.has_value());
  const int kHz = static_cast<int>(std::lround(map->Pixel(1000)));
  ASSERT_GT(kHz, ToneX + 50) << "the band spread over the wider picture";
  const QImage screen = OnScreen();
  const int y0 = screen.height() / 3;
  const int y1 = screen.height() - 30;
  EXPECT_EQ(Marked(screen, kHz, y0, y1), y1 - y0) << "grid at 1 kHz, x = " << kHz;
  EXPECT_LT(Marked(screen, kHz + 4, y0, y1), (y1 - y0) / 4) << "only the level lines cross beside it";

  MoveMouse(*form1.SpecDisplay, QPoint(kHz, 60));
  EXPECT_TRUE(Feature().Reading().startsWith("1000 Hz  ")) << Feature().Reading().toStdString();
  form1.WaveButton->click();
  RecordAndDraw();
  EXPECT_TRUE(Feature().Reading().endsWith(" ms")) << Feature().Reading().toStdString();
}

// The grid and labels are kept from one repaint to the next; a new size
// of the window (so a new frequency map) draws them afresh where the map
// now puts them, with nothing left where they stood.
TEST_F(Scales, KeptScalesFollowANewWindowSize) {
  std::ofstream(OptionsFile()) << "[Display]\nScales=true\nFreeSize=true\n";
  StartShown();
  backend.SetSignal(SimulatedSignal::Silence());
  RecordAndDraw();
  const auto grid = [this](const QImage& screen, int x) {
    const int y0 = screen.height() / 3;
    const int y1 = screen.height() - 30;
    return static_cast<double>(Marked(screen, x, y0, y1)) / (y1 - y0);
  };
  const int before = static_cast<int>(std::lround(features->host.FrequencyMap()->Pixel(1000)));
  EXPECT_EQ(grid(OnScreen(), before), 1.0) << "grid at 1 kHz, x = " << before;
  EXPECT_EQ(grid(OnScreen(), before), 1.0) << "the same again from the kept scales";

  form1.resize(900, 500);
  HandleEvents();
  RecordAndDraw();
  const int after = static_cast<int>(std::lround(features->host.FrequencyMap()->Pixel(1000)));
  ASSERT_GT(after, before + 50);
  const QImage screen = OnScreen();
  EXPECT_EQ(grid(screen, after), 1.0) << "grid at 1 kHz, x = " << after;
  EXPECT_LT(grid(screen, before), 0.25) << "no grid left at x = " << before;
}

TEST_F(Scales, OptionsFileIsReadAtStartAndWrittenAtClose) {
  std::ofstream(OptionsFile()) << "[Display]\nScales=true\nSonagraphClock=true\n";
  StartShown();
  EXPECT_TRUE(Feature().Options().scales);
  EXPECT_TRUE(Feature().Options().sonagraphClock);
  EXPECT_TRUE(Section().scales->isChecked());
  EXPECT_TRUE(Section().sonagraphClock->isEnabled());
  Type(Qt::Key_F3);
  Click(Section().scales);
  EXPECT_FALSE(Section().sonagraphClock->isEnabled());
  form1.close();
  const OptionsStore store = ReadOptionsStore(OptionsFile());
  EXPECT_EQ(store.Text("Display/Scales"), "false");
  EXPECT_EQ(store.Text("Display/SonagraphClock"), "true");
}

}  // namespace
}  // namespace tavri
