#pragma once
// The program's modes without a display or a sound server, chosen by the
// first argument:
//
//   tavri measure FILE... [options]   the measurement view's figures, one
//                                     row per interval of each file
//   tavri spectrum FILE -o OUT.csv    the averaged spectrum as the CSV export
//   tavri --help | --version
//
// Any other first argument (none, a file, Qt's own options) belongs to the
// window: RunCommandLine then returns nullopt and touches nothing.

#include <optional>
#include <ostream>
#include <span>

namespace tavri {

// Exit statuses of the command-line modes.
constexpr int ExitDone = 0;
constexpr int ExitUsage = 2;       // wrong arguments; the usage goes to `err`
constexpr int ExitUnreadable = 3;  // a file that cannot be read (or written)

// args: argv without the program name. Rows and help go to `out`, messages
// to `err`.
std::optional<int> RunCommandLine(std::span<char* const> args, std::ostream& out, std::ostream& err);

}  // namespace tavri
