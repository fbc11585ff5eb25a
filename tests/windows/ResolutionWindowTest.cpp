// The resolution options in the main window, driven through their controls
// and keys: the transform length and window chosen in the options window,
// the span shown read from tavri.ini and changed by the wheel and keys, the
// cursors' read-outs through the span, FSK tracking on a long transform, and
// the keys written at close. Pictures are read back from the drawing bitmap.

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <fstream>
#include <numbers>
#include <optional>
#include <string>

#include "TestPixels.h"
#include "WindowsFixture.h"
#include "display/ColourMap.h"
#include "displayoptions/DisplayOptionsFeature.h"
#include "displayoptions/DisplayOptionsSection.h"
#include "resolution/ResolutionFeature.h"
#include "resolution/ResolutionSection.h"
#include "settings/OptionsStore.h"
#include "settings/OptionsWindow.h"
#include "support/KeyTyping.h"
#include "support/ToneSignals.h"

namespace tavri {
namespace {

using test::Blue;

// amplitude = full scale * 10^(dBFS / 20)
double Amplitude(double dbfs) {
  return 32767.0 * std::pow(10.0, dbfs / 20.0);
}

// Tones of whole hertz repeat exactly after one second of samples, so the
// simulated device can loop that second without a seam.
SimulatedSignal Tones(double rate, std::initializer_list<std::pair<double, double>> hzAndDbfs) {
  const int count = static_cast<int>(rate);
  std::vector<double> sum(count, 0.0);
  double phase = 0.3;
  for (const auto& [hz, dbfs] : hzAndDbfs) {
    for (int n = 0; n < count; ++n) sum[n] += Amplitude(dbfs) * std::sin(2 * std::numbers::pi * hz * n / rate + phase);
    phase += 1.1;
  }
  std::vector<std::int16_t> block(count);
  for (int n = 0; n < count; ++n) block[n] = test::Clip(sum[n]);
  return SimulatedSignal::Repeat(std::move(block));
}

// The topmost row of column x holding the trace's blue; the height if none.
int TopOf(const QImage& image, int x) {
  for (int y = 0; y < image.height(); ++y) {
    if (image.pixel(x, y) == Blue) return y;
  }
  return image.height();
}

// The highest point of the trace (smallest y) over columns from..to.
int PeakTop(const QImage& image, int from, int to) {
  int top = image.height();
  for (int x = std::max(from, 0); x <= std::min(to, image.width() - 1); ++x) top = std::min(top, TopOf(image, x));
  return top;
}

class Resolution : public UnstartedWindows {
 protected:
  ResolutionFeature& Feature() { return *features->resolution; }
  ResolutionSection& Section() { return Feature().Section(); }
  OptionsWindow& Dialog() { return *features->optionsWindow; }

  std::filesystem::path OptionsFile() const { return ProgramFolder() / "tavri.ini"; }
  void WriteOptionsText(const std::string& text) const { std::ofstream(OptionsFile()) << text; }

  // Records long enough to fill the longest ring used here and settle the
  // average, then one refresh.
  const QImage& RecordAndDraw(std::uint32_t ms = 1400) {
    Record(ms);
    form1.Timer1Timer();
    return form1.SpecDisplay->Bitmap();
  }

  // F3, then the combo box reached by its mnemonic stepped down `steps`
  // entries with the arrow key, as a user does.
  void ChooseWithKeys(int mnemonic, int steps) {
    test::TypeKey(form1, Qt::Key_F3);
    ASSERT_TRUE(Dialog().isVisible());
    test::TypeKey(Dialog(), mnemonic, Qt::AltModifier);
    for (int step = 0; step < steps; ++step) test::TypeKey(Dialog(), Qt::Key_Down);
    form1.activateWindow();
    QApplication::setActiveWindow(&form1);
    HandleEvents();
  }
  // 512 -> 8192: four steps down the list of lengths.
  void ChooseLength8192() { ChooseWithKeys(Qt::Key_L, 4); }
  // rectangular, hann, blackman-harris.
  void ChooseBlackmanHarris() { ChooseWithKeys(Qt::Key_W, 2); }

  void ShowDb(int range) {
    DisplayOptionsSection& display = features->displayOptions->Section();
    display.dbSpectrum->setChecked(true);
    display.dbRange->setCurrentIndex(display.dbRange->findData(range));
    ASSERT_TRUE(features->displayOptions->Options().dbSpectrum);
  }

  // The pixel of `hz` in the span shown now.
  int X(double hz) {
    const std::optional<SpanMap> span = Feature().Span();
    return span ? static_cast<int>(std::lround(span->HzColumn(hz))) : -1;
  }

