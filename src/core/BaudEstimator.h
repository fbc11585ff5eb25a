#pragma once
// Keying speed of an FSK signal, from the samples themselves.
//
// Two sliding DFTs of L = sampleRate / shift samples measure the mark and
// space energy at every sample; with that length each tone falls on the
// other filter's null. Their contrast (m - s) / (m + s) keys a detector with
// hysteresis, and each change of state is timed at the contrast's last zero
// crossing, to a fraction of a sample. The estimate comes from the intervals
// between transitions: the lowest interval length that a good share of them
// shares is one bit (a 1.5-bit stop bit does not disturb it), refined by all
// intervals near whole multiples of it. Noise, whose intervals fit no such
// grid or whose contrast stays low, gives no estimate.
//
// Streaming: feed successive buffers of any length at any rate.

#include <array>
#include <complex>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavri {

class BaudEstimator {
 public:
  static constexpr int IntervalCapacity = 96;  // the intervals kept, newest last

  // Starts afresh for tones at markHz and spaceHz (any order, at least 10 Hz
  // apart) sampled at sampleRate Hz.
  void Tune(double markHz, double spaceHz, double sampleRate);
  bool Tuned() const { return length_ > 0; }

  void Process(const std::int16_t* samples, int count);

  // The keying speed in baud, or none when the signal is not FSK keying
  // between the tuned tones.
  std::optional<double> Baud() const;

 private:
  struct Filter {
    std::complex<double> rotor{1, 0};  // e^(-i w n)
    std::complex<double> step{1, 0};   // e^(-i w)
    std::complex<double> sum{0, 0};    // sum of the ring
    std::vector<std::complex<double>> ring;
  };
  void AddInterval(double samples);

  Filter mark_;
  Filter space_;
  int length_ = 0;
  int position_ = 0;         // next ring slot
  std::int64_t sample_ = 0;  // samples processed since Tune
  double sampleRate_ = 0;
  int state_ = 0;            // +1 mark, -1 space, 0 unknown
  double lastContrast_ = 0;
  double lastCrossing_ = -1;      // sample time of the contrast's last zero crossing
  double lastTransition_ = -1;
  double meanContrast_ = 0;       // running mean of |contrast| (time constant ContrastSeconds)
  double contrastWeight_ = 0;     // 1 / (time constant in samples)
  std::array<double, IntervalCapacity> intervals_{};
  int intervalCount_ = 0;
  int intervalNext_ = 0;
};

}  // namespace tavri
