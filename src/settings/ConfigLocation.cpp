/*
 * Chooses the read and write paths of a settings file: beside the program when that folder is
 * writable, else a per-user folder from XDG_CONFIG_HOME or HOME, with the program folder still
 * read until the per-user file exists.
 */
#include "settings/ConfigLocation.h"

#include <cstdlib>
#include <system_error>

#include "platform/files/FolderWritable.h"

namespace tavri {
namespace {

// Unset and set-but-empty both give an empty string.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

std::filesystem::path UserConfigFolder(const std::string& xdgConfigHome, const std::string& home) {
  const std::filesystem::path xdg(xdgConfigHome);
  // An empty value is not absolute either, so XDG_CONFIG_HOME="conf" or unset falls through to
  // $HOME/.config/tavri.
  if (xdg.is_absolute()) return xdg / "tavri";
  const std::filesystem::path homeDir(home);
  if (homeDir.is_absolute()) return homeDir / ".config" / "tavri";
  return {};
}

ConfigPaths ResolveConfigPaths(const std::filesystem::path& programDir, bool programDirWritable,
                               const std::string& xdgConfigHome, const std::string& home, bool userFileExists,
                               const char* fileName) {
  const std::filesystem::path besideProgram = programDir / fileName;
  const std::filesystem::path userFolder = UserConfigFolder(xdgConfigHome, home);
  if (programDirWritable || userFolder.empty()) {
    return {besideProgram, besideProgram};
  }
  const std::filesystem::path userFile = userFolder / fileName;
  // Example: unwritable /opt/tavri, no per-user file yet: read /opt/tavri/tavri.cfg, write
  // ~/.config/tavri/tavri.cfg; after that first write both are the per-user file.
  return {userFileExists ? userFile : besideProgram, userFile};
}

ConfigPaths ResolveConfigPathsForThisProcess(const std::filesystem::path& programDir, const char* fileName) {
  const std::string xdgConfigHome = Environment("XDG_CONFIG_HOME");
  const std::string home = Environment("HOME");
  const std::filesystem::path userFolder = UserConfigFolder(xdgConfigHome, home);
  std::error_code ignored;
  // A failed existence check counts as missing, which keeps reading beside the program.
  const bool userFileExists = !userFolder.empty() && std::filesystem::exists(userFolder / fileName, ignored);
  return ResolveConfigPaths(programDir, FolderWritable(programDir), xdgConfigHome, home, userFileExists, fileName);
}

}  // namespace tavri
