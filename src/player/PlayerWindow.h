#pragma once
// The "Player" window: the transport of a file played into the analyser.
// Top to bottom: the file's name; Play/Pause; the position slider (one step
// a 512-sample block) with the time "0:12.3 / 4:05.0"; Loop, Speed (1x, 2x,
// 4x, "Fastest"), Listen; "Close file". It only shows what PlayerFeature
// tells it and hands the user's actions to the callbacks set on it.

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

namespace tavri {

class PlayerWindow : public QWidget {
 public:
  explicit PlayerWindow(QWidget* parent);

  // The speed box's entries, in order, and the speeds they stand for
  // (PlaybackClock's: 1, 2, 4, FastestSpeed).
  static constexpr int SpeedCount = 4;
  static int SpeedOfIndex(int index);

  // What the window shows; none of these runs a callback.
  void ShowFile(const QString& name, std::int64_t blocks);
  void ShowPlaying(bool playing);
  void ShowPosition(std::int64_t block, const QString& time);
  void ShowListen(bool listening);
  void ShowLoop(bool loop);
  // The channel box: "Mix" and one entry a channel ("1", "2", ...), shown
  // only for a file of several channels; `channel` 0-based or MixChannels.
  void ShowChannels(int channels, int channel);

  // The user's actions.
  std::function<void()> PlayPressed;
  std::function<void(std::int64_t block)> Sought;  // the slider moved by the user
  std::function<void(bool)> LoopChanged;
  std::function<void(int speed)> SpeedChanged;
  std::function<void(bool)> ListenChanged;
  std::function<void(int channel)> ChannelChanged;  // 0-based, or MixChannels
  std::function<void()> ClosePressed;

  QPushButton* PlayButton;
  QSlider* PositionSlider;
  QLabel* TimeLabel;
  QCheckBox* LoopBox;
  QComboBox* SpeedBox;
  QComboBox* ChannelBox;
  QCheckBox* ListenBox;
  QPushButton* CloseButton;

 private:
  QLabel* fileLabel_;
  bool showing_ = false;  // a Show... call is setting a control
};

}  // namespace tavri
