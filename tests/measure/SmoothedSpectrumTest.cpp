// The measurement's own spectrum: a plain mean while warming up, then an
// exponential average with the time constant asked for.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>

#include "measure/SmoothedSpectrum.h"

namespace tavri {
namespace {

using Bins = std::array<std::complex<double>, 3>;

TEST(SmoothedSpectrum, WarmsUpAsAMeanThenForgetsWithItsTimeConstant) {
  SmoothedSpectrum s;
  EXPECT_TRUE(s.Power().empty());
  const Bins loud{{{0, 0}, {3, 4}, {0, 2}}};  // powers 0, 25, 4
  const Bins quiet{{{0, 0}, {0, 0}, {0, 0}}};
  s.Add(loud, 0.064, 1.0);
  EXPECT_DOUBLE_EQ(s.Power()[1], 25);
  EXPECT_DOUBLE_EQ(s.Magnitudes()[1], 5);
  s.Add(quiet, 0.064, 1.0);  // the mean of two
  EXPECT_DOUBLE_EQ(s.Power()[1], 12.5);
  EXPECT_DOUBLE_EQ(s.Power()[2], 2);

  // Long after warming up, a step falls to 1/e of its height in one time
  // constant (here 2 s of 64 ms buffers).
  SmoothedSpectrum t;
  for (int i = 0; i < 2000; ++i) t.Add(loud, 0.064, 2.0);
  EXPECT_NEAR(t.Power()[1], 25, 1e-9);
  for (int i = 0; i < 31; ++i) t.Add(quiet, 0.064, 2.0);  // 1.984 s
  EXPECT_NEAR(t.Power()[1] / 25, std::exp(-1.984 / 2.0), 1e-9);
  EXPECT_EQ(t.Buffers(), 2031);
}

TEST(SmoothedSpectrum, ALengthChangeOrResetStartsAfresh) {
  SmoothedSpectrum s;
  const Bins loud{{{0, 0}, {3, 4}, {0, 2}}};
  for (int i = 0; i < 10; ++i) s.Add(loud, 0.01, 1.0);
  const std::array<std::complex<double>, 2> other{{{1, 0}, {0, 1}}};
  s.Add(other, 0.01, 1.0);
  ASSERT_EQ(s.Power().size(), 2U);
  EXPECT_DOUBLE_EQ(s.Power()[1], 1);
  EXPECT_EQ(s.Buffers(), 1);
  s.Reset();
  EXPECT_EQ(s.Buffers(), 0);
  EXPECT_DOUBLE_EQ(s.Power()[1], 0);
}

}  // namespace
}  // namespace tavri
