#pragma once
// Where the configuration file lives.
//
// The file is "tavri.cfg" in the program's folder whenever that folder can be
// written. Otherwise (a system-wide installation) it is the per-user file
// $XDG_CONFIG_HOME/tavri/tavri.cfg, by default ~/.config/tavri/tavri.cfg; a
// file beside the program is then still read, but only until the per-user
// file exists, so that settings shipped or left there carry over once.

#include <filesystem>
#include <string>

namespace tavri {

constexpr const char* ConfigFileName = "tavri.cfg";

struct ConfigPaths {
  std::filesystem::path readPath;
  std::filesystem::path writePath;
};

// The per-user configuration folder: $XDG_CONFIG_HOME/tavri, or
// $HOME/.config/tavri when xdgConfigHome is empty or relative (relative
// values are invalid and ignored). Empty when neither gives an absolute path.
std::filesystem::path UserConfigFolder(const std::string& xdgConfigHome, const std::string& home);

// The paths to read from at start-up and write to at close, from the program
// folder, whether it can be written, $XDG_CONFIG_HOME and $HOME (empty when
// unset), and whether the per-user file exists. When the program folder
// cannot be written and no per-user folder can be named, both paths stay
// beside the program: the write then fails silently, as any failed write
// does, and nothing lands in a folder relative to the working directory.
// `fileName` names the file in either folder (the options file follows the
// same rule under its own name).
ConfigPaths ResolveConfigPaths(const std::filesystem::path& programDir, bool programDirWritable,
                               const std::string& xdgConfigHome, const std::string& home, bool userFileExists,
                               const char* fileName = ConfigFileName);

// ResolveConfigPaths with its inputs taken from this process: the program
// folder's write access, $XDG_CONFIG_HOME, $HOME and whether the per-user
// file `fileName` exists.
ConfigPaths ResolveConfigPathsForThisProcess(const std::filesystem::path& programDir,
                                             const char* fileName = ConfigFileName);

}  // namespace tavri
