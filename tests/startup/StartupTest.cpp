// Start-up (FormCreate) and the configuration file: the first run, a saved
// record restored through the controls and written back at close, damaged
// and odd records, and a device that cannot be opened.

#include <QLocale>
#include <QTimer>

#include <ostream>

#include "ConfigFiles.h"
#include "capture/ErrorText.h"
#include "core/Modes.h"
#include "platform/qt/OuterSize.h"
#include "snapshot/ImageViewer.h"
#include "windows/WindowsFixture.h"

namespace tavri {
namespace {

// FormCreate is left to each test, so the configuration file can be written before start-up reads
// it.
class Startup : public UnstartedWindows {
 protected:
  // The order matters: FormCreate reads the file, so it must be on disk first.
  void StartWith(const Bytes& file) {
    WriteBytes(ConfigFile(), file);
    form1.FormCreate();
  }
  void StartWith(const TSpecData& record) { StartWith(RecordBytes(record)); }

  // Closes the main window and returns the record the close wrote.
  TSpecData CloseAndRead() {
    form1.close();
    const Bytes written = ReadBytes(ConfigFile());
    // A close writes exactly one record. The copy below takes the smaller of the two sizes, so a
    // file of the wrong size still decodes (zero padded) instead of reading past its end.
    EXPECT_EQ(written.size(), SpecDataSize);
    SpecDataBytes bytes{};
    std::copy_n(written.begin(), std::min(written.size(), bytes.size()), bytes.begin());
    return DecodeSpecData(bytes);
  }

