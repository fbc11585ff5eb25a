// The display options in the main window, driven through their controls and
// keys: the options window opened by F3 and the toolbar's context menu, the
// dB trace, peak hold, the colour sonagraph, and tavri.ini read at start and
// written at close. Pictures are read back from the drawing bitmap.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <fstream>
#include <optional>

#include "TestPixels.h"
#include "WindowsFixture.h"
#include "display/ColourMap.h"
#include "display/Sonagraph.h"
#include "display/TraceRenderer.h"
#include "displayoptions/DisplayOptionsFeature.h"
#include "displayoptions/DisplayOptionsSection.h"
#include "measure/MeasureFeature.h"
#include "measure/MeasurementWindow.h"
#include "settings/OptionsStore.h"
#include "settings/OptionsWindow.h"
#include "support/ToneSignals.h"

#include "support/KeyTyping.h"

namespace tavri {
namespace {

using test::Blue;
using test::White;

const QRgb Orange = qRgb(255, 128, 0);

// Bin-centred tones at the first-run rate (8000 Hz, 15.625 Hz a bin, 2 px a
// bin), so a 512-sample block repeats them without a seam: bin 64 (1000 Hz,
// x = 128) and bin 160 (2500 Hz, x = 320).
constexpr double RateHz = 8000;
constexpr double StrongHz = 1000;
constexpr int StrongX = 128;
constexpr double WeakHz = 2500;
constexpr int WeakX = 320;

// amplitude = full scale * 10^(dBFS / 20)
double Amplitude(double dbfs) {
  return 32767.0 * std::pow(10.0, dbfs / 20.0);
}

// One block of the two tones added, `strongDbfs` and `weakDbfs`.
SimulatedSignal TwoTones(double strongDbfs, double weakDbfs) {
  std::vector<std::int16_t> block(BufferSamples);
  const auto strong = test::Tone(StrongHz, RateHz, BufferSamples, Amplitude(strongDbfs));
  const auto weak = test::Tone(WeakHz, RateHz, BufferSamples, Amplitude(weakDbfs));
  for (int n = 0; n < BufferSamples; ++n) block[n] = static_cast<std::int16_t>(strong[n] + weak[n]);
  return SimulatedSignal::Repeat(block);
}

// The topmost row in columns x-2..x+2 holding `colour`; none if no pixel.
std::optional<int> TopOf(const QImage& image, int x, QRgb colour) {
  for (int y = 0; y < image.height(); ++y) {
    for (int dx = -2; dx <= 2; ++dx) {
      if (image.pixel(x + dx, y) == colour) return y;
    }
  }
  return std::nullopt;
}

bool Holds(const QImage& image, QRgb colour) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == colour) return true;
    }
  }
  return false;
}

class DisplayOptions : public UnstartedWindows {
 protected:
  // A key as the platform delivers it to the active main window.
  void Type(Qt::Key key) { test::TypeKey(form1, key); }

  OptionsWindow& Dialog() { return *features->optionsWindow; }
  DisplayOptionsSection& Section() { return features->displayOptions->Section(); }
  const tavri::DisplayOptions& Shown() const { return features->displayOptions->Options(); }

  // The options window's control clicked where a user aims.
  static void Click(QWidget* control) {
    const QPoint at =
        qobject_cast<QCheckBox*>(control) != nullptr ? QPoint(6, control->height() / 2) : control->rect().center();
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, at);
    HandleEvents();
  }

  // Records long enough for the average to settle, then one refresh.
  const QImage& RecordAndDraw(std::uint32_t ms = 400) {
    Record(ms);
    form1.Timer1Timer();
    return form1.SpecDisplay->Bitmap();
  }

  std::filesystem::path OptionsFile() const { return ProgramFolder() / "tavri.ini"; }

  void WriteOptionsText(const char* text) const { std::ofstream(OptionsFile()) << text; }
};

