/*
 * Checks that the options file follows the same placement rules as the configuration file under
 * its own name. It covers both given inputs and the inputs gathered for this process.
 */
#include "settings/OptionsLocation.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

namespace tavri {
namespace {

TEST(OptionsLocationTest, OptionsFileSitsWhereTheConfigurationFileWould) {
  struct Row {
    const char* what;
    bool programDirWritable;
    bool userFileExists;
    const char* readPath;
    const char* writePath;
  };
  const Row rows[] = {
      {"writable program folder", true, true, "/opt/tavri/tavri.ini", "/opt/tavri/tavri.ini"},
      {"installed, first run", false, false, "/opt/tavri/tavri.ini", "/home/u/.config/tavri/tavri.ini"},
      {"installed, per-user file exists", false, true, "/home/u/.config/tavri/tavri.ini",
       "/home/u/.config/tavri/tavri.ini"},
  };
  for (const Row& row : rows) {
    // An empty XDG_CONFIG_HOME with an absolute HOME puts the per-user file under HOME's .config
    // folder.
    const ConfigPaths paths =
        ResolveOptionsPaths("/opt/tavri", row.programDirWritable, "", "/home/u", row.userFileExists);
    EXPECT_EQ(paths.readPath, std::filesystem::path(row.readPath)) << row.what;
    EXPECT_EQ(paths.writePath, std::filesystem::path(row.writePath)) << row.what;
  }
}

TEST(OptionsLocationTest, ThisProcessWithAWritableProgramFolderKeepsTheFileBesideIt) {
  // The system temporary folder is taken to be writable, so both paths stay beside it.
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  const ConfigPaths paths = ResolveOptionsPathsForThisProcess(dir);
  EXPECT_EQ(paths.readPath, dir / "tavri.ini");
  EXPECT_EQ(paths.writePath, dir / "tavri.ini");
}

}  // namespace
}  // namespace tavri