  void Wheel(QPoint at, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget& target = *form1.SpecDisplay;
    QWheelEvent event(QPointF(at), QPointF(target.mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&target, &event);
    HandleEvents();
  }

  // Places the mark cursor at x with a left click on the picture.
  void PlaceMark(int x) {
    QTest::mousePress(form1.SpecDisplay, Qt::LeftButton, Qt::NoModifier, QPoint(x, 20));
    QTest::mouseRelease(form1.SpecDisplay, Qt::LeftButton, Qt::NoModifier, QPoint(x, 20));
    HandleEvents();
  }

  int MarkReadout() const { return form1.MarkLabel->Caption().toInt(); }
  int SpaceReadout() const { return form1.SpaceLabel->Caption().toInt(); }
};

// Two tones 2 Hz apart at 8000 Hz in a span 125 Hz wide (the narrowest at
// 512 points): the 512-point transform (15.6 Hz a bin) shows them as one
// hump; 8192 points (0.98 Hz a bin) show two peaks with a dip between them.
TEST_F(Resolution, LongerTransformChosenInTheSectionSeparatesTonesTwoHzApart) {
  WriteOptionsText("[Display]\nSpanStartHz=937.5\nSpanStopHz=1062.5\n");
  StartShown();
  ShowDb(80);
  backend.SetSignal(Tones(8000, {{999, -20}, {1001, -20}}));
  const int low = X(999);
  const int mid = X(1000);
  const int high = X(1001);
  ASSERT_EQ(high - low, 8) << "the span spreads 2 Hz over 8 pixels";

  const QImage& before = RecordAndDraw();
  EXPECT_LE(TopOf(before, mid), TopOf(before, low) + 1) << "one hump at 512 points";
  EXPECT_LE(TopOf(before, mid), TopOf(before, high) + 1);

  // Chosen on the frozen picture: drawn again at once from the samples
  // already recorded.
  form1.Onbutton->click();
  ChooseLength8192();
  EXPECT_EQ(Feature().Options().length, 8192);
  EXPECT_EQ(Section().length->currentData().toInt(), 8192);
  const QImage& frozen = form1.SpecDisplay->Bitmap();
  EXPECT_GT(TopOf(frozen, mid), PeakTop(frozen, low - 1, low + 1) + (frozen.height() - 2) * 6 / 80)
      << "the frozen picture shows the dip at once";
  form1.Onbutton->click();
  EXPECT_TRUE(Section().length->toolTip().contains("0.9766 Hz a bin at 8000 Hz")) << "the bin width at the rate in use";
  const QImage& after = RecordAndDraw();
  const int base = after.height() - 2;
  const int lowPeak = PeakTop(after, low - 1, low + 1);
  const int highPeak = PeakTop(after, high - 1, high + 1);
  EXPECT_NEAR(lowPeak, base * 20 / 80, base * 3 / 80) << "each tone near -20 dBFS";
  EXPECT_NEAR(highPeak, base * 20 / 80, base * 3 / 80);
  EXPECT_GT(TopOf(after, mid), std::max(lowPeak, highPeak) + base * 6 / 80) << "a dip of more than 6 dB";
}

// A -20 dBFS tone and a -90 dBFS tone 490 Hz above it, in dB (120 dB shown):
// the 512-point rectangular transform buries the weak one in the strong
// one's leakage; 8192 points with Blackman-Harris show both on a quiet floor.
TEST_F(Resolution, BlackmanHarrisAt8192PointsShowsATone70DbBelowAnother) {
  StartShown();
  ShowDb(120);
  backend.SetSignal(Tones(8000, {{1007, -20}, {1497, -90}}));
  const int strong = X(1007);
  const int weak = X(1497);

  const QImage& before = RecordAndDraw();
  const int base = before.height() - 2;
  EXPECT_NEAR(PeakTop(before, weak - 2, weak + 2), PeakTop(before, weak + 10, weak + 14), base * 3 / 120)
      << "the weak tone is lost in the leakage at 512 points";

  ChooseLength8192();
  ASSERT_EQ(Feature().Options().length, 8192);
  ChooseBlackmanHarris();
  EXPECT_EQ(Feature().Options().window, WindowKind::BlackmanHarris);
  const QImage& after = RecordAndDraw();
  ASSERT_NE(Feature().Long(), nullptr) << "the measurement gets the long spectrum";
  EXPECT_EQ(Feature().Long()->Length(), 8192);
  EXPECT_NEAR(PeakTop(after, strong - 2, strong + 2), base * 20 / 120, base * 2 / 120);
  const int weakTop = PeakTop(after, weak - 2, weak + 2);
  EXPECT_NEAR(weakTop, base * 90 / 120, base * 3 / 120) << "the weak tone stands at -90 dBFS";
  EXPECT_GT(PeakTop(after, weak + 10, weak + 14), weakTop + base * 15 / 120) << "on a floor far below it";
  EXPECT_GT(PeakTop(after, strong + 10, strong + 14), weakTop) << "the strong tone's skirts lie below the weak tone";
}

// The wheel zooms about the pointer: the frequency under it stays there. The
// cursors keep their frequencies, and a cursor at either end of the picture
// reads the span's ends.
TEST_F(Resolution, WheelZoomKeepsTheFrequencyUnderThePointerAndCursorsReadTheSpan) {
  StartShown();
  ASSERT_FALSE(Feature().Active()) << "nothing set: the display as specified";
  const int width = form1.SpecDisplay->width();
  PlaceMark(256);
  const int markHz = MarkReadout();
  ASSERT_NEAR(markHz, 2000, 10);

  const QPoint pointer(200, 50);
  const double underPointer = Feature().Span()->ColumnHz(pointer.x());
  Wheel(pointer, 120);
  Wheel(pointer, 3 * 120);  // three notches at once
  ASSERT_TRUE(Feature().Active());
  const SpanMap zoomed = *Feature().Span();
  EXPECT_NEAR(zoomed.stopHz - zoomed.startHz, 4000 / std::pow(1.25, 4), 1) << "four notches in narrow the span";
  EXPECT_NEAR(zoomed.ColumnHz(pointer.x()), underPointer, zoomed.HzPerColumn());
  EXPECT_NEAR(MarkReadout(), markHz, zoomed.HzPerColumn() + 1) << "the mark keeps its frequency";
  EXPECT_NEAR(State().MarkPos, zoomed.HzColumn(markHz), 1.5);
  Record(100);  // the next refreshes name the span at the scale's ends
  EXPECT_EQ(form1.Label4->text(), QString::number(static_cast<int>(zoomed.startHz)));
  EXPECT_EQ(form1.MaxAudioFreq->text(), QString::number(static_cast<int>(zoomed.stopHz)));

  PlaceMark(0);
  EXPECT_EQ(MarkReadout(), static_cast<int>(zoomed.startHz));
  PlaceMark(width + 50);  // dragged beyond the edge: the cursor stops at the width
  EXPECT_EQ(State().MarkPos, width);
  EXPECT_EQ(MarkReadout(), static_cast<int>(zoomed.ColumnHz(width)));

  // Shift+wheel pans by part of the width, the width kept.
  Wheel(pointer, -120, Qt::ShiftModifier);
  const SpanMap panned = *Feature().Span();
  EXPECT_NEAR(panned.stopHz - panned.startHz, zoomed.stopHz - zoomed.startHz, 1e-6);
  EXPECT_NE(panned.startHz, zoomed.startHz);

  // 0 shows the whole band again.
  test::TypeKey(form1, Qt::Key_0);
  EXPECT_FALSE(Feature().Active());
  EXPECT_EQ(Feature().Options().spanStartHz, 0);
  EXPECT_EQ(Feature().Options().spanStopHz, 0);
  Record(100);
  EXPECT_EQ(form1.Label4->text(), QStringLiteral("0"));
  EXPECT_EQ(form1.MaxAudioFreq->text(), QStringLiteral("4000")) << "the window's own ends again";
}

// RTTY tones (170 Hz shift) at 48000 Hz with 8192 points (5.9 Hz a bin), in
// a span 500 Hz wide: the cursors land on both tones, read within a few Hz.
TEST_F(Resolution, FskTrackingOnALongTransformPlacesTheCursorsOnA170HzPair) {
  WriteOptionsText("[Analysis]\nLength=8192\nWindow=hann\n[Display]\nSpanStartHz=2000\nSpanStopHz=2500\n");
  StartShown();
  form2.Sample48->click();
  HandleEvents();
  ASSERT_EQ(backend.OpenRate(), 48000u);
  backend.SetSignal(Tones(48000, {{2125, -20}, {2295, -26}}));
  form1.fskbutton->click();
  RecordAndDraw(600);
  EXPECT_NEAR(MarkReadout(), 2125, 3);
  EXPECT_NEAR(SpaceReadout(), 2295, 3);
  EXPECT_NEAR(form1.Panel5->Caption().toInt(), 170, 4);
  const SpanMap span = *Feature().Span();
  EXPECT_NEAR(State().MarkPos, span.HzColumn(2125), 4);
}

TEST_F(Resolution, OptionsFileIsReadAtStartAndWrittenAtClose) {
  WriteOptionsText("[Analysis]\nLength=4096\nWindow=flat-top\n[Display]\nSpanStartHz=500\nSpanStopHz=1500\n");
  StartShown();
  EXPECT_EQ(Feature().Options().length, 4096);
  EXPECT_EQ(Feature().Options().window, WindowKind::FlatTop);
  EXPECT_EQ(Section().length->currentData().toInt(), 4096);
  EXPECT_EQ(Section().window->currentData().toString(), "flat-top");
  ASSERT_TRUE(Feature().Span().has_value());
  EXPECT_DOUBLE_EQ(Feature().Span()->startHz, 500);
  EXPECT_DOUBLE_EQ(Feature().Span()->stopHz, 1500);

  test::TypeKey(form1, Qt::Key_F3);
  QTest::mouseClick(Section().wholeBand, Qt::LeftButton);
  HandleEvents();
  form1.close();
  const ResolutionOptions stored = LoadResolutionOptions(ReadOptionsStore(OptionsFile()));
  EXPECT_EQ(stored.length, 4096);
  EXPECT_EQ(stored.window, WindowKind::FlatTop);
  EXPECT_EQ(stored.spanStartHz, 0) << "the whole band is stored as 0, 0";
  EXPECT_EQ(stored.spanStopHz, 0);
}

TEST_F(Resolution, UnknownLengthAndWindowGiveTheSpecifiedTransform) {
  for (const char* text : {"[Analysis]\nLength=1000\nWindow=kaiser\n", "[Analysis]\nLength=131072\nWindow=\n",
                           "[Analysis]\nLength=256\nWindow=Hann\n"}) {
    WriteOptionsText(text);
    const ResolutionOptions options = LoadResolutionOptions(ReadOptionsStore(OptionsFile()));
    EXPECT_EQ(options.length, 512) << text;
    EXPECT_EQ(options.window, WindowKind::Rectangular) << text;
  }
}

// Nothing set: no long spectrum for the measurement, and the picture is the
// display options' own (here their dB trace), as without the feature.
TEST_F(Resolution, DefaultsLeaveThePictureToTheSpecifiedDisplay) {
  StartShown();
  EXPECT_FALSE(Feature().Active());
  EXPECT_EQ(Feature().Long(), nullptr);
  ShowDb(80);
  backend.SetSignal(Tones(8000, {{1000, -27}}));
  const QImage& image = RecordAndDraw(400);
  EXPECT_NEAR(TopOf(image, 128), (image.height() - 2) * 27 / 80, 2) << "bin 64 at x = 128, as the dB trace draws it";
}

// A frozen picture is drawn again at once in the new span: + zooms in about
// the centre (2000 Hz at x = 256) by 1.25, so 400..3600 Hz are shown and a
// 1000 Hz tone moves from x = 128 to x = 96. The cursors keep their
// frequencies: the space at 781.25 Hz goes to x = 61, the mark at 390.6 Hz,
// now below the span, to the left edge.
TEST_F(Resolution, ZoomWhileFrozenRedrawsAtOnceAndTheCursorsKeepTheirFrequencies) {
  StartShown();
  backend.SetSignal(Tones(8000, {{1000, -27}}));
  const QImage& before = RecordAndDraw(400);
  ASSERT_LE(PeakTop(before, 126, 130), 2);
  ASSERT_EQ(State().MarkPos, 50);
  ASSERT_EQ(State().SpacePos, 100);
  form1.Onbutton->click();
  ASSERT_TRUE(form1.Onbutton->Down());

  test::TypeKey(form1, Qt::Key_Plus);
  const QImage& frozen = form1.SpecDisplay->Bitmap();
  EXPECT_NEAR(Feature().Span()->startHz, 400, 1e-6);
  EXPECT_NEAR(Feature().Span()->stopHz, 3600, 1e-6);
  EXPECT_LE(PeakTop(frozen, 94, 98), 2) << "the tone drawn at its new place";
  EXPECT_GE(TopOf(frozen, 128), frozen.height() - 4) << "and no longer at its old one";
  EXPECT_EQ(State().SpacePos, 61);
  EXPECT_EQ(State().MarkPos, 0);
  EXPECT_EQ(SpaceReadout(), 781);
  EXPECT_EQ(MarkReadout(), 400);
  EXPECT_EQ(frozen.pixel(61, frozen.height() / 2), test::Red) << "the space cursor drawn at its new place";
}

// Peak hold and the dB trace of the display options, drawn by the feature in
// the span: the held peak stays at the tone's column after the tone stops,
// and H forgets it.
TEST_F(Resolution, HeldPeaksFollowTheSpanAndHClearsThem) {
  WriteOptionsText("[Display]\nSpanStartHz=500\nSpanStopHz=1500\nPeakHold=true\n");
  StartShown();
  ASSERT_TRUE(Feature().Active());
  const int x = X(1000);
  ASSERT_EQ(x, 256);
  backend.SetSignal(Tones(8000, {{1000, -27}}));
  RecordAndDraw(400);
  backend.SetSignal(SimulatedSignal::Silence());
  const QImage& held = RecordAndDraw(400);
  const QRgb orange = qRgb(255, 128, 0);
  const auto topOf = [](const QImage& image, int column, QRgb colour) {
    for (int y = 0; y < image.height(); ++y) {
      if (image.pixel(column, y) == colour) return y;
    }
    return image.height();
  };
  int heldTop = held.height();
  for (int dx = -3; dx <= 3; ++dx) heldTop = std::min(heldTop, topOf(held, x + dx, orange));
  EXPECT_LE(heldTop, 2) << "the peak is held at the tone's column of the span";
  EXPECT_GE(PeakTop(held, x - 3, x + 3), held.height() - 4) << "the live trace has fallen";

  test::TypeKey(form1, Qt::Key_H);
  const QImage& cleared = RecordAndDraw(100);
  for (int dx = -3; dx <= 3; ++dx) EXPECT_GE(topOf(cleared, x + dx, orange), cleared.height() - 4);
}

// A display wider than 512 pixels (any window size): the spectrum spans it,
// and the waveform's 512 samples are stretched over it.
TEST_F(Resolution, AWideDisplayIsFilledInEveryMode) {
  WriteOptionsText("[Display]\nFreeSize=true\n");
  StartShown();
  form1.resize(1100, 500);
  HandleEvents();
  const int width = form1.SpecDisplay->Bitmap().width();
  ASSERT_GT(width, 1000);
  ASSERT_TRUE(Feature().Active());
  backend.SetSignal(Tones(8000, {{1000, -27}}));
  const QImage& spectrum = RecordAndDraw(400);
  const int base = spectrum.height() - 2;
  EXPECT_LT(PeakTop(spectrum, width / 4 - 2, width / 4 + 2), base - 100) << "1000 Hz a quarter of the way across";
  EXPECT_GE(PeakTop(spectrum, width / 4 + 10, width - 1), base - 3) << "and nothing beside it";

  form1.WaveButton->click();
  const QImage& wave = RecordAndDraw(100);
  EXPECT_LT(PeakTop(wave, width - 100, width - 3), wave.height()) << "the waveform reaches the right end";
  EXPECT_LT(PeakTop(wave, 0, 100), wave.height());
}

// The colour sonagraph of the display options, its rows written by the
// feature in the span: the tone's column in the map's top colour, its
// neighbours well away in the bottom colour.
TEST_F(Resolution, ColourSonagraphRowsAreWrittenInTheSpan) {
  WriteOptionsText("[Display]\nSpanStartHz=500\nSpanStopHz=1500\nColourSonagraph=true\n");
  StartShown();
  form1.SonaButton->click();
  HandleEvents();
  Drag(*form2.SpecGain, 11);  // the top of the colours at -4.5 dBFS
  backend.SetSignal(Tones(8000, {{1000, 0}}));
  for (int row = 0; row < 12; ++row) RecordAndDraw(70);
  const int x = X(1000);
  const int away = X(800);
  ASSERT_GT(x - away, 40);
  const QImage& image = form1.SpecDisplay->Bitmap();
  const std::uint32_t top = InfernoPixels()[ColourCount - 1] | 0xff000000u;
  const std::uint32_t bottom = InfernoPixels()[0] | 0xff000000u;
  int written = 0;
  for (int y = 0; y < image.height(); ++y) {
    if (image.pixel(away, y) != bottom) continue;
    ++written;
    EXPECT_EQ(image.pixel(x, y), top) << "row " << y;
  }
  EXPECT_GE(written, 10);
}

// A narrower bandwidth keeps the span within the new band, its width kept,
// and the span so clamped is what the file keeps.
TEST_F(Resolution, ANarrowerBandwidthClampsTheSpanIntoTheBand) {
  WriteOptionsText("[Display]\nSpanStartHz=3000\nSpanStopHz=3800\n");
  StartShown();
  Drag(Bandwidth(), 2000);
  ASSERT_EQ(State().Bandwidth, 2000);
  RecordAndDraw(100);
  const SpanMap span = *Feature().Span();
  EXPECT_DOUBLE_EQ(span.stopHz, 2000);
  EXPECT_DOUBLE_EQ(span.startHz, 1200);
  form1.close();
  const ResolutionOptions stored = LoadResolutionOptions(ReadOptionsStore(OptionsFile()));
  EXPECT_DOUBLE_EQ(stored.spanStartHz, 1200);
  EXPECT_DOUBLE_EQ(stored.spanStopHz, 2000);
}

// A logarithmic axis from the options file at 8000 Hz: 15.625 Hz (the first
// bin) to 4000 Hz, eight octaves of 64 pixels. Tones at 250 and 1000 Hz
// (in dB, 80 dB shown) stand where the map puts them, 1000 Hz as far from
// 250 Hz as 250 Hz from 62.5 Hz; the cursors read through the same map, CW tracking lands
// on the stronger tone, and the scale's ends name the span.
TEST_F(Resolution, LogarithmicAxisPlacesTonesByRatioAndTheCursorsReadIt) {
  WriteOptionsText("[Display]\nLogFrequency=true\n");
  StartShown();
  ASSERT_TRUE(Feature().Active());
  ASSERT_TRUE(Section().logFrequency->isChecked());
  const SpanMap span = *Feature().Span();
  ASSERT_TRUE(span.log);
  EXPECT_DOUBLE_EQ(span.startHz, 15.625);
  EXPECT_DOUBLE_EQ(span.stopHz, 4000);
  const int at62 = X(62.5);
  const int at250 = X(250);
  const int at1000 = X(1000);
  EXPECT_EQ(at62, 128) << "two octaves of eight, a quarter of the way";
  EXPECT_EQ(at250, 256);
  EXPECT_EQ(at1000, 384);

  ShowDb(80);
  backend.SetSignal(Tones(8000, {{250, -20}, {1000, -14}}));
  const QImage& image = RecordAndDraw(400);
  const int base = image.height() - 2;
  EXPECT_NEAR(PeakTop(image, at250 - 2, at250 + 2), base * 20 / 80, base * 2 / 80) << "250 Hz at its column";
  EXPECT_NEAR(PeakTop(image, at1000 - 2, at1000 + 2), base * 14 / 80, base * 2 / 80) << "1000 Hz at its column";
  EXPECT_GT(PeakTop(image, 300, 370), base * 50 / 80) << "nothing between them (about 300 to 850 Hz)";
  EXPECT_GT(PeakTop(image, 400, 511), base * 50 / 80) << "nothing above 1200 Hz";
  EXPECT_EQ(form1.Label4->text(), QStringLiteral("15"));
  EXPECT_EQ(form1.MaxAudioFreq->text(), QStringLiteral("4000"));

  PlaceMark(at250);
  EXPECT_NEAR(MarkReadout(), 250, 2);
  PlaceMark(384);  // three quarters: 15.625 * 2^6
  EXPECT_EQ(MarkReadout(), 1000);
  PlaceMark(0);
  EXPECT_EQ(MarkReadout(), 15);

  form1.cwbutton->click();
  RecordAndDraw(200);
  EXPECT_NEAR(State().MarkPos, at1000, 1);
  EXPECT_NEAR(MarkReadout(), 1000, 6) << "read through the logarithmic map";
}

// The box in the options window (Alt+O) turns the axis on and off; the
// cursors keep their frequencies across, and the choice is written at
// close. The stored span is the linear one throughout.
TEST_F(Resolution, LogarithmicAxisBoxSwitchesTheAxisKeepingTheCursorsFrequencies) {
  StartShown();
  ASSERT_FALSE(Feature().Active());
  PlaceMark(128);  // 1000 Hz
  ASSERT_EQ(MarkReadout(), 1000);
  test::TypeKey(form1, Qt::Key_F3);
  ASSERT_TRUE(Dialog().isVisible());
  test::TypeKey(Dialog(), Qt::Key_O, Qt::AltModifier);
  HandleEvents();
  ASSERT_TRUE(Feature().Options().logFrequency);
  EXPECT_TRUE(Feature().Span()->log);
  EXPECT_EQ(State().MarkPos, 384) << "1000 Hz on 15.625..4000 Hz";
  EXPECT_EQ(MarkReadout(), 1000);

  test::TypeKey(Dialog(), Qt::Key_O, Qt::AltModifier);
  HandleEvents();
  EXPECT_FALSE(Feature().Options().logFrequency);
  EXPECT_FALSE(Feature().Span()->log);
  EXPECT_EQ(State().MarkPos, 128);
  EXPECT_EQ(MarkReadout(), 1000);
  EXPECT_FALSE(Feature().Active()) << "off again: the display as specified";

  test::TypeKey(Dialog(), Qt::Key_O, Qt::AltModifier);
  HandleEvents();
  form1.close();
  const ResolutionOptions stored = LoadResolutionOptions(ReadOptionsStore(OptionsFile()));
  EXPECT_TRUE(stored.logFrequency);
  EXPECT_EQ(stored.spanStartHz, 0) << "the whole band, as 0, 0";
  EXPECT_EQ(stored.spanStopHz, 0);
}

// Zoom and pan on the logarithmic axis work in octaves: + divides the
// octaves shown by 1.25 about the centre (250 Hz), and panning stops at the
// lowest edge and at the band's top with the octaves kept.
TEST_F(Resolution, LogarithmicAxisZoomsAndPansByOctaves) {
  WriteOptionsText("[Display]\nLogFrequency=true\n");
  StartShown();
  test::TypeKey(form1, Qt::Key_Plus);
  const SpanMap zoomed = *Feature().Span();
  ASSERT_TRUE(zoomed.log);
  const double octaves = std::log2(zoomed.stopHz / zoomed.startHz);
  EXPECT_NEAR(octaves, 8 / 1.25, 1e-9);
  EXPECT_NEAR(zoomed.ColumnHz(256), 250, 1e-6) << "the centre keeps its frequency";
  for (int n = 0; n < 20; ++n) test::TypeKey(form1, Qt::Key_Left, Qt::ControlModifier);
  const SpanMap bottom = *Feature().Span();
  EXPECT_DOUBLE_EQ(bottom.startHz, 15.625);
  EXPECT_NEAR(std::log2(bottom.stopHz / bottom.startHz), octaves, 1e-9);
  for (int n = 0; n < 20; ++n) test::TypeKey(form1, Qt::Key_Right, Qt::ControlModifier);
  const SpanMap top = *Feature().Span();
  EXPECT_DOUBLE_EQ(top.stopHz, 4000);
  EXPECT_NEAR(std::log2(top.stopHz / top.startHz), octaves, 1e-9);
  PlaceMark(0);
  EXPECT_EQ(MarkReadout(), static_cast<int>(top.startHz));
  test::TypeKey(form1, Qt::Key_0);
  EXPECT_DOUBLE_EQ(Feature().Span()->startHz, 15.625);
  EXPECT_DOUBLE_EQ(Feature().Span()->stopHz, 4000);
  EXPECT_EQ(Feature().Options().spanStartHz, 0);
  EXPECT_EQ(Feature().Options().spanStopHz, 0);
}

// The sonagraph on a logarithmic axis: its rows put the tone in the same
// column as the spectrum does.
TEST_F(Resolution, LogarithmicSonagraphRowsPutTheToneAtItsColumn) {
  WriteOptionsText("[Display]\nLogFrequency=true\n");
  StartShown();
  form1.SonaButton->click();
  HandleEvents();
  backend.SetSignal(Tones(8000, {{1000, -6}}));
  for (int row = 0; row < 6; ++row) RecordAndDraw(70);
  const QImage& image = form1.SpecDisplay->Bitmap();
  const int x = X(1000);
  int darkest = x;
  for (int column = 0; column < image.width(); ++column) {
    if (qGray(image.pixel(column, 0)) < qGray(image.pixel(darkest, 0))) darkest = column;
  }
  EXPECT_NEAR(darkest, x, 2);
  EXPECT_LT(qGray(image.pixel(x, 0)), 128);
  EXPECT_GT(qGray(image.pixel(X(3000), 0)), 240) << "near white far above the tone";
}

// A tone of `dbfs` at `hz` in the first `samples` samples of each second,
// silence in the rest.
SimulatedSignal Bursts(double rate, double hz, double dbfs, int samples) {
  std::vector<std::int16_t> block(static_cast<std::size_t>(rate), 0);
  for (int n = 0; n < samples; ++n) {
    block[n] = test::Clip(Amplitude(dbfs) * std::sin(2 * std::numbers::pi * hz * n / rate));
  }
  return SimulatedSignal::Repeat(std::move(block));
}

class PacedSonagraph : public Resolution {
 protected:
  // Sweep (one row a line, SonaRow counting them), then sonagraph mode.
  void ShowSweep() {
    form2.SweepButton->click();
    form1.SonaButton->click();
    HandleEvents();
    ASSERT_EQ(State().SonaRow, 0);
  }
  // The darkest grey of column x over rows from..to.
  int Darkest(int x, int from, int to) {
    const QImage& image = form1.SpecDisplay->Bitmap();
    int darkest = 255;
    for (int y = from; y <= to; ++y) darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
  }
};

// One row a second at 8000 Hz (15.625 buffers a row): 14 buffers make no
// row yet, 31 buffers two; every buffer of the second's burst reaches a row.
TEST_F(PacedSonagraph, RowsComeAtTheChosenRateAndHoldEveryBuffersTone) {
  WriteOptionsText("[Display]\nSonagraphRowsPerSecond=1\n");
  StartShown();
  EXPECT_FALSE(Feature().Active()) << "the spectrum as specified: the rate is the sonagraph's";
  EXPECT_DOUBLE_EQ(Section().rowsPerSecond->value(), 1);
  ShowSweep();
  ASSERT_TRUE(Feature().Active());
  backend.SetSignal(Bursts(8000, 1000, -6, 1024));
  Record(900);  // 14 buffers
  form1.Timer1Timer();
  EXPECT_EQ(State().SonaRow, 0) << "no row before a second of buffers";
  EXPECT_EQ(Darkest(X(1000), 0, 5), 255);
  Record(1100);  // 31 buffers in all
  form1.Timer1Timer();
  EXPECT_EQ(State().SonaRow, 2);
  EXPECT_LT(Darkest(X(1000), 0, 0), 128) << "the first second's burst";
  EXPECT_LT(Darkest(X(1000), 1, 1), 128) << "the second's";
  EXPECT_EQ(Darkest(X(1000), 2, 5), 255) << "nothing written below";
  EXPECT_GT(Darkest(X(2500), 0, 1), 240) << "nothing far from the tone";
}

// A burst of one buffer in each second: the maximum shows it as strongly as
// a steady tone would, the average of the row's 16 or so buffers far
// weaker. The choice is made in the section (Alt+S, Alt+G) and written at
// close.
TEST_F(PacedSonagraph, MaximumKeepsAShortBurstAndAverageDilutesIt) {
  StartShown();
  ASSERT_FALSE(Feature().Active());
  test::TypeKey(form1, Qt::Key_F3);
  test::TypeKey(Dialog(), Qt::Key_N, Qt::AltModifier);
  test::TypeKey(Dialog(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
  HandleEvents();
  EXPECT_DOUBLE_EQ(Feature().Options().sonagraphRowsPerSecond, 2);
  EXPECT_EQ(Feature().Options().sonagraphRowCombine, RowCombine::Maximum);
  form1.activateWindow();
  QApplication::setActiveWindow(&form1);
  ShowSweep();
  backend.SetSignal(Bursts(8000, 1000, -12, 512));
  Record(4000);  // 62 buffers, 7.8125 a row
  form1.Timer1Timer();
  const int first = State().SonaRow;
  ASSERT_GE(first, 7) << "two rows a second";
  ASSERT_LE(first, 8);
  const int maximum = Darkest(X(1000), 0, first - 1);

  test::TypeKey(form1, Qt::Key_F3);
  test::TypeKey(Dialog(), Qt::Key_G, Qt::AltModifier);
  test::TypeKey(Dialog(), Qt::Key_Down);
  HandleEvents();
  EXPECT_EQ(Feature().Options().sonagraphRowCombine, RowCombine::Average);
  Record(4000);
  form1.Timer1Timer();
  ASSERT_GE(State().SonaRow, first + 7);
  ASSERT_LE(State().SonaRow, first + 8);
  const int average = Darkest(X(1000), first, State().SonaRow - 1);
  EXPECT_LT(maximum, 128);
  EXPECT_GT(average, maximum + 60) << "max " << maximum << ", average " << average;
  EXPECT_LT(average, 255) << "but still there";

  form1.close();
  const ResolutionOptions stored = LoadResolutionOptions(ReadOptionsStore(OptionsFile()));
  EXPECT_DOUBLE_EQ(stored.sonagraphRowsPerSecond, 2);
  EXPECT_EQ(stored.sonagraphRowCombine, RowCombine::Average);
}

TEST_F(PacedSonagraph, UnusableRowRatesAndCombinationsGiveTheDefaults) {
  for (const char* text : {"[Display]\nSonagraphRowsPerSecond=-1\nSonagraphRowCombine=median\n",
                           "[Display]\nSonagraphRowsPerSecond=0.05\nSonagraphRowCombine=\n",
                           "[Display]\nSonagraphRowsPerSecond=nan\nSonagraphRowCombine=Max\n"}) {
    WriteOptionsText(text);
    const ResolutionOptions options = LoadResolutionOptions(ReadOptionsStore(OptionsFile()));
    EXPECT_EQ(options.sonagraphRowsPerSecond, 0) << text;
    EXPECT_EQ(options.sonagraphRowCombine, RowCombine::Maximum) << text;
  }
  WriteOptionsText("[Display]\nSonagraphRowsPerSecond=0.1\nSonagraphRowCombine=average\n");
  const ResolutionOptions slowest = LoadResolutionOptions(ReadOptionsStore(OptionsFile()));
  EXPECT_DOUBLE_EQ(slowest.sonagraphRowsPerSecond, 0.1);
  EXPECT_EQ(slowest.sonagraphRowCombine, RowCombine::Average);
}

}  // namespace
}  // namespace tavri