TEST_F(DisplayOptions, DefaultsDrawTheLinearTraceOnlyAndWriteDefaultsAtClose) {
  StartShown();
  backend.SetSignal(TwoTones(-20, -60));
  const QImage& image = RecordAndDraw();

  ImageView expected(nullptr, ImageView::Fit::TopLeft);
  expected.ResizeBitmap(image.width(), image.height());
  FillBackground(expected, form1.SpecDisplay->width(), form1.SpecDisplay->height());
  DrawTracePolyline(expected, State().SpecPoints);
  DrawCursorLines(expected, form1.SpecDisplay->height(), State().MarkPos, State().SpacePos);
  EXPECT_EQ(image, expected.Bitmap());
  EXPECT_FALSE(Holds(image, Orange));

  form1.close();
  EXPECT_EQ(std::filesystem::file_size(ConfigFile()), 56u);
  EXPECT_EQ(ReadOptionsStore(OptionsFile()).Text("Input/Device"), "");
  EXPECT_EQ(LoadDisplayOptions(ReadOptionsStore(OptionsFile())), tavri::DisplayOptions{});
  EXPECT_TRUE(std::filesystem::exists(OptionsFile()));
}

// 40 dB apart: at the first-run gain the linear scale's top is near -27
// dBFS, so a tone there reaches the top and one at -67 dBFS lifts the trace
// by about 1.5 px; in dB (80 dB shown) the weak one stands a sixth of the
// height above the bottom, and silence lies on the bottom edge.
TEST_F(DisplayOptions, DbSpectrumShowsATone40DbBelowAnotherThatLinearHides) {
  StartShown();
  backend.SetSignal(TwoTones(-27, -67));
  const QImage& linear = RecordAndDraw();
  const int base = linear.height() - 2;
  ASSERT_TRUE(TopOf(linear, StrongX, Blue).has_value());
  EXPECT_LE(*TopOf(linear, StrongX, Blue), 2);
  EXPECT_GE(*TopOf(linear, WeakX, Blue), base - 2) << "weak tone hidden in linear mode";

  Type(Qt::Key_F3);
  ASSERT_TRUE(Dialog().isVisible());
  Click(Section().dbSpectrum);
  EXPECT_TRUE(Shown().dbSpectrum);
  const QImage& db = RecordAndDraw(100);
  const int strongTop = *TopOf(db, StrongX, Blue);
  const int weakTop = *TopOf(db, WeakX, Blue);
  EXPECT_NEAR(strongTop, base * 27 / 80, 2);
  EXPECT_NEAR(weakTop, base * 67 / 80, 2);
  EXPECT_EQ(*TopOf(db, 220, Blue), base) << "silence on the bottom edge";

  // The gain is the reference offset: 20 steps lift everything by 10 dB.
  Drag(*form2.SpecGain, 21);
  const QImage& lifted = RecordAndDraw(50);
  EXPECT_NEAR(*TopOf(lifted, WeakX, Blue), base * 57 / 80, 2);

  // Tracking still reads the magnitudes: CW puts the mark on the strong tone.
  form1.cwbutton->click();
  RecordAndDraw(50);
  EXPECT_NEAR(State().MarkPos, StrongX, 1);
}

