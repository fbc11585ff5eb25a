#pragma once
// Radix-2 decimation-in-time FFT of 16-bit audio to rounded magnitudes.
//
// The transform runs in place on two arrays of doubles (real and imaginary
// parts) taken from the heap for each call, loads the input in bit-reversed
// order and produces the twiddle factors by a trigonometric recurrence (two
// sines per stage, no table). Every real formula is evaluated in extended
// precision and stored as a double. Stateless; safe to call from any thread.

#include <array>
#include <cstdint>

#include "core/AnalyserState.h"

namespace tavri {

// The full-circle angle FFTMagnitudes passes to FFTCore.
constexpr double FullCircle = 6.283185307179586;

// Position of the lowest set bit of n (log2 n for a power of two);
// IndexBitCount(512) == 9. Returns 0 for n == 0.
std::uint16_t IndexBitCount(std::uint16_t n);

// index with its low `bits` bits in reverse order; higher bits are dropped.
// With bits 9: 1 -> 256, 3 -> 384, 256 -> 1.
std::uint16_t BitReversedIndex(std::uint16_t index, std::uint16_t bits);

// Transforms n samples and writes the first outCount magnitudes, bin 0 first,
// as Round(sqrt(re^2 + im^2)) with halves to even. Not scaled by 1/n: a
// constant c gives n * |c| in bin 0, a sine of amplitude A centred on bin k
// about A * n / 2 in bins k and n - k. angle is the full-circle angle; its
// sign sets the sign of the exponent (positive: X[k] = sum x[j] e^(+i angle jk/n)).
// Preconditions: n is a power of two, 1 <= n <= 32768; outCount <= n;
// samples holds n values, magnitudes room for outCount.
void FFTCore(std::uint16_t n, std::uint16_t outCount, const std::int16_t* samples, double angle,
             std::int32_t* magnitudes);

// FFTCore with angle FullCircle: the one entry point the analyser uses,
// always with n = outCount = 512.
void FFTMagnitudes(std::uint16_t n, std::uint16_t outCount, const std::int16_t* samples, std::int32_t* magnitudes);

// FFTMagnitudes that also hands out the complex bins it rounded: the same
// magnitudes, bit for bit, and in re[k], im[k] bin k of the transform with
// angle FullCircle (X[k] = sum x[j] e^(+i 2 pi jk/n), unscaled), k = 0..n-1.
// re and im (room for n doubles each) are the transform's working arrays, so
// this costs no more than FFTMagnitudes and allocates nothing.
void FFTMagnitudesAndBins(std::uint16_t n, std::uint16_t outCount, const std::int16_t* samples,
                          std::int32_t* magnitudes, double* re, double* im);

// One 512-point transform's complex bins as FFTMagnitudesAndBins hands them
// out, bin k = Re[k] + i Im[k], k = 0..511.
struct ComplexBins {
  std::array<double, BinCount> Re{};
  std::array<double, BinCount> Im{};
};

}  // namespace tavri
