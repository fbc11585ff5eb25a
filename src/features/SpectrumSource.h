#pragma once
// The long spectrum a feature computes for the picture while a longer
// transform or a window function is chosen, for the other features that
// measure from it (WireFeatures connects them).
#include <optional>

#include "core/PixelHzMap.h"
#include "core/WindowFunction.h"

namespace tavri {

class LongSpectrum;

class SpectrumSource {
 public:
  virtual ~SpectrumSource() = default;
  // The transform of the latest processed buffer's most recent samples, or
  // nullptr while the specified 512-point rectangular transform is in use
  // (the analyser state's bins are then the spectrum).
  virtual const LongSpectrum* Long() const = 0;
  // How the cursors' pixels read as frequencies while the feature shows a
  // span of its own (the same map as its Feature::CursorMap); nullopt:
  // whole bins of the 512-point transform from 0 Hz.
  virtual std::optional<PixelHzMap> CursorMap() const { return std::nullopt; }

  // The transform the spectrum and sonagraph are drawn from, as chosen:
  // its points and its window function (512 and rectangular: the specified
  // transform).
  virtual int TransformLength() const { return 512; }
  virtual WindowKind TransformWindow() const { return WindowKind::Rectangular; }
};

}  // namespace tavri