  // These are the settings a missing or too-short file leaves: spectrum at 8000 Hz with the 4000
  // Hz Nyquist bandwidth, an outer size of 520 × 200, cursors at 50 and 100, both gains at 1, no
  // averaging and no tracking.
  void ExpectFirstRunSettings() {
    EXPECT_TRUE(form1.Specbutton->Down());
    EXPECT_EQ(State().SpecData.Mode, ModeSpectrum);
    EXPECT_EQ(State().SampleRate, 8000);
    EXPECT_TRUE(form2.Sample8->Checked());
    EXPECT_EQ(State().Bandwidth, 4000);
    EXPECT_EQ(Bandwidth().Position(), 4000);
    EXPECT_EQ(form1.OuterHeight(), 200);
    EXPECT_EQ(form1.OuterWidth(), 520);
    EXPECT_EQ(State().MarkPos, 50);
    EXPECT_EQ(State().SpacePos, 100);
    EXPECT_EQ(State().SpecGainLevel, 1);
    EXPECT_EQ(State().WaveGainLevel, 1);
    EXPECT_EQ(State().AvgCount, 0);
    EXPECT_FALSE(form1.fskbutton->Down());
    EXPECT_FALSE(form1.cwbutton->Down());
    EXPECT_EQ(form1.CursorDisplay->height(), 27);
    EXPECT_EQ(form1.Label1->Caption(), QStringLiteral("Hz"));
  }
};

TEST_F(Startup, FirstRunWithoutAFileOpensAt8kAndSavesTheDefaults) {
  form1.FormCreate();
  ExpectFirstRunSettings();
  EXPECT_FALSE(form1.Onbutton->Down());
  EXPECT_EQ(form1.MaxAudioFreq->Caption(), QStringLiteral("4000"));
  EXPECT_EQ(form1.SpecDisplay->Bitmap().size(), form1.SpecDisplay->size());
  EXPECT_TRUE(backend.IsOpen());
  // The device is opened inside FormCreate at the first-run rate, but recording only runs once the
  // event loop has turned.
  EXPECT_EQ(backend.OpenRate(), 8000u);
  HandleEvents();
  EXPECT_TRUE(backend.IsRunning());
  EXPECT_TRUE(errorBoxes.empty());

  const TSpecData saved = CloseAndRead();
  EXPECT_EQ(saved.Mode, ModeSpectrum);
  EXPECT_EQ(saved.SpecRate, 8000);
  EXPECT_EQ(saved.SpecBW, 4000);
  EXPECT_EQ(saved.AvgCount, 0) << "averaging slider never moved";
  EXPECT_EQ(saved.WinHeight, 200);
  EXPECT_EQ(saved.WinLeft, 281);
  EXPECT_EQ(saved.WinTop, 138);
  EXPECT_EQ(saved.SpeedPos, 100);
  // A first run writes SampleSpeedOn and TriggerOn as 1, where SonagraphRecord stores 0 for both.
  EXPECT_EQ(saved.SampleSpeedOn, 1);
  EXPECT_EQ(saved.TriggerOn, 1);
  // The close also closes the device.
  EXPECT_FALSE(backend.IsOpen());
}

// Only rates the backend reports as supported keep their buttons enabled; the other three are
// greyed out.
TEST_F(Startup, ProbingEnablesOnlyTheRatesTheDeviceRecords) {
  backend.SetSupportedRates({8000, 11025});
  form1.FormCreate();
  EXPECT_TRUE(form2.Sample8->isEnabled());
  EXPECT_TRUE(form2.Sample11->isEnabled());
  EXPECT_FALSE(form2.Sample22->isEnabled());
  EXPECT_FALSE(form2.Sample44->isEnabled());
  EXPECT_FALSE(form2.Sample48->isEnabled());
}

// Every field goes through its control (buttons, rate radio, sliders, timer, window geometry) and
// the close reads the controls back. Byte equality of the written record shows that nothing is
// lost or altered on the way; for example, SpeedPos 250 becomes the timer interval and comes back
// as 250.
TEST_F(Startup, SavedRecordIsRestoredThroughTheControlsAndWrittenBackUnchanged) {
  const TSpecData record = SonagraphRecord();
  StartWith(record);

  EXPECT_TRUE(form1.SonaButton->Down());
  EXPECT_TRUE(form2.Sample11->Checked());
  EXPECT_EQ(State().SampleRate, 11025);
  EXPECT_EQ(State().Bandwidth, 5512);
  EXPECT_TRUE(form1.fskbutton->Down());
  EXPECT_TRUE(form2.FlowButton->Checked());
  EXPECT_FALSE(form2.cbTrigger->Checked());
  EXPECT_TRUE(form1.Timer1->Enabled());
  EXPECT_EQ(form1.Timer1->Interval(), 250);
  EXPECT_EQ(form2.AVG->Position(), 10);
  EXPECT_EQ(form2.SpecGain->Position(), 30);
  EXPECT_EQ(form2.Wavegain->Position(), 40);
  EXPECT_EQ(OuterLeft(form1), 200);
  EXPECT_EQ(OuterTop(form1), 100);
  EXPECT_EQ(form1.OuterHeight(), 300);
  EXPECT_EQ(form1.OuterWidth(), 450);
  // The device opens at the sonagraph's own SonaRate, not at the rates the other modes remember.
  EXPECT_EQ(backend.OpenRate(), 11025u);

  EXPECT_EQ(RecordBytes(CloseAndRead()), RecordBytes(record));
}

TEST_F(Startup, DeviceThatCannotBeOpenedIsReportedAndTheSettingsAreStillWritten) {
  // The first open fails with MMSYSERR_ALLOCATED. Start-up then shows one box, closes the main
  // window and still writes a full record.
  waveIn.FailOn(WaveOperation::Open, 1, MMSYSERR_ALLOCATED);
  form1.FormCreate();
  ASSERT_FALSE(errorBoxes.empty());
  // The code's own text, then a line on what to check.
  EXPECT_EQ(errorBoxes.front(), QString::fromLatin1(WaveErrorText(MMSYSERR_ALLOCATED)) + QLatin1Char('\n') +
                                    QString::fromLatin1(NoSoundInputAdvice));
  EXPECT_TRUE(form1.HasClosed());
  EXPECT_TRUE(State().Closing);
  EXPECT_EQ(ReadBytes(ConfigFile()).size(), SpecDataSize);
  // The close's unprepare then meets a device that was never opened, which
  // the layer refuses; that refusal is not shown: one box only.
  EXPECT_EQ(errorBoxes.size(), 1u);
}

// The settings window and the image viewer, shown or not, never keep the
// program running once the main window has closed.
TEST_F(Startup, ClosingTheMainWindowEndsTheEventLoop) {
  form1.FormCreate();
  TEditForm viewer;
  form1.AttachImageViewer(&viewer);
  form1.show();
  form2.show();
  viewer.show();
  QTimer close;
  close.setSingleShot(true);
  // The close runs from inside QApplication::exec. exec returning therefore shows that closing
  // form1 alone ends the loop, even with form2 and the viewer still shown.
  QObject::connect(&close, &QTimer::timeout, &form1, [this] { form1.close(); });
  close.start(0);
  bool gaveUp = false;
  // After 10 s the safety timer quits the loop, so a loop that never ends fails the test instead
  // of hanging it.
  QTimer safety;
  safety.setSingleShot(true);
  QObject::connect(&safety, &QTimer::timeout, [&gaveUp] {
    gaveUp = true;
    QCoreApplication::quit();
  });
  safety.start(10000);

  QApplication::exec();
  EXPECT_FALSE(gaveUp);
  EXPECT_TRUE(form1.HasClosed());
  EXPECT_EQ(ReadBytes(ConfigFile()).size(), SpecDataSize);
}

// Start-up from one file per case: a fresh pair of windows for each.
template <typename Case>
class StartupFrom : public Startup, public ::testing::WithParamInterface<Case> {};

class LongFile : public StartupFrom<std::size_t> {};

// Whatever follows the first record is ignored. MarkPos 60 and the sonagraph come from that
// record, and CloseAndRead checks that exactly one record goes back.
TEST_P(LongFile, OnlyTheFirstRecordCountsAndTheCloseWritesOneRecord) {
  Bytes file = RecordBytes(SonagraphRecord());
  file.resize(file.size() + GetParam(), 0xA5);
  StartWith(file);
  EXPECT_EQ(State().MarkPos, 60);
  EXPECT_TRUE(form1.SonaButton->Down());
  CloseAndRead();
}

INSTANTIATE_TEST_SUITE_P(ExtraBytes, LongFile, ::testing::Values(1u, 56u, 600u));

class ShortFile : public StartupFrom<std::size_t> {};

// A file shorter than one record is ignored whole, even when it is cut partway through a valid
// record; no field is taken from the partial bytes.
TEST_P(ShortFile, LessThanOneRecordGivesTheFirstRunSettings) {
  Bytes file = RecordBytes(SonagraphRecord());
  file.resize(GetParam());
  StartWith(file);
  ExpectFirstRunSettings();
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShortFile, ::testing::Values(0u, 1u, 55u));

struct LevelCase {
  std::uint16_t stored;
  std::uint16_t level;  // SpecGainLevel, WaveGainLevel and AvgCount
  int slider;           // SpecGain, Wavegain and AVG
  friend std::ostream& operator<<(std::ostream& out, const LevelCase& c) { return out << "stored " << c.stored; }
};

class Levels : public StartupFrom<LevelCase> {};

// Limited from above on reading; nothing limits from below, so a stored 0
// becomes the level while the slider stays at its minimum 1.
TEST_P(Levels, GainsAndAveragingAreLimitedFromAboveOnly) {
  const LevelCase c = GetParam();
  TSpecData record = SonagraphRecord();
  record.SpecGainPos = c.stored;
  record.WaveGainPos = c.stored;
  record.AvgCount = c.stored;
  StartWith(record);
  EXPECT_EQ(State().SpecGainLevel, c.level);
  EXPECT_EQ(State().WaveGainLevel, c.level);
  EXPECT_EQ(State().AvgCount, c.level);
  EXPECT_EQ(form2.SpecGain->Position(), c.slider);
  EXPECT_EQ(form2.Wavegain->Position(), c.slider);
  EXPECT_EQ(form2.AVG->Position(), c.slider);
  const TSpecData saved = CloseAndRead();
  EXPECT_EQ(saved.SpecGainPos, c.level);
  EXPECT_EQ(saved.WaveGainPos, c.level);
  EXPECT_EQ(saved.AvgCount, c.level);
}

// 150 is limited to 100 for both the level and the slider, and 100 stays. A stored 0 keeps level 0
// while the slider sits at its minimum 1, and the close writes the level, 0, not the slider.
INSTANTIATE_TEST_SUITE_P(Stored, Levels,
                         ::testing::Values(LevelCase{150, 100, 100}, LevelCase{100, 100, 100}, LevelCase{0, 0, 1}));

struct PlaceCase {
  std::uint16_t stored;
  int used;
  friend std::ostream& operator<<(std::ostream& out, const PlaceCase& c) { return out << "stored " << c.stored; }
};

class WindowPlace : public StartupFrom<PlaceCase> {};

TEST_P(WindowPlace, BeyondOneThousandOrNegativeComesBackAsZero) {
  const PlaceCase c = GetParam();
  TSpecData record = SonagraphRecord();
  record.WinLeft = c.stored;
  record.WinTop = c.stored;
  StartWith(record);
  EXPECT_EQ(OuterLeft(form1), c.used);
  EXPECT_EQ(OuterTop(form1), c.used);
  const TSpecData saved = CloseAndRead();
  EXPECT_EQ(saved.WinLeft, c.used);
  EXPECT_EQ(saved.WinTop, c.used);
}

// 1000 is kept and 1001 becomes 0. static_cast<uint16_t>(-10) stores 65526 and 0x8000 stores
// 32768; both come back as 0.
INSTANTIATE_TEST_SUITE_P(Stored, WindowPlace,
                         ::testing::Values(PlaceCase{1000, 1000}, PlaceCase{1001, 0},
                                           PlaceCase{static_cast<std::uint16_t>(-10), 0}, PlaceCase{0x8000, 0}));

struct DetourCase {
  std::uint16_t height;
  std::uint16_t width;
  int bandwidth;
  friend std::ostream& operator<<(std::ostream& out, const DetourCase& c) {
    return out << c.width << " x " << c.height;
  }
};

class SavedSize : public StartupFrom<DetourCase> {};

// A size other than the built 520 x 207 resizes the window while the built
// 48 kHz button is still checked, so the spectrum's bandwidth passes the
// 48 kHz slider range (12000 and up) before the 8 kHz range limits it.
TEST_P(SavedSize, ResizedWindowTakesTheBandwidthThroughThe48kRange) {
  const DetourCase c = GetParam();
  TSpecData record = SonagraphRecord();
  record.Mode = ModeSpectrum;
  record.SpecRate = 8000;
  record.SpecBW = 3000;
  record.WinHeight = c.height;
  record.WinWidth = c.width;
  StartWith(record);
  EXPECT_EQ(State().SampleRate, 8000);
  EXPECT_EQ(State().Bandwidth, c.bandwidth);
  EXPECT_EQ(State().SpecData.SpecBW, c.bandwidth);
  EXPECT_EQ(Bandwidth().Position(), c.bandwidth);
}

// At the built 207 × 520 no resize happens, so the stored 3000 stays. A height of 300 or a width
// of 450 resizes first, and the bandwidth ends at 4000, the 8 kHz limit, instead of 3000.
INSTANTIATE_TEST_SUITE_P(Sizes, SavedSize,
                         ::testing::Values(DetourCase{207, 520, 3000}, DetourCase{300, 520, 4000},
                                           DetourCase{207, 450, 4000}));

struct ModeCase {
  std::int16_t stored;
  // This is a pointer to the TForm1 member whose button should be down after start-up.
  SpeedButton* TForm1::*button;
  std::int16_t saved;
  friend std::ostream& operator<<(std::ostream& out, const ModeCase& c) { return out << "mode " << c.stored; }
};

class SavedMode : public StartupFrom<ModeCase> {};

TEST_P(SavedMode, UnknownCodesStartTheSpectrum) {
  const ModeCase c = GetParam();
  TSpecData record = SonagraphRecord();
  record.Mode = c.stored;
  StartWith(record);
  EXPECT_TRUE((form1.*c.button)->Down());
  EXPECT_EQ(CloseAndRead().Mode, c.saved);
}

// 1000, 2000 and 3000 select spectrum, waveform and sonagraph and are written back as they are. 0,
// 1234 and -1000 start the spectrum and are written back as 1000.
INSTANTIATE_TEST_SUITE_P(
    Codes, SavedMode,
    ::testing::Values(ModeCase{1000, &TForm1::Specbutton, 1000}, ModeCase{2000, &TForm1::WaveButton, 2000},
                      ModeCase{3000, &TForm1::SonaButton, 3000}, ModeCase{0, &TForm1::Specbutton, 1000},
                      ModeCase{1234, &TForm1::Specbutton, 1000}, ModeCase{-1000, &TForm1::Specbutton, 1000}));

// The saved record: waveform at 22050 Hz without trigger, cursors at 60 and
// 120. The read-outs are the waveform's from the start.
TEST_F(Startup, SavedWaveformModeShowsTimeReadoutsAtOnce) {
  TSpecData record = SonagraphRecord();
  record.Mode = ModeWaveform;
  StartWith(record);
  EXPECT_EQ(form1.Label10->Caption(), QStringLiteral("Freq "));
  EXPECT_EQ(form1.Label1->Caption(), QStringLiteral("ms"));
  // The expected strings use the system decimal point, so the check holds under any locale.
  const QChar point = QLocale::system().decimalPoint().at(0);
  EXPECT_EQ(form1.MarkLabel->Caption(), QStringLiteral("2.721").replace('.', point));  // 60 x 500 / 11025
  EXPECT_EQ(form1.SpaceLabel->Caption(), QStringLiteral("5.442").replace('.', point));
  EXPECT_EQ(form1.Panel5->Caption(), QStringLiteral("367.5").replace('.', point));  // 1000 / 2.721 ms
  EXPECT_EQ(form1.MaxAudioFreq->Caption(), QStringLiteral("23"));
}

struct TrackCase {
  std::int16_t stored;
  bool fsk;
  bool cw;
  friend std::ostream& operator<<(std::ostream& out, const TrackCase& c) { return out << "tracking " << c.stored; }
};

class SavedTracking : public StartupFrom<TrackCase> {};

// Any other code leaves both buttons up and is saved again unchanged.
TEST_P(SavedTracking, CodePressesItsButtonAndIsKept) {
  const TrackCase c = GetParam();
  TSpecData record = SonagraphRecord();
  record.TrackMode = c.stored;
  StartWith(record);
  EXPECT_EQ(form1.fskbutton->Down(), c.fsk);
  EXPECT_EQ(form1.cwbutton->Down(), c.cw);
  EXPECT_EQ(CloseAndRead().TrackMode, c.stored);
}

// 4000 presses fsk and 5000 presses cw. 0, 777 and -5000 leave both up, and the close writes each
// code back unchanged.
INSTANTIATE_TEST_SUITE_P(Codes, SavedTracking,
                         ::testing::Values(TrackCase{0, false, false}, TrackCase{4000, true, false},
                                           TrackCase{5000, false, true}, TrackCase{777, false, false},
                                           TrackCase{-5000, false, false}));

}  // namespace
}  // namespace tavri
