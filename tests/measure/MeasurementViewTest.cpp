// The measurement view wired into the real main window over the simulated
// device: opened by its key, the figures it shows for a steady tone and a
// keyed FSK signal, the tuning offset against a target typed into the view,
// the [Measure] options, and the CSV export by its key; a long spectrum
// handed in through a spectrum source in place of the 512-point one.

#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <random>
#include <vector>

#include "WindowsFixture.h"
#include "core/LongSpectrum.h"
#include "features/SpectrumSource.h"
#include "measure/ClockCalibration.h"
#include "measure/InputLevels.h"
#include "measure/MeasureFeature.h"
#include "measure/MeasurementWindow.h"
#include "resolution/ResolutionFeature.h"
#include "settings/OptionsStore.h"
#include "snapshot/ScriptedDialogs.h"
#include "support/KeyTyping.h"

namespace tavri {
namespace {

// Continuous-phase FSK for the capture rate `rate`, alternating mark and
// space at `baud` over one second, which ends on a whole number of cycles of
// the mean tone so the repeated block keys on seamlessly.
std::vector<std::int16_t> FskBlock(double markHz, double spaceHz, int baud, double amplitude, int rate) {
  std::vector<std::int16_t> block(rate);
  double phase = 0;
  for (int n = 0; n < rate; ++n) {
    const bool mark = (n * baud / rate) % 2 == 0;
    block[n] = static_cast<std::int16_t>(std::lround(amplitude * std::sin(phase)));
    phase += 2 * std::numbers::pi * (mark ? markHz : spaceHz) / rate;
  }
  return block;
}

SimulatedSignal FskSignal(double markHz, double spaceHz, int baud, double amplitude, int rate = 8000) {
  return SimulatedSignal::Repeat(FskBlock(markHz, spaceHz, baud, amplitude, rate));
}

// A long spectrum held still, as the resolution feature would hand it out:
// the 8192-point Blackman-Harris transform of the keyed pair's first samples.
class StillSpectrum final : public SpectrumSource {
 public:
  explicit StillSpectrum(const std::vector<std::int16_t>& samples) {
    spectrum_.Push(samples.data(), 8192);
    spectrum_.Compute(0);
  }
  const LongSpectrum* Long() const override { return &spectrum_; }

 private:
  LongSpectrum spectrum_{8192, WindowKind::BlackmanHarris, 48000};
};

class MeasurementView : public Windows {
 protected:
  MeasurementView() {
    form1.UseSnapshotDialogs(dialogs, ProgramFolder() / "Images");
    form1.show();
    form1.activateWindow();
    QApplication::setActiveWindow(&form1);
    QCoreApplication::processEvents();
  }

  MeasureFeature& Feature() { return *features->measure; }
  MeasurementWindow& View() { return Feature().View(); }

  // Buffers in real time with a refresh (tracking and figures) every 64 ms.
  void Measure(int refreshes) {
    for (int i = 0; i < refreshes; ++i) {
      Record(64);
      form1.Timer1Timer();
    }
  }

  // The number after "name" in the view's figures, or NaN when the line
  // holds none; `text` gets the line's value as shown.
  double Figure(const QString& name, QString* text = nullptr) {
    const QStringList lines = View().FiguresText().split(QLatin1Char('\n'));
    for (const QString& line : lines) {
      if (!line.startsWith(name)) continue;
      const QString value = line.mid(name.size()).trimmed();
      if (text != nullptr) *text = value;
      const QRegularExpressionMatch number =
          QRegularExpression(QStringLiteral("^[-+]?[0-9]+(\\.[0-9]+)?( |$)")).match(value);
      return number.hasMatch() ? value.section(QLatin1Char(' '), 0, 0).toDouble() : std::nan("");
    }
    ADD_FAILURE() << "no line " << name.toStdString() << " in\n" << View().FiguresText().toStdString();
    return std::nan("");
  }

  template <typename T>
  T& Control(const char* name) {
    T* control = View().findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return *control;
  }
  QPushButton& Button(const char* name) { return Control<QPushButton>(name); }

  // The view draws at a reader's pace: the latest figures are on its
  // widgets once the longest interval has passed.
  static void WaitForTheView() { QTest::qWait(MeasurementWindow::RowsIntervalMs + 50); }

  // The view shown with CW tracked and the log every `logIntervalS`.
  void TrackCw(double logIntervalS = 1) {
    OptionsStore file;
    StoreMeasureOptions(MeasureOptions{.visible = true, .cwTargetHz = 700, .logIntervalS = logIntervalS}, file);
    Feature().LoadOptions(file);
    form1.cwbutton->click();
  }

