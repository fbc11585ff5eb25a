#pragma once
// The resolution options as a feature of the main window: a longer
// transform, a window function and a span of frequencies shown over the
// display's columns, with their keys ([Analysis] Length and Window,
// [Display] SpanStartHz, SpanStopHz, LogFrequency, SonagraphRowsPerSecond
// and SonagraphRowCombine), their section of the options window and the
// span's zoom and pan.
//
// It is active while the transform is not the 512-point rectangular one,
// the span is not the whole band, the frequency axis is logarithmic, the
// sonagraph is shown with a row rate of its own, or the display is wider
// than 512 pixels;
// while inactive every point does nothing and the display is the 512-bin one.
// While active:
//   buffers    each processed buffer goes into a LongSpectrum, computed at
//              every buffer in spectrum mode (averaged over the state's
//              AvgCount) and sonagraph mode (unaveraged);
//   picture    the spectrum trace, the held peaks and the sonagraph rows are
//              drawn from the spectrum's bins projected onto the span's
//              columns (a column shows the largest bin within it), in the
//              style the display options choose (SetTraceStyle); with a
//              row rate, each processed buffer's columns go into the row
//              under way and a refresh writes the rows made since the last
//              one (none, one or several), so no buffer is lost and a
//              frozen display adds no rows; the display options then
//              leave the picture to this feature (it is their PictureTaker);
//              the waveform of a display wider than 512 pixels is stretched
//              over its width;
//   cursors    tracking places them at the tracked peaks' frequencies; a
//              cursor reads the span's frequency at its pixel; a change of
//              span keeps their frequencies where the span still shows them.
// A rate or bandwidth change clamps the span into the new band.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/LongSpectrum.h"
#include "features/Feature.h"
#include "features/ModernView.h"
#include "features/SonagraphRows.h"
#include "features/SpectrumSource.h"
#include "features/TraceStyle.h"
#include "resolution/ResolutionOptions.h"
#include "resolution/RowPacer.h"
#include "resolution/SpanMap.h"

