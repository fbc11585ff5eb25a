// The simulated backend's test signals: exact where a test relies on exact
// samples, reproducible where it relies on a seed.

#include "platform/audio/SimulatedSignal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tavri {
namespace {

TEST(SimulatedSignal, ToneHasItsAmplitudeAndPeriod) {
  const SimulatedSignal tone = SimulatedSignal::Tone(1000, 8000);
  // One period of 1000 Hz at 8000 samples a second is eight samples; with a peak of 8000, 8000 x
  // sin 45° = 5656.85 rounds to 5657.
  const std::int16_t period[] = {0, 5657, 8000, 5657, 0, -5657, -8000, -5657};
  for (std::uint64_t n = 0; n < 16; ++n) {
    // Taking n % 8 checks two whole periods against the same table, so the phase must wrap exactly
    // every eight samples.
    EXPECT_EQ(tone.Sample(n, 8000), period[n % 8]) << n;
  }
  // Far into a long run the phase is still exact.
  EXPECT_EQ(tone.Sample(8'000'000'002, 8000), 8000);
  // A requested peak of 40000 lies beyond the int16 range, so the crest at sample 2 must come out
  // as 32767.
  EXPECT_EQ(SimulatedSignal::Tone(1000, 40000).Sample(2, 8000), 32767);
}

TEST(SimulatedSignal, NoiseStaysWithinItsAmplitudeAndFollowsItsSeed) {
  // Two noises with seed 7 and one with seed 8: equal seeds must match sample for sample,
  // different seeds must nearly always differ.
  const SimulatedSignal noise = SimulatedSignal::Noise(100, 7);
  const SimulatedSignal same = SimulatedSignal::Noise(100, 7);
  const SimulatedSignal other = SimulatedSignal::Noise(100, 8);
  int differences = 0;
  std::int16_t lowest = 0;
  std::int16_t highest = 0;
  for (std::uint64_t n = 0; n < 4000; ++n) {
    const std::int16_t sample = noise.Sample(n, 8000);
    ASSERT_EQ(sample, same.Sample(n, 8000)) << n;
    differences += sample != other.Sample(n, 8000) ? 1 : 0;
    lowest = std::min(lowest, sample);
    highest = std::max(highest, sample);
  }
  // Over 4000 samples both ends of the amplitude, -100 and 100, must actually be reached, so the
  // range is inclusive.
  EXPECT_EQ(lowest, -100);
  EXPECT_EQ(highest, 100);
  // Up to 100 of the 4000 samples may agree between seeds by chance.
  EXPECT_GT(differences, 3900);
}

TEST(SimulatedSignal, RepeatCyclesItsBlockAndSilenceIsZero) {
  const SimulatedSignal repeat = SimulatedSignal::Repeat({5, -6, 7});
  const std::vector<std::int16_t> expected{5, -6, 7, 5, -6, 7, 5};
  for (std::uint64_t n = 0; n < expected.size(); ++n) {
    EXPECT_EQ(repeat.Sample(n, 8000), expected[n]) << n;
  }
  // An empty block gives zero at any index instead of failing.
  EXPECT_EQ(SimulatedSignal::Repeat({}).Sample(3, 8000), 0);
  EXPECT_EQ(SimulatedSignal::Silence().Sample(12345, 48000), 0);
}

}  // namespace
}  // namespace tavri
