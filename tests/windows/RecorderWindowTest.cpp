// Recording in the real windows over the simulated device: the last seconds
// kept and saved beside a snapshot (Ctrl+S) or export (Ctrl+E), set in the
// options window's spin box; the input recorded through Ctrl+R and the
// toolbar menu's "Record", with the caption's indicator; folders that
// cannot be written. Every file is read back and compared sample for sample
// with the signal the simulated device produced.

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QSpinBox>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "WindowsFixture.h"
#include "recorder/KeepFeature.h"
#include "recorder/RecordFeature.h"
#include "recording/AudioFileReader.h"
#include "settings/OptionsStore.h"
#include "settings/OptionsWindow.h"
#include "shell/Shortcuts.h"
#include "snapshot/ScriptedDialogs.h"
#include "support/KeyTyping.h"

namespace tavri {
namespace {

const SimulatedSignal Signal = SimulatedSignal::Noise(12000, 99);

class RecorderWindow : public UnstartedWindows {
 protected:
  RecorderWindow() {
    backend.SetSignal(Signal);
    InstallKeyboard(form1, form2);
    form1.UseSnapshotDialogs(dialogs, Folder());
    StartShown();
  }

  std::filesystem::path Folder() const { return ProgramFolder() / "Images"; }
  QString InFolder(const QString& name) const { return QFile::decodeName(Folder().c_str()) + QLatin1Char('/') + name; }

  void SetKeep(int seconds) {
    auto* box = features->optionsWindow->findChild<QSpinBox*>(QStringLiteral("keepSeconds"));
    ASSERT_NE(box, nullptr);
    box->setValue(seconds);
  }

  // The file's samples (mono, 8000 Hz expected).
  static std::vector<std::int16_t> ReadBack(const std::filesystem::path& path, int rate = 8000) {
    AudioFileError error;
    auto reader = AudioFileReader::Open(path.string(), 0, error);
    EXPECT_NE(reader, nullptr) << error.Message;
    if (!reader) return {};
    EXPECT_EQ(reader->Info().SampleRate, rate);
    EXPECT_EQ(reader->Info().Channels, 1);
    std::vector<std::int16_t> samples, block(4096);
    while (const std::size_t got = reader->Read(block))
      samples.insert(samples.end(), block.begin(), block.begin() + got);
    EXPECT_FALSE(reader->Error());
    return samples;
  }

  // Where `samples` start in the signal the device produced, when they are
  // a stretch of it without a gap; -1 otherwise.
  static std::int64_t StretchOfSignal(const std::vector<std::int16_t>& samples, std::uint64_t produced,
                                      std::uint32_t rate = 8000) {
    if (samples.empty()) return -1;
    for (std::uint64_t start = 0; start + samples.size() <= produced; ++start) {
      std::size_t n = 0;
      while (n < samples.size() && samples[n] == Signal.Sample(start + n, rate)) ++n;
      if (n == samples.size()) return static_cast<std::int64_t>(start);
    }
    return -1;
  }