namespace tavri {

class FeatureHost;
class OptionsWindow;
class ResolutionSection;
class SpanNavigator;
struct SpanRequest;

class ResolutionFeature final : public Feature,
                                public SpectrumSource,
                                public PictureTaker,
                                public ModernViewPart,
                                public SonagraphRowSource {
 public:
  // Adds the section to `window`; both `host` and `window` must outlive the
  // feature.
  ResolutionFeature(FeatureHost& host, OptionsWindow& window);
  ~ResolutionFeature() override;

  // The style of the traces and rows; nullptr: linear, grey, no held peaks.
  // It must outlive the feature.
  void SetTraceStyle(const TraceStyleSource* style) { style_ = style; }

  // The options in force; the span as stored (0, 0: the whole band).
  const ResolutionOptions& Options() const { return options_; }
  // A length and window chosen, at once (the next buffer is transformed so).
  void Apply(int length, WindowKind window);
  bool Active() const;
  // The span shown now over the display's columns (at least 512 of them);
  // nullopt before the scales are set.
  std::optional<SpanMap> Span() const;
  // Span requests: zoom by `factor` (> 1 in) around pixel `anchorX`, pan by
  // `fraction` of the span's width (negative: down), back to the whole band.
  void ZoomAt(double factor, double anchorX);
  void Pan(double fraction);
  void ShowWholeBand();
  // The frequency axis of spectrum and sonagraph logarithmic (on) or linear;
  // the cursors keep their frequencies where the new axis shows them.
  void SetLogFrequency(bool on);
  // The sonagraph's rows a second (0: one a refresh) and what a row of
  // several buffers shows; the row under way starts again.
  void SetRows(double rowsPerSecond, RowCombine combine);
  // A request of the wheel or keys (SpanNavigator), made on the span.
  void Request(const SpanRequest& request);
  ResolutionSection& Section() { return *section_; }
  // The wheel and keys that send span requests here.
  SpanNavigator& Navigator() { return *navigator_; }

  // SpectrumSource: the spectrum while the transform is not the 512-point
  // rectangular one.
  const LongSpectrum* Long() const override;
  // PictureTaker: while active.
  bool PictureTaken() const override { return Active(); }

  // ModernViewPart: 4096 points through the Hann window, or the 512-point
  // rectangular transform as built; shown in the section as well.
  static constexpr int ModernLength = 4096;
  bool IsModern() const override { return options_.length == ModernLength && options_.window == WindowKind::Hann; }
  void SetModern(bool modern) override;

  void LoadOptions(const OptionsStore& store) override;
  void StoreOptions(OptionsStore& store) const override;
  void BufferProcessed(const std::int16_t* samples, int count) override;
  void PaintUnder(ImageView& image) override;
  bool PaintTrace(ImageView& image) override;
  bool PaintWaveform(ImageView& image) override;
  bool WriteSonagraphRow(ImageView& image, std::int32_t limit, SonaLayout layout) override;
  // SonagraphRowSource: with a row rate, the rows the last refresh made;
  // one otherwise (its own writer's or the grey writer's).
  int RowsLastWritten() const override { return Active() && Paced() ? pacedRows_ : 1; }
  bool Track(std::int16_t trackMode) override;
  // The ends of the scale name the span shown, in whole Hz, while the
  // feature is active in spectrum and sonagraph mode.
  void Refreshed() override;
  std::optional<PixelHzMap> CursorMap() const override;
  std::optional<double> TransformBinHz() const override;

  // SpectrumSource: the length and window chosen.
  int TransformLength() const override { return options_.length; }
  WindowKind TransformWindow() const override { return options_.window; }

 private:
  TraceStyle Style() const;
  double BandHz() const;
  double BinHz() const;
  // The span the options give, clamped, over `columns` columns.
  std::optional<SpanMap> SpanOver(int columns) const;
  // Stores `span` (the whole band as 0, 0), moves the cursors to keep their
  // frequencies and redraws a frozen display.
  void ChangeSpan(const SpanMap& span);
  void StoreSpan(const SpanMap& span);
  void Clamp();
  // Makes spectrum_ for the options and rate in force, from the samples
  // kept; true when it was made anew.
  bool EnsureSpectrum();
  void Remember(const std::int16_t* samples, int count);
  // Makes sure the spectrum holds a transform of the ring's samples; false
  // while there is none to make (no rate yet).
  bool Ready();
  // The spectrum's bins shown (averaged in spectrum mode) onto the span's
  // columns, into columns_.
  void Project(const SpanMap& span);
  // Raises the held peaks to columns_, forgetting them first whenever what a
  // column means or the user's wish changed.
  void HoldPeaks(const SpanMap& span);

  FeatureHost& host_;
  ResolutionSection* section_;  // owned by the options window
  SpanNavigator* navigator_;    // owned by the main window
  const TraceStyleSource* style_ = nullptr;
  ResolutionOptions options_;
  std::unique_ptr<LongSpectrum> spectrum_;
  bool scaleEndsSet_ = false;  // the scale's ends show the span's, not the window's own
  bool computed_ = false;      // spectrum_ holds the transform of its latest samples
  // The latest samples at the rate in force, a ring of the longest length.
  std::vector<std::int16_t> recent_ = std::vector<std::int16_t>(MaxTransformLength);
  std::size_t recentNext_ = 0;   // where the next sample goes
  std::size_t recentCount_ = 0;  // samples held, up to recent_.size()
  std::uint32_t rate_ = 0;       // the rate and band the span was last clamped to
  double bandHz_ = 0;

  // The sonagraph's rows at their own rate, and the rate and options they
  // were set for.
  bool Paced() const { return options_.sonagraphRowsPerSecond > 0; }
  int pacedRows_ = 0;  // rows the last paced refresh wrote
  void PaceRows();
  RowPacer pacer_;
  std::uint32_t pacedRate_ = 0;

  std::vector<std::int32_t> columns_;
  std::vector<Point> points_;

  // Held peaks, one a column, and what they were taken under.
  struct HeldKey {
    double startHz = 0;
    double stopHz = 0;
    int columns = 0;
    std::uint32_t rate = 0;
    int length = 0;
    WindowKind window = WindowKind::Rectangular;
    bool log = false;
    std::uint32_t cleared = 0;
    bool on = false;
    friend bool operator==(const HeldKey&, const HeldKey&) = default;
  };
  std::vector<std::int32_t> held_;
  HeldKey heldKey_;
};

}  // namespace tavri
