/*
 * Wrappers that run the configuration file's location rule under the options file's own name, so
 * both files share a folder choice but each has its own per-user existence check.
 */
#include "settings/OptionsLocation.h"

namespace tavri {

ConfigPaths ResolveOptionsPaths(const std::filesystem::path& programDir, bool programDirWritable,
                                const std::string& xdgConfigHome, const std::string& home, bool userFileExists) {
  return ResolveConfigPaths(programDir, programDirWritable, xdgConfigHome, home, userFileExists, OptionsFileName);
}

ConfigPaths ResolveOptionsPathsForThisProcess(const std::filesystem::path& programDir) {
  return ResolveConfigPathsForThisProcess(programDir, OptionsFileName);
}

}  // namespace tavri