TEST_F(DisplayOptions, PeakHoldDrawsHoldsSurvivesTheFreezeAndClearsByKeyAndButton) {
  StartShown();
  Type(Qt::Key_F3);
  Click(Section().peakHold);
  ASSERT_TRUE(Shown().peakHold);
  form1.activateWindow();
  QApplication::setActiveWindow(&form1);

  backend.SetSignal(TwoTones(-27, -200));  // the strong tone alone
  RecordAndDraw();
  backend.SetSignal(SimulatedSignal::Silence());
  const QImage& held = RecordAndDraw();
  EXPECT_LE(*TopOf(held, StrongX, Orange), 2) << "the peak stays after the tone has gone";
  EXPECT_GE(*TopOf(held, StrongX, Blue), held.height() - 4) << "the live trace has fallen";

  form1.Onbutton->click();  // freeze
  ASSERT_TRUE(form1.Onbutton->Down());
  backend.SetSignal(TwoTones(-200, -27));
  const QImage& frozen = RecordAndDraw(100);
  EXPECT_LE(*TopOf(frozen, StrongX, Orange), 2) << "the frozen picture (what a snapshot saves) holds it";
  EXPECT_FALSE(TopOf(frozen, WeakX, Orange).value_or(frozen.height()) < frozen.height() - 4);
  form1.Onbutton->click();

  RecordAndDraw();
  Type(Qt::Key_H);
  RecordAndDraw(50);
  backend.SetSignal(SimulatedSignal::Silence());  // the live trace falls off the held peak
  const QImage& cleared = RecordAndDraw(50);
  EXPECT_GE(TopOf(cleared, StrongX, Orange).value_or(cleared.height()), cleared.height() - 4)
      << "H forgets the old peak";
  EXPECT_LE(*TopOf(cleared, WeakX, Orange), 2) << "the new tone is held again at once";

  backend.SetSignal(SimulatedSignal::Silence());
  RecordAndDraw();
  Click(Section().clearPeaks);
  const QImage& buttonCleared = RecordAndDraw();
  EXPECT_GE(TopOf(buttonCleared, WeakX, Orange).value_or(buttonCleared.height()), buttonCleared.height() - 4)
      << "\"Clear peaks\" forgets it";
}

// Where the live trace reaches its held peaks (a steady tone), the live trace
// is the one seen: the held peaks lie under it.
TEST_F(DisplayOptions, TheLiveTraceIsDrawnOverItsHeldPeaks) {
  StartShown();
  Type(Qt::Key_F3);
  Click(Section().peakHold);
  backend.SetSignal(TwoTones(-27, -47));
  const QImage& steady = RecordAndDraw();
  ASSERT_TRUE(TopOf(steady, StrongX, Blue).has_value()) << "the live trace is hidden at the strong tone";
  EXPECT_LE(*TopOf(steady, StrongX, Blue), 2);
  ASSERT_TRUE(TopOf(steady, WeakX, Blue).has_value()) << "the live trace is hidden at the weak tone";
  EXPECT_LT(*TopOf(steady, WeakX, Blue), steady.height() - 4);

  // In dB too, where the held peaks share the live trace's scale.
  Click(Section().dbSpectrum);
  const QImage& db = RecordAndDraw(100);
  ASSERT_TRUE(TopOf(db, StrongX, Blue).has_value()) << "the dB trace is hidden at the strong tone";
  EXPECT_NEAR(*TopOf(db, StrongX, Blue), (db.height() - 2) * 27 / 80, 2);
}

TEST_F(DisplayOptions, PeaksHeldAtOneRateAreForgottenAtAnother) {
  StartShown();
  form2.AVG->SetPosition(1);  // no running average to carry the old tone over
  Type(Qt::Key_F3);
  Click(Section().peakHold);
  backend.SetSignal(TwoTones(-27, -200));
  RecordAndDraw();
  backend.SetSignal(SimulatedSignal::Silence());  // the live trace falls off the held peak
  const QImage& held = RecordAndDraw(100);
  ASSERT_LE(*TopOf(held, StrongX, Orange), 2);

  backend.SetSignal(SimulatedSignal::Silence());
  form2.Sample11->click();  // capture restarts at 11025 Hz
  HandleEvents();
  ASSERT_EQ(backend.OpenRate(), 11025u);
  const QImage& after = RecordAndDraw();
  for (int x = 0; x < after.width(); ++x) {
    EXPECT_GE(TopOf(after, x, Orange).value_or(after.height()), after.height() - 4)
        << "a peak of the old rate is still drawn at x = " << x;
  }
}

