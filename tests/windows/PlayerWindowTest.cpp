// Playing an audio file in the real windows over the simulated device: files
// written by libsndfile and by sox with tones at known frequencies, opened
// by the open dialog (Ctrl+Shift+O), a drop on the main window and the
// feature's own Open; the tone read at the file's rate by the CW tracking's
// mark read-out; the settings window's rate buttons and note; the caption
// beside the recording's; P, seek, loop, the end; closing, which gives the
// live input back; and every kind of bad file, which leaves it running.

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QUrl>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "WindowsFixture.h"
#include "input/InputFeature.h"
#include "platform/audio/InputDevices.h"
#include "player/PlayerFeature.h"
#include "player/PlayerWindow.h"
#include "recorder/RecordFeature.h"
#include "recording/AudioFileWriter.h"
#include "settings/ConfigFile.h"
#include "shell/Shortcuts.h"
#include "snapshot/ScriptedDialogs.h"
#include "support/KeyTyping.h"
#include "support/ToneSignals.h"

namespace tavri {
namespace {

class PlayerWindowTest : public UnstartedWindows {
 protected:
  PlayerWindowTest() {
    InstallKeyboard(form1, form2);
    form1.UseSnapshotDialogs(dialogs, ProgramFolder() / "Images");
    StartShown();
    Record(200);
  }

  PlayerFeature& Player() { return *features->player; }
  PlayerWindow& Window() { return Player().Window(); }

  std::filesystem::path File(const std::string& name) const { return ProgramFolder() / name; }

  // A mono 16-bit WAV written by libsndfile: a tone of `hz` at half scale.
  std::filesystem::path WriteTone(const std::string& name, std::uint32_t rate, double hz, double seconds) const {
    const auto samples = test::Tone(hz, rate, static_cast<int>(rate * seconds), 16000);
    std::string error;
    auto writer = AudioFileWriter::Create(File(name), static_cast<int>(rate), AudioFileFormat::Wav, error);
    EXPECT_NE(writer, nullptr) << error;
    if (writer) {
      writer->Append(samples);
      writer->Close();
    }
    return File(name);
  }

  // The same made by sox, an independent program: stereo, 24-bit, so the
  // reader mixes and scales it.
  std::filesystem::path SoxTone(const std::string& name, std::uint32_t rate, double hz, double seconds) const {
    const std::string command = "sox -r " + std::to_string(rate) + " -n -b 24 -c 2 '" + File(name).string() +
                                "' synth " + std::to_string(seconds) + " sine " + std::to_string(hz) + " vol 0.5 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return File(name);
  }

  static void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // Runs the event loop until `done` or `ms` of real time have passed.
  template <typename Done>
  static bool WaitFor(Done done, int ms = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) QTest::qWait(5);
    return done();
  }

  void ChooseSpeed(int index) { Window().SpeedBox->setCurrentIndex(index); }
  double MarkHz() const { return form1.MarkLabel->Caption().toDouble(); }
  bool LiveCaptureRuns() const { return backend.IsRunning() && !features->host.CaptureSuspended(); }

  // Whether the simulated device's buffers reach the display: its noise
  // changes the trace within a second of recording.
  bool LiveBuffersArrive() {
    backend.SetSignal(SimulatedSignal::Noise(8000, 7));
    const Polyline before = State().SpecPoints;
    Record(1000);
    return State().SpecPoints != before;
  }

