#pragma once
// The spectrum of the most recent samples at any transform length: a ring of
// the last `length` samples, fed one capture buffer at a time, windowed and
// transformed with FFTW (real to complex, plan made once per length) at each
// Compute. Magnitudes are in the units of the 512-point transform
// (FFTMagnitudes): a sine of amplitude A centred on a bin reads A * 256 in
// that bin whatever the length and window, so a full-scale sine reads
// FullScaleMagnitude (DbScale.h) and the gain sliders and dB scale keep their
// meaning.
//
// Until `length` samples have been pushed the ring's older part holds zeros.
// Not thread-safe; no allocation after construction (Push and Compute only
// copy, multiply and transform in place). Construction and destruction make
// and free an FFTW plan (FFTW_ESTIMATE: no trial runs, under a millisecond
// even at 65536 points); FFTW's planner is not thread-safe, so these hold a
// lock shared by every LongSpectrum; any other FFTW planning in the process
// must keep off them.
#include <complex>
#include <cstdint>
#include <memory>
#include <span>

#include "core/WindowFunction.h"

namespace tavri {

// 512 (the specified transform) up to 65536, powers of two.
constexpr int MinTransformLength = 512;
constexpr int MaxTransformLength = 65536;
// True for a power of two within MinTransformLength..MaxTransformLength.
bool IsTransformLength(int length);

class LongSpectrum {
 public:
  // length: IsTransformLength(length); sampleRate: Hz, > 0.
  LongSpectrum(int length, WindowKind window, std::uint32_t sampleRate);
  ~LongSpectrum();
  LongSpectrum(const LongSpectrum&) = delete;
  LongSpectrum& operator=(const LongSpectrum&) = delete;

  int Length() const;
  WindowKind Window() const;
  std::uint32_t SampleRate() const;
  // Width of one bin, Hz: sampleRate / length.
  double HzPerBin() const;
  // Bins 0..length/2 (length/2 + 1 of them).
  int BinCount() const;

  // Appends `count` samples (any count >= 0) to the ring, dropping the oldest;
  // of a push longer than the ring only its last `length` samples count.
  void Push(const std::int16_t* samples, int count);
  // Forgets every sample (the ring is zeros again) and the average.
  void Clear();

  // Windows and transforms the last `length` samples. Then Bins() and
  // Magnitudes() hold that transform, and Averaged() folds it into the
  // running average: averageCount 0 or 1 gives the latest magnitudes;
  // otherwise avg += (magnitude - avg) / averageCount per bin (the newest
  // transform weighs 1 / averageCount, as the display's averaging).
  void Compute(int averageCount);

  // The latest transform, scaled as the magnitudes (|Bins()[k]| ==
  // Magnitudes()[k]); the phase is FFTW's (e^-i convention).
  std::span<const std::complex<double>> Bins() const;
  std::span<const double> Magnitudes() const;
  std::span<const double> Averaged() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tavri
