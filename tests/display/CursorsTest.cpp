/*
 * Tests the cursor logic in three parts. Press, move and release set and clear the DragMark and
 * DragSpace flags, which persist across calls on the same AnalyserState. Every position is kept
 * within 0..kWidth, and anything beyond is reset to 0. Read-outs are computed from the frequency
 * scales, an optional pixel-to-hertz span and the bin width, with state passed by reference
 * throughout.
 */
#include "display/Cursors.h"

#include <gtest/gtest.h>

#include "core/Numeric.h"

namespace tavri {
namespace {

// Cursor positions 0..kWidth inclusive are valid; kWidth + 1 is not.
constexpr int kWidth = 400;

AnalyserState Cursors(std::uint16_t mark, std::uint16_t space) {
  AnalyserState state;
  state.MarkPos = mark;
  state.SpacePos = space;
  return state;
}

// The scales GetValues sets for a rate and bandwidth.
AnalyserState Scaled(int sampleRate, int bandwidth, std::uint16_t mark, std::uint16_t space) {
  AnalyserState state = Cursors(mark, space);
  state.HalfRate = static_cast<std::uint16_t>(sampleRate / 2);
  // At 8000 Hz sampling with a 4000 Hz bandwidth, HzPerBin is 4000/256 = 15.625 and PixelsPerBin
  // is 2. Pixel 50 therefore reads 50/2·15.625 = 390.625 Hz.
  state.HzPerBin = static_cast<double>(static_cast<Extended>(state.HalfRate) / 256);
  state.PixelsPerBin = static_cast<double>(Extended(sampleRate) / bandwidth);
  return state;
}

TEST(CursorsTest, ValidateCursorPosKeepsUpToTheWidthAndResetsBeyondIt) {
  struct Case {
    std::int32_t p;
    std::uint16_t result;
    bool dragsKept;
  };
  // Any out-of-range position also clears both drag flags, not only the cursor being checked.
  const Case cases[] = {{0, 0, true}, {kWidth, kWidth, true}, {kWidth + 1, 0, false}, {65535, 0, false}};
  for (const Case& c : cases) {
    AnalyserState state;
    state.DragMark = state.DragSpace = true;
    EXPECT_EQ(ValidateCursorPos(state, c.p, kWidth), c.result) << c.p;
    EXPECT_EQ(state.DragMark, c.dragsKept) << c.p;
    EXPECT_EQ(state.DragSpace, c.dragsKept) << c.p;
  }
}

TEST(CursorsTest, PressStartsTheDragOfItsButtonAndMovesThatCursor) {
  struct Case {
    const char* name;
    MouseButton button;
    int x;
    std::uint16_t mark, space;  // before
    std::uint16_t markAfter, spaceAfter;
    bool dragMark, dragSpace;  // after, and the press's result is their or
  };
  // The press clamps x into 0..kWidth. Left moves the mark and starts its drag, right does the
  // same for the space, and middle does neither.
  const Case cases[] = {
      {"left inside", MouseButton::Left, 120, 50, 100, 120, 100, true, false},
      {"left beyond the right edge", MouseButton::Left, kWidth + 30, 50, 100, kWidth, 100, true, false},
      {"left beyond the left edge", MouseButton::Left, -10, 50, 100, 0, 100, true, false},
      {"right inside", MouseButton::Right, 120, 50, 100, 50, 120, false, true},
      {"middle", MouseButton::Middle, 120, 50, 100, 50, 100, false, false},
      {"cursor at the width is kept", MouseButton::Right, 7, kWidth, kWidth, kWidth, 7, false, true},
      // A cursor loaded beyond the width goes to 0, and the press that finds
      // it does not start a drag, whichever cursor it was.
      {"mark beyond the width", MouseButton::Left, 120, 600, 100, 0, 100, false, false},
      {"space beyond the width", MouseButton::Left, 120, 50, 600, 50, 0, false, false},
  };
  for (const Case& c : cases) {
    AnalyserState state = Cursors(c.mark, c.space);
    // The press reports whether either drag started.
    EXPECT_EQ(CursorMouseDown(state, c.button, c.x, kWidth), c.dragMark || c.dragSpace) << c.name;
    EXPECT_EQ(state.MarkPos, c.markAfter) << c.name;
    EXPECT_EQ(state.SpacePos, c.spaceAfter) << c.name;
    EXPECT_EQ(state.DragMark, c.dragMark) << c.name;
    EXPECT_EQ(state.DragSpace, c.dragSpace) << c.name;
  }
}

TEST(CursorsTest, DragFollowsTheMouseWithinTheImageUntilALeftOrRightRelease) {
  AnalyserState state = Cursors(50, 100);
  ASSERT_TRUE(CursorMouseDown(state, MouseButton::Left, 60, kWidth));
  // A move past either edge clamps the dragged cursor to that edge.
  EXPECT_TRUE(CursorMouseMove(state, kWidth + 30, kWidth));
  EXPECT_EQ(state.MarkPos, kWidth);
  EXPECT_TRUE(CursorMouseMove(state, -10, kWidth));
  EXPECT_EQ(state.MarkPos, 0);
  // A middle release leaves the drag running.
  CursorMouseUp(state, MouseButton::Middle);  // the middle release ends nothing
  EXPECT_TRUE(CursorMouseMove(state, 30, kWidth));
  EXPECT_EQ(state.MarkPos, 30);
  CursorMouseUp(state, MouseButton::Left);
  // After the left release, moves return false and leave both cursors where they were.
  EXPECT_FALSE(CursorMouseMove(state, 200, kWidth));
  EXPECT_EQ(state.MarkPos, 30);
  EXPECT_EQ(state.SpacePos, 100);
}

// Only a left or right release clears the drag, so the flag persists through moves made with no
// button held.
TEST(CursorsTest, RightDragReleasedOutsideKeepsFollowingUntilARelease) {
  AnalyserState state = Cursors(50, 100);
  ASSERT_TRUE(CursorMouseDown(state, MouseButton::Right, 120, kWidth));
  // The release outside the images never reaches us; moves over an image
  // later, with no button held, still carry the space cursor.
  EXPECT_TRUE(CursorMouseMove(state, 150, kWidth));
  EXPECT_EQ(state.SpacePos, 150);
  CursorMouseUp(state, MouseButton::Right);
  EXPECT_FALSE(CursorMouseMove(state, 170, kWidth));
  EXPECT_EQ(state.SpacePos, 150);
  EXPECT_EQ(state.MarkPos, 50);
}

TEST(CursorsTest, MiddlePressEndsADragInProgress) {
  struct Case {
    MouseButton dragging;
    std::uint16_t mark, space;
  };
  for (const Case& c : {Case{MouseButton::Left, 120, 100}, Case{MouseButton::Right, 50, 120}}) {
    AnalyserState state = Cursors(50, 100);
    ASSERT_TRUE(CursorMouseDown(state, c.dragging, 120, kWidth));
    // A middle press clears whichever drag is running and returns false.
    EXPECT_FALSE(CursorMouseDown(state, MouseButton::Middle, 300, kWidth));
    EXPECT_FALSE(CursorMouseMove(state, 200, kWidth));
    EXPECT_EQ(state.MarkPos, c.mark);
    EXPECT_EQ(state.SpacePos, c.space);
  }
}

// The step works in 16 bits. Going left from 0 wraps to 65535, and right from kWidth gives kWidth
// + 1. Both land beyond the width, so the check resets the cursor to 0 and clears the drags. Both
// cursors are checked after any step.
TEST(CursorsTest, ArrowStepsOnePixelInSixteenBitsThenChecksBothCursors) {
  struct Case {
    const char* name;
    bool markArrow, next;
    std::uint16_t mark, space;
    std::uint16_t markAfter, spaceAfter;
    bool dragKept;  // a space drag in progress survives the step
  };
  const Case cases[] = {
      {"mark right", true, true, 10, 100, 11, 100, true},
      {"mark left", true, false, 10, 100, 9, 100, true},
      {"space right", false, true, 10, 100, 10, 101, true},
      {"mark left at 0 stays at 0", true, false, 0, 100, 0, 100, false},
      {"space left at 0 stays at 0", false, false, 10, 0, 10, 0, false},
      {"mark right at the width goes to 0", true, true, kWidth, 100, 0, 100, false},
      {"mark right to the width stays", true, true, kWidth - 1, 100, kWidth, 100, true},
      {"a mark loaded beyond the width is reset by a space step", false, true, 600, 100, 0, 101, false},
  };
  for (const Case& c : cases) {
    AnalyserState state = Cursors(c.mark, c.space);
    state.DragSpace = true;
    CursorStep(state, c.markArrow, c.next, kWidth);
    EXPECT_EQ(state.MarkPos, c.markAfter) << c.name;
    EXPECT_EQ(state.SpacePos, c.spaceAfter) << c.name;
    EXPECT_EQ(state.DragSpace, c.dragKept) << c.name;
  }
}

TEST(CursorsTest, ReadoutsPerMode) {
  struct Case {
    const char* name;
    AnalyserState state;
    ShownMode mode;
    bool trigger;
    char separator;
    CursorReadouts expected;
  };
  // For 11025 Hz sampling, HalfRate is 5512 and HzPerBin is 21.53125. Pixel 200 reads 1562.36 and
  // pixel 3 reads 23.43, so the shift is 1538.9, cut to 1538. The waveform read-outs are times of
  // 1/8000 s per pixel in ms, and the shift is 1000/(space - mark), e.g. 1000/6.25 = 160. The
  // trigger halves the times. Equal cursors give a shift of 0. When all scales are still at their
  // defaults, or no mode is shown, every field stays empty and unchanged.
  const Case cases[] = {
      // The shift is cut from the unrounded frequencies: 390.625, not 781 - 390.
      {"spectrum 8000/4000",
       Scaled(8000, 4000, 50, 100),
       ShownMode::Spectrum,
       false,
       '.',
       {true, "Shift", "390", "781", "390"}},
      {"sonagraph, mark right of space",
       Scaled(8000, 4000, 100, 50),
       ShownMode::Sonagraph,
       true,
       '.',
       {true, "Shift", "781", "390", "390"}},
      {"spectrum 11025/4000",
       Scaled(11025, 4000, 200, 3),
       ShownMode::Spectrum,
       false,
       '.',
       {true, "Shift", "1562", "23", "1538"}},
      {"waveform 8000",
       Scaled(8000, 4000, 50, 100),
       ShownMode::Waveform,
       false,
       '.',
       {true, "Freq ", "6.25", "12.5", "160"}},
      {"waveform 8000 triggered",
       Scaled(8000, 4000, 50, 100),
       ShownMode::Waveform,
       true,
       '.',
       {true, "Freq ", "3.125", "6.25", "320"}},
      {"waveform 8000, comma",
       Scaled(8000, 4000, 50, 100),
       ShownMode::Waveform,
       false,
       ',',
       {true, "Freq ", "6,25", "12,5", "160"}},
      {"waveform 44100",
       Scaled(44100, 22050, 1, 100),
       ShownMode::Waveform,
       false,
       '.',
       {true, "Freq ", "0.02268", "2.268", "445.455"}},
      {"waveform, a half rounds up",
       Scaled(8000, 4000, 97, 100),
       ShownMode::Waveform,
       false,
       '.',
       {true, "Freq ", "12.13", "12.5", "2666.67"}},
      {"waveform, equal cursors",
       Scaled(8000, 4000, 80, 80),
       ShownMode::Waveform,
       false,
       '.',
       {true, "Freq ", "10", "10", "0"}},
      {"spectrum before the scales", Cursors(50, 100), ShownMode::Spectrum, false, '.', {}},
      {"sonagraph before the scales", Cursors(50, 100), ShownMode::Sonagraph, false, '.', {}},
      {"waveform before the scales", Cursors(50, 100), ShownMode::Waveform, false, '.', {}},
      {"no mode", Scaled(8000, 4000, 50, 100), ShownMode::None, false, '.', {}},
  };
  // Each field is checked separately, so a failure names the field that differs.
  for (const Case& c : cases) {
    const CursorReadouts r = ComputeCursorReadouts(c.state, c.mode, c.trigger, c.separator);
    EXPECT_EQ(r.changed, c.expected.changed) << c.name;
    EXPECT_EQ(r.label10, c.expected.label10) << c.name;
    EXPECT_EQ(r.mark, c.expected.mark) << c.name;
    EXPECT_EQ(r.space, c.expected.space) << c.name;
    EXPECT_EQ(r.shift, c.expected.shift) << c.name;
  }
}

// A display showing a span of its own: spectrum and sonagraph read the span's
// frequency at each pixel (still cut to whole Hz), the waveform its time as
// before; without scales nothing is written, map or not.
TEST(CursorsTest, ReadoutsThroughASpanMap) {
  const PixelHzMap span{1000, 0.25};  // 1000 Hz at pixel 0, 4 pixels a hertz
  struct Case {
    const char* name;
    AnalyserState state;
    ShownMode mode;
    CursorReadouts expected;
  };
  // Here pixel 511 reads 1000 + 511·0.25 = 1127.75, cut to 1127, and the shift 127.75 is cut to
  // 127.
  const Case cases[] = {
      {"spectrum", Scaled(8000, 4000, 0, 511), ShownMode::Spectrum, {true, "Shift", "1000", "1127", "127"}},
      // 1000.75 and 1170.5: the shift from the unrounded 169.75.
      {"sonagraph", Scaled(8000, 4000, 3, 682), ShownMode::Sonagraph, {true, "Shift", "1000", "1170", "169"}},
      {"waveform ignores it", Scaled(8000, 4000, 50, 100), ShownMode::Waveform, {true, "Freq ", "6.25", "12.5", "160"}},
      {"no scales yet", Cursors(50, 100), ShownMode::Spectrum, {}},
  };
  for (const Case& c : cases) {
    // The span is the fifth argument; the waveform read-out does not use it.
    const CursorReadouts r = ComputeCursorReadouts(c.state, c.mode, false, '.', span);
    EXPECT_EQ(r.changed, c.expected.changed) << c.name;
    EXPECT_EQ(r.label10, c.expected.label10) << c.name;
    EXPECT_EQ(r.mark, c.expected.mark) << c.name;
    EXPECT_EQ(r.space, c.expected.space) << c.name;
    EXPECT_EQ(r.shift, c.expected.shift) << c.name;
  }
}

// Bins and pixels both narrower than 1 Hz: the read-outs give tenths, cut as
// the whole hertz are; either of them wider keeps whole Hz.
TEST(CursorsTest, ReadoutsInTenthsWhereBinsAndPixelsResolveThem) {
  const PixelHzMap span{1000, 0.25};
  const AnalyserState state = Scaled(48000, 24000, 3, 682);  // 1000.75 and 1170.5 Hz
  // 48000/65536 gives bins of 0.732 Hz, and the span's pixels are 0.25 Hz, so both are narrower
  // than 1 Hz.
  const double longBins = 48000.0 / 65536;                   // 0.73 Hz
  CursorReadouts r = ComputeCursorReadouts(state, ShownMode::Spectrum, false, ',', span, longBins);
  // 1000.75 is cut to 1000,7, not rounded to 1000,8, and the given comma separator is used.
  EXPECT_EQ(r.mark, "1000,7");
  EXPECT_EQ(r.space, "1170,5");
  EXPECT_EQ(r.shift, "169,7");  // 169.75 cut
  r = ComputeCursorReadouts(state, ShownMode::Sonagraph, false, '.', span, longBins);
  EXPECT_EQ(r.mark, "1000.7");
  // Bins of 1.46 Hz are wider than 1 Hz, so only whole hertz are shown.
  r = ComputeCursorReadouts(state, ShownMode::Spectrum, false, '.', span, 1.46);  // 32768 points
  EXPECT_EQ(r.mark, "1000");
  r = ComputeCursorReadouts(state, ShownMode::Spectrum, false, '.', PixelHzMap{1000, 2.0}, longBins);
  EXPECT_EQ(r.mark, "1006");  // 1000 + 3 * 2: pixels of 2 Hz
  // With no span, each pixel covers HzPerBin/PixelsPerBin = 93.75/2 = 46.875 Hz, so no decimal
  // point appears.
  r = ComputeCursorReadouts(state, ShownMode::Spectrum, false, '.', std::nullopt, longBins);
  EXPECT_EQ(r.mark.find('.'), std::string::npos);
}

}  // namespace
}  // namespace tavri
