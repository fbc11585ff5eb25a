#include "settings/OptionsFile.h"
#include "settings/OptionsStore.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tavri {
namespace {

namespace fs = std::filesystem;

class OptionsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tavri-options-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    file_ = dir_ / "tavri.ini";
  }
  void TearDown() override { fs::remove_all(dir_); }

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
    o.input = "HDA Intel PCH: ALC892 Analog (hw:0,0)";
    return o;
  }

  fs::path dir_;
  fs::path file_;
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
  for (const char* line : {"[Input]", "Device="}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  }
  // Only the options file in the folder: the temporary file is gone.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(OptionsFileTest, InputNamesKeepCommasQuotesAndNonAsciiText) {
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
  Options some;
  some.input = "usb";
  const Case cases[] = {
      {"empty file", "", Options{}},
      {"unknown groups and keys ignored",
       "[Future]\nThing=5\n[Display]\nDbRange=60\nShiny=yes\n[Input]\nDevice=usb\nRate=48000\n", some},
      {"comments after values, as the README shows them",
       "; written by hand\n[Input]\nDevice=usb                ; empty: the default\n", some},
      {"keys outside their group are not options", "Device=usb\n[Other]\nCwTargetHz=800\n", Options{}},
  };
  for (const Case& c : cases) {
    WriteText(c.text);
    EXPECT_EQ(ReadOptions(file_), c.expected) << c.what;
  }
}

TEST_F(OptionsFileTest, DamagedFileGivesTheDefaultsAndIsReplacedOnWriting) {
  const char binary[] = "[Display]\nDbSpectrum=true\n\x00\xff\xfe\x01garbage\n";
  const std::string damaged[] = {
      std::string(binary, sizeof binary - 1),
      "[Display\nDbSpectrum=true\n",
      "[Display]\nDbSpectrum=true\nno equals sign here\n",
  };
  for (const std::string& text : damaged) {
    WriteText(text);
    EXPECT_EQ(ReadOptions(file_), Options{}) << text;
    ASSERT_TRUE(WriteOptions(Changed(), file_));
    EXPECT_EQ(ReadOptions(file_), Changed()) << text;
  }
}

TEST_F(OptionsFileTest, WritingKeepsKeysThisProgramDoesNotKnow) {
  WriteText("[Future]\nThing=5\n[Measure]\nHistorySeconds=30\n");
  ASSERT_TRUE(WriteOptions(Changed(), file_));
  const std::string text = ReadText();
  EXPECT_NE(text.find("Thing=5"), std::string::npos) << text;
  EXPECT_NE(text.find("HistorySeconds=30"), std::string::npos) << text;
  EXPECT_EQ(ReadOptions(file_), Changed());
}

TEST_F(OptionsFileTest, AnUnwritablePlaceReportsFailure) {
  WriteText("");
  EXPECT_FALSE(WriteOptions(Changed(), file_ / "below-a-file.ini"));
}

// Each part of the program writes only its own keys: a store holding one
// group's keys leaves every other value in the file as it was.
TEST_F(OptionsFileTest, AStoreWritesItsKeysAndKeepsTheOthers) {
  ASSERT_TRUE(WriteOptions(Changed(), file_));
  OptionsStore measure;
  measure.SetReal("Measure/CwTargetHz", 455.25);
  measure.SetFlag("Measure/Visible", false);
  ASSERT_TRUE(WriteOptionsStore(measure, file_));

  EXPECT_EQ(ReadOptions(file_), Changed());

  const OptionsStore read = ReadOptionsStore(file_);
  EXPECT_DOUBLE_EQ(read.Real("Measure/CwTargetHz", 0), 455.25);
  EXPECT_EQ(read.Text("Input/Device"), Changed().input);
}

TEST(OptionsStoreTest, ReadersFallBackOnMissingOrMalformedValues) {
  const OptionsStore store(OptionsStore::Values{
      {"A/Flag", " TRUE "}, {"A/Zero", "0"}, {"A/Int", "-12"}, {"A/Real", "1.5e3"}, {"A/Bad", "12Hz"}});
  EXPECT_TRUE(store.Flag("A/Flag", false));
  EXPECT_FALSE(store.Flag("A/Zero", true));
  EXPECT_TRUE(store.Flag("A/Bad", true));
  EXPECT_FALSE(store.Flag("A/Missing", false));
  EXPECT_EQ(store.Integer("A/Int", 7), -12);
  EXPECT_EQ(store.Integer("A/Bad", 7), 7);
  EXPECT_EQ(store.Integer("A/Real", 7), 7);
  EXPECT_DOUBLE_EQ(store.Real("A/Real", 0), 1500);
  EXPECT_DOUBLE_EQ(store.Real("A/Bad", 2.5), 2.5);
  EXPECT_EQ(store.Text("A/Missing", "x"), "x");
}

}  // namespace
}  // namespace tavri
