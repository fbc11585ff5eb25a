// TForm1: closing the window, and the settings record written on the way.

#include <QCloseEvent>

#include <algorithm>

#include "platform/qt/OuterSize.h"
#include "platform/qt/WindowPlaces.h"
#include "settings/ConfigFile.h"
#include "settings/SettingsWindow.h"
#include "shell/MainWindow.h"

namespace tavri {

// Stops a device that may still be recording into the ring, which is
// destroyed before the layer. After a close, or before start-up, the handle
// names no open device and the reset does nothing.
TForm1::~TForm1() {
  waveIn_.waveInReset(waveDev_.WaveInHandle);
}

// Closing is always allowed and runs the shutdown once: a second close (from
// the desktop while an error box of the first is shown, say) finds the
// device shut and the ring freed, and must not shut them again.
void TForm1::closeEvent(QCloseEvent* event) {
  if (!closed_) {
    closed_ = true;
    FormCloseQuery();
    FormClose();
  }
  event->accept();
}

// Freeze and Closing: buffers handed back from now on are neither processed
// nor queued again.
void TForm1::FormCloseQuery() {
  lifecycle_.FormCloseQuery();
}

// Reset, unprepare (a failure shows the error box and the shutdown goes on),
// close, free the ring, write the settings and the features' options, with
// the helper windows' places in the options file's [Windows] group.
void TForm1::FormClose() {
  lifecycle_.FormClose();
  WriteWindowPlacesFile(optionsPaths_.writePath, helperPlaces_.Places());
  StoreFeatureOptions();
}

// A fresh record from the live sources: the display mode, the per-mode rates
// and bandwidths and the tracking code from SpecData; cursors, gains,
// averaging and HzPerBin from the analyser state; the window's outer place
// and size as their low 16 bits (with a free size: the normal size, within
// the built limits); the rest from the settings window.
void TForm1::WriteSpecData() {
  const TSpecData& live = state_.SpecData;
  TSpecData record;
  record.Mode = live.Mode;
  record.WaveRate = live.WaveRate;
  record.SonaRate = live.SonaRate;
  record.SonaBW = live.SonaBW;
  record.SpecRate = live.SpecRate;
  record.SpecBW = live.SpecBW;
  record.TrackMode = live.TrackMode;
  record.MarkX = state_.MarkPos;
  record.SpaceX = state_.SpacePos;
  record.AvgCount = state_.AvgCount;
  record.SpecGainPos = state_.SpecGainLevel;
  record.WaveGainPos = state_.WaveGainLevel;
  record.HzPerBin = state_.HzPerBin;
  record.WinTop = static_cast<std::uint16_t>(OuterTop(*this));
  record.WinLeft = static_cast<std::uint16_t>(OuterLeft(*this));
  record.WinHeight = static_cast<std::uint16_t>(OuterHeight());
  record.WinWidth = static_cast<std::uint16_t>(OuterWidth());
  if (freeSize_) {
    // The record keeps sizes within the built limits; a free size beyond
    // them is kept by the feature that frees it.
    const QSize normal = NormalOuterSize(*this);
    record.WinHeight =
        static_cast<std::uint16_t>(std::clamp(normal.height(), BuiltMinOuterHeight, BuiltMaxOuterHeight));
    record.WinWidth = static_cast<std::uint16_t>(std::clamp(normal.width(), BuiltMinOuterWidth, BuiltMaxOuterWidth));
  }
  form2_->StoreDisplaySettings(record);
  tavri::WriteSpecData(record, configPaths_.writePath);
}

}  // namespace tavri
