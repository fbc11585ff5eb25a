// TForm1: the options beyond the settings window (settings/Options.h) - the
// "Tavri Options" window and how it is reached, tavri.ini read at start and
// written at every orderly close, and what the display options change in the
// drawing:
//
//   dB spectrum       the spectrum refresh draws Spectrum as a dB trace
//                     (gain as the reference offset, the chosen range) in
//                     place of SpecPoints; SpecPoints, averaging, tracking
//                     and the read-outs are left as they are.
//   colour sonagraph  each sonagraph row is written in the inferno colours
//                     from a dB trace of the latest transform (Spectrum holds
//                     it unaveraged in that mode), built at the image's height;
//                     flow, sweep and SonaRow work as for the grey rows.
//   peak hold         each data notification in spectrum mode raises the
//                     held peaks to Spectrum (the drawn average); the refresh
//                     draws them over the live trace in PeakHoldColour, in
//                     the live trace's scale. The freeze keeps them (no
//                     buffer raises them), and a snapshot of the frozen
//                     picture holds them as drawn.
//
// Keys on the main window: F3 shows the options window (F3 in the settings
// window too), H clears the held peaks.

#include <QAction>
#include <QImage>
#include <QKeySequence>
#include <QShortcut>

#include "display/ColourSonagraph.h"
#include "display/TraceRenderer.h"
#include "platform/qt/ImageView.h"
#include "platform/qt/Panel.h"
#include "platform/qt/SpeedButton.h"
#include "settings/OptionsFile.h"
#include "settings/OptionsLocation.h"
#include "settings/OptionsWindow.h"
#include "settings/SettingsWindow.h"
#include "shell/MainWindow.h"

namespace tavri {

namespace {

const QKeySequence OptionsKey(Qt::Key_F3);
const QKeySequence ClearPeaksKey(Qt::Key_H);

}  // namespace

// The window is created once, hidden; the toolbar gets its context menu
// ("Options...", shown by a right click on the toolbar or any of its
// buttons, which pass the click on) and the window its two keys.
void TForm1::BuildOptions() {
  OptionsHandlers handlers;
  handlers.changed = [this](const Options& options) { ApplyOptions(options); };
  handlers.clearPeaks = [this] { ClearPeaks(); };
  optionsWindow_ = new OptionsWindow(std::move(handlers), this);
  optionsWindow_->setWindowFlag(Qt::Tool);

  auto* openOptions = new QAction(QStringLiteral("Options..."), Panel3);
  openOptions->setToolTip(QStringLiteral("Display and input options (F3)"));
  connect(openOptions, &QAction::triggered, this, [this] { ShowOptionsWindow(); });
  Panel3->addAction(openOptions);
  Panel3->setContextMenuPolicy(Qt::ActionsContextMenu);

  connect(new QShortcut(OptionsKey, this), &QShortcut::activated, this, [this] { ShowOptionsWindow(); });
  connect(new QShortcut(ClearPeaksKey, this), &QShortcut::activated, this, [this] { ClearPeaks(); });
}

void TForm1::ShowOptionsWindow() {
  optionsWindow_->show();
  optionsWindow_->raise();
  optionsWindow_->activateWindow();
}

// The file was found by FormCreate (the configuration file's rule applied
// to tavri.ini itself). The settings window exists by now, so it gets its F3 here.
void TForm1::ReadOptionsFile() {
  options_ = ReadOptions(optionsPaths_.readPath);
  optionsWindow_->SetOptions(options_);
  ApplyMeasureOptions(options_);
  peakHold_.Clear();
  connect(new QShortcut(OptionsKey, form2_), &QShortcut::activated, this, [this] { ShowOptionsWindow(); });
}

// A failed write leaves the options as they were on disk; the close goes on.
// The measurement view keeps its own part ([Measure]) up to date.
void TForm1::WriteOptionsFile() {
  StoreMeasureOptions(options_);
  if (!optionsPaths_.writePath.empty()) {
    WriteOptions(options_, optionsPaths_.writePath);
  }
}

// Peak hold switched on starts from silence, so it never shows peaks from
// before it was wanted.
void TForm1::ApplyOptions(const Options& options) {
  if (options.peakHold && !options_.peakHold) {
    peakHold_.Clear();
  }
  options_ = options;
}

void TForm1::ClearPeaks() { peakHold_.Clear(); }

// Without a processed buffer Spectrum is unchanged and raising the peaks to
// it again changes nothing; while frozen they are not raised at all, so peaks
// cleared during the freeze stay cleared.
// A bin means another frequency at another rate: peaks held at the old rate
// are forgotten before the first buffer at the new one is held.
void TForm1::HoldPeaks() {
  if (options_.peakHold && Specbutton->Down() && !Onbutton->Down()) {
    if (state_.HalfRate != peakHalfRate_) {
      peakHold_.Clear();
      peakHalfRate_ = state_.HalfRate;
    }
    peakHold_.Update(state_.Spectrum);
  }
}

TraceScale TForm1::OptionTraceScale() const {
  return TraceScale{state_.SpecGainLevel, options_.dbSpectrum ? options_.dbRange : 0};
}

// After ClearDisplay: the live trace (SpecPoints, or in dB mode Spectrum in
// dB), then the held peaks over it.
void TForm1::DrawOptionTraces(ImageView& image) {
  QImage& bitmap = image.Bitmap();
  const TraceScale scale = OptionTraceScale();
  if (options_.dbSpectrum) {
    BuildSpectrumTrace(state_.Spectrum, state_.HalfRate, state_.Bandwidth, scale, bitmap.height(),
                       optionPoints_);
    DrawTracePolyline(image, optionPoints_);
  } else {
    DrawTracePolyline(image, state_.SpecPoints);
  }
  if (options_.peakHold) {
    peakHold_.BuildTrace(state_.HalfRate, state_.Bandwidth, scale, bitmap.height(), optionPoints_);
    DrawTracePolyline(image, optionPoints_, PeakHoldColour);
  }
}

// Writes the colour row and returns true when the colour sonagraph is on;
// false leaves the row to the grey writer.
bool TForm1::DrawColourSonagraphRow(std::int32_t limit, SonaLayout layout) {
  if (!options_.colourSonagraph) {
    return false;
  }
  QImage& bitmap = SpecDisplay->Bitmap();
  const TraceScale scale{state_.SpecGainLevel, options_.dbRange};
  BuildSpectrumTrace(state_.Spectrum, state_.HalfRate, state_.Bandwidth, scale, bitmap.height(), optionPoints_);
  const PixelBuffer pixels{reinterpret_cast<std::uint32_t*>(bitmap.bits()), bitmap.width(), bitmap.height(),
                           static_cast<int>(bitmap.bytesPerLine() / 4)};
  DrawColourSonagraph(pixels, optionPoints_, limit, layout, state_.SonaRow);
  return true;
}

}  // namespace tavri
