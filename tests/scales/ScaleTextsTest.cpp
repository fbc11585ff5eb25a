/*
 * Checks how scale labels and pointer readings are formatted. Ticks carry their unit and as many
 * decimals as their step needs, frequencies from 1 kHz up switch to kHz, and the decimal separator
 * is passed in. Clock texts are UTC, with or without seconds.
 */
#include "scales/ScaleTexts.h"

#include <gtest/gtest.h>

namespace tavri {
namespace {

TEST(ScaleTexts, CarryTheirUnitsAndTheDecimalsTheirStepNeeds) {
  EXPECT_EQ(FrequencyTickText(0, 500, '.'), "0 Hz");
  EXPECT_EQ(FrequencyTickText(250, 50, '.'), "250 Hz");
  EXPECT_EQ(FrequencyTickText(1000, 500, '.'), "1 kHz");
  EXPECT_EQ(FrequencyTickText(1500, 500, '.'), "1.5 kHz");
  EXPECT_EQ(FrequencyTickText(12500, 500, ','), "12,5 kHz");
  // A 20 Hz step is 0.02 kHz, so the label takes two decimals: 1.02 kHz.
  EXPECT_EQ(FrequencyTickText(1020, 20, '.'), "1.02 kHz");
  EXPECT_EQ(FrequencyTickText(2.5, 0.5, '.'), "2.5 Hz");
  EXPECT_EQ(DbTickText(-20, 10, '.'), "-20 dB");
  EXPECT_EQ(DbTickText(-2.5, 0.5, '.'), "-2.5 dB");
  EXPECT_EQ(DbTickText(0, 20, '.'), "0 dB");
  EXPECT_EQ(RelativeTickText(0.5, 0.1, '.'), "0.5");
  EXPECT_EQ(RelativeTickText(1, 0.2, '.'), "1");
  EXPECT_EQ(RelativeTickText(0.25, 0.05, ','), "0,25");
  EXPECT_EQ(MsTickText(2.5, 0.5, '.'), "2.5 ms");
  EXPECT_EQ(MsTickText(40, 10, '.'), "40 ms");
  EXPECT_EQ(AgeTickText(5, 5, '.'), "-5 s");
  EXPECT_EQ(AgeTickText(0.5, 0.5, '.'), "-0.5 s");
}

TEST(ScaleTexts, DecimalsForAResolution) {
  // DecimalsFor gives the decimals that show a step of that size: 0.5 needs one and 0.05 needs
  // two, while 1e-9 is held at six and zero gives none.
  EXPECT_EQ(DecimalsFor(7.8125), 0);
  EXPECT_EQ(DecimalsFor(1), 0);
  EXPECT_EQ(DecimalsFor(0.5), 1);
  EXPECT_EQ(DecimalsFor(0.1), 1);
  EXPECT_EQ(DecimalsFor(0.05), 2);
  EXPECT_EQ(DecimalsFor(1e-9), 6);
  EXPECT_EQ(DecimalsFor(0), 0);
}

// 1700000000 s after 1970 is 2023-11-14 22:13:20 UTC (date -u -d @1700000000).
TEST(ScaleTexts, ClockTimesAreUtc) {
  EXPECT_EQ(ClockText(1700000000, false), "22:13:20");
  // The fraction of a second is dropped, not rounded up to 21.
  EXPECT_EQ(ClockText(1700000000.9, true), "22:13:20");
  // On a whole minute the short form drops its seconds, and true asks for them anyway.
  EXPECT_EQ(ClockText(1699999980, false), "22:13");
  EXPECT_EQ(ClockText(1699999980, true), "22:13:00");
}

TEST(ScaleTexts, ReadingsShowTheirPrecision) {
  EXPECT_EQ(FrequencyReading(1000.5, 0.5, '.'), "1000.5 Hz");
  EXPECT_EQ(FrequencyReading(1000.46, 0.2, ','), "1000,5 Hz");
  EXPECT_EQ(FrequencyReading(1000.4, 7.8125, '.'), "1000 Hz");
  // Readings round to what the resolution allows, so 999.6 at 1 Hz shows as 1000 Hz.
  EXPECT_EQ(FrequencyReading(999.6, 1, '.'), "1000 Hz");
  EXPECT_EQ(DbReading(-42.46, '.'), "-42.5 dB");
  // The value -0.04 rounds to zero and shows no minus sign.
  EXPECT_EQ(DbReading(-0.04, '.'), "0.0 dB");
  EXPECT_EQ(DbReading(3, ','), "3,0 dB");
  EXPECT_EQ(RelativeReading(0.5, '.'), "0.50");
}

}  // namespace
}  // namespace tavri
