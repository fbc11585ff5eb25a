#pragma once
// The snapshot folder as this process finds it, and its creation.

#include <filesystem>

namespace tavri {

// SnapshotFolder (SnapshotText.h) for this process: the program's folder
// and whether it can be written, the desktop's pictures folder and the home
// folder.
std::filesystem::path SnapshotFolderForThisProcess();

// Creates `folder` and any missing parents. A failure is not reported: the
// dialogs then open elsewhere, and a save into the missing folder reports
// its own error.
void CreateSnapshotFolder(const std::filesystem::path& folder);

}  // namespace tavri
