// The [Display] keys of tavri.ini: defaults, validation and the file's text.

#include "displayoptions/DisplayOptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "settings/OptionsStore.h"
#include "support/IniFileTest.h"

namespace tavri {
namespace {

namespace fs = std::filesystem;

// Each test works on the fixture's file_ through the base's ReadText and WriteText, so a check
// covers the whole path from the file's text to DisplayOptions and back.
class DisplayOptionsKeys : public test::IniFileTest {
 protected:
  DisplayOptions Read() const { return LoadDisplayOptions(ReadOptionsStore(file_)); }
  // Returns WriteOptionsStore's result, which each test asserts before reading back; the store
  // holds only display keys, yet WritingKeepsTheOtherGroups expects the groups already in the file
  // to survive.
  bool Write(const DisplayOptions& options) const {
    OptionsStore store;
    StoreDisplayOptions(options, store);
    return WriteOptionsStore(store, file_);
  }

  // Every option off its default.
  static DisplayOptions Changed() {
    // Every field differs from its default (false, 80, false, false), and 120 is one of the
    // offered ranges, so it is kept rather than replaced by 80.
    return {.dbSpectrum = true, .dbRange = 120, .colourSonagraph = true, .peakHold = true};
  }
};

TEST_F(DisplayOptionsKeys, DefaultsAreThePlainDisplay) {
  const DisplayOptions o;
  EXPECT_FALSE(o.dbSpectrum);
  EXPECT_EQ(o.dbRange, 80);
  EXPECT_FALSE(o.colourSonagraph);
  EXPECT_FALSE(o.peakHold);
  // An empty store and a file that does not exist must both give the same defaults.
  EXPECT_EQ(LoadDisplayOptions(OptionsStore{}), o);
  EXPECT_EQ(Read(), o) << "missing file";
}

TEST_F(DisplayOptionsKeys, RoundTripInAReadableFile) {
  ASSERT_TRUE(Write(Changed()));
  EXPECT_EQ(Read(), Changed());
  const std::string text = ReadText();
  // Looks for whole lines, so both the key names and the spelling "true" are fixed by this test.
  for (const char* line : {"[Display]", "DbSpectrum=true", "DbRange=120", "ColourSonagraph=true", "PeakHold=true"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  }
}

TEST_F(DisplayOptionsKeys, ValuesByHandUnknownKeysAndBadValues) {
  DisplayOptions upper;
  upper.dbSpectrum = true;
  upper.peakHold = true;
  DisplayOptions some;
  some.dbRange = 60;
  struct Case {
    const char* what;
    const char* text;
    DisplayOptions expected;
  };
  // Any rejected range or flag leaves that option at its default. A single line without '=' makes
  // the whole file give defaults, even the valid DbSpectrum before it. Text after ';' is not part
  // of the value.
  const Case cases[] = {
      {"empty file", "", DisplayOptions{}},
      {"flags in any case, 1 and 0", "[Display]\nDbSpectrum=TRUE\nPeakHold=1\nColourSonagraph=0\n", upper},
      {"unknown groups and keys ignored", "[Future]\nThing=5\n[Display]\nDbRange=60\nShiny=yes\n", some},
      {"a range not offered", "[Display]\nDbRange=90\n", DisplayOptions{}},
      {"a range of 0", "[Display]\nDbRange=0\n", DisplayOptions{}},
      {"a negative range", "[Display]\nDbRange=-80\n", DisplayOptions{}},
      {"a range that is not a number", "[Display]\nDbRange=eighty\n", DisplayOptions{}},
      {"a flag that is neither", "[Display]\nDbSpectrum=maybe\n", DisplayOptions{}},
      {"comments after values, as the README shows them",
       "; written by hand\n[Display]\nDbSpectrum=true       ; true: spectrum trace in dB\n"
       "PeakHold=1  ; on\n[Input]\nDevice=                ; empty: the default\n",
       upper},
      {"keys outside their group are not options", "DbSpectrum=true\n[Other]\nDbRange=60\n", DisplayOptions{}},
      {"a damaged file", "[Display]\nDbSpectrum=true\nno equals sign here\n", DisplayOptions{}},
  };
  // Every case overwrites the same file, so no case depends on what an earlier one wrote.
  for (const Case& c : cases) {
    WriteText(c.text);
    EXPECT_EQ(Read(), c.expected) << c.what;
  }
}

// The display's keys go in beside the others' without touching them.
TEST_F(DisplayOptionsKeys, WritingKeepsTheOtherGroups) {
  // CwTargetHz is written as an integer and then read through Real, so it has to come back as
  // 650.0.
  WriteText("[Input]\nDevice=usb\n[Measure]\nCwTargetHz=650\n");
  ASSERT_TRUE(Write(Changed()));
  const OptionsStore read = ReadOptionsStore(file_);
  EXPECT_EQ(read.Text("Input/Device"), "usb");
  EXPECT_DOUBLE_EQ(read.Real("Measure/CwTargetHz", 0), 650);
  EXPECT_EQ(LoadDisplayOptions(read), Changed());
}

}  // namespace
}  // namespace tavri