  test::ScriptedDialogs dialogs;
};

// One second at 8000 Hz of a 1000 Hz tone of amplitude 8000 (on bin 64 of
// the 512-point transform) with its second harmonic 40 dB under it and
// Gaussian noise of sigma 8: seamless when repeated.
std::vector<std::int16_t> DistortedTone() {
  std::mt19937 random(3);
  std::normal_distribution<double> noise(0, 8);
  std::vector<std::int16_t> block(8000);
  for (int n = 0; n < 8000; ++n) {
    const double v = 8000 * std::sin(2 * std::numbers::pi * 1000 * n / 8000.0) +
                     80 * std::sin(2 * std::numbers::pi * 2000 * n / 8000.0 + 1) + noise(random);
    block[n] = static_cast<std::int16_t>(std::lround(v));
  }
  return block;
}

TEST_F(MeasurementView, F4OpensAndClosesTheViewAndTheOptionsRememberIt) {
  EXPECT_FALSE(View().isVisible());
  test::TypeKey(form1, Qt::Key_F4);
  ASSERT_TRUE(View().isVisible());
  EXPECT_TRUE(Feature().Options().visible);

  // Ctrl+C in the view copies its figures as text.
  QApplication::clipboard()->clear();
  test::TypeKey(View(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("Mark: -\n")))
      << QApplication::clipboard()->text().toStdString();

  test::TypeKey(View(), Qt::Key_F4);
  EXPECT_FALSE(View().isVisible());
  EXPECT_FALSE(Feature().Options().visible);

  Feature().MenuAction().trigger();
  EXPECT_TRUE(View().isVisible());
  test::TypeKey(View(), Qt::Key_Escape);
  EXPECT_FALSE(View().isVisible());
  EXPECT_FALSE(Feature().Options().visible);
}

TEST_F(MeasurementView, CwPitchToATenthOfAHertzAndTheSignOfTheTuningOffset) {
  OptionsStore file;
  StoreMeasureOptions(MeasureOptions{.visible = true, .cwTargetHz = 700}, file);
  Feature().LoadOptions(file);
  ASSERT_TRUE(View().isVisible());
  backend.SetSignal(SimulatedSignal::Tone(1234.5, 8000));
  form1.cwbutton->click();
  Measure(12);
  EXPECT_NEAR(Figure(QStringLiteral("Pitch:")), 1234.5, 0.1);
  EXPECT_GT(Figure(QStringLiteral("SNR in 2500 Hz:")), 40);
  // CW tracked: the view offers the CW target.
  auto* centre = View().findChild<QDoubleSpinBox*>(QStringLiteral("targetCentre"));
  EXPECT_DOUBLE_EQ(centre->value(), 700);
  EXPECT_NEAR(Figure(QStringLiteral("Offset:")), 534.5, 0.1);

  struct Case {
    double targetHz;
    const char* sign;
  };
  for (const Case c : {Case{1240, "-"}, Case{1230, "+"}}) {
    centre->setValue(c.targetHz);
    Measure(2);
    QString shown;
    EXPECT_NEAR(Figure(QStringLiteral("Offset:"), &shown), 1234.5 - c.targetHz, 0.1) << c.targetHz;
    EXPECT_TRUE(shown.startsWith(QLatin1String(c.sign))) << shown.toStdString();
  }
  OptionsStore stored;
  Feature().StoreOptions(stored);
  EXPECT_DOUBLE_EQ(stored.Real("Measure/CwTargetHz", 0), 1230);
  EXPECT_DOUBLE_EQ(stored.Real("Measure/FskCentreHz", 0), 2210);
}

TEST_F(MeasurementView, FskMarkSpaceShiftAndKeyingSpeedAt8000Hz) {
  // Averaged, as one watches a keyed pair: a buffer holds only three bits,
  // so one buffer's spectrum may favour either tone.
  Drag(*form2.AVG, 16);
  backend.SetSignal(FskSignal(2125, 2295, 50, 8000));
  form1.fskbutton->click();
  test::TypeKey(form1, Qt::Key_F4);
  Measure(60);
  EXPECT_NEAR(Figure(QStringLiteral("Mark:")), 2125, 0.2);
  EXPECT_NEAR(Figure(QStringLiteral("Space:")), 2295, 0.2);
  EXPECT_NEAR(Figure(QStringLiteral("Centre:")), 2210, 0.2);
  EXPECT_NEAR(Figure(QStringLiteral("Shift:")), 170, 0.2);
  EXPECT_NEAR(Figure(QStringLiteral("Mark - space level:")), 0, 1);
  EXPECT_NEAR(Figure(QStringLiteral("Speed:")), 50, 1);
  // The default FSK target is these tones: in tune.
  EXPECT_NEAR(Figure(QStringLiteral("Offset:")), 0, 0.2);
  QString inTune;
  Figure(QStringLiteral("In tune:"), &inTune);
  EXPECT_TRUE(inTune.startsWith(QStringLiteral("within"))) << inTune.toStdString();
}

TEST_F(MeasurementView, A170HzShiftAt48000HzIsUnresolved) {
  form2.Sample48->click();
  HandleEvents();
  ASSERT_EQ(State().SampleRate, 48000);
  backend.SetSignal(FskSignal(2125, 2295, 50, 8000, 48000));
  form1.fskbutton->click();
  test::TypeKey(form1, Qt::Key_F4);
  Measure(20);
  for (const char* name : {"Mark:", "Space:", "Shift:"}) {
    QString shown;
    Figure(QString::fromLatin1(name), &shown);
    EXPECT_EQ(shown, QStringLiteral("unresolved")) << name;
  }
  EXPECT_NEAR(Figure(QStringLiteral("Centre:")), 2210, 100);
}

// The same pair read from an 8192-point spectrum: the view shows both tones,
// and the export writes that spectrum's 4097 bins with its length and window.
TEST_F(MeasurementView, A170HzShiftAt48000HzIsResolvedFromALongSpectrum) {
  form2.Sample48->click();
  HandleEvents();
  ASSERT_EQ(State().SampleRate, 48000);
  backend.SetSignal(FskSignal(2125, 2295, 50, 8000, 48000));
  const StillSpectrum still(FskBlock(2125, 2295, 50, 8000, 48000));
  Feature().SetSpectrumSource(&still);
  const struct Detach {
    MeasureFeature& feature;
    ~Detach() { feature.SetSpectrumSource(nullptr); }
  } detach{Feature()};
  form1.fskbutton->click();
  test::TypeKey(form1, Qt::Key_F4);
  Measure(20);
  EXPECT_NEAR(Figure(QStringLiteral("Mark:")), 2125, 1);
  EXPECT_NEAR(Figure(QStringLiteral("Space:")), 2295, 1);
  EXPECT_NEAR(Figure(QStringLiteral("Shift:")), 170, 1);

  const QString path = QFile::decodeName((ProgramFolder() / "long").c_str());
  dialogs.saveAnswers.push_back(path);
  test::TypeKey(form1, Qt::Key_E, Qt::ControlModifier);
  QFile file(path + QStringLiteral(".csv"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 10 + 4097);
  EXPECT_EQ(lines[0], QStringLiteral("rate_hz,48000"));
  EXPECT_EQ(lines[7], QStringLiteral("length,8192"));
  EXPECT_EQ(lines[8], QStringLiteral("window,blackman-harris"));
  EXPECT_EQ(lines[9], QStringLiteral("frequency_hz,magnitude,db"));
  EXPECT_EQ(lines[10 + 4096].section(QLatin1Char(','), 0, 0), QStringLiteral("24000"));
  // The loudest row lies within 3 bins of one of the two tones (bins 362.7
  // and 391.7; the keying spreads each over a few bins).
  int loudest = 0;
  double loudestDb = -1000;
  for (int bin = 0; bin <= 4096; ++bin) {
    const QStringList row = lines[10 + bin].split(QLatin1Char(','));
    ASSERT_EQ(row.size(), 3) << lines[10 + bin].toStdString();
    EXPECT_DOUBLE_EQ(row[0].toDouble(), bin * 48000.0 / 8192);
    if (!row[2].isEmpty() && row[2].toDouble() > loudestDb) {
      loudestDb = row[2].toDouble();
      loudest = bin;
    }
  }
  EXPECT_TRUE(std::abs(loudest - 362.7) < 3 || std::abs(loudest - 391.7) < 3) << loudest;
}

TEST_F(MeasurementView, CtrlEFreezesAndWritesTheHeaderAndOneRowPerBin) {
  backend.SetSignal(SimulatedSignal::Tone(1000, 8000));
  Measure(4);
  const QString path = QFile::decodeName((ProgramFolder() / "spectrum").c_str());
  dialogs.saveAnswers.push_back(path);
  test::TypeKey(form1, Qt::Key_E, Qt::ControlModifier);
  EXPECT_TRUE(form1.Onbutton->Down());
  ASSERT_EQ(dialogs.saveCalls.size(), 1U);
  EXPECT_EQ(dialogs.saveCalls[0].folder, QFile::decodeName((ProgramFolder() / "Images").c_str()));

  QFile file(path + QStringLiteral(".csv"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 8 + 257);
  EXPECT_EQ(lines[0], QStringLiteral("rate_hz,8000"));
  EXPECT_EQ(lines[7], QStringLiteral("frequency_hz,magnitude,db"));
  // The tone's bin (1000 Hz is bin 64) is the loudest row, at about full
  // scale less the amplitude's 12.2 dB.
  int loudest = 0;
  double loudestDb = -1000;
  for (int bin = 0; bin <= 256; ++bin) {
    const QStringList row = lines[8 + bin].split(QLatin1Char(','));
    ASSERT_EQ(row.size(), 3) << lines[8 + bin].toStdString();
    EXPECT_DOUBLE_EQ(row[0].toDouble(), bin * 8000.0 / 512);
    if (!row[2].isEmpty() && row[2].toDouble() > loudestDb) {
      loudestDb = row[2].toDouble();
      loudest = bin;
    }
  }
  EXPECT_EQ(loudest, 64);
  EXPECT_NEAR(loudestDb, 20 * std::log10(8000.0 / 32767), 0.5);
}

// Once a target field has been typed into, Ctrl+C still copies the figures,
// not the field's text.
TEST_F(MeasurementView, CtrlCCopiesTheFiguresAfterATargetFieldWasUsed) {
  test::TypeKey(form1, Qt::Key_F4);
  ASSERT_TRUE(View().isVisible());
  auto* centre = View().findChild<QDoubleSpinBox*>(QStringLiteral("targetCentre"));
  ASSERT_NE(centre, nullptr);
  QApplication::setActiveWindow(&View());
  QTest::mouseClick(centre, Qt::LeftButton, Qt::NoModifier, QPoint(10, centre->height() / 2));
  QCoreApplication::processEvents();
  ASSERT_TRUE(centre->hasFocus());
  test::TypeKey(View(), Qt::Key_A, Qt::ControlModifier);  // select the field's text
  for (const Qt::Key key : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4}) test::TypeKey(View(), key);
  ASSERT_EQ(centre->value(), 1234);
  test::TypeKey(View(), Qt::Key_A, Qt::ControlModifier);  // the field's text selected, as a user would copy it

  QApplication::clipboard()->clear();
  test::TypeKey(View(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), View().FiguresText());
  EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("Mark: ")))
      << QApplication::clipboard()->text().toStdString();
}

// A cancelled export leaves the display as it was: running stays running,
// frozen stays frozen.
TEST_F(MeasurementView, ACancelledExportKeepsTheFreezeAsItWas) {
  backend.SetSignal(SimulatedSignal::Tone(1000, 8000));
  Measure(2);
  dialogs.saveAnswers.push_back(std::nullopt);
  test::TypeKey(form1, Qt::Key_E, Qt::ControlModifier);
  ASSERT_EQ(dialogs.saveCalls.size(), 1U);
  EXPECT_FALSE(form1.Onbutton->Down()) << "running before, running after";

  form1.Onbutton->click();
  ASSERT_TRUE(form1.Onbutton->Down());
  dialogs.saveAnswers.push_back(std::nullopt);
  test::TypeKey(form1, Qt::Key_E, Qt::ControlModifier);
  ASSERT_EQ(dialogs.saveCalls.size(), 2U);
  EXPECT_TRUE(form1.Onbutton->Down()) << "frozen before, frozen after";
}

// An existing file is replaced only after a Yes; No goes back to the dialog
// with the name as chosen, and the file stays as it was.
TEST_F(MeasurementView, ExportAsksBeforeReplacingAFile) {
  backend.SetSignal(SimulatedSignal::Tone(1000, 8000));
  Measure(2);
  const QString name = QFile::decodeName((ProgramFolder() / "old").c_str());
  QFile old(name + QStringLiteral(".csv"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("keep\n");
  old.close();

  dialogs.saveAnswers = {name, std::nullopt};
  dialogs.replaceAnswers = {false};
  test::TypeKey(form1, Qt::Key_E, Qt::ControlModifier);
  ASSERT_EQ(dialogs.replaceQuestions, QStringList{name + QStringLiteral(".csv")});
  ASSERT_EQ(dialogs.saveCalls.size(), 2U);
  EXPECT_EQ(dialogs.saveCalls[1].proposed, name);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), QByteArray("keep\n"));
  old.close();

  dialogs.saveAnswers = {name};
  dialogs.replaceAnswers = {true};
  test::TypeKey(form1, Qt::Key_E, Qt::ControlModifier);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_TRUE(old.readAll().startsWith("rate_hz,8000"));
}

// Columns of the display as shown on the screen (the picture with the
// features' overlays) holding `colour`, and how many of its rows do.
int RowsOf(const QImage& shown, int x, QRgb colour) {
  int rows = 0;
  for (int y = 0; y < shown.height(); ++y) rows += shown.pixel(x, y) == colour ? 1 : 0;
  return rows;
}

// "Show targets on the display" (Alt+D in the view): dashed lines at the
// FSK mark and space targets (2125 and 2295 Hz: x 272 and 294 at 8000 Hz),
// at the CW target (700 Hz: x 90) while CW is tracked, and on a
// logarithmic axis where that axis puts them; never in the picture itself.
TEST_F(MeasurementView, TuningLinesShowTheTargetsWhereTheCursorsWouldReadThem) {
  const QRgb green = qRgb(0, 128, 0);
  const QRgb red = qRgb(255, 0, 0);
  const auto shown = [this] { return form1.SpecDisplay->grab().toImage().convertToFormat(QImage::Format_RGB32); };
  ASSERT_EQ(State().SampleRate, 8000u);
  Measure(2);
  EXPECT_EQ(RowsOf(shown(), 272, green), 0) << "off by default";

  test::TypeKey(form1, Qt::Key_F4);
  auto* box = View().findChild<QCheckBox*>(QStringLiteral("tuningLines"));
  ASSERT_NE(box, nullptr);
  test::TypeKey(View(), Qt::Key_D, Qt::AltModifier);
  ASSERT_TRUE(box->isChecked());
  EXPECT_TRUE(Feature().Options().tuningLines);
  QImage image = shown();
  const int height = image.height();
  EXPECT_GT(RowsOf(image, 272, green), height / 3) << "the mark target";
  EXPECT_LT(RowsOf(image, 272, green), height) << "dashed";
  EXPECT_GT(RowsOf(image, 294, red), height / 3) << "the space target";
  EXPECT_EQ(RowsOf(image, 90, green), 0) << "no CW line without CW";
  EXPECT_EQ(form1.SpecDisplay->Bitmap().pixel(272, height / 2) & 0xffffff, 0xffffffu) << "the picture stays clean";

  form1.cwbutton->click();
  Measure(2);
  image = shown();
  EXPECT_GT(RowsOf(image, 90, green), height / 3) << "the CW target";
  EXPECT_EQ(RowsOf(image, 272, green), 0);
  EXPECT_EQ(RowsOf(image, 294, red), 0);

  // A logarithmic axis (15.625 .. 4000 Hz, 64 pixels an octave): 700 Hz
  // 5.49 octaves up.
  features->resolution->SetLogFrequency(true);
  Measure(2);
  image = shown();
  EXPECT_GT(RowsOf(image, 351, green), height / 3);
  EXPECT_EQ(RowsOf(image, 90, green), 0);

  form1.close();
  EXPECT_TRUE(LoadMeasureOptions(ReadOptionsStore(ProgramFolder() / "tavri.ini")).tuningLines);
}

// The display repaints only what its picture changed, so lines that move
// (here to where a logarithmic axis puts the targets) must not stay behind
// on the screen: what the window shows is the display drawn whole.
TEST_F(MeasurementView, MovedTuningLinesLeaveNothingBehindOnTheScreen) {
  const QRgb green = qRgb(0, 128, 0);
  ImageView& display = *form1.SpecDisplay;
  const auto onScreen = [&] {
    const QPoint at = display.mapTo(&form1, QPoint(0, 0));
    return form1.screen()
        ->grabWindow(form1.winId(), at.x(), at.y(), display.width(), display.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  };
  Measure(2);
  test::TypeKey(form1, Qt::Key_F4);
  test::TypeKey(View(), Qt::Key_D, Qt::AltModifier);
  Measure(2);
  HandleEvents();
  ASSERT_GT(RowsOf(onScreen(), 272, green), display.height() / 3) << "the mark target";

  features->resolution->SetLogFrequency(true);
  Measure(2);
  HandleEvents();
  const QImage screen = onScreen();
  EXPECT_EQ(RowsOf(screen, 272, green), 0) << "the mark target's old place";
  EXPECT_EQ(screen, display.grab().toImage().convertToFormat(QImage::Format_RGB32));
  form1.close();
}

// The level rows, the noise density and the distortion of a known tone, as
// the view shows them; the level bar and the clip light.
TEST_F(MeasurementView, LevelsNoiseDensityAndDistortionOfAKnownTone) {
  TrackCw();
  const std::vector<std::int16_t> block = DistortedTone();
  backend.SetSignal(SimulatedSignal::Repeat(block));
  Measure(16);
  EXPECT_NEAR(Figure(QStringLiteral("Peak level:")), SampleDbfs(8080), 0.2);
  EXPECT_NEAR(Figure(QStringLiteral("RMS level:")), SampleDbfs(8000 / std::sqrt(2.0)), 0.2);
  // A steady tone's RMS level to the hundredth its uncertainty supports;
  // the peak, the largest sample, exact and so without one.
  QString level;
  Figure(QStringLiteral("RMS level:"), &level);
  EXPECT_TRUE(level.contains(QRegularExpression(QStringLiteral("^-\\d+\\.\\d\\d \u00b1 0\\.03 dBFS$"))))
      << level.toStdString();
  Figure(QStringLiteral("Peak level:"), &level);
  EXPECT_TRUE(level.contains(QRegularExpression(QStringLiteral("^-\\d+\\.\\d dBFS$")))) << level.toStdString();
  QString clips;
  Figure(QStringLiteral("Clipped samples:"), &clips);
  EXPECT_EQ(clips, QStringLiteral("0"));
  WaitForTheView();
  EXPECT_FALSE(Control<QLabel>("clipLight").isEnabled());
  EXPECT_NEAR(Control<QProgressBar>("levelBar").value() / 10.0, SampleDbfs(8080), 0.5);
  // sigma 8 of full scale, per Hz of the 4000 Hz band, a full-scale sine's
  // power being 1/2.
  const double density = 10 * std::log10(std::pow(8 / 32767.0, 2) * 2 / 4000);
  QString shown;
  EXPECT_NEAR(Figure(QStringLiteral("Noise density:"), &shown), density, 1.5);
  EXPECT_TRUE(shown.endsWith(QStringLiteral("dBFS/Hz"))) << shown.toStdString();
  EXPECT_NEAR(Figure(QStringLiteral("THD:"), &shown), -40, 0.5);
  EXPECT_TRUE(shown.endsWith(QStringLiteral("(1.00 %)"))) << shown.toStdString();
  // The noise (57 dB under the tone) adds little to the harmonic.
  EXPECT_NEAR(Figure(QStringLiteral("THD+N:")), -39.9, 0.5);
  EXPECT_NEAR(Figure(QStringLiteral("SINAD:")), 39.9, 0.5);

  // FSK tracked: no distortion figures, the noise density stays.
  form1.fskbutton->click();
  Measure(4);
  for (const char* name : {"THD:", "THD+N:", "SINAD:"}) {
    Figure(QString::fromLatin1(name), &shown);
    EXPECT_EQ(shown, QStringLiteral("-")) << name;
  }
  EXPECT_NEAR(Figure(QStringLiteral("Noise density:")), density, 3);
}

// Noise reads its RMS level with the uncertainty of the window's length:
// uniform noise in [-a, a] has an RMS of a / sqrt(3), and the mean square of
// N of its samples a relative error of sqrt(0.8 / N).
TEST_F(MeasurementView, TheRmsLevelOfNoiseShowsItsUncertainty) {
  TrackCw();
  backend.SetSignal(SimulatedSignal::Noise(10000, 11));
  Measure(8);
  QString shown;
  const double rms = Figure(QStringLiteral("RMS level:"), &shown);
  const QRegularExpressionMatch match =
      QRegularExpression(QStringLiteral("^-\\d+\\.\\d\\d \u00b1 (0\\.\\d\\d) dBFS$")).match(shown);
  ASSERT_TRUE(match.hasMatch()) << shown.toStdString();
  const double sigma = match.captured(1).toDouble();
  const double theory = 10 / std::log(10.0) * std::sqrt(0.8 / (8000 * LevelWindowS));
  EXPECT_GT(sigma, 0.6 * theory);
  EXPECT_LT(sigma, 1.6 * theory);
  EXPECT_NEAR(rms, SampleDbfs(10000 / std::sqrt(3.0)), 3 * sigma);
}

TEST_F(MeasurementView, ClippedSamplesLightTheClipIndicator) {
  TrackCw();
  backend.SetSignal(SimulatedSignal::Tone(1000, 40000));  // cut at the 16-bit ends
  Measure(4);
  QString clips;
  Figure(QStringLiteral("Clipped samples:"), &clips);
  EXPECT_TRUE(clips.endsWith(QStringLiteral(", clipping"))) << clips.toStdString();
  EXPECT_GT(clips.section(QLatin1Char(','), 0, 0).toLongLong(), 0);
  WaitForTheView();
  EXPECT_TRUE(Control<QLabel>("clipLight").isEnabled());
  EXPECT_NEAR(Figure(QStringLiteral("Peak level:")), 0, 0.01);
}

// "Calibrate" takes the clock error from the tracked tone read against the
// reference typed into the view; every frequency is then corrected and
// marked, the option keeps it, and "Clear" forgets it.
TEST_F(MeasurementView, CalibrateOnAReferenceToneAndClearIt) {
  TrackCw();
  backend.SetSignal(SimulatedSignal::Tone(1001, 8000));  // a card 1000 ppm off reads 1000 Hz as this
  Measure(12);
  QString clock;
  Figure(QStringLiteral("Clock:"), &clock);
  EXPECT_EQ(clock, QStringLiteral("uncalibrated"));
  const double measured = Feature().ShownFigures().PitchHz.value_or(0);
  ASSERT_NEAR(measured, 1001, 0.1);

  Control<QDoubleSpinBox>("referenceHz").setValue(1000);
  Button("calibrate").click();
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_NEAR(Feature().Options().clockPpm, ClockPpm(measured, 1000), 1e-6);
  EXPECT_NEAR(Feature().Options().clockPpm, 1000, 100);
  Measure(2);
  QString pitch;
  EXPECT_NEAR(Figure(QStringLiteral("Pitch:"), &pitch), 1000, 0.1);
  EXPECT_TRUE(pitch.endsWith(QStringLiteral("Hz cal."))) << pitch.toStdString();
  EXPECT_NEAR(Figure(QStringLiteral("Offset:")), 300, 0.1);
  EXPECT_NEAR(Figure(QStringLiteral("Clock:"), &clock), Feature().Options().clockPpm, 0.001);
  EXPECT_TRUE(clock.endsWith(QStringLiteral("ppm, cal."))) << clock.toStdString();
  OptionsStore stored;
  Feature().StoreOptions(stored);
  EXPECT_DOUBLE_EQ(stored.Real("Measure/ClockPpm", 0), Feature().Options().clockPpm);

  Button("clearCalibration").click();
  EXPECT_EQ(Feature().Options().clockPpm, 0);
  Measure(2);
  EXPECT_NEAR(Figure(QStringLiteral("Pitch:"), &pitch), 1001, 0.1);
  // Uncalibrated again: the pitch (with its uncertainty) without the mark.
  EXPECT_TRUE(pitch.endsWith(QStringLiteral(" Hz")) && !pitch.contains(QStringLiteral("cal."))) << pitch.toStdString();
  Figure(QStringLiteral("Clock:"), &clock);
  EXPECT_EQ(clock, QStringLiteral("uncalibrated"));

  // Without a tracked CW tone, or on a tone far from the reference, nothing
  // is calibrated and a message says why.
  Control<QDoubleSpinBox>("referenceHz").setValue(1500);
  Button("calibrate").click();
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_TRUE(dialogs.errors[0].contains(QStringLiteral("too far"))) << dialogs.errors[0].toStdString();
  form1.cwbutton->click();  // tracking off
  Measure(2);
  Control<QDoubleSpinBox>("referenceHz").setValue(1000);
  Button("calibrate").click();
  ASSERT_EQ(dialogs.errors.size(), 2);
  EXPECT_TRUE(dialogs.errors[1].contains(QStringLiteral("CW"))) << dialogs.errors[1].toStdString();
  EXPECT_EQ(Feature().Options().clockPpm, 0);
}

// "Start log" writes a row every [Measure] LogIntervalS into the snapshot
// folder: the UTC time and the figures as shown, calibrated.
TEST_F(MeasurementView, TheLogWritesTheShownFiguresEveryInterval) {
  TrackCw(0.2);
  std::filesystem::create_directories(ProgramFolder() / "Images");
  backend.SetSignal(SimulatedSignal::Tone(1001, 8000));
  Measure(12);
  Control<QDoubleSpinBox>("referenceHz").setValue(1000);
  Button("calibrate").click();
  const double ppm = Feature().Options().clockPpm;
  ASSERT_NE(ppm, 0);
  Measure(2);

  QPushButton& log = Button("log");
  EXPECT_EQ(log.text(), QStringLiteral("Start &log"));
  log.click();
  ASSERT_TRUE(Feature().Logging()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(log.text(), QStringLiteral("Stop &log"));
  EXPECT_EQ(QFileInfo(Feature().LogPath()).absolutePath(),
            QFileInfo(QFile::decodeName((ProgramFolder() / "Images").c_str())).absoluteFilePath());
  EXPECT_TRUE(QFileInfo(Feature().LogPath())
                  .fileName()
                  .contains(QRegularExpression(QStringLiteral("^tavri-log-\\d{8}-\\d{6}Z\\.csv$"))))
      << Feature().LogPath().toStdString();
  const QDateTime started = QDateTime::currentDateTimeUtc().addSecs(-1);
  QElapsedTimer logging;
  logging.start();
  for (int i = 0; i < 10; ++i) {
    Measure(1);
    QTest::qWait(100);
  }
  log.click();
  const qint64 loggedMs = logging.elapsed();
  EXPECT_FALSE(Feature().Logging());
  EXPECT_EQ(log.text(), QStringLiteral("Start &log"));

  QFile file(Feature().LogPath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_GE(lines.size(), 1 + 3) << "the header and a row each 0.2 s of about 1.6 s";
  EXPECT_LE(lines.size(), 1 + loggedMs / 200 + 1) << "no more than a row each 0.2 s";
  const QStringList columns = lines[0].split(QLatin1Char(','));
  const auto column = [&](const QStringList& row, const char* name) {
    const qsizetype at = columns.indexOf(QString::fromLatin1(name));
    EXPECT_GE(at, 0) << name;
    return at < 0 ? QString() : row.value(at);
  };
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QStringList row = lines[i].split(QLatin1Char(','));
    ASSERT_EQ(row.size(), columns.size()) << lines[i].toStdString();
    const QDateTime time = QDateTime::fromString(column(row, "time_utc"), Qt::ISODate);
    EXPECT_TRUE(time.isValid() && time.timeSpec() == Qt::UTC) << lines[i].toStdString();
    EXPECT_GE(time, started);
    EXPECT_LE(time, QDateTime::currentDateTimeUtc());
    EXPECT_EQ(column(row, "tracking"), QStringLiteral("CW"));
    EXPECT_NEAR(column(row, "pitch_hz").toDouble(), 1000, 0.1) << "calibrated";
    EXPECT_NEAR(column(row, "clock_ppm").toDouble(), ppm, 0.001);
    EXPECT_NEAR(column(row, "offset_hz").toDouble(), 300, 0.1);
    EXPECT_NEAR(column(row, "peak_dbfs").toDouble(), SampleDbfs(8000), 0.2);
    // A pure tone: its harmonics are under the noise, THD+N is the noise.
    EXPECT_FALSE(column(row, "sinad_db").isEmpty()) << lines[i].toStdString();
    EXPECT_NEAR(column(row, "thd_n_db").toDouble(), -column(row, "sinad_db").toDouble(), 0.011);
    EXPECT_EQ(column(row, "mark_hz"), QString());
    EXPECT_EQ(column(row, "mark_hz_u"), QString());
    // Each uncertainty known is positive.
    for (const char* name : {"pitch_hz_u", "snr_db_u", "offset_hz_u", "peak_dbfs_u"}) {
      const QString u = column(row, name);
      EXPECT_TRUE(u.isEmpty() || u.toDouble() > 0) << name << " " << u.toStdString();
    }
    // The tone's RMS level is nearly exact, its peak exact.
    EXPECT_NEAR(column(row, "rms_dbfs").toDouble(), SampleDbfs(8000 / std::sqrt(2.0)), 0.2);
    EXPECT_GT(column(row, "rms_dbfs_u").toDouble(), 0) << lines[i].toStdString();
    EXPECT_LE(column(row, "rms_dbfs_u").toDouble(), 0.05) << lines[i].toStdString();
    EXPECT_EQ(column(row, "peak_dbfs_u"), QString());
  }
}

// Ctrl+U (on the main window or the view) or "Use measured" makes the
// measured FSK centre and shift, or the CW pitch, the target: stored in
// [Measure], shown in the view's entries, the offset then near 0. Without a
// measurement the button waits disabled and the key does nothing.
TEST_F(MeasurementView, UseMeasuredMakesTheMeasuredFiguresTheTarget) {
  Drag(*form2.AVG, 16);
  test::TypeKey(form1, Qt::Key_F4);
  ASSERT_TRUE(View().isVisible());
  backend.SetSignal(FskSignal(1415, 1585, 50, 8000));
  Measure(4);
  EXPECT_FALSE(Button("useMeasured").isEnabled()) << "nothing tracked";
  test::TypeKey(form1, Qt::Key_U, Qt::ControlModifier);
  EXPECT_EQ(Feature().Options().fskCentreHz, 2210) << "no measurement, no change";
  form1.fskbutton->click();
  Measure(60);
  ASSERT_NEAR(Figure(QStringLiteral("Centre:")), 1500, 0.5);
  EXPECT_NEAR(Figure(QStringLiteral("Offset:")), -710, 1);
  EXPECT_TRUE(Button("useMeasured").isEnabled());

  test::TypeKey(form1, Qt::Key_U, Qt::ControlModifier);
  const double centre = Feature().Options().fskCentreHz;
  EXPECT_NEAR(centre, 1500, 0.5);
  EXPECT_NEAR(Feature().Options().fskShiftHz, 170, 0.5);
  EXPECT_DOUBLE_EQ(centre * 10, std::round(centre * 10)) << "to the entries' tenths";
  EXPECT_DOUBLE_EQ(View().findChild<QDoubleSpinBox*>(QStringLiteral("targetCentre"))->value(), centre);
  EXPECT_DOUBLE_EQ(View().findChild<QDoubleSpinBox*>(QStringLiteral("targetShift"))->value(),
                   Feature().Options().fskShiftHz);
  Measure(4);
  EXPECT_NEAR(Figure(QStringLiteral("Offset:")), 0, 0.5);
  OptionsStore stored;
  Feature().StoreOptions(stored);
  EXPECT_DOUBLE_EQ(stored.Real("Measure/FskCentreHz", 0), centre);

  // CW: the pitch becomes the CW target, the FSK target stays.
  backend.SetSignal(SimulatedSignal::Tone(1234.5, 8000));
  form1.cwbutton->click();
  Measure(12);
  ASSERT_NEAR(Figure(QStringLiteral("Pitch:")), 1234.5, 0.1);
  Button("useMeasured").click();
  EXPECT_NEAR(Feature().Options().cwTargetHz, 1234.5, 0.1);
  EXPECT_DOUBLE_EQ(Feature().Options().fskCentreHz, centre);
  EXPECT_DOUBLE_EQ(View().findChild<QDoubleSpinBox*>(QStringLiteral("targetCentre"))->value(),
                   Feature().Options().cwTargetHz);
  Measure(2);
  EXPECT_NEAR(Figure(QStringLiteral("Offset:")), 0, 0.1);
}

// The view's own setting sets the smoothing time (Alt+M), kept in
// [Measure] SmoothingS and shown again from it.
TEST_F(MeasurementView, TheSmoothingTimeFromTheView) {
  test::TypeKey(form1, Qt::Key_F4);
  ASSERT_TRUE(View().isVisible());
  QApplication::setActiveWindow(&View());
  auto* box = View().findChild<QDoubleSpinBox*>(QStringLiteral("measureSmoothing"));
  ASSERT_NE(box, nullptr);
  EXPECT_DOUBLE_EQ(box->value(), 1);
  test::TypeKey(View(), Qt::Key_M, Qt::AltModifier);
  ASSERT_EQ(QApplication::focusWidget(), box);
  box->selectAll();
  for (const Qt::Key key : {Qt::Key_2, Qt::Key_Period, Qt::Key_5}) test::TypeKey(View(), key);
  EXPECT_DOUBLE_EQ(Feature().Options().smoothingS, 2.5);

  OptionsStore file;
  StoreMeasureOptions(MeasureOptions{.smoothingS = 12}, file);
  Feature().LoadOptions(file);
  EXPECT_DOUBLE_EQ(box->value(), 12);
  box->setValue(0.4);
  form1.close();
  EXPECT_DOUBLE_EQ(LoadMeasureOptions(ReadOptionsStore(ProgramFolder() / "tavri.ini")).smoothingS, 0.4);
}

// Without tracking, the copied figures say what to do.
TEST_F(MeasurementView, WithoutTrackingTheFiguresSayHowToTurnItOn) {
  test::TypeKey(form1, Qt::Key_F4);
  backend.SetSignal(SimulatedSignal::Tone(1000, 8000));
  Measure(2);
  QApplication::clipboard()->clear();
  test::TypeKey(View(), Qt::Key_C, Qt::ControlModifier);
  const QString text = QApplication::clipboard()->text();
  for (const char* line : {"Mark: ", "Pitch: ", "SNR in 2500 Hz: ", "In tune: "}) {
    EXPECT_TRUE(text.contains(QString::fromLatin1(line) + QStringLiteral("turn on FSK (F) or CW (C) tracking\n")))
        << line << "\n"
        << text.toStdString();
  }
}

// The input levels are measured only while something reads them: the view,
// the toolbar's meter or the log.
TEST_F(MeasurementView, TheLevelsAreMeasuredOnlyWhileRead) {
  backend.SetSignal(SimulatedSignal::Tone(1000, 8000));
  Measure(4);
  EXPECT_FALSE(View().isVisible());
  EXPECT_FALSE(Feature().ShownFigures().Levels.PeakDbfs) << "nobody reads them";
  test::TypeKey(form1, Qt::Key_F4);
  Measure(2);
  EXPECT_NEAR(Feature().ShownFigures().Levels.PeakDbfs.value_or(0), SampleDbfs(8000), 0.2);
  test::TypeKey(View(), Qt::Key_F4);
  ASSERT_FALSE(View().isVisible());
  // A new signal, 20 dB down, while nobody reads: once read again, the levels
  // are the new signal's alone.
  backend.SetSignal(SimulatedSignal::Tone(1000, 800));
  Measure(8);
  test::TypeKey(form1, Qt::Key_F4);
  Measure(1);
  EXPECT_NEAR(Feature().ShownFigures().Levels.PeakDbfs.value_or(0), SampleDbfs(800), 0.2);
}

// A log that cannot be written stops with a message: a folder that is no
// folder, and a file that takes nothing (/dev/full in its place).
TEST_F(MeasurementView, ALogThatCannotBeWrittenStopsWithAMessage) {
  TrackCw(0.2);
  backend.SetSignal(SimulatedSignal::Tone(1000, 8000));
  Measure(4);
  const std::filesystem::path notAFolder = ProgramFolder() / "plain";
  {
    QFile plain(QFile::decodeName(notAFolder.c_str()));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  }
  form1.UseSnapshotDialogs(dialogs, notAFolder);
  Button("log").click();
  EXPECT_FALSE(Feature().Logging());
  EXPECT_EQ(Button("log").text(), QStringLiteral("Start &log"));
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_TRUE(dialogs.errors[0].startsWith(QStringLiteral("Cannot write the log "))) << dialogs.errors[0].toStdString();

  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // The log's names for the next seconds all lead to /dev/full.
  const std::filesystem::path full = ProgramFolder() / "full";
  std::filesystem::create_directories(full);
  const QDateTime now = QDateTime::currentDateTimeUtc();
  for (int s = 0; s < 10; ++s) {
    const QString name =
        QStringLiteral("tavri-log-%1.csv").arg(now.addSecs(s).toString(QStringLiteral("yyyyMMdd-HHmmss'Z'")));
    std::filesystem::create_symlink("/dev/full", full / name.toStdString());
  }
  form1.UseSnapshotDialogs(dialogs, full);
  Button("log").click();
  EXPECT_FALSE(Feature().Logging());
  EXPECT_EQ(Button("log").text(), QStringLiteral("Start &log"));
  ASSERT_EQ(dialogs.errors.size(), 2);
  EXPECT_TRUE(dialogs.errors[1].contains(QStringLiteral("The log has stopped"))) << dialogs.errors[1].toStdString();
}

// [Measure] LevelMeter puts a meter left of the freeze button, narrowing the
// maker's panel, and writes the levels into the export; off, the toolbar and
// the export are as built.
TEST_F(MeasurementView, TheToolbarMeterAndTheExportsLevelsFollowTheOption) {
  const int builtWidth = form1.Panel1->width();
  EXPECT_EQ(form1.findChild<QProgressBar*>(QStringLiteral("toolbarLevel")), nullptr);
  OptionsStore file;
  StoreMeasureOptions(MeasureOptions{.levelMeter = true}, file);
  Feature().LoadOptions(file);
  auto* meter = form1.findChild<QProgressBar*>(QStringLiteral("toolbarLevel"));
  ASSERT_NE(meter, nullptr);
  EXPECT_TRUE(meter->isVisible());
  EXPECT_LT(meter->geometry().right(), form1.Onbutton->geometry().left());
  EXPECT_LT(form1.Panel1->geometry().right(), meter->geometry().left());
  EXPECT_LT(form1.Panel1->width(), builtWidth);

  backend.SetSignal(SimulatedSignal::Tone(1000, 8000));
  Measure(4);  // the view hidden: the meter still reads
  EXPECT_FALSE(View().isVisible());
  EXPECT_NEAR(meter->value() / 10.0, SampleDbfs(8000), 0.2);
  EXPECT_EQ(meter->format(), QString::number(SampleDbfs(8000), 'f', 1) + QStringLiteral(" dB"));

  const QString path = QFile::decodeName((ProgramFolder() / "levels").c_str());
  dialogs.saveAnswers.push_back(path);
  test::TypeKey(form1, Qt::Key_E, Qt::ControlModifier);
  QFile csv(path + QStringLiteral(".csv"));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromLatin1(csv.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 11 + 257);
  EXPECT_EQ(lines[0], QStringLiteral("rate_hz,8000"));
  EXPECT_TRUE(lines[7].startsWith(QStringLiteral("peak_dbfs,"))) << lines[7].toStdString();
  EXPECT_NEAR(lines[7].section(QLatin1Char(','), 1).toDouble(), SampleDbfs(8000), 0.2);
  EXPECT_NEAR(lines[8].section(QLatin1Char(','), 1).toDouble(), SampleDbfs(8000 / std::sqrt(2.0)), 0.2);
  EXPECT_EQ(lines[9], QStringLiteral("clips,0"));
  EXPECT_EQ(lines[10], QStringLiteral("frequency_hz,magnitude,db"));

  Feature().LoadOptions(OptionsStore{});
  EXPECT_FALSE(meter->isVisible());
  EXPECT_EQ(form1.Panel1->width(), builtWidth);
}

}  // namespace
}  // namespace tavri
