#include "displayoptions/DisplayOptionsFeature.h"

#include <QImage>
#include <QKeySequence>
#include <QShortcut>

#include "display/ColourSonagraph.h"
#include "display/Colours.h"
#include "display/TraceRenderer.h"
#include "displayoptions/DisplayOptionsSection.h"
#include "features/FeatureHost.h"
#include "platform/qt/ImageView.h"
#include "settings/OptionsWindow.h"

namespace tavri {

DisplayOptionsFeature::DisplayOptionsFeature(FeatureHost& host, OptionsWindow& window) : host_(host) {
  DisplayOptionsSection::Handlers handlers;
  handlers.changed = [this](const DisplayOptions& options) { Apply(options); };
  handlers.clearPeaks = [this] { ClearPeaks(); };
  section_ = new DisplayOptionsSection(std::move(handlers));
  window.AddSection(QStringLiteral("Display"), section_);
  QObject::connect(new QShortcut(QKeySequence(Qt::Key_H), &host.MainWindow()), &QShortcut::activated, section_,
                   [this] { ClearPeaks(); });
}

void DisplayOptionsFeature::Apply(const DisplayOptions& options) {
  if (options.peakHold && !options_.peakHold) peakHold_.Clear();
  options_ = options;
}

void DisplayOptionsFeature::SetModern(bool modern) {
  DisplayOptions options = options_;
  options.dbSpectrum = modern;
  options.colourSonagraph = modern;
  Apply(options);
  section_->SetOptions(options_);
}

TraceStyle DisplayOptionsFeature::Style() const {
  return TraceStyle{options_.dbSpectrum, options_.dbRange, options_.colourSonagraph, options_.peakHold, peaksCleared_};
}

void DisplayOptionsFeature::LoadOptions(const OptionsStore& store) {
  options_ = LoadDisplayOptions(store);
  section_->SetOptions(options_);
  peakHold_.Clear();
}

void DisplayOptionsFeature::StoreOptions(OptionsStore& store) const {
  StoreDisplayOptions(options_, store);
}

// Without a processed buffer Spectrum is unchanged and raising the peaks to
// it again changes nothing; while frozen they are not raised at all, so peaks
// cleared during the freeze stay cleared.
// A bin means another frequency at another rate: peaks held at the old rate
// are forgotten before the first buffer at the new one is held.
void DisplayOptionsFeature::DataHandled() {
  if (!options_.peakHold || host_.Shown() != ShownMode::Spectrum || host_.Frozen() || Taken()) return;
  const AnalyserState& state = host_.State();
  if (state.HalfRate != peakHalfRate_) {
    peakHold_.Clear();
    peakHalfRate_ = state.HalfRate;
  }
  peakHold_.Update(state.Spectrum);
}

TraceScale DisplayOptionsFeature::Scale() const {
  return TraceScale{host_.State().SpecGainLevel, options_.dbSpectrum ? options_.dbRange : 0};
}

void DisplayOptionsFeature::PaintUnder(ImageView& image) {
  if (!options_.peakHold || Taken()) return;
  const AnalyserState& state = host_.State();
  peakHold_.BuildTrace(state.HalfRate, state.Bandwidth, Scale(), image.Bitmap().height(), points_);
  DrawTracePolyline(image, points_, PeakHoldColour);
}

// In dB mode the live trace is Spectrum in dB; otherwise the window draws
// the linear one (SpecPoints).
bool DisplayOptionsFeature::PaintTrace(ImageView& image) {
  if (!options_.dbSpectrum || Taken()) return false;
  const AnalyserState& state = host_.State();
  BuildSpectrumTrace(state.Spectrum, state.HalfRate, state.Bandwidth, Scale(), image.Bitmap().height(), points_);
  DrawTracePolyline(image, points_);
  return true;
}

// Writes the colour row and returns true when the colour sonagraph is on;
// false leaves the row to the grey writer.
bool DisplayOptionsFeature::WriteSonagraphRow(ImageView& image, std::int32_t limit, SonaLayout layout) {
  if (!options_.colourSonagraph || Taken()) return false;
  QImage& bitmap = image.Bitmap();
  const AnalyserState& state = host_.State();
  const TraceScale scale{state.SpecGainLevel, options_.dbRange};
  BuildSpectrumTrace(state.Spectrum, state.HalfRate, state.Bandwidth, scale, bitmap.height(), points_);
  const PixelBuffer pixels{reinterpret_cast<std::uint32_t*>(bitmap.bits()), bitmap.width(), bitmap.height(),
                           static_cast<int>(bitmap.bytesPerLine() / 4)};
  DrawColourSonagraph(pixels, points_, limit, layout, host_.SonaRow());
  return true;
}

}  // namespace tavri