  test::ScriptedDialogs dialogs;
};

TEST_F(RecorderWindow, SnapshotAndExportSaveTheLastSecondsBesideThem) {
  SetKeep(1);
  Record(2500);
  dialogs.saveAnswers.push_back(InFolder(QStringLiteral("shot")));
  test::TypeKey(form1, Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
  ASSERT_TRUE(std::filesystem::exists(Folder() / "shot.Spec.bmp"));
  const std::vector<std::int16_t> kept = ReadBack(Folder() / "shot.Spec.wav");
  ASSERT_EQ(kept.size(), 8000u) << "exactly one second at 8000 Hz";
  const std::int64_t start = StretchOfSignal(kept, 2500 * 8 + 8000);
  EXPECT_GE(start, 2500 * 8 - 8000 - 2048) << "the latest second, ending near the device's position";

  // The spectrum export (frozen: the same samples).
  dialogs.saveAnswers.push_back(InFolder(QStringLiteral("spectrum.csv")));
  test::TypeKey(form1, Qt::Key_E, Qt::ControlModifier);
  ASSERT_TRUE(std::filesystem::exists(Folder() / "spectrum.csv"));
  EXPECT_EQ(ReadBack(Folder() / "spectrum.wav"), kept);
}

TEST_F(RecorderWindow, NoSecondsKeptWritesNoWav) {
  SetKeep(0);
  Record(500);
  dialogs.saveAnswers.push_back(InFolder(QStringLiteral("shot")));
  test::TypeKey(form1, Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(std::filesystem::exists(Folder() / "shot.Spec.bmp"));
  EXPECT_FALSE(std::filesystem::exists(Folder() / "shot.Spec.wav"));
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(RecorderWindow, AKeptWavThatCannotBeWrittenIsReported) {
  Record(300);
  std::filesystem::create_directories(Folder() / "shot.Spec.wav");  // a folder in its place
  dialogs.saveAnswers.push_back(InFolder(QStringLiteral("shot")));
  test::TypeKey(form1, Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(std::filesystem::exists(Folder() / "shot.Spec.bmp"));
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_TRUE(dialogs.errors[0].startsWith(QStringLiteral("Cannot write ") + InFolder(QStringLiteral("shot.Spec.wav")) +
                                           QStringLiteral(": ")))
      << dialogs.errors[0].toStdString();
}

TEST_F(RecorderWindow, CtrlRAndTheMenuRecordTheInputWithTheCaptionShowingIt) {
  QAction* menu = nullptr;
  for (QAction* action : form1.Panel3->actions()) {
    if (action->text() == QStringLiteral("Record")) menu = action;
  }
  ASSERT_NE(menu, nullptr) << "\"Record\" in the toolbar's right-click menu";

  Record(200);
  test::TypeKey(form1, Qt::Key_R, Qt::ControlModifier);
  ASSERT_TRUE(features->record->Recording());
  EXPECT_TRUE(menu->isChecked());
  Record(1500);
  EXPECT_TRUE(form1.windowTitle().contains(QStringLiteral(" - recording 0:01, "))) << form1.windowTitle().toStdString();
  EXPECT_TRUE(form1.windowTitle().endsWith(QStringLiteral(" kB")));
  test::TypeKey(form1, Qt::Key_R, Qt::ControlModifier);
  EXPECT_FALSE(features->record->Recording());
  EXPECT_FALSE(menu->isChecked());
  EXPECT_FALSE(form1.windowTitle().contains(QStringLiteral("recording")));

  const std::filesystem::path file = features->record->File();
  EXPECT_EQ(file.parent_path(), Folder());
  const std::string name = file.filename().string();
  ASSERT_EQ(name.size(), std::string("tavri-YYYYMMDD-HHMMSS.wav").size()) << name;
  EXPECT_EQ(name.substr(0, 6), "tavri-");
  EXPECT_EQ(name.substr(21), ".wav");
  const std::vector<std::int16_t> recorded = ReadBack(file);
  EXPECT_GE(recorded.size(), 1500u * 8 - 2048);
  EXPECT_LE(recorded.size(), 1500u * 8 + 2048);
  EXPECT_GE(StretchOfSignal(recorded, 1700 * 8 + 8000), 0) << "the device's samples, without a gap";
  EXPECT_TRUE(dialogs.errors.isEmpty());

  // The menu entry starts and stops it as well.
  menu->trigger();
  EXPECT_TRUE(features->record->Recording());
  Record(300);
  menu->trigger();
  EXPECT_FALSE(features->record->Recording());
  EXPECT_NE(features->record->File(), file);
  EXPECT_GE(StretchOfSignal(ReadBack(features->record->File()), 2000 * 8 + 8000), 0);
}

// The recording takes every buffer the device delivers: also while the
// display is frozen and while the throughput monitor has buffers skipped
// after a late batch. The kept seconds end where the frozen picture ends.
// At 48000 Hz, where one batch of the monitor (46 buffers) outlasts the
// eight capture buffers, so that a late batch loses no samples.
TEST_F(RecorderWindow, RecordingGoesOnWhileFrozenAndWhileBuffersAreSkipped) {
  constexpr std::uint32_t Rate = 48000;
  SetKeep(1);
  form2.Sample48->click();
  Record(1200);
  ASSERT_EQ(State().SampleRate, Rate);
  const QColor buttonFace = form1.Over->Color();

  test::TypeKey(form1, Qt::Key_R, Qt::ControlModifier);
  ASSERT_TRUE(features->record->Recording());
  std::uint32_t recordedMs = 0;
  const auto record = [&](std::uint32_t ms, std::uint32_t stepMs = 8) {
    Record(ms, stepMs);
    recordedMs += ms;
  };
  record(400);

  const std::vector<std::int16_t> keptAtFreeze = features->keep->Kept();
  test::TypeKey(form1, Qt::Key_Space);
  ASSERT_TRUE(form1.Onbutton->Down());
  record(1000);
  EXPECT_EQ(features->keep->Kept(), keptAtFreeze) << "nothing kept while frozen";
  EXPECT_TRUE(form1.windowTitle().contains(QStringLiteral(" - recording 0:01, ")))
      << "the caption counts on while frozen: " << form1.windowTitle().toStdString();
  form1.Onbutton->click();
  ASSERT_FALSE(form1.Onbutton->Down());
  record(200);

  // A late batch: the monitor's check falls into one 75 ms step, so that
  // its batch took about 550 ms of the clock; the next batch is skipped.
  for (int ms = 0; State().BufferCount != 45 && ms < 1000; ++ms) record(1, 1);
  ASSERT_EQ(State().BufferCount, 45);
  record(75, 75);
  EXPECT_EQ(form1.Over->Color(), QColor(255, 0, 0)) << "the batch was late";
  EXPECT_TRUE(State().Busy) << "buffers are being skipped";
  const std::vector<std::int16_t> keptAtSkip = features->keep->Kept();
  record(200);
  EXPECT_EQ(features->keep->Kept(), keptAtSkip) << "skipped buffers are not kept";
  record(600);
  EXPECT_EQ(form1.Over->Color(), buttonFace) << "in time again";
  test::TypeKey(form1, Qt::Key_R, Qt::ControlModifier);
  ASSERT_FALSE(features->record->Recording());
  EXPECT_TRUE(dialogs.errors.isEmpty());

  const std::vector<std::int16_t> recorded = ReadBack(features->record->File(), Rate);
  EXPECT_EQ(recorded.size() % 512, 0u) << "whole buffers";
  const std::int64_t expected = std::int64_t{recordedMs} * Rate / 1000;
  EXPECT_NEAR(static_cast<double>(recorded.size()), static_cast<double>(expected), 512)
      << "every buffer delivered in " << recordedMs << " ms";
  EXPECT_GE(StretchOfSignal(recorded, (1200 + recordedMs) * Rate / 1000 + Rate, Rate), 0)
      << "the device's samples, without a gap";
}

// A lost input or a rate change ends the file cleanly and says so; the
// kept seconds start afresh at a new rate.
TEST_F(RecorderWindow, ALostInputOrARateChangeStopsTheRecordingWithAValidFile) {
  struct Case {
    const char* what;
    std::function<void()> cause;
    const char* reason;
  };
  const Case cases[] = {
      {"rate change", [this] { form2.Sample11->click(); }, "the sample rate changed"},
      {"input lost",
       [this] {
         backend.LoseDevice(MIDIERR_NODEVICE);
         HandleEvents();
       },
       "the input was lost"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs.errors.clear();
    Record(300);
    const std::uint32_t rate = State().SampleRate;
    test::TypeKey(form1, Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(features->record->Recording());
    Record(500);
    c.cause();
    Record(300);
    EXPECT_FALSE(features->record->Recording());
    EXPECT_FALSE(form1.windowTitle().contains(QStringLiteral("recording")));
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(dialogs.errors[0],
              QStringLiteral("Recording stopped: %1; %2 is complete")
                  .arg(QString::fromLatin1(c.reason), QFile::decodeName(features->record->File().c_str())));
    const std::vector<std::int16_t> recorded = ReadBack(features->record->File(), static_cast<int>(rate));
    EXPECT_GE(recorded.size(), 500u * rate / 1000 - 2048);
    EXPECT_GE(StretchOfSignal(recorded, 3000u * rate / 1000, rate), 0);
  }
}

TEST_F(RecorderWindow, ARateChangeStartsTheKeptSecondsAfresh) {
  SetKeep(1);
  Record(1500);
  ASSERT_EQ(features->keep->Kept().size(), 8000u);
  form2.Sample11->click();
  Record(200);
  const std::size_t kept = features->keep->Kept().size();
  EXPECT_GT(kept, 0u);
  EXPECT_LT(kept, 8000u) << "none of the 8000 Hz samples";
  EXPECT_GE(StretchOfSignal(features->keep->Kept(), 1700 * 12, 11025), 0);
}

TEST_F(RecorderWindow, AnUnwritableSnapshotFolderGivesTheMessage) {
  std::ofstream(ProgramFolder() / "plain") << "x";
  form1.UseSnapshotDialogs(dialogs, ProgramFolder() / "plain" / "Images");
  Record(200);
  test::TypeKey(form1, Qt::Key_R, Qt::ControlModifier);
  EXPECT_FALSE(features->record->Recording());
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_TRUE(dialogs.errors[0].startsWith(QStringLiteral("Cannot record: ")));
  EXPECT_TRUE(dialogs.errors[0].contains(QStringLiteral("plain/Images/tavri-"))) << dialogs.errors[0].toStdString();
  Record(200);  // and the window goes on
  EXPECT_FALSE(form1.windowTitle().contains(QStringLiteral("recording")));
}

// The [Record] keys read at start into the section's controls and acted on
// (a FLAC recording), a change in the controls written at close.
class RecorderOptionsFile : public UnstartedWindows {};

TEST_F(RecorderOptionsFile, KeysAreReadAtStartAndWrittenAtClose) {
  const std::filesystem::path file = ProgramFolder() / "tavri.ini";
  std::ofstream(file) << "[Record]\nKeepS=2\nFormat=flac\n";
  backend.SetSignal(Signal);
  test::ScriptedDialogs dialogs;
  InstallKeyboard(form1, form2);
  form1.UseSnapshotDialogs(dialogs, ProgramFolder() / "Images");
  StartShown();
  auto* keep = features->optionsWindow->findChild<QSpinBox*>(QStringLiteral("keepSeconds"));
  auto* format = features->optionsWindow->findChild<QComboBox*>(QStringLiteral("recordFormat"));
  ASSERT_NE(keep, nullptr);
  ASSERT_NE(format, nullptr);
  EXPECT_EQ(keep->value(), 2);
  EXPECT_EQ(format->currentText(), QStringLiteral("FLAC"));

  Record(100);
  test::TypeKey(form1, Qt::Key_R, Qt::ControlModifier);
  Record(400);
  test::TypeKey(form1, Qt::Key_R, Qt::ControlModifier);
  const std::filesystem::path recorded = features->record->File();
  EXPECT_EQ(recorded.extension(), ".flac");
  AudioFileError error;
  auto reader = AudioFileReader::Open(recorded.string(), 0, error);
  ASSERT_NE(reader, nullptr) << error.Message;
  EXPECT_NE(reader->Info().Format.find("FLAC"), std::string::npos) << reader->Info().Format;

  keep->setValue(7);
  format->setCurrentIndex(format->findText(QStringLiteral("WAV")));
  form1.close();
  const OptionsStore stored = ReadOptionsStore(file);
  EXPECT_EQ(stored.Text("Record/KeepS"), "7");
  EXPECT_EQ(stored.Text("Record/Format"), "wav");
}

}  // namespace
}  // namespace tavri
