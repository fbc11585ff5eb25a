#pragma once
// The measurement's own spectrum: the power of each bin of the latest
// transforms, averaged over a time constant of its own, whatever the display
// averages or shows.

#include <complex>
#include <span>
#include <vector>

namespace tavri {

class SmoothedSpectrum {
 public:
  // Adds one transform (bins 0..length/2, in the 512-point transform's
  // units) that covers `seconds` of signal, into an exponential average of
  // time constant timeConstantS seconds. Until that many buffers have been
  // added the average is the plain mean of those added, so the first buffer
  // is not pulled towards zero. A change of length starts afresh.
  void Add(std::span<const std::complex<double>> bins, double seconds, double timeConstantS);
  void Reset();

  // Mean power per bin (squared magnitudes); empty before the first Add.
  std::span<const double> Power() const { return power_; }
  // Its square roots: magnitudes in the units of the transform.
  std::span<const double> Magnitudes() const { return magnitudes_; }
  // Transforms added since the last reset.
  long Buffers() const { return buffers_; }

 private:
  std::vector<double> power_;
  std::vector<double> magnitudes_;
  long buffers_ = 0;
};

}  // namespace tavri
