/*
 * Plays a file into the analyser through the same host calls as a live input. The Player window's
 * callbacks, the open action, the P shortcut and drops on the main window all lead into the same
 * few methods. A BlockSource reads the file, and a PlaybackClock says from the elapsed timer how
 * many blocks are due. The QTimer's Tick feeds each due block to the host (and to the sound output
 * while listening), advances the clock one block at a time, then seeks the source to the clock's
 * position if the two differ. Open suspends capture and sets the host's rate; Close gives both
 * back, and Fail closes before it shows its box.
 */
#include "player/PlayerFeature.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QMimeData>
#include <QShortcut>
#include <QUrl>
#include <QWidget>

#include <string>

#include "features/FeatureHost.h"
#include "platform/audio/SoundOutput.h"
#include "player/PlayerWindow.h"
#include "snapshot/SnapshotDialogs.h"

namespace tavri {
namespace {

// Open sets the caption part under this key and Close clears it with an empty string.
const QString CaptionKey = QStringLiteral("Player");
// The timer's interval at 1x, 2x and 4x, ms: each tick feeds the blocks due
// by then, so this is how late a block may come, not the pace.
constexpr int TickMs = 10;

// The first local file among dropped or dragged data, or an empty path.
QString DroppedFile(const QMimeData* data) {
  // No data gives an empty path, so the drag is refused.
  if (data == nullptr) return {};
  for (const QUrl& url : data->urls()) {
    // A remote URL is passed over, so a later local file in the same drop can still be taken.
    if (url.isLocalFile()) return url.toLocalFile();
  }
  return {};
}

}  // namespace

// Each window callback calls the same method the key or menu does, so the Play button and P both
// end in TogglePlay.
PlayerFeature::PlayerFeature(FeatureHost& host) : host_(host) {
  QWidget& main = host_.MainWindow();
  window_ = new PlayerWindow(&main);
  window_->setWindowFlag(Qt::Tool);
  window_->PlayPressed = [this] { TogglePlay(); };
  window_->Sought = [this](std::int64_t block) { Seek(block); };
  window_->LoopChanged = [this](bool loop) { SetLoop(loop); };
  window_->SpeedChanged = [this](int speed) { SetSpeed(speed); };
  window_->ListenChanged = [this](bool listen) { SetListen(listen); };
  window_->ChannelChanged = [this](int channel) { SetChannel(channel); };
  window_->ClosePressed = [this] { Close(); };

  // With a window shortcut context, Ctrl+Shift+O works wherever the main window is active, not
  // only while the menu is shown.
  openAction_ = new QAction(QStringLiteral("Open audio file..."), &main);
  openAction_->setObjectName(QStringLiteral("openAudioFile"));
  openAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
  openAction_->setShortcutContext(Qt::WindowShortcut);
  openAction_->setToolTip(QStringLiteral("Analyse an audio file in place of the input (Ctrl+Shift+O)"));
  main.addAction(openAction_);
  host_.AddMenuAction(*openAction_);
  host_.AddMenuEntry(QStringLiteral("View"), *openAction_);
  QObject::connect(openAction_, &QAction::triggered, this, [this] { AskAndOpen(); });

  // The Player window is a tool window of the main window, where the main
  // window's shortcuts work too: a second P there would make both ambiguous.
  QObject::connect(new QShortcut(QKeySequence(Qt::Key_P), &main), &QShortcut::activated, this,
                   [this] { TogglePlay(); });

  // The event filter below sees the main window's DragEnter, Drop and Close; without
  // setAcceptDrops no drop would reach it.
  main.setAcceptDrops(true);
  main.installEventFilter(this);
  // The timer is only configured here and started by TogglePlay. The elapsed timer runs from
  // construction, and the clock uses only differences of its times.
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
  timer_.setInterval(TickMs);
  elapsed_.start();
}

PlayerFeature::~PlayerFeature() = default;

void PlayerFeature::AskAndOpen() {
  // Cancelling gives no value, and then nothing is opened.
  const std::optional<QString> chosen = host_.Dialogs().AskPictureName(
      QFile::decodeName(host_.SnapshotFolder().c_str()),
      {QStringLiteral("Audio files (*.wav *.flac *.ogg *.oga *.mp3)"), QStringLiteral("All files (*)")});
  if (chosen) Open(std::filesystem::path(QFile::encodeName(*chosen).toStdString()));
}

bool PlayerFeature::Open(const std::filesystem::path& path) {
  AudioFileError error;
  // The file is opened before anything else is touched, so a file that fails leaves the one
  // already open playing.
  std::unique_ptr<BlockSource> source = BlockSource::Open(path.string(), error);
  if (!source) {
    ShowError(QStringLiteral("Cannot play %1").arg(QString::fromStdString(error.Message)));
    return false;
  }
  // The timer and the output of any file open before go first: the output was opened at that
  // file's rate.
  Stop();
  output_.reset();
  window_->ShowListen(false);
  source_ = std::move(source);
  // With a file already open, capture is still suspended and is not suspended twice.
  if (!host_.CaptureSuspended()) host_.SuspendCapture();
  const std::uint32_t rate = source_->Rate();
  host_.SetSourceRate(rate, QStringLiteral("File: %1 Hz").arg(rate));

  // A fresh clock starts paused at block 0. Loop and speed are taken from the window, so they
  // carry over from one file to the next.
  clock_.emplace(source_->Blocks(), rate);
  clock_->SetLoop(window_->LoopBox->isChecked());
  clock_->SetSpeed(PlayerWindow::SpeedOfIndex(window_->SpeedBox->currentIndex()), NowMs());
  fileName_ = QFileInfo(QFile::decodeName(path.c_str())).fileName();
  host_.SetCaptionPart(CaptionKey, QStringLiteral(" - %1").arg(fileName_));
  window_->ShowFile(fileName_, source_->Blocks());
  window_->ShowChannels(source_->Channels(), source_->Channel());
  host_.ShowHelperWindow(QStringLiteral("Player"), *window_);
  // The clock is paused, so this starts playback at block 0.
  TogglePlay();
  return true;
}

void PlayerFeature::Close() {
  if (!IsOpen()) return;
  Stop();
  output_.reset();
  window_->ShowListen(false);
  source_.reset();
  clock_.reset();
  window_->hide();
  host_.SetCaptionPart(CaptionKey, {});
  host_.ClearSourceRate();
  // While the main window closes, capture is shut down rather than given back, so the rates are
  // not probed.
  if (host_.Closing()) return;
  host_.ProbeRates();
  host_.KeepAcceptedRate();
  // A refused open leaves capture suspended, as after a lost input: the
  // input choice's recovery tries again.
  (void)host_.ResumeCapture();
}

void PlayerFeature::TogglePlay() {
  if (!IsOpen()) return;
  // A pause stops the timer only; the output stays open, so Listen is still ticked on resume.
  if (clock_->Playing()) {
    clock_->Pause();
    Stop();
  } else {
    clock_->Play(NowMs());
    // The source can stand elsewhere than the clock, for example after Loop wrapped the clock to 0
    // at the end; it is sought only when the two differ.
    if (source_->Position() != clock_->Position() && !source_->Seek(clock_->Position())) {
      Fail(QString::fromStdString(source_->Error()->Message));
      return;
    }
    host_.RestartThroughput();
    // At interval 0 the timer fires each time the event loop has nothing else to do, which gives
    // the Fastest pace.
    timer_.start(clock_->Speed() == FastestSpeed ? 0 : TickMs);
  }
  window_->ShowPlaying(clock_->Playing());
  ShowPosition();
}

void PlayerFeature::Seek(std::int64_t block) {
  if (!IsOpen()) return;
  clock_->Seek(block, NowMs());
  // The source goes to the clock's position, which the clock has limited to 0..Blocks(), not to
  // the raw slider value.
  if (!source_->Seek(clock_->Position())) {
    Fail(QString::fromStdString(source_->Error()->Message));
    return;
  }
  if (output_) output_->Flush();
  ShowPosition();
}

void PlayerFeature::SetChannel(int channel) {
  if (!IsOpen()) return;
  if (!source_->SetChannel(channel)) {
    Fail(QString::fromStdString(source_->Error()->Message));
    return;
  }
  window_->ShowChannels(source_->Channels(), source_->Channel());
}

void PlayerFeature::SetLoop(bool loop) {
  // The box is set even with no file open, because Open reads LoopBox for the next file.
  window_->ShowLoop(loop);
  if (clock_) clock_->SetLoop(loop);
}

void PlayerFeature::SetSpeed(int speed) {
  // This is the inverse of SpeedOfIndex: 2 gives 1, 4 gives 2, FastestSpeed gives 3, and any other
  // speed gives 0 (1x).
  const int index = speed == 2 ? 1 : speed == 4 ? 2 : speed == FastestSpeed ? 3 : 0;
  // setCurrentIndex runs the box's handler, which calls SetSpeed again with the same speed. On
  // that second call the index already matches, so the recursion stops.
  if (window_->SpeedBox->currentIndex() != index) window_->SpeedBox->setCurrentIndex(index);  // comes back here
  // Away from 1x, Listen cannot be ticked, and listening already on is ended.
  window_->ListenBox->setEnabled(speed == 1);
  if (speed != 1 && output_) SetListen(false);
  if (!clock_) return;
  clock_->SetSpeed(speed, NowMs());
  // A paused player keeps its timer stopped; a running one takes the new interval at once.
  if (timer_.isActive()) timer_.setInterval(speed == FastestSpeed ? 0 : TickMs);
}

bool PlayerFeature::SetListen(bool listen) {
  // Turning listening off always succeeds, with or without a file.
  if (!listen) {
    output_.reset();
    window_->ShowListen(false);
    return true;
  }
  if (output_) return true;
  bool listening = false;
  if (!IsOpen()) {
    ShowError(QStringLiteral("Cannot listen: no audio file is open"));
  } else if (clock_->Speed() != 1) {
    ShowError(QStringLiteral("Cannot listen: only at 1x"));
  } else {
    std::string error;
    output_ = SoundOutput::Open(source_->Rate(), error);
    listening = output_ != nullptr;
    if (!listening) ShowError(QStringLiteral("Cannot listen: %1").arg(QString::fromStdString(error)));
  }
  // The box shows the outcome, so a refused tick clears itself.
  window_->ShowListen(listening);
  return listening;
}

void PlayerFeature::Tick() {
  // The timer can still fire after Close, or while the main window is closing.
  if (!IsOpen() || host_.Closing()) {
    Stop();
    return;
  }
  // Due is capped at MaxCatchUpBlocks, so one tick feeds at most 20 blocks.
  const std::int64_t due = clock_->Due(NowMs());
  SampleBlock block;
  for (std::int64_t n = 0; n < due; ++n) {
    if (!source_->Read(block)) {
      if (source_->Error()) {
        Fail(QString::fromStdString(source_->Error()->Message));
        return;
      }
      // Fewer frames than the header promised, read to their end cleanly.
      clock_->Seek(clock_->Blocks(), NowMs());
      // Advance(0) at Blocks() runs the clock's end handling: it wraps to 0 with Loop, or pauses
      // without.
      clock_->Advance(0);
      break;
    }
    host_.FeedBlock(block.data());
    if (output_) {
      std::string error;
      // A failed write ends listening only; the analyser goes on being fed.
      if (!output_->Write(block, error)) {
        output_.reset();
        window_->ShowListen(false);
        ShowError(QStringLiteral("Listening stopped: %1").arg(QString::fromStdString(error)));
      }
    }
    // A box shown by a feature runs the event loop: the file may be closed
    // by then.
    if (!IsOpen()) return;
    // The clock moves one block per block fed, so an early return leaves it on the last block that
    // really played.
    clock_->Advance(1);
  }
  // With 100 blocks and Loop, feeding block 99 moves the clock to 100, where it wraps to 0 while
  // the source stays at 100; this seek brings the source back to 0.
  if (source_->Position() != clock_->Position() && !source_->Seek(clock_->Position())) {
    Fail(QString::fromStdString(source_->Error()->Message));
    return;
  }
  // The clock paused itself at the end without Loop, so the timer stops and the button reads Play.
  if (!clock_->Playing()) {
    Stop();
    window_->ShowPlaying(false);
  }
  ShowPosition();
}

bool PlayerFeature::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter: {
      auto* drag = static_cast<QDragEnterEvent*>(event);
      // A drag without a local file is left to the main window.
      if (DroppedFile(drag->mimeData()).isEmpty()) return false;
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const QString file = DroppedFile(drop->mimeData());
      if (file.isEmpty()) return false;
      drop->acceptProposedAction();
      Open(std::filesystem::path(QFile::encodeName(file).toStdString()));
      return true;
    }
    // Close() is not called here, so the rates are not probed and capture is not resumed.
    // Returning false lets the window's close go on.
    case QEvent::Close:
      // The main window closes: capture is shut down next, not resumed.
      Stop();
      output_.reset();
      source_.reset();
      clock_.reset();
      window_->hide();
      return false;
    default: return QObject::eventFilter(watched, event);
  }
}

void PlayerFeature::ShowPosition() {
  if (!IsOpen()) return;
  const std::uint32_t rate = source_->Rate();
  // The last block may be partial. A file of 1000 frames ends at position 2; 2 * 512 = 1024, which
  // is cut back to 1000.
  const std::int64_t played = std::min(clock_->Position() * BufferSamples, source_->Frames());
  window_->ShowPosition(clock_->Position(),
                        QStringLiteral("%1 / %2").arg(QString::fromStdString(PlayTimeText(played, rate)),
                                                      QString::fromStdString(PlayTimeText(source_->Frames(), rate))));
}

void PlayerFeature::Stop() {
  // Only the timer stops; the clock, the source and the output stay as they are.
  timer_.stop();
}

// Playback stops and the file is closed, the live input back, and then the
// box: its event loop must find nothing left to play.
void PlayerFeature::Fail(const QString& why) {
  Close();
  ShowError(QStringLiteral("Playing stopped: %1").arg(why));
}

void PlayerFeature::ShowError(const QString& text) {
  host_.Dialogs().ShowError(text);
}

}  // namespace tavri
