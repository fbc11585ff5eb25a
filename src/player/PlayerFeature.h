#pragma once
// Plays an audio file into the analyser in place of the live input. A file
// is opened by "Open audio file..." in the toolbar's right-click menu,
// Ctrl+Shift+O, a file dropped on the main window, or `tavri FILE`. While it
// is open capture is suspended, the analyser runs at the file's rate (shown
// by the settings window's greyed rate buttons as "File: 16000 Hz"), the
// caption names the file, and the "Player" window plays it: 512 samples at a
// time through the same road as a captured buffer, paced by a timer on the
// user-interface thread at 1x, 2x or 4x the file's rate, or "Fastest" (the
// next block as soon as the event loop is free and the last one is drawn).
// P plays and pauses (Space still freezes the display). At the end playback
// pauses, or starts again with Loop. "Listen" plays the file through the
// default output at 1x.
//
// Closing the file (its button, another file, the main window's close)
// gives the live input back: the rates are probed again, the checked rate
// is kept where the input accepts it, and capture resumes.
//
// A file that cannot be read, or that breaks off while playing, shows the
// error box with its name and the reason; the live input goes on.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "features/Feature.h"
#include "player/BlockSource.h"
#include "player/PlaybackClock.h"

class QAction;

namespace tavri {

class FeatureHost;
class PlayerWindow;
class SoundOutput;

class PlayerFeature final : public QObject, public Feature {
 public:
  // `host` must outlive the feature.
  explicit PlayerFeature(FeatureHost& host);
  ~PlayerFeature() override;

  // Opens `path` (closing a file open before) and shows the Player window,
  // paused at the start; true once open. A file that cannot be read: the
  // error box, and nothing else changes.
  bool Open(const std::filesystem::path& path);
  // Asks for a file in the open dialog and opens it.
  void AskAndOpen();
  // Closes the open file and resumes the live input; nothing without one.
  void Close();
  bool IsOpen() const { return source_ != nullptr; }

  void TogglePlay();
  bool Playing() const { return clock_ && clock_->Playing(); }
  // Moves to block `block` of the file.
  void Seek(std::int64_t block);
  // The next block to play, 0..blocks of the file.
  std::int64_t Position() const { return clock_ ? clock_->Position() : 0; }
  void SetLoop(bool loop);
  // Analyses `channel` of the file (0-based) from the position on, or the
  // channels mixed (MixChannels, as a file opens).
  void SetChannel(int channel);
  // 1, 2, 4 or FastestSpeed.
  void SetSpeed(int speed);
  // Listening through the default output; refused (false, with a message)
  // away from 1x or when the output cannot be opened.
  bool SetListen(bool listen);
  bool Listening() const { return output_ != nullptr; }

  // Plays what is due now (the timer's tick).
  void Tick();

  PlayerWindow& Window() { return *window_; }
  QAction& OpenAction() { return *openAction_; }

 protected:
  // Files dropped on the main window; its close.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowPosition();
  // Stops the timer and the output at the end or on a failure.
  void Stop();
  void Fail(const QString& why);
  void ShowError(const QString& text);
  std::int64_t NowMs() const { return elapsed_.elapsed(); }

  FeatureHost& host_;
  PlayerWindow* window_;  // owned by the main window
  QAction* openAction_;   // owned by the main window
  QTimer timer_;
  QElapsedTimer elapsed_;
  std::unique_ptr<BlockSource> source_;
  std::optional<PlaybackClock> clock_;
  std::unique_ptr<SoundOutput> output_;
  QString fileName_;
};

}  // namespace tavri