  test::ScriptedDialogs dialogs;
};

// The tone is found where the file's rate puts it: 3000 Hz at 16000, 30000
// Hz at 96000 (sox, stereo 24-bit) and 70000 Hz at 192000 (half that rate,
// 96000, lies beyond 16 bits).
TEST_F(PlayerWindowTest, TheToneIsReadAtTheFilesRate) {
  struct Case {
    std::uint32_t rate;
    double hz;
    bool sox;
  };
  form1.cwbutton->click();
  ChooseSpeed(3);  // Fastest
  for (const Case c : {Case{16000, 3000, false}, Case{96000, 30000, true}, Case{192000, 70000, false}}) {
    SCOPED_TRACE(c.rate);
    const std::string name = "tone-" + std::to_string(c.rate) + ".wav";
    const auto path = c.sox ? SoxTone(name, c.rate, c.hz, 1) : WriteTone(name, c.rate, c.hz, 1);
    ASSERT_TRUE(Player().Open(path));
    ASSERT_TRUE(WaitFor([&] { return Player().Position() >= 20; }));
    EXPECT_EQ(State().SampleRate, c.rate);
    EXPECT_EQ(State().HalfRate, c.rate / 2);
    EXPECT_EQ(State().Bandwidth, c.rate / 2);
    EXPECT_EQ(form1.MaxAudioFreq->Caption(), QString::number(c.rate / 2));
    EXPECT_NEAR(MarkHz(), c.hz, State().HzPerBin) << form1.MarkLabel->Caption().toStdString();
    EXPECT_EQ(form2.SamplingGroup->title(), QStringLiteral("File: %1 Hz").arg(c.rate));
    for (const RadioButton* button : form2.RateButtons()) EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(form1.windowTitle().endsWith(QStringLiteral(" - ") + QString::fromStdString(name)))
        << form1.windowTitle().toStdString();
    EXPECT_TRUE(Window().isVisible());
    EXPECT_FALSE(backend.IsRunning());
  }
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PlayerWindowTest, ClosingGivesTheLiveInputBackAtTheCheckedRate) {
  form2.Sample11->click();
  Record(200);
  const QString caption = form1.windowTitle();
  ASSERT_TRUE(Player().Open(WriteTone("a.wav", 16000, 1000, 1)));
  EXPECT_FALSE(backend.IsRunning());
  Window().CloseButton->click();
  HandleEvents();
  EXPECT_FALSE(Player().IsOpen());
  EXPECT_FALSE(Window().isVisible());
  EXPECT_TRUE(LiveCaptureRuns());
  EXPECT_EQ(backend.OpenRate(), 11025u);
  EXPECT_EQ(State().SampleRate, 11025u);
  EXPECT_EQ(form1.windowTitle(), caption);
  EXPECT_EQ(form2.SamplingGroup->title(), QStringLiteral("Sampling"));
  EXPECT_TRUE(form2.Sample11->isChecked());
  for (const RadioButton* button : form2.RateButtons()) EXPECT_TRUE(button->isEnabled());
  EXPECT_TRUE(LiveBuffersArrive());
}

// Choosing an input while a file plays leaves the file the only source;
// the input chosen takes over once the file is closed.
TEST_F(PlayerWindowTest, AnInputChosenWhileAFilePlaysWaitsForTheFileToClose) {
  Record(200);
  const QString caption = form1.windowTitle();
  ASSERT_TRUE(Player().Open(WriteTone("a.wav", 16000, 1000, 1)));
  features->input->ChooseInput(std::string(DefaultInputId));
  HandleEvents();
  EXPECT_FALSE(backend.IsRunning());
  EXPECT_EQ(State().SampleRate, 16000u);
  EXPECT_EQ(form2.SamplingGroup->title(), QStringLiteral("File: 16000 Hz"));
  for (const RadioButton* button : form2.RateButtons()) EXPECT_FALSE(button->isEnabled());
  EXPECT_TRUE(form1.windowTitle().endsWith(QStringLiteral(" - a.wav"))) << form1.windowTitle().toStdString();
  Window().CloseButton->click();
  HandleEvents();
  EXPECT_TRUE(LiveCaptureRuns());
  EXPECT_EQ(form1.windowTitle(), caption);
  EXPECT_TRUE(LiveBuffersArrive());
}

TEST_F(PlayerWindowTest, CtrlShiftOAndTheMenuAskForTheFile) {
  const auto path = WriteTone("menu.wav", 16000, 1000, 1);
  dialogs.pictureAnswers.push_back(QFile::decodeName(path.c_str()));
  test::TypeKey(form1, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(Player().IsOpen());
  ASSERT_EQ(dialogs.pictureCalls.size(), 1u);
  EXPECT_TRUE(dialogs.pictureCalls[0].filters.join(' ').contains(QStringLiteral("*.wav")));
  Player().Close();

  dialogs.pictureAnswers.push_back(std::nullopt);  // Cancel
  bool inMenu = false;
  for (QAction* action : form1.Panel3->actions()) {
    if (action->text() != QStringLiteral("Open audio file...")) continue;
    inMenu = true;
    action->trigger();
  }
  EXPECT_TRUE(inMenu);
  EXPECT_FALSE(Player().IsOpen());
  HandleEvents();
  EXPECT_TRUE(LiveCaptureRuns());
}

TEST_F(PlayerWindowTest, AFileDroppedOnTheMainWindowOpens) {
  const auto path = WriteTone("dropped.wav", 16000, 1000, 1);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QFile::decodeName(path.c_str()))});
  QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form1, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form1, &drop);
  EXPECT_TRUE(Player().IsOpen());
  EXPECT_TRUE(form1.windowTitle().endsWith(QStringLiteral(" - dropped.wav")));

  QMimeData text;
  text.setText(QStringLiteral("not a file"));
  QDragEnterEvent refused(QPoint(50, 50), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form1, &refused);
  EXPECT_FALSE(refused.isAccepted());
}

