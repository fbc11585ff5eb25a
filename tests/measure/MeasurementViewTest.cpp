// The measurement view wired into the real main window over the simulated
// device: opened by its key, the figures it shows for a steady tone and a
// keyed FSK signal, the tuning offset against a target typed into the view,
// the [Measure] options, and the CSV export by its key; a long spectrum
// handed in through a spectrum source in place of the 512-point one.

#include <QCheckBox>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <numbers>
#include <vector>

#include "WindowsFixture.h"
#include "core/LongSpectrum.h"
#include "features/SpectrumSource.h"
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
      const QRegularExpressionMatch number = QRegularExpression(QStringLiteral("^[-+]?[0-9]+\\.[0-9]")).match(value);
      return number.hasMatch() ? value.section(QLatin1Char(' '), 0, 0).toDouble() : std::nan("");
    }
    ADD_FAILURE() << "no line " << name.toStdString() << " in\n" << View().FiguresText().toStdString();
    return std::nan("");
  }

  test::ScriptedDialogs dialogs;
};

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

}  // namespace
}  // namespace tavri
