/*
 * Answers with access(W_OK), which checks the process's real IDs.
 */
#include "platform/files/FolderWritable.h"

#include <unistd.h>

namespace tavri {

bool FolderWritable(const std::filesystem::path& folder) {
  return ::access(folder.c_str(), W_OK) == 0;
}

}  // namespace tavri
