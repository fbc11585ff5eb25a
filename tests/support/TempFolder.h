#pragma once
// A fresh, empty folder under the system's temporary folder for one test,
// removed with everything in it when the object goes. Qt-free, for the tests
// of tavri_pure; window tests use QTemporaryDir.

#include <stdlib.h>  // mkdtemp

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace tavri::test {

class TempFolder {
 public:
  // `prefix` starts the folder's name ("tavri-config" -> tavri-config-XXXXXX).
  // Throws std::runtime_error when no folder can be made, which fails the test.
  explicit TempFolder(const std::string& prefix = "tavri-test") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace tavri::test
