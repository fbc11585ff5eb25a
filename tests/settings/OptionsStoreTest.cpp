/*
 * Tests for the options store and the INI file behind it. Keys named "Group/Key" are written as a
 * [Group] section with a Key= line, and read back by ReadOptionsStore. A missing, unreadable or
 * damaged file reads as a store with no keys. WriteOptionsStore merges its keys into whatever the
 * file already holds, creates missing folders and reports failure as false. The fixture's file_,
 * dir_, ReadText and WriteText come from IniFileTest.
 */
#include "settings/OptionsStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/IniFileTest.h"

namespace tavri {
namespace {

namespace fs = std::filesystem;

// The part before the slash becomes the [Input] section and the rest the Device= key, as the
// round-trip test's text search checks.
constexpr const char* Device = "Input/Device";

// The options file through the store, with one part's key: the input's.
class OptionsStoreFileTest : public test::IniFileTest {
 protected:
  // A store whose one key is off its default.
  static OptionsStore Changed() {
    // Each call builds a fresh store, so tests compare a read-back store against a new copy rather
    // than one kept between steps.
    OptionsStore store;
    store.SetText(Device, "HDA Intel PCH: ALC892 Analog (hw:0,0)");
    return store;
  }
  // Reads the whole file anew on each call; a missing key gives an empty string, as the empty-file
  // case expects.
  static std::string DeviceIn(const fs::path& file) { return ReadOptionsStore(file).Text(Device); }
};

TEST_F(OptionsStoreFileTest, MissingFileGivesNoKeys) {
  EXPECT_TRUE(ReadOptionsStore(file_).All().empty());
  // A folder in the file's place reads as no keys rather than failing.
  EXPECT_TRUE(ReadOptionsStore(dir_).All().empty());  // a folder where the file should be
}

TEST_F(OptionsStoreFileTest, RoundTripInAReadableFile) {
  ASSERT_TRUE(WriteOptionsStore(Changed(), file_));
  EXPECT_EQ(ReadOptionsStore(file_).All(), Changed().All());

  const std::string text = ReadText();
  // Checks the file on disk is readable INI text, not only that reading it back agrees.
  for (const char* line : {"[Input]", "Device="}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  }
  // Only the options file in the folder: the temporary file is gone.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(OptionsStoreFileTest, TextKeepsCommasQuotesAndNonAsciiText) {
  // Each value must come back byte for byte, so spaces at the ends, quotes, commas, ';' and '='
  // all survive the writer and reader.
  for (const std::string input : {"alsa_input.usb-0d8c_C-Media_USB-00.analog-mono", "a,b,c",
                                  "Mikrofon \"eingebaut\" – Ü", " spaced ", "semi;colon=equal"}) {
    OptionsStore store;
    store.SetText(Device, input);
    ASSERT_TRUE(WriteOptionsStore(store, file_));
    EXPECT_EQ(DeviceIn(file_), input);
  }
}

TEST_F(OptionsStoreFileTest, WritingCreatesTheFolder) {
  // Two folders below dir_ that do not exist yet.
  const fs::path nested = dir_ / "config" / "tavri" / "tavri.ini";
  ASSERT_TRUE(WriteOptionsStore(Changed(), nested));
  EXPECT_EQ(ReadOptionsStore(nested).All(), Changed().All());
}

TEST_F(OptionsStoreFileTest, ValuesByHandUnknownKeysAndComments) {
  struct Case {
    const char* what;
    const char* text;
    const char* device;
  };
  // An expected device of "" means the key was not found.
  const Case cases[] = {
      {"empty file", "", ""},
      {"unknown groups and keys are read but do not disturb",
       "[Future]\nThing=5\n[Display]\nDbRange=60\nShiny=yes\n[Input]\nDevice=usb\nRate=48000\n", "usb"},
      {"comments after values, as the README shows them",
       "; written by hand\n[Input]\nDevice=usb                ; empty: the default\n", "usb"},
      {"keys outside their group are other keys", "Device=usb\n[Other]\nCwTargetHz=800\n", ""},
  };
  for (const Case& c : cases) {
    WriteText(c.text);
    EXPECT_EQ(DeviceIn(file_), c.device) << c.what;
  }
}

TEST_F(OptionsStoreFileTest, DamagedFileGivesNoKeysAndIsReplacedOnWriting) {
  // sizeof binary - 1 drops only the terminating NUL, so the string keeps the embedded zero byte,
  // which a plain char pointer would stop at.
  const char binary[] = "[Display]\nDbSpectrum=true\n\x00\xff\xfe\x01garbage\n";
  const std::string damaged[] = {
      std::string(binary, sizeof binary - 1),
      "[Display\nDbSpectrum=true\n",
      "[Display]\nDbSpectrum=true\nno equals sign here\n",
  };
  // Non-text bytes, an unclosed bracket and a line without '=': the whole file is refused, even
  // its good DbSpectrum line, and writing then replaces it rather than merging with it.
  for (const std::string& text : damaged) {
    WriteText(text);
    EXPECT_TRUE(ReadOptionsStore(file_).All().empty()) << text;
    ASSERT_TRUE(WriteOptionsStore(Changed(), file_));
    EXPECT_EQ(ReadOptionsStore(file_).All(), Changed().All()) << text;
  }
}

TEST_F(OptionsStoreFileTest, WritingKeepsKeysThisProgramDoesNotKnow) {
  WriteText("[Future]\nThing=5\n[Measure]\nHistorySeconds=30\n");
  ASSERT_TRUE(WriteOptionsStore(Changed(), file_));
  const std::string text = ReadText();
  EXPECT_NE(text.find("Thing=5"), std::string::npos) << text;
  EXPECT_NE(text.find("HistorySeconds=30"), std::string::npos) << text;
  EXPECT_EQ(DeviceIn(file_), Changed().Text(Device));
}

TEST_F(OptionsStoreFileTest, AnUnwritablePlaceReportsFailure) {
  WriteText("");
  // file_ is a plain file after WriteText, so no folder can be created below it.
  EXPECT_FALSE(WriteOptionsStore(Changed(), file_ / "below-a-file.ini"));
}

// Each part of the program writes only its own keys: a store holding one
// group's keys leaves every other value in the file as it was.
TEST_F(OptionsStoreFileTest, AStoreWritesItsKeysAndKeepsTheOthers) {
  // The second store holds only Measure keys; Input/Device from the first write must survive it.
  ASSERT_TRUE(WriteOptionsStore(Changed(), file_));
  OptionsStore measure;
  measure.SetReal("Measure/CwTargetHz", 455.25);
  measure.SetFlag("Measure/Visible", false);
  ASSERT_TRUE(WriteOptionsStore(measure, file_));

  const OptionsStore read = ReadOptionsStore(file_);
  EXPECT_DOUBLE_EQ(read.Real("Measure/CwTargetHz", 0), 455.25);
  EXPECT_FALSE(read.Flag("Measure/Visible", true));
  EXPECT_EQ(read.Text(Device), Changed().Text(Device));
}

TEST(OptionsStoreTest, ReadersFallBackOnMissingOrMalformedValues) {
  // Values holds the raw strings as they would come from the file.
  const OptionsStore store(OptionsStore::Values{
      {"A/Flag", " TRUE "}, {"A/Zero", "0"}, {"A/Int", "-12"}, {"A/Real", "1.5e3"}, {"A/Bad", "12Hz"}});
  // Spaces around the value and its case do not stop it reading as true.
  EXPECT_TRUE(store.Flag("A/Flag", false));
  EXPECT_FALSE(store.Flag("A/Zero", true));
  // An unparsable flag gives the fallback, here true.
  EXPECT_TRUE(store.Flag("A/Bad", true));
  EXPECT_FALSE(store.Flag("A/Missing", false));
  EXPECT_EQ(store.Integer("A/Int", 7), -12);
  EXPECT_EQ(store.Integer("A/Bad", 7), 7);
  // "1.5e3" is not an integer, so Integer falls back to 7, while Real reads it as 1500.
  EXPECT_EQ(store.Integer("A/Real", 7), 7);
  EXPECT_DOUBLE_EQ(store.Real("A/Real", 0), 1500);
  EXPECT_DOUBLE_EQ(store.Real("A/Bad", 2.5), 2.5);
  EXPECT_EQ(store.Text("A/Missing", "x"), "x");
}

}  // namespace
}  // namespace tavri