TEST_F(PlayerWindowTest, PPausesAndPlaysAndSpaceStillFreezes) {
  ASSERT_TRUE(Player().Open(WriteTone("p.wav", 16000, 1000, 5)));
  EXPECT_TRUE(Player().Playing());
  EXPECT_EQ(Window().PlayButton->text(), QStringLiteral("Pause"));
  ASSERT_TRUE(WaitFor([&] { return Player().Position() >= 3; }));
  test::TypeKey(form1, Qt::Key_P);
  EXPECT_FALSE(Player().Playing());
  EXPECT_EQ(Window().PlayButton->text(), QStringLiteral("Play"));
  const std::int32_t counted = State().BufferCount;
  const std::int64_t at = Player().Position();
  QTest::qWait(300);
  EXPECT_EQ(State().BufferCount, counted);
  EXPECT_EQ(Player().Position(), at);

  test::TypeKey(Window(), Qt::Key_P);
  EXPECT_TRUE(Player().Playing());
  test::TypeKey(form1, Qt::Key_Space);
  EXPECT_TRUE(form1.Onbutton->Down());
  EXPECT_TRUE(Player().Playing());
  EXPECT_TRUE(WaitFor([&] { return Player().Position() > at + 2; }));
}

TEST_F(PlayerWindowTest, TheSliderSeeksAndTheTimeFollows) {
  ASSERT_TRUE(Player().Open(WriteTone("seek.wav", 16000, 1000, 10)));  // 313 blocks
  test::TypeKey(form1, Qt::Key_P);
  EXPECT_EQ(Window().TimeLabel->text(), QStringLiteral("0:00.0 / 0:10.0"));
  Window().PositionSlider->setValue(125);  // as the user's drag does
  EXPECT_EQ(Player().Position(), 125);
  EXPECT_EQ(Window().TimeLabel->text(), QStringLiteral("0:04.0 / 0:10.0"));
  test::TypeKey(form1, Qt::Key_P);
  ASSERT_TRUE(WaitFor([&] { return Player().Position() >= 128; }));
  EXPECT_LT(Player().Position(), 200);
  EXPECT_GE(Window().PositionSlider->value(), 128);
}