TEST_F(DisplayOptions, ColourSonagraphWritesTheMapsColoursFromTheToolbarMenu) {
  StartShown();
  form1.SonaButton->click();
  QAction* options = form1.Panel3->actions().value(0);
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->text(), "Options...");
  EXPECT_EQ(form1.Panel3->contextMenuPolicy(), Qt::ActionsContextMenu);
  options->trigger();
  ASSERT_TRUE(Dialog().isVisible());
  Click(Section().colourSonagraph);

  // 10 gain steps put the top at -4.5 dBFS: a full-scale tone lies above it.
  Drag(*form2.SpecGain, 11);
  backend.SetSignal(TwoTones(0, -200));
  for (int row = 0; row < 12; ++row) RecordAndDraw(70);
  const QImage& image = form1.SpecDisplay->Bitmap();
  const std::uint32_t top = InfernoPixels()[ColourCount - 1];
  const std::uint32_t bottom = InfernoPixels()[0];
  // Rows written (silence in the map's bottom colour) carry the tone in its top colour.
  int written = 0;
  for (int y = 0; y < image.height(); ++y) {
    if (image.pixel(400, y) != bottom) {
      EXPECT_EQ(image.pixel(400, y), White) << "row " << y << ": neither written nor left white";
      continue;
    }
    ++written;
    EXPECT_EQ(image.pixel(StrongX, y), top) << "row " << y;
    EXPECT_EQ(image.pixel(StrongX - 6, y), bottom) << "row " << y;
  }
  EXPECT_GE(written, 10);
}

TEST_F(DisplayOptions, OptionsFileIsReadAtStartAndWrittenAtClose) {
  WriteOptionsText("[Display]\nDbSpectrum=true\nDbRange=100\nPeakHold=true\n[Other]\nKept=1\n");
  StartShown();
  EXPECT_TRUE(Shown().dbSpectrum);
  EXPECT_EQ(Shown().dbRange, 100);
  EXPECT_TRUE(Shown().peakHold);
  EXPECT_TRUE(Section().dbSpectrum->isChecked());
  EXPECT_EQ(Section().dbRange->currentData().toInt(), 100);

  Type(Qt::Key_F3);
  Click(Section().colourSonagraph);
  Click(Section().peakHold);
  form1.close();

  tavri::DisplayOptions expected;
  expected.dbSpectrum = true;
  expected.dbRange = 100;
  expected.colourSonagraph = true;
  EXPECT_EQ(LoadDisplayOptions(ReadOptionsStore(OptionsFile())), expected);
  std::ifstream text(OptionsFile());
  const std::string all((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find("Kept=1"), std::string::npos) << "unknown keys survive";
}

TEST_F(DisplayOptions, MeasurementViewAndTargetsComeFromTheFileAndGoBackAtClose) {
  WriteOptionsText("[Measure]\nVisible=true\nCwTargetHz=650\n");
  StartShown();
  MeasureFeature& measure = *features->measure;
  ASSERT_TRUE(measure.View().isVisible()) << "the view shown at the last close opens again";
  measure.ToggleView();
  EXPECT_FALSE(measure.View().isVisible());
  form1.close();

  MeasureOptions expected;
  expected.cwTargetHz = 650;
  EXPECT_EQ(LoadMeasureOptions(ReadOptionsStore(OptionsFile())), expected);
}

TEST_F(DisplayOptions, DamagedOptionsFileGivesTheDefaults) {
  WriteOptionsText("[Display]\nDbSpectrum=true\nthis line is no key\n");
  StartShown();
  EXPECT_EQ(Shown(), tavri::DisplayOptions{});
  EXPECT_FALSE(Section().dbSpectrum->isChecked());
}

TEST_F(DisplayOptions, F3InTheSettingsWindowOpensTheOptions) {
  StartShown();
  form1.SettingsClick();
  form2.activateWindow();
  QApplication::setActiveWindow(&form2);
  HandleEvents();
  QTest::keyClick(form2.windowHandle(), Qt::Key_F3);
  HandleEvents();
  EXPECT_TRUE(Dialog().isVisible());
}

}  // namespace
}  // namespace tavri
