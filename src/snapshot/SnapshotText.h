#pragma once
// The texts of a snapshot: the file suffix for the mode shown, the three
// annotation lines drawn onto the picture, and the folder proposed for it.

#include <filesystem>
#include <string>
#include <string_view>

#include <optional>

#include "core/AnalyserState.h"
#include "core/Modes.h"
#include "core/PixelHzMap.h"

namespace tavri {

// ".Spec.bmp" for the spectrum, ".Wave.bmp" for the waveform and ".Sona.bmp"
// otherwise (the sonagraph, or no mode button down); a file of another
// format ends in its `extension` in place of "bmp" (".Spec.png").
std::string SnapshotSuffix(ShownMode mode, std::string_view extension = "bmp");

// The annotation, drawn top to bottom in black, green and red.
struct Annotation {
  std::string rate;   // "Rate  : " + SampleRate
  std::string mark;   // "Cursor: " + the frequency under the mark cursor, Hz
  std::string space;  // "Cursor: " + the frequency under the space cursor, Hz
};

// The frequency under a cursor is Trunc(pos / PixelsPerBin x HzPerBin), in
// every display mode. While PixelsPerBin is not positive (before the scales
// are first computed) no frequency can be given, and the line reads
// "Cursor: " without a number. With `map` (a display showing a span of its
// own) the frequency is Trunc(map.Hz(pos)) instead.
Annotation ComputeAnnotation(const AnalyserState& state, const std::optional<PixelHzMap>& map = std::nullopt);

// The folder proposed for snapshots: "Images" beside the program when the
// program's folder can be written; otherwise "Tavri" in the user's pictures
// folder: xdgPicturesDir when it is absolute, else $HOME/Pictures. When
// neither names an absolute folder, "Images" beside the program is kept (its
// creation then fails and the save reports the error).
std::filesystem::path SnapshotFolder(const std::filesystem::path& programDir, bool programDirWritable,
                                     const std::string& xdgPicturesDir, const std::string& home);

}  // namespace tavri
