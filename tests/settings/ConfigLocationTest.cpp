/*
 * Checks where the binary configuration file is read and written. ResolveConfigPaths takes as
 * arguments the program folder, whether it is writable, the XDG_CONFIG_HOME and HOME values and
 * whether the per-user file exists. ResolveConfigPathsForThisProcess gathers the same inputs from
 * the real environment and file system. A writable program folder keeps the file beside the
 * program. Otherwise writes go to the per-user folder, and reads follow them there once that file
 * exists.
 */
#include "settings/ConfigLocation.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/TempFolder.h"

namespace tavri {
namespace {

TEST(ConfigLocationTest, ResolvesReadAndWritePaths) {
  struct Row {
    const char* what;
    bool programDirWritable;
    const char* xdgConfigHome;
    const char* home;
    bool userFileExists;
    const char* readPath;
    const char* writePath;
  };
  // Only absolute XDG_CONFIG_HOME and HOME values count. When neither is usable, both paths stay
  // beside the program even though it cannot be written.
  const Row rows[] = {
      {"writable program folder wins", true, "/x", "/home/u", true, "/opt/tavri/tavri.cfg", "/opt/tavri/tavri.cfg"},
      {"first run of an installed program reads beside it", false, "", "/home/u", false, "/opt/tavri/tavri.cfg",
       "/home/u/.config/tavri/tavri.cfg"},
      {"per-user file, once it exists, is read", false, "", "/home/u", true, "/home/u/.config/tavri/tavri.cfg",
       "/home/u/.config/tavri/tavri.cfg"},
      {"XDG_CONFIG_HOME is used", false, "/cfg", "/home/u", true, "/cfg/tavri/tavri.cfg", "/cfg/tavri/tavri.cfg"},
      {"relative XDG_CONFIG_HOME is ignored", false, "cfg", "/home/u", true, "/home/u/.config/tavri/tavri.cfg",
       "/home/u/.config/tavri/tavri.cfg"},
      {"no usable HOME nor XDG_CONFIG_HOME stays beside the program", false, "", "", true, "/opt/tavri/tavri.cfg",
       "/opt/tavri/tavri.cfg"},
      {"relative HOME is not used", false, "", "home", false, "/opt/tavri/tavri.cfg", "/opt/tavri/tavri.cfg"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const ConfigPaths paths =
        ResolveConfigPaths("/opt/tavri", row.programDirWritable, row.xdgConfigHome, row.home, row.userFileExists);
    EXPECT_EQ(paths.readPath, std::filesystem::path(row.readPath));
    EXPECT_EQ(paths.writePath, std::filesystem::path(row.writePath));
  }
}

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
 public:
  // The old value is saved before it is overwritten, so the destructor can restore it, or remove
  // the variable if it was unset.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(ConfigLocationTest, GathersTheInputsOfThisProcess) {
  namespace fs = std::filesystem;
  const test::TempFolder folder("tavri-location");
  const fs::path& root = folder.Path();
  // Both variables point inside the temporary folder, so the per-user file is created there and
  // the user's own configuration is not touched.
  const ScopedEnv xdg("XDG_CONFIG_HOME", (root / "xdg").string());
  const ScopedEnv home("HOME", (root / "home").string());

  // An existing folder that this process can write: the file beside the program.
  EXPECT_EQ(ResolveConfigPathsForThisProcess(root).writePath, root / "tavri.cfg");

  // A program folder that cannot be written (here: one that does not exist).
  const fs::path programDir = root / "missing";
  const fs::path userFile = root / "xdg" / "tavri" / "tavri.cfg";
  ConfigPaths paths = ResolveConfigPathsForThisProcess(programDir);
  EXPECT_EQ(paths.readPath, programDir / "tavri.cfg");
  EXPECT_EQ(paths.writePath, userFile);

  // Once the per-user file exists, even holding a single byte, reads move to it as well.
  fs::create_directories(userFile.parent_path());
  std::ofstream(userFile).put('x');
  paths = ResolveConfigPathsForThisProcess(programDir);
  EXPECT_EQ(paths.readPath, userFile);
  EXPECT_EQ(paths.writePath, userFile);

  fs::remove_all(root);
}

}  // namespace
}  // namespace tavri
