#pragma once
// The display options as a feature of the main window: the dB spectrum
// trace, the colour sonagraph rows and peak hold, their [Display] keys, their
// section of the options window and the H key (clears the held peaks).
//
//   dB spectrum       the spectrum refresh draws Spectrum as a dB trace
//                     (gain as the reference offset, the chosen range) in
//                     place of SpecPoints; SpecPoints, averaging, tracking
//                     and the read-outs are left as they are.
//   colour sonagraph  each sonagraph row is written in the inferno colours
//                     from a dB trace of the latest transform (Spectrum holds
//                     it unaveraged in that mode), built at the image's height;
//                     flow, sweep and the sweep row work as for the grey rows.
//   peak hold         each data notification in spectrum mode raises the
//                     held peaks to Spectrum (the drawn average); the refresh
//                     draws them under the live trace in PeakHoldColour, in
//                     the live trace's scale, so the live trace stays visible
//                     where the two meet. The freeze keeps them (no buffer
//                     raises them), and a snapshot of the frozen picture
//                     holds them as drawn.
//
// The options are offered to a feature drawing the picture in its own
// geometry as a TraceStyle; while that feature has taken the picture
// (SetPictureTaker) none of the three above is drawn or held here.

#include <cstdint>

#include "core/AnalyserState.h"
#include "core/PeakHold.h"
#include "core/SpectrumTrace.h"
#include "displayoptions/DisplayOptions.h"
#include "features/Feature.h"
#include "features/ModernView.h"
#include "features/TraceStyle.h"

namespace tavri {

class DisplayOptionsSection;
class FeatureHost;
class OptionsWindow;

class DisplayOptionsFeature final : public Feature, public TraceStyleSource, public ModernViewPart {
 public:
  // Adds the section to `window` and the H key to the main window; both
  // `host` and `window` must outlive the feature.
  DisplayOptionsFeature(FeatureHost& host, OptionsWindow& window);

  // The options in force (the defaults until the file is read).
  const DisplayOptions& Options() const { return options_; }
  // What changing the options in the section does, at once. Peak hold
  // switched on starts from silence.
  void Apply(const DisplayOptions& options);
  // Forgets the held peaks (H, "Clear peaks"); the display shows it at the
  // next refresh.
  void ClearPeaks() {
    peakHold_.Clear();
    ++peaksCleared_;
  }
  const PeakHold& HeldPeaks() const { return peakHold_; }
  DisplayOptionsSection& Section() { return *section_; }
  // The feature that may take the picture over; nullptr: none. It must
  // outlive this one.
  void SetPictureTaker(const PictureTaker* taker) { taker_ = taker; }

  TraceStyle Style() const override;

  // ModernViewPart: the dB trace and the colour sonagraph, both on or both
  // off, shown in the section as well.
  bool IsModern() const override { return options_.dbSpectrum && options_.colourSonagraph; }
  void SetModern(bool modern) override;

  void LoadOptions(const OptionsStore& store) override;
  void StoreOptions(OptionsStore& store) const override;
  void DataHandled() override;
  void PaintUnder(ImageView& image) override;
  bool PaintTrace(ImageView& image) override;
  bool WriteSonagraphRow(ImageView& image, std::int32_t limit, SonaLayout layout) override;

 private:
  TraceScale Scale() const;
  bool Taken() const { return taker_ != nullptr && taker_->PictureTaken(); }

  FeatureHost& host_;
  DisplayOptionsSection* section_;  // owned by the options window
  DisplayOptions options_;
  PeakHold peakHold_;
  std::uint32_t peakHalfRate_ = 0;  // HalfRate the held peaks were taken at
  Polyline points_{};               // dB or peak-hold trace being drawn
  const PictureTaker* taker_ = nullptr;
  std::uint32_t peaksCleared_ = 0;  // ClearPeaks calls, for the TraceStyle
};

}  // namespace tavri
