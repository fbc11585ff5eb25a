// The settings window's rate buttons and bandwidth slider with their nested
// handlers, driven through the real controls.

#include <string>

#include "WindowsFixture.h"

namespace tavri {
namespace {

// Fixture for rate and bandwidth tests on the started windows; WatchNesting lets a test see how
// many times the bandwidth slider's change handler re-enters itself during one click.
class RateChange : public Windows {
 protected:
  // Counts how deep the slider's change handler nests.
  void WatchNesting() {
    // Keeps the handler already installed and calls it inside the wrapper, so each run that starts
    // while another is still running raises the depth by one. It is called after the setup steps,
    // so those changes are not counted.
    auto original = Bandwidth().OnChange;
    Bandwidth().OnChange = [this, original] {
      ++depth_;
      maxDepth = std::max(maxDepth, depth_);
      original();
      --depth_;
    };
  }
  // Deepest nesting seen since WatchNesting; it stays 0 if the handler never runs.
  int maxDepth = 0;

 private:
  int depth_ = 0;
};

// At 48000 with the slider at its 24000 top, switching to 8000 shrinks the range to 2000..4000,
// and the handler runs once inside another run (maxDepth 2).
TEST_F(RateChange, From48kTo8kSettlesThroughTwoNestedRuns) {
  form2.Sample48->click();
  Drag(Bandwidth(), 24000);
  ASSERT_EQ(Bandwidth().Min(), 12000);
  ASSERT_EQ(Bandwidth().Max(), 24000);
  ASSERT_EQ(Bandwidth().Position(), 24000);
  ASSERT_EQ(State().SpecData.SpecBW, 24000);

  WatchNesting();
  form2.Sample8->click();

  EXPECT_EQ(maxDepth, 2);
  EXPECT_EQ(Bandwidth().Min(), 2000);
  EXPECT_EQ(Bandwidth().Max(), 4000);
  EXPECT_EQ(Bandwidth().Position(), 4000);
  EXPECT_EQ(Bandwidth().Frequency(), 400);
  EXPECT_EQ(form2.pBandwidth->Caption(), QStringLiteral("4000"));
  EXPECT_EQ(State().Bandwidth, 4000);
  EXPECT_EQ(State().SampleRate, 8000);
  EXPECT_EQ(State().SpecData.SpecRate, 8000);
  EXPECT_EQ(State().SpecData.SpecBW, 4000);
  EXPECT_EQ(form1.MaxAudioFreq->Caption(), QStringLiteral("4000"));
}

// At 8000 the position of 4000 lies below 48000's minimum of 12000, so it is raised to 12000 in a
// single, un-nested run.
TEST_F(RateChange, From8kTo48kLiftsTheBandwidthToTheNewMinimum) {
  ASSERT_EQ(Bandwidth().Position(), 4000);
  WatchNesting();
  form2.Sample48->click();

  EXPECT_EQ(maxDepth, 1);
  EXPECT_EQ(Bandwidth().Min(), 12000);
  EXPECT_EQ(Bandwidth().Max(), 24000);
  EXPECT_EQ(Bandwidth().Position(), 12000);
  EXPECT_EQ(Bandwidth().Frequency(), 2400);
  EXPECT_EQ(State().Bandwidth, 12000);
  EXPECT_EQ(State().SpecData.SpecRate, 48000);
  EXPECT_EQ(State().SpecData.SpecBW, 12000);
}

// In the table, max is half the rate, min a quarter and frequency a tenth of max, each truncated:
// 22050 gives 5512, 11025 and 1102.
struct RangeCase {
  RadioButton* TForm2::*button;
  int min, max, frequency;
};

TEST_F(RateChange, RangeFollowsEveryRate) {
  const RangeCase cases[] = {{&TForm2::Sample48, 12000, 24000, 2400},
                             {&TForm2::Sample44, 11025, 22050, 2205},
                             {&TForm2::Sample22, 5512, 11025, 1102},
                             {&TForm2::Sample11, 2756, 5512, 551},
                             {&TForm2::Sample8, 2000, 4000, 400}};
  for (const RangeCase& c : cases) {
    (form2.*c.button)->click();
    // Tag holds the button's rate; it only labels failing expectations.
    const int rate = (form2.*c.button)->Tag;
    EXPECT_EQ(Bandwidth().Min(), c.min) << rate;
    EXPECT_EQ(Bandwidth().Max(), c.max) << rate;
    EXPECT_EQ(Bandwidth().Frequency(), c.frequency) << rate;
    EXPECT_GE(Bandwidth().Position(), c.min) << rate;
    EXPECT_LE(Bandwidth().Position(), c.max) << rate;
    EXPECT_EQ(State().Bandwidth, Bandwidth().Position()) << rate;
  }
}

// With the lock on, a drag to 3000 snaps back to 4000, and a rate change moves the slider to the
// new top (11025 at 22050).
TEST_F(RateChange, NyquistLockHoldsTheMaximum) {
  form2.cbNyquist->click();
  EXPECT_EQ(Bandwidth().Position(), 4000);
  Drag(Bandwidth(), 3000);
  EXPECT_EQ(Bandwidth().Position(), 4000);
  EXPECT_EQ(State().Bandwidth, 4000);

  form2.Sample22->click();
  EXPECT_EQ(Bandwidth().Position(), 11025);
  EXPECT_EQ(State().Bandwidth, 11025);

  form2.cbNyquist->click();  // unchecking changes nothing
  EXPECT_EQ(Bandwidth().Position(), 11025);
  Drag(Bandwidth(), 7000);
  EXPECT_EQ(Bandwidth().Position(), 7000);
}

TEST_F(RateChange, ClickingTheCheckedRateButtonRunsNothing) {
  // Sentinel values: they survive only if clicking the already checked button starts no rate
  // change.
  State().SampleRate = 1234;  // SampleClick would overwrite this
  State().SpecData.SpecRate = 4321;
  form2.Sample8->click();
  EXPECT_EQ(State().SampleRate, 1234);
  EXPECT_EQ(State().SpecData.SpecRate, 4321);
  EXPECT_TRUE(form2.Sample8->Checked());
}

TEST_F(RateChange, Rate11025KeepsItsQuarterAsIs) {
  form2.Sample11->click();
  Drag(Bandwidth(), 2756);  // below 2756.25 as a real: set to 2756 again
  EXPECT_EQ(Bandwidth().Position(), 2756);
  EXPECT_EQ(State().SpecData.SpecBW, 2756);
  EXPECT_EQ(form1.MaxAudioFreq->Caption(), QStringLiteral("2755"));
}

}  // namespace
}  // namespace tavri
