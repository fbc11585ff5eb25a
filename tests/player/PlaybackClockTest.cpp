// The playback clock: which blocks are due from the elapsed milliseconds at
// each speed, across pause, seek, speed changes, the end and a loop; and the
// time text. At 8000 Hz a block of 512 samples lasts 64 ms.

#include <gtest/gtest.h>

#include "player/PlaybackClock.h"

namespace tavri {
namespace {

// At 8000 Hz a 512-sample block lasts exactly 64 ms, so the expected counts below need no
// rounding.
constexpr std::uint32_t Rate = 8000;
constexpr std::int64_t BlockMs = 64;

TEST(PlaybackClock, NothingIsDueWhilePausedAndTheFirstBlockAtOncePlaying) {
  // The arguments are the file length in blocks and the sample rate.
  PlaybackClock clock(100, Rate);
  EXPECT_FALSE(clock.Playing());
  EXPECT_EQ(clock.Due(5000), 0);
  clock.Play(1000);
  EXPECT_TRUE(clock.Playing());
  // Play makes block 0 due in the very millisecond it starts; later blocks wait for whole block
  // times.
  EXPECT_EQ(clock.Due(1000), 1);
  clock.Advance(1);
  // After one block is fed, the next is due only once a full 64 ms has passed since Play.
  EXPECT_EQ(clock.Due(1000 + BlockMs - 1), 0);
  EXPECT_EQ(clock.Due(1000 + BlockMs), 1);
}

// Blocks due after `elapsed` ms of playing from block 0, none fed yet.
TEST(PlaybackClock, BlocksDueFollowTheElapsedTimeAtEachSpeed) {
  struct Case {
    int speed;
    std::int64_t elapsedMs;
    std::int64_t due;
  };
  // Due counts the whole blocks of audio time passed plus the first block, where audio time is
  // elapsed ms times the speed. For example, speed 2 at 320 ms covers 640 ms, which is 10 blocks,
  // so 11 are due.
  const Case cases[] = {
      {1, 0, 1},
      {1, 63, 1},
      {1, 64, 2},
      {1, 640, 11},
      {2, 32, 2},
      {2, 320, 11},
      {4, 16, 2},
      {4, 160, 11},
      {1, 10 * BlockMs + 1, 11},  // a fraction of a block is not due
      {FastestSpeed, 0, 1},
      {FastestSpeed, 100000, 1},
  };
  // FastestSpeed is not paced by time: with nothing fed, one block is due however long has passed.
  for (const Case& c : cases) {
    PlaybackClock clock(100, Rate);
    clock.SetSpeed(c.speed, 0);
    clock.Play(0);
    EXPECT_EQ(clock.Due(c.elapsedMs), c.due) << "speed " << c.speed << ", " << c.elapsedMs << " ms";
  }
}

TEST(PlaybackClock, FedBlocksAreNotDueAgainAndTheRateCounts) {
  // 16 ms holds 3 whole blocks of about 5.33 ms; with the first block that makes 4.
  PlaybackClock clock(1000, 96000);  // a block lasts 5.33 ms
  clock.Play(0);
  EXPECT_EQ(clock.Due(16), 1 + 3);
  // Advance records the blocks fed, and Due subtracts them, so the same moment owes nothing more.
  clock.Advance(4);
  EXPECT_EQ(clock.Due(16), 0);
  // 22 ms is 4.125 block times, so 5 blocks are owed in all; 4 are fed, leaving 1.
  EXPECT_EQ(clock.Due(22), 1);  // 22 ms: 4.125 blocks passed
  // Position is the count of blocks fed, not blocks owed.
  EXPECT_EQ(clock.Position(), 4);
}

TEST(PlaybackClock, AHeldUpLoopPlaysLaterInsteadOfInOneBurst) {
  PlaybackClock clock(10000, Rate);
  clock.Play(0);
  // 60000 ms would owe 938 blocks, but Due stops at MaxCatchUpBlocks.
  EXPECT_EQ(clock.Due(60000), PlaybackClock::MaxCatchUpBlocks);
  clock.Advance(PlaybackClock::MaxCatchUpBlocks);
  // The blocks beyond the cap are dropped, not postponed: timing restarts from there, so the next
  // block comes one block time later.
  EXPECT_EQ(clock.Due(60000), 0);
  EXPECT_EQ(clock.Due(60000 + BlockMs), 1);
}

TEST(PlaybackClock, PauseKeepsThePlaceAndThePausedTimeIsNotMadeUp) {
  PlaybackClock clock(100, Rate);
  clock.Play(0);
  // 5 block times owe 6 blocks, 0 to 5, all fed at once.
  clock.Advance(clock.Due(5 * BlockMs));  // blocks 0..5
  clock.Pause();
  EXPECT_EQ(clock.Due(100 * BlockMs), 0);
  EXPECT_EQ(clock.Position(), 6);
  // Play restarts the timing at this moment, so the time spent paused owes nothing.
  clock.Play(1000 * BlockMs);
  EXPECT_EQ(clock.Due(1000 * BlockMs), 1);
  // Two block times after resuming, 3 blocks are due counting the first.
  EXPECT_EQ(clock.Due(1002 * BlockMs), 3);
}

TEST(PlaybackClock, SeekMovesThePlaceWithinTheFileAndPlaysFromThereAtOnce) {
  struct Case {
    std::int64_t to;
    std::int64_t position;
  };
  // Targets below 0 clamp to 0 and targets past the end clamp to the length, 100. At 100 nothing
  // is left to be due.
  for (const Case c : {Case{30, 30}, Case{0, 0}, Case{-5, 0}, Case{99, 99}, Case{100, 100}, Case{250, 100}}) {
    PlaybackClock clock(100, Rate);
    clock.Play(0);
    clock.Advance(clock.Due(50 * BlockMs));
    // Seek restarts the timing at the given ms, so the block at the new place is due at once.
    clock.Seek(c.to, 60 * BlockMs);
    EXPECT_EQ(clock.Position(), c.position) << "to " << c.to;
    EXPECT_EQ(clock.Due(60 * BlockMs), c.position < 100 ? 1 : 0) << "to " << c.to;
  }
}

TEST(PlaybackClock, ASpeedChangeKeepsWhatIsDueAndCountsOnAtTheNewSpeed) {
  PlaybackClock clock(1000, Rate);
  clock.Play(0);
  // At 640 ms, 11 blocks are owed at 1×. The change keeps them owed and counts later time at 4×.
  clock.SetSpeed(4, 10 * BlockMs);  // 11 blocks due by then
  EXPECT_EQ(clock.Due(10 * BlockMs), 11);
  // One more 64 ms at 4× adds 4 blocks, for 15 in all.
  EXPECT_EQ(clock.Due(11 * BlockMs), 15);
  clock.Advance(15);
  clock.SetSpeed(FastestSpeed, 11 * BlockMs);
  EXPECT_EQ(clock.Due(11 * BlockMs), 1);
  clock.Advance(1);
  clock.SetSpeed(1, 11 * BlockMs);  // from the fastest: the next block at once
  EXPECT_EQ(clock.Due(11 * BlockMs), 1);
  // From here on, one block is due per 64 ms at 1×.
  EXPECT_EQ(clock.Due(12 * BlockMs), 2);
}

TEST(PlaybackClock, TheEndPausesThereAndPlayStartsAgain) {
  PlaybackClock clock(5, Rate);
  clock.Play(0);
  // 100 block times would owe 101 blocks, but Due stops at the 5 in the file.
  EXPECT_EQ(clock.Due(100 * BlockMs), 5);
  clock.Advance(5);
  // Feeding the last block pauses the clock at the end.
  EXPECT_TRUE(clock.AtEnd());
  EXPECT_FALSE(clock.Playing());
  EXPECT_EQ(clock.Due(200 * BlockMs), 0);
  // Play at the end goes back to block 0 and starts timing again.
  clock.Play(300 * BlockMs);
  EXPECT_EQ(clock.Position(), 0);
  EXPECT_EQ(clock.Due(300 * BlockMs), 1);
}

TEST(PlaybackClock, LoopWrapsToTheStartWithoutLosingTime) {
  PlaybackClock clock(5, Rate);
  clock.SetLoop(true);
  clock.Play(0);
  EXPECT_EQ(clock.Due(7 * BlockMs), 5);  // 8 due, 5 before the end
  clock.Advance(5);
  EXPECT_TRUE(clock.Playing());
  EXPECT_EQ(clock.Position(), 0);
  EXPECT_EQ(clock.Due(7 * BlockMs), 3);  // the rest of the 8, from the start
  // With loop off again mid-play, the clock stops at the end once more.
  clock.SetLoop(false);
  clock.Advance(3);
  // 20 block times owe far more, but only 2 blocks remain from position 3.
  EXPECT_EQ(clock.Due(20 * BlockMs), 2);
  clock.Advance(2);
  EXPECT_FALSE(clock.Playing());
}

TEST(PlaybackClock, AnEmptyFileOrRateZeroNeverRuns) {
  // A zero-length file owes nothing, even while playing.
  PlaybackClock empty(0, Rate);
  empty.Play(0);
  EXPECT_EQ(empty.Due(1000), 0);
  // With rate 0 only the block due at Play is owed; later time never makes another due.
  PlaybackClock rateless(10, 0);
  rateless.Play(0);
  EXPECT_EQ(rateless.Due(0), 1);
  rateless.Advance(1);
  EXPECT_EQ(rateless.Due(1000000), 0);
}

TEST(PlayTimeText, MinutesSecondsAndTenthsCutTowardsZero) {
  struct Case {
    std::int64_t samples;
    std::uint32_t rate;
    const char* text;
  };
  // Tenths are cut, not rounded: 1999 samples at 10000 Hz is 0.1999 s, giving "0:00.1". Minutes
  // are not carried into hours (3661.5 s gives "61:01.5"), and negative samples or rate 0 give
  // zero.
  const Case cases[] = {
      {0, 8000, "0:00.0"},
      {196800, 16000, "0:12.3"},
      {245 * 48000, 48000, "4:05.0"},
      {1999, 10000, "0:00.1"},
      {59999, 1000, "0:59.9"},
      {36615 * 9600, 96000, "61:01.5"},
      {192000 * 60, 192000, "1:00.0"},
      {-5, 8000, "0:00.0"},
      {12345, 0, "0:00.0"},
  };
  for (const Case& c : cases) EXPECT_EQ(PlayTimeText(c.samples, c.rate), c.text) << c.samples << " at " << c.rate;
}

}  // namespace
}  // namespace tavri
