#pragma once
// Whether this process may write into a folder: the one question about the
// file system that both the configuration file and the snapshot folder ask
// before they choose a place.

#include <filesystem>

namespace tavri {

// True when the current process may write into `folder` (access(W_OK)).
bool FolderWritable(const std::filesystem::path& folder);

}  // namespace tavri
