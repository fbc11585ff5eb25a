// The settings window's other handlers: gains, averaging, the refresh
// regime, the speed slider's range.

#include "WindowsFixture.h"

namespace tavri {
namespace {

// Windows runs FormCreate first, so each test starts from the first-run settings, with no
// configuration file read.
class Settings : public Windows {};

TEST_F(Settings, BuiltWithItsCaptionAndSize) {
  EXPECT_EQ(form2.windowTitle(), QStringLiteral("Tavri "));
  EXPECT_EQ(form2.size(), QSize(280, 352));
  // Equal minimum and maximum sizes mean the window cannot be resized.
  EXPECT_EQ(form2.minimumSize(), form2.maximumSize());
}

TEST_F(Settings, PanelsKeepTheirBuiltTextUntilTheirSliderMoves) {
  EXPECT_EQ(form2.pSpecGain->Caption(), QStringLiteral("000"));
  EXPECT_EQ(form2.pAVG->Caption(), QStringLiteral("000"));
  // Only pSpeed shows a value at start-up; the other panels keep their built text until a handler
  // writes them.
  EXPECT_EQ(form2.pSpeed->Caption(), QStringLiteral("100")) << "start-up runs tbSpeedChange";
  EXPECT_EQ(form2.pBandwidth->Caption(), QStringLiteral("4000"));

  // Drag presses, moves and releases the slider as a user would, so the change handlers run and
  // update the state and the panels.
  Drag(*form2.SpecGain, 40);
  Drag(*form2.Wavegain, 7);
  EXPECT_EQ(State().SpecGainLevel, 40);
  EXPECT_EQ(form2.pSpecGain->Caption(), QStringLiteral("40"));
  EXPECT_EQ(State().WaveGainLevel, 7);
  EXPECT_EQ(form2.pWavegain->Caption(), QStringLiteral("7"));
}

TEST_F(Settings, AveragingChangesTheCountOnly) {
  // Marks the accumulator so that the check below can show that changing the count leaves the
  // accumulated values as they were.
  State().AvgAccum.fill(77);
  Drag(*form2.AVG, 25);
  EXPECT_EQ(State().AvgCount, 25);
  EXPECT_EQ(form2.pAVG->Caption(), QStringLiteral("25"));
  EXPECT_EQ(State().AvgAccum[300], 77);
}

TEST_F(Settings, SamplingSpeedChoosesTheRefreshRegime) {
  // At first run the sampling speed is ticked: the speed slider and Timer1 are both off.
  EXPECT_TRUE(form2.cbSampleSpeed->Checked());
  EXPECT_FALSE(form2.tbSpeed->isEnabled());
  EXPECT_FALSE(form1.Timer1->Enabled());

  // Unticking enables the slider and starts Timer1 at the slider's 100 ms.
  form2.cbSampleSpeed->click();
  EXPECT_TRUE(form2.tbSpeed->isEnabled());
  EXPECT_TRUE(form1.Timer1->Enabled());
  EXPECT_EQ(form1.Timer1->Interval(), 100);

  form2.cbSampleSpeed->click();
  EXPECT_FALSE(form2.tbSpeed->isEnabled());
  EXPECT_FALSE(form1.Timer1->Enabled());
}

// The slider holds the refresh interval within 50 to 500 ms at either end;
// the timer takes what the slider shows.
TEST_F(Settings, SpeedSliderHoldsTheIntervalWithin50And500) {
  form2.cbSampleSpeed->click();
  form2.tbSpeed->SetPosition(498);
  // From 498, a step of 5 would reach 503; the position stops at 500.
  form2.tbSpeed->SetPosition(form2.tbSpeed->Position() + 5);
  EXPECT_EQ(form2.tbSpeed->Position(), 500);
  EXPECT_EQ(form2.pSpeed->Caption(), QStringLiteral("500"));
  EXPECT_EQ(form1.Timer1->Interval(), 500);
  EXPECT_TRUE(form1.Timer1->Enabled());

  form2.tbSpeed->SetPosition(52);
  // From 52, a step of 5 down would reach 47; the position stops at 50.
  form2.tbSpeed->SetPosition(form2.tbSpeed->Position() - 5);
  EXPECT_EQ(form2.tbSpeed->Position(), 50);
  EXPECT_EQ(form2.pSpeed->Caption(), QStringLiteral("50"));
  EXPECT_EQ(form1.Timer1->Interval(), 50);
  EXPECT_TRUE(form1.Timer1->Enabled());
}

}  // namespace
}  // namespace tavri
