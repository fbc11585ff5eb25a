/*
 * Checks the pure text helpers behind a display snapshot: the file suffix picked from the shown
 * mode, the annotation lines with the sample rate and the two cursor frequencies, and the folder a
 * snapshot goes to. Each annotation test fills an AnalyserState by hand with the scales the
 * annotation reads (HzPerBin, PixelsPerBin, cursor pixels) and compares whole strings. A change to
 * the label text, to the rounding or to the no-scale case shows up here. Cursor frequencies are
 * cut toward zero, never rounded up.
 */
#include "snapshot/SnapshotText.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/Numeric.h"

namespace tavri {
namespace {

TEST(SnapshotTextTest, SuffixFollowsTheModeShown) {
  EXPECT_EQ(SnapshotSuffix(ShownMode::Spectrum), ".Spec.bmp");
  EXPECT_EQ(SnapshotSuffix(ShownMode::Waveform), ".Wave.bmp");
  EXPECT_EQ(SnapshotSuffix(ShownMode::Sonagraph), ".Sona.bmp");
  // None has no suffix of its own and falls back to the sonagraph's.
  EXPECT_EQ(SnapshotSuffix(ShownMode::None), ".Sona.bmp");
}

TEST(SnapshotTextTest, AnnotationGivesRateAndCursorFrequencies) {
  struct Row {
    std::uint16_t rate;
    std::uint16_t bandwidth;
    std::uint16_t mark, space;
    const char* markText;
    const char* spaceText;
  };
  // Each cursor reads pos / PixelsPerBin × HzPerBin, cut to whole Hz. For example, at 8000 Hz with
  // bandwidth 4000 the scales are 2 pixels and 15.625 Hz per bin, so space 100 gives 781.25 and
  // reads 781. The 11025 row's space 511 gives 3991.8 and reads 3991. The last row's 65535 gives
  // 3071953.125: a cursor far past the display is not limited.
  const Row rows[] = {
      // 50 / 2 x 15.625 = 390.625
      {8000, 4000, 50, 100, "Cursor: 390", "Cursor: 781"},
      {8000, 4000, 0, 512, "Cursor: 0", "Cursor: 4000"},
      // HalfRate 5512: HzPerBin 21.53125, PixelsPerBin 2.75625;
      // 100 / 2.75625 x 21.53125 = 781.17...
      {11025, 4000, 100, 511, "Cursor: 781", "Cursor: 3991"},
      // PixelsPerBin 2, HzPerBin 93.75: 333 / 2 x 93.75 = 15609.375
      {48000, 24000, 333, 65535, "Cursor: 15609", "Cursor: 3071953"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rate);
    AnalyserState state;
    state.SampleRate = row.rate;
    state.Bandwidth = row.bandwidth;
    state.HalfRate = static_cast<std::uint16_t>(row.rate / 2);
    // The scales are derived as the row comments trace: HzPerBin is HalfRate / 256 and
    // PixelsPerBin is rate / bandwidth, both worked in Extended before narrowing to double.
    state.HzPerBin = static_cast<double>(static_cast<Extended>(state.HalfRate) / 256);
    state.PixelsPerBin = static_cast<double>(static_cast<Extended>(row.rate) / row.bandwidth);
    state.MarkPos = row.mark;
    state.SpacePos = row.space;
    const Annotation a = ComputeAnnotation(state);
    EXPECT_EQ(a.rate, "Rate  : " + std::to_string(row.rate));
    EXPECT_EQ(a.mark, row.markText);
    EXPECT_EQ(a.space, row.spaceText);
  }
}

// A display showing a span of its own: each cursor reads the span's
// frequency at its pixel, cut to whole Hz; still no number without scales.
TEST(SnapshotTextTest, AnnotationReadsTheCursorsThroughASpanMap) {
  AnalyserState state;
  state.SampleRate = 48000;
  state.HzPerBin = 93.75;
  state.PixelsPerBin = 2;
  state.MarkPos = 0;
  state.SpacePos = 1023;
  const PixelHzMap span{2000.5, 0.5};  // 2000.5 Hz at pixel 0, 2 pixels a hertz
  Annotation a = ComputeAnnotation(state, span);
  EXPECT_EQ(a.rate, "Rate  : 48000");
  EXPECT_EQ(a.mark, "Cursor: 2000");
  EXPECT_EQ(a.space, "Cursor: 2512");  // 2000.5 + 511.5
  state.PixelsPerBin = 0;
  a = ComputeAnnotation(state, span);
  EXPECT_EQ(a.mark, "Cursor: ");
}

// A logarithmic span: 10 Hz at pixel 0, one decade every 200 pixels.
TEST(SnapshotTextTest, AnnotationReadsTheCursorsThroughALogarithmicMap) {
  AnalyserState state;
  state.SampleRate = 48000;
  state.HzPerBin = 93.75;
  state.PixelsPerBin = 2;
  state.MarkPos = 400;
  state.SpacePos = 500;
  // With the step 0 and 1/200 as the third field, pixel 400 reads 10 × 10^(400/200) = 1000 Hz, and
  // pixel 500 reads 3162.28, cut to 3162.
  const PixelHzMap span{10, 0, 1.0 / 200};
  const Annotation a = ComputeAnnotation(state, span);
  EXPECT_EQ(a.mark, "Cursor: 1000");
  EXPECT_EQ(a.space, "Cursor: 3162");  // 10^3.5
}

TEST(SnapshotTextTest, CursorsWithoutScalesShowNoNumber) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A zero, negative or NaN pixel scale all count as no scale, while the rate line is still
  // written in full.
  for (const double pixelsPerBin : {0.0, -2.0, nan}) {
    SCOPED_TRACE(pixelsPerBin);
    AnalyserState state;
    state.SampleRate = 8000;
    state.HzPerBin = 15.625;
    state.PixelsPerBin = pixelsPerBin;
    state.MarkPos = 50;
    state.SpacePos = 100;
    const Annotation a = ComputeAnnotation(state);
    EXPECT_EQ(a.rate, "Rate  : 8000");
    EXPECT_EQ(a.mark, "Cursor: ");
    EXPECT_EQ(a.space, "Cursor: ");
  }
}

TEST(SnapshotTextTest, FolderIsBesideTheProgramOrInTheUsersPictures) {
  struct Row {
    const char* what;
    bool writable;
    const char* pictures;
    const char* home;
    const char* folder;
  };
  // A writable program folder wins. Otherwise an absolute pictures folder gets Tavri appended. An
  // empty or relative one falls back to home/Pictures/Tavri, and with no home either, the
  // program's Images folder is used even though it is not writable.
  const Row rows[] = {
      {"writable program folder", true, "/p", "/home/u", "/opt/tavri/Images"},
      {"XDG pictures folder", false, "/p", "/home/u", "/p/Tavri"},
      {"default pictures folder", false, "", "/home/u", "/home/u/Pictures/Tavri"},
      {"relative pictures folder ignored", false, "p", "/home/u", "/home/u/Pictures/Tavri"},
      {"nothing usable", false, "", "", "/opt/tavri/Images"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(SnapshotFolder("/opt/tavri", row.writable, row.pictures, row.home), std::filesystem::path(row.folder))
        << row.what;
  }
}

}  // namespace
}  // namespace tavri
