#pragma once
// The frequency span the display shows and its mapping onto the display's
// columns: column x (0..columns-1) shows the frequencies from
// startHz + x * HzPerColumn() to startHz + (x + 1) * HzPerColumn(); a cursor
// at pixel x reads ColumnHz(x) = startHz + x * HzPerColumn(), so pixel 0
// reads startHz and pixel `columns` reads stopHz.
//
// Zoom and pan keep the span within 0..bandHz (the bandwidth), at least
// MinSpanBins bins of the transform wide (and never wider than the band).
//
// A logarithmic span (log true) spreads the decades evenly instead: pixel x
// reads startHz * (stopHz / startHz)^(x / columns), and it starts at
// LogLowestHz or above (0 Hz has no place on a logarithmic axis). Its zoom
// and pan work in decades: a zoom keeps the ratio's logarithm divided by the
// factor, a pan moves by a fraction of the decades shown.
#include "core/PixelHzMap.h"

namespace tavri {

// The narrowest span, in bins of the transform in use.
constexpr double MinSpanBins = 8;
// The lowest frequency a logarithmic span starts at, Hz, however fine the
// bins; with wider bins it starts at the first bin above DC (LogLowestHz).
constexpr double LogFloorHz = 10;

struct SpanMap {
  double startHz = 0;
  double stopHz = 0;  // > startHz
  int columns = 0;    // display width, pixels, > 0
  bool log = false;   // logarithmic: startHz > 0

  // Linear only: Hz from one column to the next.
  double HzPerColumn() const;
  // The same reading as a pixel map (linear or logarithmic).
  PixelHzMap Pixels() const;
  // Frequency at pixel x (x may be fractional or outside 0..columns).
  double ColumnHz(double x) const;
  // Pixel of frequency hz (fractional, may lie outside 0..columns).
  double HzColumn(double hz) const;
};

// The span to show from the options: both 0 (or an unusable pair) is the
// whole band 0..bandHz; otherwise start and stop clamped into it.
SpanMap SpanFromOptions(double startHz, double stopHz, double bandHz, int columns);

// Zooms by `factor` (> 1 in, < 1 out) keeping the frequency under pixel
// `anchorX` where it is, then clamps (ClampSpan). A logarithmic span stays
// logarithmic through zoom, pan and clamp.
SpanMap ZoomSpan(const SpanMap& span, double factor, double anchorX, double bandHz, double hzPerBin);
// Moves the span by `fraction` of its width (negative: towards 0 Hz), width
// kept, stopping at the band's edges.
SpanMap PanSpan(const SpanMap& span, double fraction, double bandHz);
// Within 0..bandHz, at least MinSpanBins * hzPerBin wide (or the whole band
// where that is narrower), width kept where possible. A logarithmic span:
// within LogLowestHz..bandHz, its ratio kept where possible, at least
// MinSpanBins bins wide at its start.
SpanMap ClampSpan(const SpanMap& span, double bandHz, double hzPerBin);
// True when the span is the whole band (the options store 0, 0 then): from
// 0 Hz, or for a logarithmic span from `lowestHz` (LogLowestHz), up to
// bandHz.
bool IsWholeBand(const SpanMap& span, double bandHz, double lowestHz = 0);

// Where a logarithmic span starts at the lowest: LogFloorHz, or one bin of
// hzPerBin where that is higher.
double LogLowestHz(double hzPerBin);
// The span `span` read logarithmically: its start raised to LogLowestHz,
// then clamped (ClampSpan). An unusable span gives the whole band.
SpanMap LogSpan(const SpanMap& span, double bandHz, double hzPerBin);

}  // namespace tavri
