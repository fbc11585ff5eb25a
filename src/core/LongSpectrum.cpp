#include "core/LongSpectrum.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "core/Numeric.h"

namespace tavri {
namespace {

// FFTW's planner and plan destruction share global state and are not
// thread-safe; every LongSpectrum makes and destroys its plan under this lock,
// so instances may be built on different threads. (fftw_execute needs no lock.)
std::mutex& PlannerMutex() {
  static std::mutex mutex;
  return mutex;
}

// Buffers from fftw_malloc, aligned for FFTW's vector code.
struct FftwFree {
  void operator()(void* p) const { fftw_free(p); }
};

}  // namespace

bool IsTransformLength(int length) {
  return length >= MinTransformLength && length <= MaxTransformLength && (length & (length - 1)) == 0;
}

struct LongSpectrum::Impl {
  int length = 0;
  WindowKind window = WindowKind::Rectangular;
  std::uint32_t sampleRate = 0;
  // The window with the level correction folded in: w[j] * 512 / (length * a0).
  std::vector<double> scaledWindow;
  // The last `length` samples; `next` is where the next sample goes, so the
  // oldest sample sits at `next`.
  std::vector<double> ring;
  int next = 0;
  std::unique_ptr<double, FftwFree> in;
  std::unique_ptr<fftw_complex, FftwFree> out;
  fftw_plan plan = nullptr;
  std::vector<double> magnitudes;
  std::vector<double> averaged;
};

LongSpectrum::LongSpectrum(int length, WindowKind window, std::uint32_t sampleRate) : impl_(std::make_unique<Impl>()) {
  Impl& s = *impl_;
  s.length = length;
  s.window = window;
  s.sampleRate = sampleRate;
  const int bins = length / 2 + 1;
  s.scaledWindow = WindowCoefficients(window, length);
  // A sine of amplitude A centred on a bin gives A * length / 2 * a0 there;
  // the 512-point rectangular transform gives A * 256.
  const Extended scale =
      static_cast<Extended>(MinTransformLength) / (static_cast<Extended>(length) * CoherentGain(window));
  for (double& w : s.scaledWindow) w = static_cast<double>(w * scale);
  s.ring.assign(static_cast<std::size_t>(length), 0.0);
  s.in.reset(fftw_alloc_real(static_cast<std::size_t>(length)));
  s.out.reset(fftw_alloc_complex(static_cast<std::size_t>(bins)));
  std::fill_n(s.in.get(), length, 0.0);
  {
    const std::lock_guard lock(PlannerMutex());
    s.plan = fftw_plan_dft_r2c_1d(length, s.in.get(), s.out.get(), FFTW_ESTIMATE);
  }
  std::fill_n(&s.out.get()[0][0], 2 * bins, 0.0);
  s.magnitudes.assign(static_cast<std::size_t>(bins), 0.0);
  s.averaged.assign(static_cast<std::size_t>(bins), 0.0);
}

LongSpectrum::~LongSpectrum() {
  const std::lock_guard lock(PlannerMutex());
  fftw_destroy_plan(impl_->plan);
}

int LongSpectrum::Length() const {
  return impl_->length;
}

WindowKind LongSpectrum::Window() const {
  return impl_->window;
}

std::uint32_t LongSpectrum::SampleRate() const {
  return impl_->sampleRate;
}

double LongSpectrum::HzPerBin() const {
  return static_cast<double>(static_cast<Extended>(impl_->sampleRate) / impl_->length);
}

int LongSpectrum::BinCount() const {
  return impl_->length / 2 + 1;
}

void LongSpectrum::Push(const std::int16_t* samples, int count) {
  Impl& s = *impl_;
  // Only the last `length` of a long push survive.
  if (count > s.length) {
    samples += count - s.length;
    count = s.length;
  }
  while (count > 0) {
    const int run = std::min(count, s.length - s.next);
    double* to = s.ring.data() + s.next;
    for (int i = 0; i < run; ++i) to[i] = samples[i];
    samples += run;
    count -= run;
    s.next = (s.next + run) % s.length;
  }
}

void LongSpectrum::Clear() {
  Impl& s = *impl_;
  std::fill(s.ring.begin(), s.ring.end(), 0.0);
  s.next = 0;
  std::fill(s.magnitudes.begin(), s.magnitudes.end(), 0.0);
  std::fill(s.averaged.begin(), s.averaged.end(), 0.0);
  std::fill_n(&s.out.get()[0][0], 2 * BinCount(), 0.0);
}

void LongSpectrum::Compute(int averageCount) {
  Impl& s = *impl_;
  // Oldest sample first: ring[next..length) then ring[0..next).
  double* in = s.in.get();
  const double* w = s.scaledWindow.data();
  const int older = s.length - s.next;
  const double* ring = s.ring.data();
  for (int j = 0; j < older; ++j) in[j] = ring[s.next + j] * w[j];
  for (int j = older; j < s.length; ++j) in[j] = ring[j - older] * w[j];
  fftw_execute(s.plan);

  const fftw_complex* out = s.out.get();
  const int bins = BinCount();
  double* magnitudes = s.magnitudes.data();
  for (int k = 0; k < bins; ++k) magnitudes[k] = std::sqrt(out[k][0] * out[k][0] + out[k][1] * out[k][1]);

  double* averaged = s.averaged.data();
  if (averageCount <= 1) {
    std::copy_n(magnitudes, bins, averaged);
  } else {
    const double weight = 1.0 / averageCount;
    for (int k = 0; k < bins; ++k) averaged[k] += (magnitudes[k] - averaged[k]) * weight;
  }
}

std::span<const std::complex<double>> LongSpectrum::Bins() const {
  // fftw_complex (double[2]) and std::complex<double> share their layout.
  return {reinterpret_cast<const std::complex<double>*>(impl_->out.get()), static_cast<std::size_t>(BinCount())};
}

std::span<const double> LongSpectrum::Magnitudes() const {
  return impl_->magnitudes;
}

std::span<const double> LongSpectrum::Averaged() const {
  return impl_->averaged;
}

}  // namespace tavri
