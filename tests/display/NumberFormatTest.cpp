#include "display/NumberFormat.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavri {
namespace {

TEST(NumberFormatTest, FormatGeneral) {
  struct Case {
    double value;
    int digits;
    char separator;
    const char* text;
  };
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      // Read-outs of the cursor bar.
      {12.125, 4, '.', "12.13"},  // an exact half rounds away from zero
      {500.0 / 22050, 4, '.', "0.02268"},
      {6.25, 4, '.', "6.25"},
      {12.5, 4, '.', "12.5"},
      {160.0, 6, '.', "160"},
      {3.125, 4, ',', "3,125"},
      {8192.0, 4, '.', "8192"},
      {96000.0, 6, '.', "96000"},
      {1.0 / 3, 6, '.', "0.333333"},
      // Rounding on the shortest decimal, not on the binary value below it.
      {0.0225, 2, '.', "0.023"},
      {0.0225, 3, '.', "0.0225"},
      {-12.125, 4, '.', "-12.13"},
      {1234.5, 4, '.', "1235"},
      {9.9996, 4, '.', "10"},
      {0.1 + 0.2, 6, '.', "0.3"},
      {0.1 + 0.2, 17, '.', "0.30000000000000004"},
      {7.5, 0, '.', "8"},  // below one digit counts as one
      // Fixed down to 0.00001 and up to `digits` integer digits.
      {1234.0, 4, '.', "1234"},
      {0.00001, 4, '.', "0.00001"},
      {0.0000123456, 4, '.', "0.00001235"},
      {12345.0, 4, '.', "1.235E+04"},
      {99999.5, 5, '.', "1E+05"},  // the rounding adds an integer digit
      {0.000009, 4, '.', "9E-06"},
      {1.5e-7, 4, ',', "1,5E-07"},
      {-2.5e-9, 6, '.', "-2.5E-09"},
      {1e100, 4, '.', "1E+100"},
      // No digits to round.
      {0.0, 4, '.', "0"},
      {-0.0, 4, '.', "0"},
      {kInf, 4, '.', "INF"},
      {-kInf, 4, '.', "-INF"},
      {std::numeric_limits<double>::quiet_NaN(), 4, '.', "NAN"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatGeneral(c.value, c.digits, c.separator), c.text) << c.value << " with " << c.digits << " digits";
  }
}

}  // namespace
}  // namespace tavri
