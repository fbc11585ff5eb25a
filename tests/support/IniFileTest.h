#pragma once
// A fixture for the tests of the options file's keys: a fresh folder with
// the path of a tavri.ini in it (not yet written), and the file's text
// written by hand or read back as bytes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/TempFolder.h"

namespace tavri::test {

class IniFileTest : public ::testing::Test {
 protected:
  // Replaces the file with `text`, byte for byte.
  void WriteText(const std::string& text) const {
    std::ofstream out(file_, std::ios::binary);
    out << text;
    ASSERT_TRUE(out.good());
  }
  // The file's bytes; empty when there is no file.
  std::string ReadText() const {
    std::ifstream in(file_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  TempFolder folder_{"tavri-options"};
  std::filesystem::path dir_ = folder_.Path();
  std::filesystem::path file_ = dir_ / "tavri.ini";
};

}  // namespace tavri::test
