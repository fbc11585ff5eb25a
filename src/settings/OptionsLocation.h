#pragma once
// Where the options file lives: "tavri.ini" beside the configuration file,
// under the same rule (ConfigLocation.h) applied to the options file
// itself, so that in a system-wide installation an options file beside the
// program is read until the per-user one exists.

#include <filesystem>
#include <string>

#include "settings/ConfigLocation.h"

namespace tavri {

constexpr const char* OptionsFileName = "tavri.ini";

// ResolveConfigPaths for the options file; `userFileExists` tells whether
// the per-user options file exists.
ConfigPaths ResolveOptionsPaths(const std::filesystem::path& programDir, bool programDirWritable,
                                const std::string& xdgConfigHome, const std::string& home, bool userFileExists);

// ResolveOptionsPaths with its inputs taken from this process.
ConfigPaths ResolveOptionsPathsForThisProcess(const std::filesystem::path& programDir);

}  // namespace tavri
