/*
 * Builds the texts of a snapshot: the file suffix for the mode shown, the three annotation lines
 * and the folder proposed for saving. ComputeAnnotation makes each cursor line through CursorText.
 * CursorText takes the frequency from one of three scales: the bin scale, a logarithmic map, or a
 * linear map's start and step. SnapshotFolder tries the program's folder first, then the pictures
 * location, then the home folder.
 */
#include "snapshot/SnapshotText.h"

#include <cmath>

#include "core/Numeric.h"

namespace tavri {
namespace {

std::string CursorText(std::uint16_t pos, double pixelsPerBin, double hzPerBin, const std::optional<PixelHzMap>& map) {
  std::string text = "Cursor: ";
  // The negated test also catches NaN, so a scale that is unset or NaN gives the bare label.
  if (!(pixelsPerBin > 0)) return text;
  // Example without a map: position 100, 2 pixels per bin and 10 Hz per bin give 100 / 2 x 10 =
  // 500.
  const Extended hz = !map         ? static_cast<Extended>(pos) / pixelsPerBin * hzPerBin
                      : map->Log() ? static_cast<Extended>(map->Hz(pos))
                                   : map->startHz + static_cast<Extended>(pos) * map->hzPerPixel;
  // Trunc needs a value within the 64-bit range; the scales of a running
  // analyser give a few tens of kHz at most.
  if (!(std::fabs(hz) < 9.0e18L)) return text;
  return text + std::to_string(Trunc(hz));
}

}  // namespace

std::string SnapshotSuffix(ShownMode mode, std::string_view extension) {
  std::string suffix;
  switch (mode) {
    case ShownMode::Spectrum: suffix = ".Spec."; break;
    case ShownMode::Waveform: suffix = ".Wave."; break;
    default: suffix = ".Sona."; break;
  }
  return suffix.append(extension);
}

Annotation ComputeAnnotation(const AnalyserState& state, const std::optional<PixelHzMap>& map) {
  return {"Rate  : " + std::to_string(state.SampleRate),
          CursorText(state.MarkPos, state.PixelsPerBin, state.HzPerBin, map),
          CursorText(state.SpacePos, state.PixelsPerBin, state.HzPerBin, map)};
}

std::filesystem::path SnapshotFolder(const std::filesystem::path& programDir, bool programDirWritable,
                                     const std::string& xdgPicturesDir, const std::string& home) {
  // Computed first because it is also the last fallback when neither pictures folder is absolute.
  const std::filesystem::path besideProgram = programDir / "Images";
  if (programDirWritable) return besideProgram;
  const std::filesystem::path pictures(xdgPicturesDir);
  // An empty or relative pictures location fails is_absolute and falls through to the home folder.
  if (pictures.is_absolute()) return pictures / "Tavri";
  const std::filesystem::path homeDir(home);
  if (homeDir.is_absolute()) return homeDir / "Pictures" / "Tavri";
  return besideProgram;
}

}  // namespace tavri
