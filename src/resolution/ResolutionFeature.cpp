#include "resolution/ResolutionFeature.h"

#include <QImage>

#include <algorithm>
#include <cmath>

#include "core/Modes.h"
#include "core/Numeric.h"
#include "display/Colours.h"
#include "display/TraceRenderer.h"
#include "features/FeatureHost.h"
#include "platform/qt/ImageView.h"
#include "resolution/ColumnSpectrum.h"
#include "resolution/ResolutionSection.h"
#include "resolution/SpanNavigator.h"
#include "settings/OptionsWindow.h"

namespace tavri {
namespace {

PixelBuffer PixelsOf(QImage& bitmap) {
  return PixelBuffer{reinterpret_cast<std::uint32_t*>(bitmap.bits()), bitmap.width(), bitmap.height(),
                     static_cast<int>(bitmap.bytesPerLine() / 4)};
}

// The pixel of `hz` in `span`, within 0..width (a cursor may stand at width).
std::uint16_t CursorPixel(const SpanMap& span, double hz, int width) {
  const double column = span.HzColumn(hz);  // -inf or NaN below a logarithmic span's reach
  const double x = std::isnan(column) ? 0.0 : std::clamp(column, 0.0, static_cast<double>(std::max(width, 0)));
  return static_cast<std::uint16_t>(Round(x));
}

}  // namespace

ResolutionFeature::ResolutionFeature(FeatureHost& host, OptionsWindow& window) : host_(host) {
  ResolutionSection::Handlers handlers;
  handlers.changed = [this](int length, WindowKind kind) { Apply(length, kind); };
  handlers.wholeBand = [this] { ShowWholeBand(); };
  handlers.logFrequency = [this](bool on) { SetLogFrequency(on); };
  handlers.rows = [this](double rowsPerSecond, RowCombine combine) { SetRows(rowsPerSecond, combine); };
  section_ = new ResolutionSection(std::move(handlers));
  window.AddSection(QStringLiteral("Resolution"), section_);
  navigator_ =
      new SpanNavigator(host.MainWindow(), host.DisplayWidgets(), [this](SpanRequest request) { Request(request); });
}

void ResolutionFeature::Request(const SpanRequest& request) {
  switch (request.kind) {
    case SpanRequest::Kind::ZoomIn: ZoomAt(request.amount, request.anchorX); break;
    case SpanRequest::Kind::ZoomOut: ZoomAt(1 / request.amount, request.anchorX); break;
    case SpanRequest::Kind::Pan: Pan(request.amount); break;
    case SpanRequest::Kind::WholeBand: ShowWholeBand(); break;
  }
}

ResolutionFeature::~ResolutionFeature() = default;

void ResolutionFeature::Apply(int length, WindowKind window) {
  options_.length = IsTransformLength(length) ? length : MinTransformLength;
  options_.window = window;
  Clamp();  // the narrowest span is a number of the new bins
  host_.CursorsMoved();
}

void ResolutionFeature::SetModern(bool modern) {
  if (modern) {
    Apply(ModernLength, WindowKind::Hann);
  } else {
    Apply(MinTransformLength, WindowKind::Rectangular);
  }
  section_->SetChoice(options_.length, options_.window);
}

// The display is 512 pixels as specified; a narrower window cuts it, a
// wider one (a free window size) shows the span over its width.
bool ResolutionFeature::Active() const {
  const bool pacedRows = Paced() && host_.Shown() == ShownMode::Sonagraph;
  if (!options_.DefaultTransform() || options_.logFrequency || pacedRows || host_.DisplayWidth() > BinCount) {
    return true;
  }
  const std::optional<SpanMap> span = Span();
  return span && !IsWholeBand(*span, BandHz());
}

double ResolutionFeature::BandHz() const {
  return host_.State().MaxDisplayFreq;
}

double ResolutionFeature::BinHz() const {
  return static_cast<double>(host_.State().SampleRate) / options_.length;
}

std::optional<SpanMap> ResolutionFeature::SpanOver(int columns) const {
  const double band = BandHz();
  if (!(band > 0) || columns <= 0) return std::nullopt;
  // A span stored as a usable pair keeps its width when the band narrows
  // under it; 0, 0 (and anything else) is read as the options read it.
  const double start = options_.spanStartHz;
  const double stop = options_.spanStopHz;
  const SpanMap stored =
      start >= 0 && stop > start ? SpanMap{start, stop, columns} : SpanFromOptions(start, stop, band, columns);
  return options_.logFrequency ? LogSpan(stored, band, BinHz()) : ClampSpan(stored, band, BinHz());
}

std::optional<SpanMap> ResolutionFeature::Span() const {
  return SpanOver(std::max(host_.DisplayWidth(), BinCount));
}

void ResolutionFeature::StoreSpan(const SpanMap& span) {
  if (IsWholeBand(span, BandHz(), span.log ? LogLowestHz(BinHz()) : 0)) {
    options_.spanStartHz = 0;
    options_.spanStopHz = 0;
  } else {
    options_.spanStartHz = span.startHz;
    options_.spanStopHz = span.stopHz;
  }
}

void ResolutionFeature::Clamp() {
  if (const std::optional<SpanMap> span = Span()) StoreSpan(*span);
}

void ResolutionFeature::ChangeSpan(const SpanMap& next) {
  const std::optional<SpanMap> old = Span();
  if (!old) return;
  const AnalyserState& state = host_.State();
  const int width = host_.DisplayWidth();
  const double markHz = old->ColumnHz(state.MarkPos);
  const double spaceHz = old->ColumnHz(state.SpacePos);
  StoreSpan(next);
  const std::optional<SpanMap> shown = Span();
  const ShownMode mode = host_.Shown();
  if (!shown || (mode != ShownMode::Spectrum && mode != ShownMode::Sonagraph)) return;
  host_.SetCursors(CursorPixel(*shown, markHz, width), CursorPixel(*shown, spaceHz, width));
  host_.CursorsMoved();
}

// The cursors keep their frequencies where the new axis shows them; the
// stored span is left as it is, so turning the axis back gives it again.
void ResolutionFeature::SetLogFrequency(bool on) {
  section_->SetLogFrequency(on);
  if (options_.logFrequency == on) return;
  const std::optional<SpanMap> old = Span();
  options_.logFrequency = on;
  const std::optional<SpanMap> shown = Span();
  const ShownMode mode = host_.Shown();
  if (old && shown && (mode == ShownMode::Spectrum || mode == ShownMode::Sonagraph)) {
    const AnalyserState& state = host_.State();
    const int width = host_.DisplayWidth();
    host_.SetCursors(CursorPixel(*shown, old->ColumnHz(state.MarkPos), width),
                     CursorPixel(*shown, old->ColumnHz(state.SpacePos), width));
  }
  host_.CursorsMoved();
}

void ResolutionFeature::SetRows(double rowsPerSecond, RowCombine combine) {
  options_.sonagraphRowsPerSecond = rowsPerSecond > 0 ? std::max(rowsPerSecond, MinRowsPerSecond) : 0;
  options_.sonagraphRowCombine = combine;
  section_->SetRows(options_.sonagraphRowsPerSecond, combine);
  pacedRate_ = 0;  // configured again at the next buffer
}

// Sets the pacer up for the rate in force whenever the rate or the options
// changed since.
void ResolutionFeature::PaceRows() {
  const std::uint32_t rate = host_.State().SampleRate;
  if (rate == pacedRate_) return;
  pacedRate_ = rate;
  pacer_.Configure(options_.sonagraphRowsPerSecond, static_cast<double>(rate) / BufferSamples,
                   options_.sonagraphRowCombine);
}

void ResolutionFeature::ZoomAt(double factor, double anchorX) {
  if (const std::optional<SpanMap> span = Span()) ChangeSpan(ZoomSpan(*span, factor, anchorX, BandHz(), BinHz()));
}

// A logarithmic span stops at its lowest edge with its ratio kept (the clamp
// knows the edge, the pan does not).
void ResolutionFeature::Pan(double fraction) {
  const std::optional<SpanMap> span = Span();
  if (!span) return;
  const SpanMap panned = PanSpan(*span, fraction, BandHz());
  ChangeSpan(span->log ? ClampSpan(panned, BandHz(), BinHz()) : panned);
}

void ResolutionFeature::ShowWholeBand() {
  if (const std::optional<SpanMap> span = Span()) {
    ChangeSpan(SpanMap{0, BandHz(), span->columns});
  }
}

const LongSpectrum* ResolutionFeature::Long() const {
  return options_.DefaultTransform() ? nullptr : spectrum_.get();
}

void ResolutionFeature::LoadOptions(const OptionsStore& store) {
  options_ = LoadResolutionOptions(store);
  section_->SetChoice(options_.length, options_.window);
  section_->SetLogFrequency(options_.logFrequency);
  section_->SetRows(options_.sonagraphRowsPerSecond, options_.sonagraphRowCombine);
}

void ResolutionFeature::StoreOptions(OptionsStore& store) const {
  StoreResolutionOptions(options_, store);
}

TraceStyle ResolutionFeature::Style() const {
  return style_ != nullptr ? style_->Style() : TraceStyle{};
}

// A new spectrum starts from the samples kept, so another length or window
// shows the signal at once, a frozen one included.
bool ResolutionFeature::EnsureSpectrum() {
  const std::uint32_t rate = host_.State().SampleRate;
  if (spectrum_ && spectrum_->Length() == options_.length && spectrum_->Window() == options_.window &&
      spectrum_->SampleRate() == rate) {
    return false;
  }
  spectrum_ = std::make_unique<LongSpectrum>(options_.length, options_.window, rate);
  computed_ = false;
  const std::size_t size = recent_.size();
  const std::size_t count = std::min(recentCount_, static_cast<std::size_t>(options_.length));
  const std::size_t first = (recentNext_ + size - count) % size;
  const std::size_t straight = std::min(count, size - first);
  spectrum_->Push(recent_.data() + first, static_cast<int>(straight));
  spectrum_->Push(recent_.data(), static_cast<int>(count - straight));
  return true;
}

void ResolutionFeature::Remember(const std::int16_t* samples, int count) {
  for (int n = 0; n < count; ++n) {
    recent_[recentNext_] = samples[n];
    recentNext_ = (recentNext_ + 1) % recent_.size();
  }
  recentCount_ = std::min(recent_.size(), recentCount_ + static_cast<std::size_t>(std::max(count, 0)));
}

// A new rate or bandwidth clamps the span first, so the buffer is shown in
// the new band; samples of another rate are forgotten. While inactive only
// the samples are kept.
void ResolutionFeature::BufferProcessed(const std::int16_t* samples, int count) {
  const AnalyserState& state = host_.State();
  if (state.SampleRate != rate_ || BandHz() != bandHz_) {
    if (state.SampleRate != rate_) recentCount_ = 0;
    rate_ = state.SampleRate;
    bandHz_ = BandHz();
    section_->SetSampleRate(rate_);
    Clamp();
  }
  Remember(samples, count);
  computed_ = false;
  if (state.SampleRate == 0 || !Active()) return;
  if (!EnsureSpectrum()) spectrum_->Push(samples, count);
  switch (host_.Shown()) {
    case ShownMode::Spectrum:
      spectrum_->Compute(state.AvgCount);
      computed_ = true;
      if (const std::optional<SpanMap> span = Span()) HoldPeaks(*span);
      break;
    case ShownMode::Sonagraph:
      spectrum_->Compute(0);
      computed_ = true;
      if (Paced()) {
        PaceRows();
        if (const std::optional<SpanMap> span = Span()) {
          Project(*span);
          pacer_.Add(columns_);
        }
      }
      return;
    case ShownMode::Waveform:
    case ShownMode::None: break;
  }
  pacer_.Clear();  // a row is made of the sonagraph's own buffers only
}

// Made active on a frozen display, or with another length or window, there
// is no transform of the samples yet: the latest one, unaveraged.
bool ResolutionFeature::Ready() {
  if (host_.State().SampleRate == 0) return spectrum_ != nullptr;
  EnsureSpectrum();
  if (!computed_) {
    spectrum_->Compute(0);
    computed_ = true;
  }
  return true;
}

void ResolutionFeature::Project(const SpanMap& span) {
  if (!Ready()) {
    columns_.assign(static_cast<std::size_t>(span.columns), 0);
    return;
  }
  ProjectColumns(spectrum_->Averaged(), spectrum_->HzPerBin(), span, columns_);
}

void ResolutionFeature::HoldPeaks(const SpanMap& span) {
  const TraceStyle style = Style();
  const HeldKey key{span.startHz,    span.stopHz, span.columns,       rate_,         options_.length,
                    options_.window, span.log,    style.peaksCleared, style.peakHold};
  if (!(key == heldKey_) || held_.size() != static_cast<std::size_t>(span.columns)) {
    held_.assign(static_cast<std::size_t>(span.columns), 0);
    heldKey_ = key;
  }
  if (!style.peakHold) return;
  Project(span);
  for (std::size_t x = 0; x < held_.size() && x < columns_.size(); ++x) held_[x] = std::max(held_[x], columns_[x]);
}

// The held peaks, in the live trace's scale, under it.
void ResolutionFeature::PaintUnder(ImageView& image) {
  if (!Active() || !Style().peakHold) return;
  const std::optional<SpanMap> span = Span();
  if (!span || held_.size() != static_cast<std::size_t>(span->columns)) return;
  const TraceStyle style = Style();
  if (style.peaksCleared != heldKey_.cleared) return;  // cleared since: nothing held yet
  const TraceScale scale{host_.State().SpecGainLevel, style.db ? style.dbRange : 0};
  BuildColumnTrace(held_, scale, image.Bitmap().height(), points_);
  DrawTracePoints(image, points_, PeakHoldColour);
}

bool ResolutionFeature::PaintTrace(ImageView& image) {
  if (!Active()) return false;
  const std::optional<SpanMap> span = Span();
  if (!span) return false;
  Project(*span);
  const TraceStyle style = Style();
  const TraceScale scale{host_.State().SpecGainLevel, style.db ? style.dbRange : 0};
  BuildColumnTrace(columns_, scale, image.Bitmap().height(), points_);
  DrawTracePoints(image, points_);
  return true;
}

// The 512 samples' trace (as the window builds it, triggered or not) with
// its x stretched from 512 pixels to the display's width.
bool ResolutionFeature::PaintWaveform(ImageView& image) {
  const int width = image.Bitmap().width();
  if (!Active() || width <= BufferSamples) return false;
  const Polyline& wave = host_.State().WavePoints;
  points_.resize(PointCount);
  const Extended stretch = static_cast<Extended>(width) / BufferSamples;
  for (int i = 1; i <= PointCount; ++i) {
    points_[i - 1] = Point{static_cast<std::int32_t>(Round(wave[i].x * stretch)), wave[i].y};
  }
  DrawTracePoints(image, points_);
  return true;
}

// Columns beyond `limit` are left as they are, as the 512-bin rows do. With
// a row rate, the rows made since the last refresh, oldest first.
bool ResolutionFeature::WriteSonagraphRow(ImageView& image, std::int32_t limit, SonaLayout layout) {
  if (!Active()) return false;
  const std::optional<SpanMap> span = Span();
  QImage& bitmap = image.Bitmap();
  if (!span || bitmap.isNull()) return false;
  const TraceStyle style = Style();
  const TraceScale scale{host_.State().SpecGainLevel, style.colourRows ? style.dbRange : 0};
  const auto draw = [&](const std::vector<std::int32_t>& row) {
    const std::size_t shown = std::min(row.size(), static_cast<std::size_t>(std::max(limit + 1, 0)));
    DrawColumnSonagraph(PixelsOf(bitmap), std::span<const std::int32_t>(row.data(), shown), scale, style.colourRows,
                        layout, host_.SonaRow());
  };
  if (Paced()) {
    const std::vector<std::vector<std::int32_t>> rows = pacer_.Take();
    for (const std::vector<std::int32_t>& row : rows) draw(row);
    pacedRows_ = static_cast<int>(rows.size());
    return true;
  }
  Project(*span);
  draw(columns_);
  return true;
}

// The window sets its own ends again at each mode or rate change; the span's
// are written over them at each refresh (an unchanged text costs nothing).
void ResolutionFeature::Refreshed() {
  const std::optional<SpanMap> span = Active() && host_.Shown() != ShownMode::Waveform ? Span() : std::nullopt;
  if (span) {
    host_.SetScaleEnds(QString::number(Trunc(static_cast<Extended>(span->startHz))),
                       QString::number(Trunc(static_cast<Extended>(span->stopHz))));
    scaleEndsSet_ = true;
  } else if (scaleEndsSet_) {
    host_.ResetScaleEnds();
    scaleEndsSet_ = false;
  }
}

// A peak not found leaves its cursor where it is.
bool ResolutionFeature::Track(std::int16_t trackMode) {
  if (!Active() || !Ready()) return false;
  const std::optional<SpanMap> span = Span();
  if (!span) return false;
  const std::span<const double> bins =
      host_.Shown() == ShownMode::Spectrum ? spectrum_->Averaged() : spectrum_->Magnitudes();
  const SpanPeaks peaks = trackMode == TrackFSK ? TrackFskPeaks(bins, spectrum_->HzPerBin(), *span, spectrum_->Window())
                                                : TrackCwPeak(bins, spectrum_->HzPerBin(), *span, spectrum_->Window());
  const AnalyserState& state = host_.State();
  const int width = host_.DisplayWidth();
  const std::uint16_t mark = peaks.markHz >= 0 ? CursorPixel(*span, peaks.markHz, width) : state.MarkPos;
  const std::uint16_t space = peaks.spaceHz >= 0 ? CursorPixel(*span, peaks.spaceHz, width) : state.SpacePos;
  host_.SetCursors(mark, space);
  return true;
}

std::optional<double> ResolutionFeature::TransformBinHz() const {
  if (!CursorMap()) return std::nullopt;
  return BinHz();
}

std::optional<PixelHzMap> ResolutionFeature::CursorMap() const {
  const ShownMode shown = host_.Shown();
  if ((shown != ShownMode::Spectrum && shown != ShownMode::Sonagraph) || !Active()) return std::nullopt;
  const std::optional<SpanMap> span = Span();
  if (!span) return std::nullopt;
  return span->Pixels();
}

}  // namespace tavri
