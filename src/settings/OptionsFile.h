#pragma once
// The options file: a human-readable INI file (QSettings' IniFormat, UTF-8)
// beside the configuration file. Its keys:
//
//   [Input]
//   Device=                 input identifier; empty: the system's default
//
// Flags read "true"/"false" (or 1/0, any case); numbers use a point as the
// decimal sign whatever the locale.

#include <filesystem>

#include "settings/Options.h"

namespace tavri {

// Reads the options. A missing, unreadable or damaged file gives the
// defaults; damaged is anything QSettings cannot parse, and text that is
// not UTF-8, holds NUL bytes or has a line that is neither blank, a comment
// (";" or "#"), a [group] nor a key=value pair. Unknown groups and keys are
// ignored; a key that is missing gives that option's default.
Options ReadOptions(const std::filesystem::path& file);

// Writes every option into `file`, creating its folder when missing and
// keeping the keys this program does not know; a damaged file is replaced
// whole. QSettings writes through a temporary file renamed over the old
// one. Returns false when the write failed.
bool WriteOptions(const Options& options, const std::filesystem::path& file);

}  // namespace tavri
