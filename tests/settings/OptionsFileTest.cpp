/*
 * Checks the text options file. WriteOptions saves an Options record in groups such as Display,
 * Input and Measure and reports success. ReadOptions turns the file back into Options and gives
 * the defaults for a missing, unreadable or damaged file. The fixture gives each test its own
 * temporary folder, plus helpers that write or read the file's raw text. Changed sets every option
 * off its default, so a round trip shows each field surviving.
 */
#include "settings/OptionsFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TempFolder.h"

namespace tavri {
namespace {

namespace fs = std::filesystem;

class OptionsFileTest : public ::testing::Test {
 protected:
  // Binary mode writes the text byte for byte, so each case's bytes and line endings reach the
  // file exactly as given.
  void WriteText(const std::string& text) {
    std::ofstream out(file_, std::ios::binary);
    out << text;
    ASSERT_TRUE(out.good());
  }
  std::string ReadText() const {
    std::ifstream in(file_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Every option off its default.
  static Options Changed() {
    Options o;
    o.dbSpectrum = true;
    o.dbRange = 120;
    o.colourSonagraph = true;
    o.peakHold = true;
    o.input = "HDA Intel PCH: ALC892 Analog (hw:0,0)";
    // In order these are the visibility, then the CW target, FSK centre and FSK shift in Hz. They
    // match the keys looked for in the written text.
    o.measure = {true, 612.5, 1700, 200};
    return o;
  }

  test::TempFolder folder_{"tavri-options"};
  const fs::path dir_ = folder_.Path();
  const fs::path file_ = dir_ / "tavri.ini";
};

TEST_F(OptionsFileTest, MissingFileGivesTheDefaults) {
  EXPECT_EQ(ReadOptions(file_), Options{});
  EXPECT_EQ(ReadOptions(dir_), Options{});  // a folder where the file should be
}

TEST_F(OptionsFileTest, RoundTripInAReadableFile) {
  const Options written = Changed();
  ASSERT_TRUE(WriteOptions(written, file_));
  EXPECT_EQ(ReadOptions(file_), written);

  const std::string text = ReadText();
  for (const char* line : {"[Display]", "DbSpectrum=true", "DbRange=120", "ColourSonagraph=true",
                           "PeakHold=true", "[Input]", "[Measure]", "Visible=true",
                           "CwTargetHz=612.5", "FskCentreHz=1700", "FskShiftHz=200"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  }
  // Only the options file in the folder: the temporary file is gone.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(OptionsFileTest, InputNamesKeepCommasQuotesAndNonAsciiText) {
  // Each name must survive a write and read unchanged, including leading and trailing spaces and
  // the semicolon and equals sign that the file uses for comments and values.
  for (const std::string input : {"alsa_input.usb-0d8c_C-Media_USB-00.analog-mono", "a,b,c",
                                  "Mikrofon \"eingebaut\" – Ü", " spaced ", "semi;colon=equal"}) {
    Options o;
    o.input = input;
    ASSERT_TRUE(WriteOptions(o, file_));
    EXPECT_EQ(ReadOptions(file_).input, input);
  }
}

TEST_F(OptionsFileTest, WritingCreatesTheFolder) {
  const fs::path nested = dir_ / "config" / "tavri" / "tavri.ini";
  ASSERT_TRUE(WriteOptions(Changed(), nested));
  EXPECT_EQ(ReadOptions(nested), Changed());
}

TEST_F(OptionsFileTest, ValuesByHandUnknownKeysAndBadValues) {
  struct Case {
    const char* what;
    const char* text;
    Options expected;
  };
  Options upper;
  upper.dbSpectrum = true;
  upper.peakHold = true;
  Options some;
  some.dbRange = 60;
  some.input = "usb";
  Options measureKept;
  measureKept.measure.cwTargetHz = 800;
  // Each case rewrites the same file and compares the whole record, so any option the text does
  // not set must come back at its default. A rejected value does not sink the whole read, as the
  // kept CwTargetHz of 800 shows.
  const Case cases[] = {
      {"empty file", "", Options{}},
      {"flags in any case, 1 and 0", "[Display]\nDbSpectrum=TRUE\nPeakHold=1\nColourSonagraph=0\n", upper},
      {"unknown groups and keys ignored",
       "[Future]\nThing=5\n[Display]\nDbRange=60\nShiny=yes\n[Input]\nDevice=usb\nRate=48000\n", some},
      {"a range not offered", "[Display]\nDbRange=90\n", Options{}},
      {"a range that is not a number", "[Display]\nDbRange=eighty\n", Options{}},
      {"a flag that is neither", "[Display]\nDbSpectrum=maybe\n", Options{}},
      {"a decimal comma is not a number", "[Measure]\nCwTargetHz=700,5\nFskShiftHz=170\n", Options{}},
      {"out of range frequencies, one good",
       "[Measure]\nCwTargetHz=800\nFskCentreHz=-5\nFskShiftHz=0\n", measureKept},
      {"comments after values, as the README shows them",
       "; written by hand\n[Display]\nDbSpectrum=true       ; true: spectrum trace in dB\n"
       "PeakHold=1  ; on\n[Input]\nDevice=                ; empty: the default\n", upper},
      {"keys outside their group are not options", "DbSpectrum=true\n[Other]\nDbRange=60\n", Options{}},
  };
  for (const Case& c : cases) {
    WriteText(c.text);
    EXPECT_EQ(ReadOptions(file_), c.expected) << c.what;
  }
}

TEST_F(OptionsFileTest, DamagedFileGivesTheDefaultsAndIsReplacedOnWriting) {
  // The first text ends in a line of raw bytes. Taking sizeof minus one keeps the embedded zero
  // byte and drops only the terminator, whereas building a string from the plain pointer would
  // stop at the zero.
  const char binary[] = "[Display]\nDbSpectrum=true\n\x00\xff\xfe\x01garbage\n";
  const std::string damaged[] = {
      std::string(binary, sizeof binary - 1),
      "[Display\nDbSpectrum=true\n",
      "[Display]\nDbSpectrum=true\nno equals sign here\n",
  };
  for (const std::string& text : damaged) {
    WriteText(text);
    EXPECT_EQ(ReadOptions(file_), Options{}) << text;
    // After each rejected read, writing still succeeds and replaces the damaged text with a file
    // that reads back exactly.
    ASSERT_TRUE(WriteOptions(Changed(), file_));
    EXPECT_EQ(ReadOptions(file_), Changed()) << text;
  }
}

TEST_F(OptionsFileTest, WritingKeepsKeysThisProgramDoesNotKnow) {
  // HistorySeconds sits inside a known group, so this shows that unknown keys are kept both in
  // unknown groups and among known ones.
  WriteText("[Future]\nThing=5\n[Measure]\nHistorySeconds=30\n");
  ASSERT_TRUE(WriteOptions(Changed(), file_));
  const std::string text = ReadText();
  EXPECT_NE(text.find("Thing=5"), std::string::npos) << text;
  EXPECT_NE(text.find("HistorySeconds=30"), std::string::npos) << text;
  EXPECT_EQ(ReadOptions(file_), Changed());
}

TEST_F(OptionsFileTest, AnUnwritablePlaceReportsFailure) {
  WriteText("");
  // No folder can be created below a plain file, so the write must report false.
  EXPECT_FALSE(WriteOptions(Changed(), file_ / "below-a-file.ini"));
}

}  // namespace
}  // namespace tavri
