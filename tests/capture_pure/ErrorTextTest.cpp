/*
 * Tests that WaveErrorText maps each listed code to its exact text. Every unlisted code, including
 * both edges of each gap and the largest 16-bit value, must get one shared default text, and 0
 * must map to an empty string. Each result is wrapped in std::string, so the comparison is by
 * contents and not by pointer.
 */
#include "capture/ErrorText.h"

#include <gtest/gtest.h>

#include <string>

namespace tavri {
namespace {

struct CodeText {
  std::uint16_t code;
  const char* text;
};

// The default text is compared character for character, exactly as it is spelled here.
constexpr const char* Unknown = "An unknown error has occured!";

TEST(WaveErrorTextTest, GivesEachListedCodeItsText) {
  const CodeText table[] = {
      {1, "Wave Device Error"},
      {2, "Wave Device ID out of range"},
      {3, "Wave Driver failed to enable"},
      {4, "Wave Device already allocated"},
      {5, "Wave Device handle is invalid"},
      {6, "No Wave Device driver present"},
      {7, "Memory allocation error - Wave Device"},
      {8, "Function isn't supported"},
      {9, "Error value out of range"},
      {10, "Invalid flag passed to Wave Device"},
      {11, "Invalid parameter passed to Wave Device"},
      {32, "Format Not supported by Wave Device"},
      {33, "Still playing"},
      {34, "Wave Header not prepared"},
      {35, "Device is synchronous"},
      {64, "Wave Header not prepared"},
      {65, "Still playing"},
      {66, "No current map for Device"},
      {67, "Hardware is still busy"},
      {68, "Wave Port no longer connected"},
      {69, "Wave Device - invalid setup"},
      {97, "Timer request not completed"},
      {129, "Invalid Time struct size"},
      {165, "Joystick - bad parameters"},
      {166, "Joystick request not completed"},
      {167, "Joystick is unplugged"},
      {257, "Wave File not found or file error"},
      {258, "Out of memory"},
      {259, "Cannot open Device"},
      {260, "Cannot close Device"},
      {261, "Cannot read"},
      {262, "Cannot write"},
      {263, "Cannot seek"},
      {264, "Cannot expand file"},
      {265, "Data Chunk not found"},
      {266, "Media File is unbuffered"},
  };
  for (const CodeText& row : table) {
    EXPECT_EQ(std::string(WaveErrorText(row.code)), row.text) << "code " << row.code;
  }
}

TEST(WaveErrorTextTest, GivesTheDefaultTextToEveryGapAndBeyond) {
  // Both ends of every gap between listed codes, and the largest code.
  const std::uint16_t unlisted[] = {12, 31, 36, 63, 70, 96, 98, 128, 130, 164, 168, 256, 267, 1000, 65535};
  for (const std::uint16_t code : unlisted) {
    EXPECT_EQ(std::string(WaveErrorText(code)), Unknown) << "code " << code;
  }
}

TEST(WaveErrorTextTest, SuccessHasAnEmptyText) {
  // Success must give a string of length zero.
  EXPECT_EQ(std::string(WaveErrorText(0)), "");
}

}  // namespace
}  // namespace tavri