// A stereo file made by sox, 1000 Hz on the left and 3000 Hz on the right:
// the channel box picks either from where the file is; a mono file has no
// box.
TEST_F(PlayerWindowTest, TheChannelBoxPicksOneChannelOfAStereoFile) {
  form1.cwbutton->click();
  const auto path = File("stereo.wav");
  const std::string command =
      "sox -r 16000 -c 2 -n -b 16 '" + path.string() + "' synth 8 sine 1000 sine 3000 vol 0.5 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  ASSERT_TRUE(Player().Open(path));
  EXPECT_TRUE(Window().ChannelBox->isVisibleTo(&Window()));
  EXPECT_EQ(Window().ChannelBox->count(), 3);
  EXPECT_EQ(Window().ChannelBox->currentText(), QStringLiteral("Mix"));
  for (const auto& [index, hz] : {std::pair{2, 3000.0}, std::pair{1, 1000.0}, std::pair{2, 3000.0}}) {
    SCOPED_TRACE(index);
    Window().ChannelBox->setCurrentIndex(index);
    const std::int64_t from = Player().Position();
    ASSERT_TRUE(WaitFor([&] { return Player().Position() >= from + 20; }));
    EXPECT_NEAR(MarkHz(), hz, State().HzPerBin) << form1.MarkLabel->Caption().toStdString();
  }
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();

  ASSERT_TRUE(Player().Open(WriteTone("mono.wav", 16000, 1000, 1)));
  EXPECT_FALSE(Window().ChannelBox->isVisibleTo(&Window()));
}

TEST_F(PlayerWindowTest, TheEndPausesThereOrLoops) {
  ChooseSpeed(3);
  ASSERT_TRUE(Player().Open(WriteTone("short.wav", 16000, 1000, 0.2)));  // 7 blocks, the last partial
  ASSERT_TRUE(WaitFor([&] { return !Player().Playing(); }));
  EXPECT_EQ(Player().Position(), 7);
  EXPECT_EQ(Window().PlayButton->text(), QStringLiteral("Play"));
  EXPECT_EQ(Window().TimeLabel->text(), QStringLiteral("0:00.2 / 0:00.2"));
  EXPECT_TRUE(Player().IsOpen());

  Window().LoopBox->click();
  ChooseSpeed(0);  // 1x: 224 ms a round
  Window().PlayButton->click();
  std::int64_t last = 0;
  int wraps = 0;
  EXPECT_TRUE(WaitFor([&] {
    const std::int64_t position = Player().Position();
    if (position < last) ++wraps;
    last = position;
    return wraps >= 3;
  }));
  EXPECT_TRUE(Player().Playing());
}

