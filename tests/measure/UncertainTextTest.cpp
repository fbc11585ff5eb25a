// A figure with its standard uncertainty, written to the digits the
// uncertainty supports.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "measure/UncertainText.h"

namespace tavri {
namespace {

struct Case {
  double value;
  std::optional<double> sigma;
  UncertainFormat format;
  const char* shown;
};

TEST(UncertainText, TheUncertaintysDigitsSetTheValuesDigits) {
  const UncertainFormat hz{.decimals = 1, .unit = "Hz"};
  const UncertainFormat db{.decimals = 1, .unit = "dB"};
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {1415.0312, 0.04, hz, "1415.03 \u00b1 0.04 Hz"},
      {1415.0312, 0.0449, hz, "1415.03 \u00b1 0.04 Hz"},
      {12.3, 3.2, db, "12 \u00b1 3 dB"},
      {12.7, 3.2, db, "13 \u00b1 3 dB"},
      // A leading 1 or 2 keeps a second digit.
      {1415.26, 0.15, hz, "1415.26 \u00b1 0.15 Hz"},
      {45.4512, 0.23, {.decimals = 1, .unit = "Bd"}, "45.45 \u00b1 0.23 Bd"},
      {1415.26, 0.29, hz, "1415.3 \u00b1 0.3 Hz"},
      // Rounded up into a 1: two digits of the next place.
      {2210.05, 0.096, hz, "2210.05 \u00b1 0.10 Hz"},
      {2210.04, 0.96, hz, "2210.0 \u00b1 1.0 Hz"},
      // Large ones to whole units, the uncertainty to its own digits.
      {1415.2, 23, hz, "1415 \u00b1 23 Hz"},
      {1415.2, 46, hz, "1415 \u00b1 50 Hz"},
      {1415.2, 460, hz, "1415 \u00b1 500 Hz"},
      {1415.6, 9.4, hz, "1416 \u00b1 9 Hz"},
      // Signed figures; no "-0".
      {3.24, 0.3, {.decimals = 1, .unit = "Hz", .sign = true}, "+3.2 \u00b1 0.3 Hz"},
      {-3.26, 0.3, {.decimals = 1, .unit = "Hz", .sign = true}, "-3.3 \u00b1 0.3 Hz"},
      {-0.004, 0.04, {.decimals = 1, .unit = "Hz", .sign = true}, "0.00 \u00b1 0.04 Hz"},
      {-0.004, 0.02, hz, "-0.004 \u00b1 0.020 Hz"},
      // Negative levels, the unit as given.
      {-42.17, 0.6, {.decimals = 1, .unit = "dBFS"}, "-42.2 \u00b1 0.6 dBFS"},
      {700.0412, 0.004, {.decimals = 1, .unit = "Hz cal."}, "700.041 \u00b1 0.004 Hz cal."},
      // Too small to write: the last place written bounds it.
      {1000.123456789, 1e-9, hz, "1000.123457 \u00b1 0.000001 Hz"},
      // Without a usable uncertainty: the caller's decimals.
      {1415.0312, std::nullopt, hz, "1415.0 Hz"},
      {1415.0312, 0.0, hz, "1415.0 Hz"},
      {1415.0312, -0.5, hz, "1415.0 Hz"},
      {1415.0312, std::nan(""), hz, "1415.0 Hz"},
      {1415.0312, inf, {.decimals = 3, .unit = "Hz"}, "1415.031 Hz"},
      {1.84, std::nullopt, {.decimals = 1, .unit = "Hz/min", .sign = true}, "+1.8 Hz/min"},
      {0.04, std::nullopt, {.decimals = 1, .unit = "Hz", .sign = true}, "0.0 Hz"},
      {17.5, 2.0, {.decimals = 0, .unit = ""}, "17.5 \u00b1 2.0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithUncertainty(c.value, c.sigma, c.format), c.shown)
        << c.value << " +- " << c.sigma.value_or(-1) << " " << c.format.unit;
  }
}

TEST(UncertainText, DecimalsOfTheKeptDigits) {
  const struct {
    double sigma;
    int decimals;
  } cases[] = {{0.04, 2}, {0.15, 2}, {0.25, 2}, {0.3, 1}, {0.096, 2}, {0.1, 2},  {1, 1},    {3, 0},
               {9.4, 0},  {9.6, 0},  {23, 0},   {30, -1}, {46, -1},   {100, -1}, {460, -2}, {1e-7, 8}};
  for (const auto& c : cases) EXPECT_EQ(UncertaintyDecimals(c.sigma), c.decimals) << c.sigma;
}

TEST(UncertainText, LogFieldsKeepTwoDigitsAndTheColumnsPlaces) {
  EXPECT_EQ(UncertaintyField(0.0421, 3), "0.042");
  EXPECT_EQ(UncertaintyField(0.000421, 3), "0.00042");
  EXPECT_EQ(UncertaintyField(3.21, 1), "3.2");
  EXPECT_EQ(UncertaintyField(46, 1), "46.0");
  EXPECT_EQ(UncertaintyField(0.5, 3), "0.500");
  EXPECT_EQ(UncertaintyField(std::nullopt, 3), "");
  EXPECT_EQ(UncertaintyField(0.0, 3), "");
  EXPECT_EQ(UncertaintyField(std::numeric_limits<double>::infinity(), 3), "");
}

}  // namespace
}  // namespace tavri
