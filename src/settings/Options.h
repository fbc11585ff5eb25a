#pragma once
// The input option kept beside the settings record: its default is the
// program's plain behaviour (the system's default input), so a missing
// options file changes nothing.

#include <string>

namespace tavri {

struct Options {
  std::string input;  // input identifier; empty: system default

  friend bool operator==(const Options&, const Options&) = default;
};

}  // namespace tavri
