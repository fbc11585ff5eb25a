#pragma once
// The checks every signal-to-noise table makes of the step's readings.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "StepFeed.h"

namespace tavri::test {

// The density of white noise of standard deviation sigma (in samples) at
// rate Hz, in dBFS/Hz, 0 dBFS being the power of a full-scale sine.
inline double NoiseDbfsPerHzOf(double sigma, double rate) {
  return 10 * std::log10(2 * sigma * sigma / rate / (32767.0 * 32767.0 / 2));
}

struct SnrWorst {
  double errorDb = 0;  // the largest distance of a reading from the truth
  double sigmaDb = 0;  // the largest stated uncertainty
};

// Every reading from the fourth second on: the SNR within 1 dB of snrDb,
// its stated uncertainty at most sigmaAtMost dB, the noise density within
// 1 dB of noiseDbfsPerHz; and more than eight such readings.
inline SnrWorst ExpectSnrReadings(const std::vector<Reading>& readings, double snrDb, double sigmaAtMost,
                                  double noiseDbfsPerHz) {
  SnrWorst worst;
  int counted = 0;
  for (const auto& r : readings) {
    if (r.ms < 4000) continue;
    ++counted;
    if (!r.figures.SnrDb || !r.figures.Sigma.SnrDb || !r.figures.NoiseDbfsPerHz) {
      ADD_FAILURE() << "a figure is missing at " << r.ms << " ms";
      continue;
    }
    worst.errorDb = std::max(worst.errorDb, std::fabs(*r.figures.SnrDb - snrDb));
    worst.sigmaDb = std::max(worst.sigmaDb, *r.figures.Sigma.SnrDb);
    EXPECT_NEAR(*r.figures.SnrDb, snrDb, 1) << r.ms << " ms";
    EXPECT_LE(*r.figures.Sigma.SnrDb, sigmaAtMost) << r.ms << " ms";
    EXPECT_NEAR(*r.figures.NoiseDbfsPerHz, noiseDbfsPerHz, 1) << r.ms << " ms";
  }
  EXPECT_GT(counted, 8);
  return worst;
}

}  // namespace tavri::test
