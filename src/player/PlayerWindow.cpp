/*
 * Builds the Player window's controls and turns each control's signal into one of the
 * std::function callbacks; a callback that is not set is skipped. The Show... methods set controls
 * from the feature's state without running the callbacks. The slider is muted by a QSignalBlocker,
 * and the check and channel boxes by the showing_ flag that their handlers test. The speed box's
 * handler has no such test, so setting its index from code calls SpeedChanged.
 */
#include "player/PlayerWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "player/PlaybackClock.h"
#include "recording/AudioFileReader.h"

namespace tavri {

PlayerWindow::PlayerWindow(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Player"));
  fileLabel_ = new QLabel(this);
  fileLabel_->setObjectName(QStringLiteral("file"));
  PlayButton = new QPushButton(QStringLiteral("Play"), this);
  PlayButton->setObjectName(QStringLiteral("play"));
  PlayButton->setToolTip(QStringLiteral("Play or pause the file (P)"));
  PositionSlider = new QSlider(Qt::Horizontal, this);
  PositionSlider->setObjectName(QStringLiteral("position"));
  PositionSlider->setMinimumWidth(240);
  TimeLabel = new QLabel(this);
  TimeLabel->setObjectName(QStringLiteral("time"));
  LoopBox = new QCheckBox(QStringLiteral("Loop"), this);
  LoopBox->setObjectName(QStringLiteral("loop"));
  SpeedBox = new QComboBox(this);
  SpeedBox->setObjectName(QStringLiteral("speed"));
  SpeedBox->addItems({QStringLiteral("1x"), QStringLiteral("2x"), QStringLiteral("4x"), QStringLiteral("Fastest")});
  SpeedBox->setToolTip(QStringLiteral("Fastest: each buffer as soon as the display has drawn the last"));
  ChannelBox = new QComboBox(this);
  ChannelBox->setObjectName(QStringLiteral("channel"));
  ChannelBox->setToolTip(QStringLiteral("The channels mixed, or the one channel analysed"));
  ChannelBox->setAccessibleName(QStringLiteral("Channel"));
  // The box stays hidden until ShowChannels finds a file of more than one channel.
  ChannelBox->hide();
  ListenBox = new QCheckBox(QStringLiteral("Listen"), this);
  ListenBox->setObjectName(QStringLiteral("listen"));
  ListenBox->setToolTip(QStringLiteral("Play the file through the default output (at 1x only)"));
  CloseButton = new QPushButton(QStringLiteral("Close file"), this);
  CloseButton->setObjectName(QStringLiteral("close"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fileLabel_);
  auto* position = new QHBoxLayout;
  position->addWidget(PlayButton);
  position->addWidget(PositionSlider, 1);
  position->addWidget(TimeLabel);
  layout->addLayout(position);
  auto* options = new QHBoxLayout;
  options->addWidget(LoopBox);
  options->addWidget(SpeedBox);
  options->addWidget(ChannelBox);
  options->addWidget(ListenBox);
  options->addStretch(1);
  options->addWidget(CloseButton);
  layout->addLayout(options);

  // The callbacks are public and may be unset, so each signal goes through this check.
  const auto call = [](const auto& callback, auto... arguments) {
    if (callback) callback(arguments...);
  };
  connect(PlayButton, &QPushButton::clicked, this, [this, call] { call(PlayPressed); });
  // valueChanged from a user's drag, click or key; ShowPosition blocks it.
  connect(PositionSlider, &QSlider::valueChanged, this,
          [this, call](int value) { call(Sought, static_cast<std::int64_t>(value)); });
  connect(LoopBox, &QCheckBox::toggled, this, [this, call](bool on) {
    if (!showing_) call(LoopChanged, on);
  });
  // Unlike the boxes around it, this handler has no showing_ test, so PlayerFeature::SetSpeed
  // setting the index comes back through here.
  connect(SpeedBox, &QComboBox::currentIndexChanged, this,
          [this, call](int index) { call(SpeedChanged, SpeedOfIndex(index)); });
  connect(ChannelBox, &QComboBox::currentIndexChanged, this, [this, call](int index) {
    // clear() in ShowChannels emits index -1, and that is skipped. Index 0 is Mix, and index n is
    // channel n-1: the entry "2" at index 2 gives channel 1.
    if (!showing_ && index >= 0) call(ChannelChanged, index == 0 ? MixChannels : index - 1);
  });
  connect(ListenBox, &QCheckBox::toggled, this, [this, call](bool on) {
    if (!showing_) call(ListenChanged, on);
  });
  connect(CloseButton, &QPushButton::clicked, this, [this, call] { call(ClosePressed); });
}

// Indexes outside 1..3, -1 included, give 1x.
int PlayerWindow::SpeedOfIndex(int index) {
  switch (index) {
    case 1: return 2;
    case 2: return 4;
    case 3: return FastestSpeed;
    default: return 1;
  }
}

void PlayerWindow::ShowFile(const QString& name, std::int64_t blocks) {
  fileLabel_->setText(name);
  const QSignalBlocker blocker(PositionSlider);
  // The range includes blocks itself, so the slider can show the end position. One step of the
  // slider is one block.
  PositionSlider->setRange(0, static_cast<int>(blocks));
  // The page step is a twentieth of the file, at least 1: a file of 1000 blocks gives 50, and one
  // of 10 blocks gives 1.
  PositionSlider->setPageStep(std::max(1, static_cast<int>(blocks / 20)));
}

void PlayerWindow::ShowPlaying(bool playing) {
  PlayButton->setText(playing ? QStringLiteral("Pause") : QStringLiteral("Play"));
}

void PlayerWindow::ShowPosition(std::int64_t block, const QString& time) {
  // While the user holds the slider, it is not moved under their hand; the time label is updated
  // all the same.
  if (!PositionSlider->isSliderDown()) {
    // Without the blocker, setValue would call Sought and seek to where playback already is.
    const QSignalBlocker blocker(PositionSlider);
    PositionSlider->setValue(static_cast<int>(block));
  }
  TimeLabel->setText(time);
}

void PlayerWindow::ShowListen(bool listening) {
  // toggled is emitted inside setChecked, so the handler sees the flag set.
  showing_ = true;
  ListenBox->setChecked(listening);
  showing_ = false;
}

void PlayerWindow::ShowChannels(int channels, int channel) {
  showing_ = true;
  // Clearing and refilling emits index changes; under showing_, none of them reaches
  // ChannelChanged.
  ChannelBox->clear();
  ChannelBox->addItem(QStringLiteral("Mix"));
  for (int number = 1; number <= channels; ++number) ChannelBox->addItem(QString::number(number));
  // Mix sits at index 0, so channel c sits at c + 1.
  ChannelBox->setCurrentIndex(channel == MixChannels ? 0 : channel + 1);
  ChannelBox->setVisible(channels > 1);
  showing_ = false;
}

void PlayerWindow::ShowLoop(bool loop) {
  showing_ = true;
  LoopBox->setChecked(loop);
  showing_ = false;
}

}  // namespace tavri
