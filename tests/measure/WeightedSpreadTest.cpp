// The weighted mean and spread behind the stated uncertainties.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "measure/WeightedSpread.h"

namespace tavri {
namespace {

TEST(WeightedSpread, EqualWeightsGiveTheTextbookFigures) {
  WeightedSpread s;
  EXPECT_TRUE(s.Empty());
  EXPECT_EQ(s.StandardError(), 0);
  for (double v : {2.0, 4.0, 4.0, 4.0, 5.0, 5.0, 7.0, 9.0}) s.Add(v, 1, 1);
  EXPECT_DOUBLE_EQ(s.Mean(), 5);
  EXPECT_DOUBLE_EQ(s.Spread(), 2);  // population deviation
  EXPECT_DOUBLE_EQ(s.EffectiveCount(), 8);
  EXPECT_DOUBLE_EQ(s.StandardError(), 2 / std::sqrt(7.0));
  s.Add(100, 0, 1);  // no weight: ignored
  s.Add(NAN, 1, 1);
  EXPECT_DOUBLE_EQ(s.Mean(), 5);
}

TEST(WeightedSpread, WeightsAndForgetting) {
  WeightedSpread s;
  s.Add(10, 3, 1);
  s.Add(20, 1, 1);
  EXPECT_DOUBLE_EQ(s.Mean(), 12.5);
  EXPECT_DOUBLE_EQ(s.EffectiveCount(), 16.0 / 10.0);
  // keep 0 forgets all before.
  s.Add(7, 1, 0);
  EXPECT_DOUBLE_EQ(s.Mean(), 7);
  EXPECT_EQ(s.Spread(), 0);
  // A long exponential memory holds about 2T/t readings.
  WeightedSpread e;
  const double keep = std::exp(-0.064 / 1.0);
  for (int i = 0; i < 500; ++i) e.Add(1, 1, keep);
  EXPECT_NEAR(e.EffectiveCount(), 2 / 0.064, 0.1);
}

TEST(WeightedSpread, TheStandardErrorCoversTheTruthAsOftenAsItShould) {
  // Means of 20 noisy readings, 2000 times: the truth lies within two
  // standard errors about 95% of the time.
  std::mt19937 random(7);
  std::normal_distribution<double> noise(0, 3);
  int within = 0;
  for (int trial = 0; trial < 2000; ++trial) {
    WeightedSpread s;
    for (int i = 0; i < 20; ++i) s.Add(100 + noise(random), 1, 1);
    within += std::fabs(s.Mean() - 100) <= 2 * s.StandardError();
  }
  EXPECT_GT(within, 0.92 * 2000);
  EXPECT_LT(within, 0.98 * 2000);
}

}  // namespace
}  // namespace tavri
