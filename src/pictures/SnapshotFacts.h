#pragma once
// What a PNG snapshot states about itself, as text: the PNG's text chunks
// (keyword and value, in file order) and the fields of the caption strip
// drawn under the picture. Qt-free; the writer (PngSnapshot.h) draws and
// stores them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Modes.h"
#include "core/WindowFunction.h"

namespace tavri {

struct SnapshotFacts {
  ShownMode shown = ShownMode::None;
  std::string takenUtc;  // when it was saved, "2026-12-17T16:11:31Z"
  std::uint32_t rateHz = 0;
  // The transform the picture was drawn from; not stated for the waveform,
  // which shows the samples themselves.
  int transformLength = 512;
  WindowKind window = WindowKind::Rectangular;
  // The scale under the picture as shown: its two ends and their unit
  // ("Hz", or "ms" for the waveform).
  std::string spanLow, spanHigh, spanUnit;
  // The cursor bar's read-outs as shown, each with its unit; the middle one
  // is the cursors' distance ("Shift") or, for the waveform, the frequency
  // whose period spans them ("Freq"). Empty: not shown (no scales yet).
  std::string mark, space, middle;
  std::string middleTitle = "Shift";
};

// What a field of the caption is about; the strip colours the cursors' own.
enum class CaptionRole { Plain, Mark, Space };

struct CaptionField {
  std::string text;
  CaptionRole role = CaptionRole::Plain;
};

struct TextChunk {
  std::string keyword;  // a PNG keyword: 1 to 79 Latin-1 characters
  std::string value;
};

// "Spectrum", "Waveform" or "Sonagraph" (no mode: "Picture").
std::string ShownName(ShownMode shown);

// Title, Software, Creation Time (ISO 8601, UTC), Sample rate, Transform
// length and Window (spectrum and sonagraph only), Span, Mark cursor, Space
// cursor and the middle read-out (its title as the keyword); the read-outs
// only when shown.
std::vector<TextChunk> SnapshotTextChunks(const SnapshotFacts& facts);

// The same facts, short, for the caption strip, in reading order:
// "Tavri Spectrum", "2026-12-17 16:11:31 UTC", "48000 Hz",
// "4096 points, hann", "0 - 24000 Hz", "Mark 1000 Hz", "Space 1200 Hz",
// "Shift 200 Hz".
std::vector<CaptionField> SnapshotCaption(const SnapshotFacts& facts);

}  // namespace tavri