// The recording's part and the file's stand side by side, each removed by
// its owner alone.
TEST_F(PlayerWindowTest, TheCaptionNamesTheFileBesideTheRecording) {
  const QString built = form1.windowTitle();
  test::TypeKey(form1, Qt::Key_R, Qt::ControlModifier);
  Record(300);
  ASSERT_TRUE(features->record->Recording());
  ASSERT_TRUE(Player().Open(WriteTone("rec.wav", 8000, 1000, 3)));
  ASSERT_TRUE(WaitFor([&] { return Player().Position() >= 10; }));
  EXPECT_TRUE(form1.windowTitle().startsWith(built + QStringLiteral(" - rec.wav - recording 0:")))
      << form1.windowTitle().toStdString();
  test::TypeKey(form1, Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(form1.windowTitle(), built + QStringLiteral(" - rec.wav"));
  Player().Close();
  EXPECT_EQ(form1.windowTitle(), built);
}

TEST_F(PlayerWindowTest, ListenIsOnlyAt1xAndAFailingOutputUnticksIt) {
  ASSERT_TRUE(Player().Open(WriteTone("listen.wav", 16000, 1000, 2)));
  ChooseSpeed(1);
  EXPECT_FALSE(Window().ListenBox->isEnabled());
  ChooseSpeed(0);
  ASSERT_TRUE(Window().ListenBox->isEnabled());
  qputenv("PULSE_SERVER", "unix:/nonexistent/tavri-no-server");
  Window().ListenBox->click();
  qunsetenv("PULSE_SERVER");
  EXPECT_FALSE(Window().ListenBox->isChecked());
  EXPECT_FALSE(Player().Listening());
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_TRUE(dialogs.errors[0].startsWith(QStringLiteral("Cannot listen: "))) << dialogs.errors[0].toStdString();
  EXPECT_TRUE(Player().Playing());
}

// Each kind of bad file: the box names the file and the reason, and the live
// input goes on at its rate.
TEST_F(PlayerWindowTest, ABadFileSaysWhyAndTheLiveInputGoesOn) {
  const std::string riff = std::string("RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00", 20);
  struct Case {
    const char* name;
    std::string bytes;  // none: the file is not written
    const char* reason;
  };
  const Case cases[] = {
      {"missing.wav", {}, ""},
      {"empty.wav", std::string(), ""},
      {"cut.wav", riff, ""},
      {"garbage.wav", std::string(3000, '\x5a'), ""},
      {"text.mp3", "just some text, not sound\n", ""},
      // PCM, 70000 channels, 8000 Hz: an absurd header.
      {"absurd.wav",
       riff + std::string("\x01\x00\x70\x11\x40\x1f\x00\x00\x80\x3e\x00\x00\x02\x00\x10\x00", 16) +
           std::string("data\x04\x00\x00\x00\x00\x00\x00\x00", 12),
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (std::string(c.name) != "missing.wav") WriteBytes(File(c.name), c.bytes);
    dialogs.errors.clear();
    EXPECT_FALSE(Player().Open(File(c.name)));
    ASSERT_EQ(dialogs.errors.size(), 1);
    const QString message = dialogs.errors[0];
    EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot play ") + QFile::decodeName(File(c.name).c_str()) +
                                   QStringLiteral(": ")))
        << message.toStdString();
    EXPECT_GT(message.size(), QStringLiteral("Cannot play : ").size() + File(c.name).string().size() + 5);
    EXPECT_FALSE(Player().IsOpen());
    EXPECT_TRUE(LiveCaptureRuns());
    EXPECT_EQ(State().SampleRate, 8000u);
    EXPECT_EQ(form2.SamplingGroup->title(), QStringLiteral("Sampling"));
  }
  EXPECT_TRUE(LiveBuffersArrive());
}

// A file cut short on the disk while it plays: the box, and the live input
// back.
TEST_F(PlayerWindowTest, AFileThatBreaksWhilePlayingStopsWithItsReason) {
  const auto path = WriteTone("breaks.wav", 16000, 1000, 10);
  ASSERT_TRUE(Player().Open(path));
  test::TypeKey(form1, Qt::Key_P);
  std::filesystem::resize_file(path, 44 + 2 * 16000);  // one second left
  ChooseSpeed(3);
  test::TypeKey(form1, Qt::Key_P);
  ASSERT_TRUE(WaitFor([&] { return !Player().IsOpen(); }));
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_TRUE(dialogs.errors[0].startsWith(QStringLiteral("Playing stopped: ") + QFile::decodeName(path.c_str())))
      << dialogs.errors[0].toStdString();
  HandleEvents();
  EXPECT_TRUE(LiveCaptureRuns());
  EXPECT_EQ(State().SampleRate, 8000u);
}

// The main window's close ends the playing; the settings are written as
// after any close, with the rate memory of the live input.
TEST_F(PlayerWindowTest, ClosingTheMainWindowEndsThePlaying) {
  form2.Sample22->click();
  Record(200);
  const std::uint16_t liveBandwidth = State().SpecData.SpecBW;  // 5512: a quarter of 22050
  ASSERT_TRUE(Player().Open(WriteTone("last.wav", 96000, 1000, 2)));
  form1.close();
  HandleEvents();
  EXPECT_TRUE(form1.HasClosed());
  EXPECT_FALSE(Player().IsOpen());
  EXPECT_FALSE(Window().isVisible());
  EXPECT_FALSE(backend.IsOpen());
  TSpecData saved;
  ASSERT_EQ(ReadSpecData(saved, ConfigFile(), SliderMaxima{100, 100, 100}), 0);
  EXPECT_EQ(saved.SpecRate, 22050);
  EXPECT_EQ(saved.SpecBW, liveBandwidth);
}

}  // namespace
}  // namespace tavri
