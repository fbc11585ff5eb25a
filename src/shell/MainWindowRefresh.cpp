// TForm1: the refresh (Timer1Timer), the drawing routines it and other
// handlers use, and the cursor read-outs.

#include <QLocale>
#include <QScreen>
#include <QString>

#include <algorithm>
#include <cmath>

#include "core/PeakTracking.h"
#include "display/Cursors.h"
#include "display/Sonagraph.h"
#include "display/TraceRenderer.h"
#include "platform/qt/ImageView.h"
#include "platform/qt/Label.h"
#include "platform/qt/Panel.h"
#include "platform/qt/SpeedButton.h"
#include "platform/qt/Timer.h"
#include "settings/SettingsWindow.h"
#include "shell/MainWindow.h"

namespace tavri {

namespace {

// The user's decimal separator; '.' when the locale's is not one byte.
char DecimalSeparator() {
  const QString point = QLocale::system().decimalPoint();
  if (point.size() == 1 && point.at(0).unicode() < 0x80) {
    return static_cast<char>(point.at(0).unicode());
  }
  return '.';
}

}  // namespace

// One refresh, in this order: interval from the speed slider (the timer is
// not restarted when it already has it), cursor strip cleared, then for the
// mode shown: sonagraph row, tracking, cursors on the strip; or waveform and
// cursors (never tracking); or spectrum, tracking, cursors. The freeze is
// not consulted here.
void TForm1::Timer1Timer() {
  sinceRefresh_.restart();
  state_.Busy = true;
  Timer1->SetInterval(form2_->UpdateInterval());
  ClearDisplay(*CursorDisplay);
  if (SonaButton->Down()) {
    DrawSonagraph(state_.SpecPoints, SpecDisplay->width() - 1);
    RunTracking();
    DrawCursor(*CursorDisplay);
  } else if (WaveButton->Down()) {
    DisplaySinewave();
    DrawCursor(*SpecDisplay);
  } else if (Specbutton->Down()) {
    DisplaySpectrum(*SpecDisplay);
    RunTracking();
    DrawCursor(*SpecDisplay);
  }
  for (Feature* feature : features_) feature->Refreshed();
  state_.Busy = false;
}

// A feature that tracks in its own geometry goes first; the bins' tracking
// runs only when none does.
void TForm1::RunTracking() {
  const std::int16_t mode = fskbutton->Down() ? TrackFSK : (cwbutton->Down() ? TrackCW : TrackNone);
  if (mode == TrackNone) return;
  const bool tracked =
      std::any_of(features_.begin(), features_.end(), [mode](Feature* feature) { return feature->Track(mode); });
  if (!tracked) {
    if (mode == TrackFSK) {
      TrackPoints(state_);
    } else {
      TrackCWPoints(state_);
    }
  }
  DisplayCursorValue();
}

// White over the control's own size; for the cursor strip that is its
// visible strip, not the whole bitmap behind it.
void TForm1::ClearDisplay(ImageView& image) {
  FillBackground(image, image.width(), image.height());
  image.Changed();
}

void TForm1::ClearSonaDisplay(ImageView& image) {
  ClearDisplay(image);
}

// The features' layers under and over the live trace, which a feature may
// draw in place of the linear one.
void TForm1::DisplaySpectrum(ImageView& image) {
  ClearDisplay(image);
  for (Feature* feature : features_) feature->PaintUnder(image);
  const bool traced = std::any_of(features_.begin(), features_.end(),
                                  [&image](Feature* feature) { return feature->PaintTrace(image); });
  if (!traced) {
    DrawTracePolyline(image, state_.SpecPoints);
  }
  for (Feature* feature : features_) feature->PaintOver(image);
}

void TForm1::DisplaySinewave() {
  ClearDisplay(*SpecDisplay);
  const bool traced = std::any_of(features_.begin(), features_.end(),
                                  [this](Feature* feature) { return feature->PaintWaveform(*SpecDisplay); });
  if (!traced) DrawTracePolyline(*SpecDisplay, state_.WavePoints);
}

void TForm1::DrawCursor(ImageView& image) {
  DrawCursorLines(image, image.height(), state_.MarkPos, state_.SpacePos);
  image.Changed();
}

// One sonagraph row, written straight into the drawing image's pixels, in
// the layout the settings window's Flow/Sweep buttons choose.
void TForm1::DrawSonagraph(const Polyline& points, std::int32_t limit) {
  SonaLayout layout = SonaLayout::None;
  if (form2_->FlowOn()) {
    layout = SonaLayout::Flow;
  } else if (form2_->SweepOn()) {
    layout = SonaLayout::Sweep;
  }
  QImage& bitmap = SpecDisplay->Bitmap();
  if (bitmap.isNull()) {
    return;
  }
  const PixelBuffer pixels{reinterpret_cast<std::uint32_t*>(bitmap.bits()), bitmap.width(), bitmap.height(),
                           static_cast<int>(bitmap.bytesPerLine() / 4)};
  const bool written = std::any_of(features_.begin(), features_.end(), [&](Feature* feature) {
    return feature->WriteSonagraphRow(*SpecDisplay, limit, layout);
  });
  if (!written) {
    tavri::DrawSonagraph(pixels, points, limit, layout, state_.SonaRow);
  }
  SpecDisplay->Changed();
}

void TForm1::SetRefreshInterval(int ms) {
  Timer1->SetInterval(ms);
}

void TForm1::SetRefreshTimerEnabled(bool enabled) {
  Timer1->SetEnabled(enabled);
  ApplyScreenPace();
}

void TForm1::SetScreenPaced(bool paced) {
  screenPaced_ = paced;
  ApplyScreenPace();
}

// Drawing at the screen's pace, while asked for and the display follows
// every buffer (the timer disabled): every buffer is processed and the
// sonagraph gets every row, but the pictures reach the screen at most once
// a frame of the screen. At 48000 Hz a buffer comes every 10.7 ms, faster
// than a 60 Hz screen shows, and redrawing and repainting a large display
// costs more than processing the buffer.
void TForm1::ApplyScreenPace() {
  framePace_ = screenPaced_ && !Timer1->Enabled() ? ScreenFrameMs() : 0;
  SpecDisplay->SetRepaintPace(framePace_);
  CursorDisplay->SetRepaintPace(framePace_);
}

// The refresh of a buffer while the display follows every buffer. A
// sonagraph row is written at every buffer; the spectrum and waveform
// pictures, which each buffer's refresh redraws whole, are drawn at most
// once a frame of the screen: a refresh asked for sooner is run from a timer
// once the frame is over, with the latest buffer, however many came
// meanwhile.
void TForm1::PacedRefresh() {
  const bool now =
      SonaButton->Down() || framePace_ <= 0 || !sinceRefresh_.isValid() || sinceRefresh_.elapsed() >= framePace_;
  if (now) {
    refreshDue_.stop();
    Timer1Timer();
  } else if (!refreshDue_.isActive()) {
    refreshDue_.start(static_cast<int>(framePace_ - sinceRefresh_.elapsed()));
  }
}

// One frame of the screen the window is on, in whole ms rounded up (so that
// repaints never come faster than the screen's refresh rate); 60 Hz when the
// screen does not say.
int TForm1::ScreenFrameMs() const {
  const QScreen* shown = screen();
  const qreal hz = shown != nullptr ? shown->refreshRate() : 0;
  return static_cast<int>(std::ceil(1000.0 / (hz >= 1 ? hz : 60.0)));
}

void TForm1::DisplayCursorValue() {
  const bool triggered = form2_ != nullptr && form2_->TriggerOn();
  const CursorReadouts texts =
      ComputeCursorReadouts(state_, Shown(), triggered, DecimalSeparator(), FeatureCursorMap(), ShownBinHz());
  if (!texts.changed) {
    return;
  }
  Label10->SetCaption(QString::fromStdString(texts.label10));
  MarkLabel->SetCaption(QString::fromStdString(texts.mark));
  SpaceLabel->SetCaption(QString::fromStdString(texts.space));
  Panel5->SetCaption(QString::fromStdString(texts.shift));
  Panel5->setAccessibleName(Label10->Caption().trimmed());
}

}  // namespace tavri
