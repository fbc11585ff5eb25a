#pragma once
// Keying speed and tone frequencies of an FSK signal, from the samples
// themselves.
//
// Two sliding DFTs of L = k sampleRate / shift samples (k whole periods of
// the shift, k = 1 up to twice LongFilterShiftHz) measure the mark and
// space energy at every sample; with that length each tone falls on a null
// of the other filter. Their contrast (m - s) / (m + s) keys a detector with
// hysteresis, and each change of state is timed at the contrast's last zero
// crossing, to a fraction of a sample. The estimate comes from the intervals
// between transitions: the lowest interval length that a good share of them
// shares is one bit (a 1.5-bit stop bit does not disturb it), refined by all
// intervals near whole multiples of it. Noise, whose intervals fit no such
// grid or whose contrast stays low, gives no estimate.
//
// Tones: while the window of a filter lies wholly inside a run of its own
// tone, its output is F(n) = A e^(i w n) + B e^(-i w n) (B, the tone's
// negative-frequency image, depends on how far the filter is tuned off), and
// F(n+1) + F(n-1) = 2 cos(w) F(n) holds exactly for both terms. Summed over
// the steady part of each run, Re F(n+1) conj F(n) + Re F(n) conj F(n-1) =
// 2 cos(w) |F(n)|^2 gives each tone to a fraction of a hertz (averaged over
// its last RunCapacity runs), free of the pull of the other tone that a
// transform over a whole buffer of keyed signal suffers.
// White noise of variance v per sample adds v (L - 1) cos(w) to each
// Re F(n+1) conj F(n) and v L to each |F(n)|^2: it pulls cos(w) towards 0,
// the tones towards a quarter of the rate, by about v / (L a^2 / 4) of a
// radian times cot(w) (a: the tone's amplitude), which grows as the filters
// shorten with a wider shift. Taking 2 v per term off the power sum undoes
// it: lag / (power - 2 v n) = cos(w).
//
// Streaming: feed successive buffers of any length at any rate.

#include <array>
#include <complex>
#include <cstdint>
#include <optional>
#include <vector>

#include "measure/ToneEstimate.h"

namespace tavri {

// The two tones as the keying estimator measured them, in the order they
// were tuned (Tune's markHz first). Amplitude is the sine amplitude while
// the tone is keyed, in sample units.
struct KeyedTones {
  ToneEstimate Mark;
  ToneEstimate Space;
  // The standard error of each tone, Hz: the power-weighted spread of the
  // runs' own estimates over the root of their effective number.
  double MarkSigmaHz = 0;
  double SpaceSigmaHz = 0;
};

class BaudEstimator {
 public:
  static constexpr int IntervalCapacity = 96;  // the intervals kept, newest last
  static constexpr int RunCapacity = 32;       // the steady runs kept per tone
  static constexpr int MinRuns = 4;            // runs of each tone before Tones() answers

  // Starts afresh for tones at markHz and spaceHz (any order, at least 10 Hz
  // apart) sampled at sampleRate Hz.
  void Tune(double markHz, double spaceHz, double sampleRate);
  bool Tuned() const { return length_ > 0; }
  // Tunes the filters and the tones' runs afresh to nearby tones, keeping
  // the intervals and the mean contrast measured so far: the keying speed
  // stays known while the tones are measured again.
  void Retune(double markHz, double spaceHz);

  void Process(const std::int16_t* samples, int count);

  // The keying speed in baud, or none when the signal is not FSK keying
  // between the tuned tones.
  std::optional<double> Baud() const;
  // The standard error of Baud(), from the spread of the intervals' own
  // bit lengths; none when Baud() is none.
  std::optional<double> BaudSigma() const;
  // Seconds of signal processed since Tune.
  double Seconds() const { return sampleRate_ > 0 ? static_cast<double>(sample_) / sampleRate_ : 0; }

  // The tones measured over steady runs, once the keying speed is known and
  // each tone has MinRuns steady runs; none otherwise. noisePower: the
  // variance per sample of white noise of the density the noise has near
  // the tones (sample units squared), taken off; 0: none.
  std::optional<KeyedTones> Tones(double noisePower = 0) const;

 private:
  // Sliding DFT in the filter's own frame: F(n) = sum over j < L of
  // x(n-j) e^(i w j), so F turns by the tone's own frequency per sample.
  struct Filter {
    double re = 0, im = 0;                      // F(n)
    double stepRe = 1, stepIm = 0;              // e^(i w)
    double tailRe = 1, tailIm = 0;              // e^(i w L), the weight of the sample leaving
    std::vector<std::complex<double>> weights;  // e^(i w j), j < L, for the exact refresh
  };
  // One tone's steady runs: the sums of Re F(n) conj F(n-1) + Re F(n+1)
  // conj F(n) and of 2 |F(n)|^2 over each, whose ratio is cos(w).
  struct RunSums {
    std::array<double, RunCapacity> lags{};
    std::array<double, RunCapacity> powers{};
    std::array<double, RunCapacity> lengths{};  // samples in the power sum
    int count = 0;
    int next = 0;
    void Add(double lag, double power, double length);
    ToneEstimate Estimate(double sampleRate, int filterLength, double noisePower) const;
    // The standard error of Estimate's frequency, Hz.
    double SigmaHz(double sampleRate, double noisePower) const;
  };
  // Running sums since the current state began: of the current tone's
  // Re F(n) conj F(n-1) and |F(n)|^2, up to and including sample n.
  struct Sums {
    double lag = 0;
    double power = 0;
  };
  struct BitLength {
    double samples = 0;  // one bit, samples
    double sigma = 0;    // its standard error
  };
  std::optional<BitLength> Bit() const;
  void AddInterval(double samples);
  void Refresh();
  void EndRun(int state, double crossing);
  // Samples from a contrast crossing (the window half in each tone) to a
  // window wholly in one tone, with a margin for uneven tones and noise.
  double SteadyOffset() const { return length_ / 2.0 + length_ / 8.0 + 1; }

  Filter mark_;
  Filter space_;
  std::vector<std::int16_t> ring_;  // the last L samples
  int length_ = 0;
  int position_ = 0;         // next ring slot
  int untilRefresh_ = 0;     // samples until the filters are formed afresh
  std::int64_t sample_ = 0;  // samples processed since Tune
  double sampleRate_ = 0;
  int state_ = 0;  // +1 mark, -1 space, 0 unknown
  double lastContrast_ = 0;
  double lastCrossing_ = -1;  // sample time of the contrast's last zero crossing
  double lastTransition_ = -1;
  double meanContrast_ = 0;    // running mean of |contrast| (time constant ContrastSeconds)
  double contrastWeight_ = 0;  // 1 / (time constant in samples)
  std::array<double, IntervalCapacity> intervals_{};
  int intervalCount_ = 0;
  int intervalNext_ = 0;

  // The running sums, with their recent values (a power of two long) to
  // close a run whose end is only known once the next transition is seen.
  Sums sums_;
  std::vector<Sums> history_;
  std::int64_t runStart_ = -1;  // sample s: the run's steady part is s..e
  Sums atStart_;                // the sums at s
  double lagAfterStart_ = 0;    // Re F(s+1) conj F(s)
  int startSeen_ = 0;           // 0: s not reached, 1: s seen, 2: s + 1 seen
  RunSums markRuns_;
  RunSums spaceRuns_;
};

}  // namespace tavri
