#include "settings/OptionsLocation.h"

#include <cstdlib>
#include <system_error>

namespace tavri {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

ConfigPaths ResolveOptionsPaths(const std::filesystem::path& programDir, bool programDirWritable,
                                const std::string& xdgConfigHome, const std::string& home,
                                bool userFileExists) {
  ConfigPaths paths =
      ResolveConfigPaths(programDir, programDirWritable, xdgConfigHome, home, userFileExists);
  paths.readPath.replace_filename(OptionsFileName);
  paths.writePath.replace_filename(OptionsFileName);
  return paths;
}

ConfigPaths ResolveOptionsPathsForThisProcess(const std::filesystem::path& programDir) {
  const std::string xdgConfigHome = Environment("XDG_CONFIG_HOME");
  const std::string home = Environment("HOME");
  const std::filesystem::path userFolder = UserConfigFolder(xdgConfigHome, home);
  std::error_code ignored;
  const bool userFileExists =
      !userFolder.empty() && std::filesystem::exists(userFolder / OptionsFileName, ignored);
  return ResolveOptionsPaths(programDir, FolderWritable(programDir), xdgConfigHome, home,
                             userFileExists);
}

}  // namespace tavri
