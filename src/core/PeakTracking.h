#pragma once
// Peak tracking: the cursors follow the strongest peaks of s.Spectrum (the
// running average in spectrum mode, the latest transform in sonagraph mode).
//
// Both routines first set Spectrum[0] and Spectrum[1] to 0, so DC and the
// lowest bin are never chosen, then scan bins 0..256 whatever part of that
// range is shown, and place a bin b at pixel Round(b * BinStep) taken as
// unsigned 16-bit (BinStep from s.HalfRate and s.Bandwidth). A tracked
// cursor can therefore land beyond the right edge of a narrow bandwidth.
// A peak counts only once a lower bin follows it, and among equal bins the
// first wins; so a maximum with no lower bin after it up to bin 256 is never
// taken.
//
// They only move the cursors: the caller (the refresh) refreshes the cursor
// readouts with DisplayCursorValue after them.

#include "core/AnalyserState.h"

namespace tavri {

// FSK: MarkPos and SpacePos to the two strongest peaks, the mark on the lower
// bin. After a new strongest peak the climb restarts from the second one, so
// the falling flank of the strongest peak can itself supply the second
// index when no other peak is higher; a lesser peak does not reset the climb.
// When no second peak is found the second index stays at bin 0 and the mark
// goes to pixel 0 (a single flat-topped peak does this).
void TrackPoints(AnalyserState& s);

// CW: MarkPos to the strongest peak; SpacePos is left alone. The mark takes
// the first bin holding the largest value among the bins followed by a
// lower one; if the maximum has no lower bin after it, the largest earlier
// peak that had one.
void TrackCWPoints(AnalyserState& s);

}  // namespace tavri
