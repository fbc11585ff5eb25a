// The [Measure] keys of tavri.ini: defaults, validation and the file's text.

#include "measure/MeasureOptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "settings/OptionsStore.h"
#include "support/IniFileTest.h"

namespace tavri {
namespace {

namespace fs = std::filesystem;

TEST(MeasureOptions, DefaultsShowNoView) {
  const MeasureOptions o;
  EXPECT_FALSE(o.visible);
  EXPECT_EQ(o.cwTargetHz, 700);
  EXPECT_EQ(o.fskCentreHz, 2210);
  EXPECT_EQ(o.fskShiftHz, 170);
  EXPECT_EQ(ValidMeasureOptions(o), o);
  EXPECT_EQ(LoadMeasureOptions(OptionsStore{}), o);
}

TEST(MeasureOptions, EachValueOutOfRangeFallsBackAlone) {
  // The values sit on range edges that are accepted: 24000 is kept while 24000.5 below is
  // rejected, a centre of 0 is kept while -0.1 is rejected, and a shift of 1 is kept while 0.5 is
  // rejected.
  const MeasureOptions kept{true, 24000, 0, 1};  // every field off its default but valid
  EXPECT_EQ(ValidMeasureOptions(kept), kept);

  // Each case spoils one field; only that field returns to its default.
  const MeasureOptions d;
  // NaN fails every comparison, so a check that only rejects values below or above a limit would
  // let it through; the NaN and infinite rows need it to be rejected as well.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  using Setter = void (*)(MeasureOptions&, double);
  // Each lambda captures nothing, so it converts to a plain function pointer that fits in the Case
  // aggregate; one setter per field lets a single table spoil any double field.
  const Setter cw = [](MeasureOptions& o, double v) { o.cwTargetHz = v; };
  const Setter centre = [](MeasureOptions& o, double v) { o.fskCentreHz = v; };
  const Setter shift = [](MeasureOptions& o, double v) { o.fskShiftHz = v; };
  const Setter interval = [](MeasureOptions& o, double v) { o.logIntervalS = v; };
  const Setter ppm = [](MeasureOptions& o, double v) { o.clockPpm = v; };
  const Setter smoothing = [](MeasureOptions& o, double v) { o.smoothingS = v; };
  struct Case {
    const char* what;
    Setter set;
    double bad;
    double fallback;
  };
  // Read together, the rows give the ranges the validator must enforce: CW target and FSK centre 0
  // to 24000 Hz, shift 1 to 24000 Hz, log interval above 0 up to 3600 s, clock error -10000 to
  // 10000 ppm, smoothing above 0 up to 30 s.
  const Case cases[] = {
      {"CW target negative", cw, -1, d.cwTargetHz},
      {"CW target above 24 kHz", cw, 24000.5, d.cwTargetHz},
      {"CW target NaN", cw, nan, d.cwTargetHz},
      {"FSK centre infinite", centre, inf, d.fskCentreHz},
      {"FSK centre negative", centre, -0.1, d.fskCentreHz},
      {"FSK shift 0", shift, 0, d.fskShiftHz},
      {"FSK shift 0.5", shift, 0.5, d.fskShiftHz},
      {"FSK shift above 24 kHz", shift, 30000, d.fskShiftHz},
      {"log interval 0", interval, 0, d.logIntervalS},
      {"log interval above an hour", interval, 3601, d.logIntervalS},
      {"log interval NaN", interval, nan, d.logIntervalS},
      {"clock error above 1%", ppm, 10000.5, d.clockPpm},
      {"clock error below -1%", ppm, -20000, d.clockPpm},
      {"clock error infinite", ppm, -inf, d.clockPpm},
      {"smoothing 0", smoothing, 0, d.smoothingS},
      {"smoothing above 30 s", smoothing, 30.5, d.smoothingS},
      {"smoothing NaN", smoothing, nan, d.smoothingS},
  };
  // Starting from kept rather than from the defaults lets a fallback be told apart from a value
  // that was kept, and expected differs from kept in one field only, so a validator that resets
  // neighbouring fields or the whole struct fails.
  for (const Case& c : cases) {
    MeasureOptions spoilt = kept;
    c.set(spoilt, c.bad);
    MeasureOptions expected = kept;
    c.set(expected, c.fallback);
    EXPECT_EQ(ValidMeasureOptions(spoilt), expected) << c.what;
  }
}

TEST(MeasureOptions, LevelMeterLogAndClockDefaultsAndLimits) {
  const MeasureOptions o;
  EXPECT_FALSE(o.levelMeter);
  EXPECT_EQ(o.logIntervalS, 1);
  EXPECT_EQ(o.clockPpm, 0);
  EXPECT_EQ(o.smoothingS, 1);
  MeasureOptions edges;
  // Both ends of each range must come back unchanged, so the limits are inclusive; ±10000 ppm is
  // ±1 %.
  edges.logIntervalS = MinLogIntervalS;
  edges.clockPpm = -10000;
  edges.smoothingS = MinSmoothingS;
  EXPECT_EQ(ValidMeasureOptions(edges), edges);
  edges.logIntervalS = MaxLogIntervalS;
  edges.clockPpm = 10000;
  edges.smoothingS = MaxSmoothingS;
  EXPECT_EQ(ValidMeasureOptions(edges), edges);
}

class MeasureOptionsFile : public test::IniFileTest {
 protected:
  // Goes file, then OptionsStore, then MeasureOptions, the same path a real load takes, so parsing
  // and validation are both exercised.
  MeasureOptions Read() const { return LoadMeasureOptions(ReadOptionsStore(file_)); }
};

TEST_F(MeasureOptionsFile, RoundTripInAReadableFile) {
  const MeasureOptions written{true, 612.5, 1700, 200};
  OptionsStore store;
  StoreMeasureOptions(written, store);
  ASSERT_TRUE(WriteOptionsStore(store, file_));
  // Struct equality checks the values; the text is then searched by substring, so key order and
  // other lines in the file do not matter.
  EXPECT_EQ(Read(), written);
  const std::string text = ReadText();
  for (const char* line : {"[Measure]", "Visible=true", "CwTargetHz=612.5", "FskCentreHz=1700", "FskShiftHz=200"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  }
}

TEST_F(MeasureOptionsFile, LevelMeterLogIntervalAndClockRoundTrip) {
  MeasureOptions written;
  written.levelMeter = true;
  written.logIntervalS = 0.5;
  written.clockPpm = -12.25;
  written.smoothingS = 2.5;
  OptionsStore store;
  StoreMeasureOptions(written, store);
  ASSERT_TRUE(WriteOptionsStore(store, file_));
  EXPECT_EQ(Read(), written);
  const std::string text = ReadText();
  for (const char* line : {"LevelMeter=true", "LogIntervalS=0.5", "ClockPpm=-12.25", "SmoothingS=2.5"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  }
  // Every value is bad here: 50000 ppm is past the 10000 limit, 0.01 s is rejected as a log
  // interval, "maybe" is not a flag, and -1 s is not a smoothing time; all four must fall back to
  // their defaults.
  WriteText("[Measure]\nClockPpm=50000\nLogIntervalS=0.01\nLevelMeter=maybe\nSmoothingS=-1\n");
  EXPECT_EQ(Read(), MeasureOptions{});
}

TEST_F(MeasureOptionsFile, ValuesByHandAndBadValues) {
  MeasureOptions shown;
  shown.visible = true;
  MeasureOptions cwKept;
  cwKept.cwTargetHz = 800;
  struct Case {
    const char* what;
    const char* text;
    MeasureOptions expected;
  };
  // An unparsable or out-of-range value falls back field by field, as in the "one good" row where
  // 800 survives beside two rejected frequencies; keys before any group or under another group are
  // ignored.
  const Case cases[] = {
      {"empty file", "", MeasureOptions{}},
      {"a flag in any case", "[Measure]\nVisible=TRUE\n", shown},
      {"a flag that is neither", "[Measure]\nVisible=maybe\n", MeasureOptions{}},
      {"a decimal comma is not a number", "[Measure]\nCwTargetHz=700,5\nFskShiftHz=170\n", MeasureOptions{}},
      {"out of range frequencies, one good", "[Measure]\nCwTargetHz=800\nFskCentreHz=-5\nFskShiftHz=0\n", cwKept},
      {"keys outside their group are not options", "CwTargetHz=800\n[Other]\nVisible=true\n", MeasureOptions{}},
  };
  for (const Case& c : cases) {
    // Each row overwrites the same file, so nothing carries over from the previous case.
    WriteText(c.text);
    EXPECT_EQ(Read(), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace tavri
