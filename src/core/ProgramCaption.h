#pragma once
// The program's name and version as the main window's caption shows them.

namespace tavri {

inline constexpr char ProgramCaption[] = "Tavri V2.01";

}  // namespace tavri
