// Mode switches of the main window: per-mode rate and bandwidth memory,
// the waveform bandwidth, the labels, resize and sonagraph row, tracking
// buttons.

#include <QLocale>

#include "WindowsFixture.h"

namespace tavri {
namespace {

class ModeSwitch : public Windows {};

// At the same rate, spectrum and sonagraph each keep their own bandwidth: 2500 dragged in
// sonagraph survives two round trips while spectrum comes back at 4000 every time.
TEST_F(ModeSwitch, SameRateModesKeepTheirOwnBandwidths) {
  form1.SonaButton->click();
  Drag(Bandwidth(), 2500);
  ASSERT_EQ(State().SpecData.SonaBW, 2500);
  for (int round = 0; round < 2; ++round) {
    form1.Specbutton->click();
    EXPECT_EQ(State().Bandwidth, 4000);
    EXPECT_EQ(Bandwidth().Position(), 4000);
    form1.SonaButton->click();
    EXPECT_EQ(State().Bandwidth, 2500);
    EXPECT_EQ(Bandwidth().Position(), 2500);
  }
  EXPECT_EQ(State().SpecData.SpecBW, 4000);
  EXPECT_EQ(State().SpecData.SonaBW, 2500);
}

// 20000 Hz in spectrum at 44100 meets a sonagraph memory of 22050/6000: the current 20000, not the
// remembered 6000, is carried over and limited to 22050/2 = 11025; back in spectrum, 11025 fits
// under 44100/2, so it stays and replaces SpecBW.
TEST_F(ModeSwitch, DifferentRatesPassTheBandwidthThroughBothRanges) {
  form1.Specbutton->click();
  form2.Sample44->click();
  Drag(Bandwidth(), 20000);
  ASSERT_EQ(State().SpecData.SpecRate, 44100);
  ASSERT_EQ(State().SpecData.SpecBW, 20000);
  State().SpecData.SonaRate = 22050;
  State().SpecData.SonaBW = 6000;

  form1.SonaButton->click();
  EXPECT_EQ(State().SampleRate, 22050);
  EXPECT_EQ(State().Bandwidth, 11025);
  EXPECT_EQ(State().SpecData.SonaBW, 11025);

  form1.Specbutton->click();
  EXPECT_EQ(State().SampleRate, 44100);
  EXPECT_EQ(State().Bandwidth, 11025);
  EXPECT_EQ(State().SpecData.SpecBW, 11025);
}

// A remembered sonagraph rate and the settings radio button, as a pointer to member, expected
// checked after switching into sonagraph.
struct RememberedRate {
  std::uint16_t rate;
  RadioButton* TForm2::*button;
};

TEST_F(ModeSwitch, RememberedRateSelectsItsButtonAndAnyOtherSelects8k) {
  // The rates 0 and 12345 match no button and fall back to 8 kHz; Sample22 is checked first in
  // each round, so the 8000 case shows a real change, and the spectrum click makes the sonagraph
  // click a real switch.
  const RememberedRate cases[] = {{0, &TForm2::Sample8},      {12345, &TForm2::Sample8},  {8000, &TForm2::Sample8},
                                  {11025, &TForm2::Sample11}, {22050, &TForm2::Sample22}, {44100, &TForm2::Sample44},
                                  {48000, &TForm2::Sample48}};
  for (const RememberedRate& c : cases) {
    form2.Sample22->SetChecked(true);
    form1.Specbutton->click();
    State().SpecData.SonaRate = c.rate;
    form1.SonaButton->click();
    EXPECT_TRUE((form2.*c.button)->Checked()) << c.rate;
    EXPECT_EQ(State().SampleRate, (form2.*c.button)->Tag) << c.rate;
  }
}

// Entering waveform at 22050 sets the bandwidth to half of it, 11025; changing the rate to 48000
// inside waveform keeps 11025 and updates only WaveRate, while the settings bandwidth slider and
// AVG stay disabled.
TEST_F(ModeSwitch, WaveformBandwidthIsHalfTheRateItWasEnteredWith) {
  State().SpecData.WaveRate = 22050;
  form1.WaveButton->click();
  EXPECT_EQ(State().Bandwidth, 11025);
  EXPECT_EQ(State().SampleRate, 22050);
  EXPECT_TRUE(form2.Sample22->Checked());
  EXPECT_EQ(form1.MaxAudioFreq->Caption(), QStringLiteral("23"));
  EXPECT_EQ(form1.Label1->Caption(), QStringLiteral("ms"));
  EXPECT_EQ(form1.Label3->Caption(), QStringLiteral("ms"));
  EXPECT_FALSE(form2.AudioBandwidth->isEnabled());
  EXPECT_FALSE(form2.AVG->isEnabled());

  form2.Sample48->click();
  EXPECT_EQ(State().Bandwidth, 11025);
  EXPECT_EQ(State().SampleRate, 48000);
  EXPECT_EQ(State().SpecData.WaveRate, 48000);
  EXPECT_EQ(form1.MaxAudioFreq->Caption(), QStringLiteral("11"));
  EXPECT_EQ(State().SpecData.SpecRate, 8000) << "other modes' memory untouched";
}

// Before any switch Label1 still reads "Hz"; each switch rewrites it, so spectrum gives "hz".
TEST_F(ModeSwitch, LabelsAndReadoutsFollowTheMode) {
  EXPECT_EQ(form1.Label1->Caption(), QStringLiteral("Hz")) << "no switch has run yet";
  form1.Specbutton->click();
  EXPECT_EQ(form1.MaxAudioFreq->Caption(), QStringLiteral("4000"));
  EXPECT_EQ(form1.Label1->Caption(), QStringLiteral("hz"));
  EXPECT_EQ(form1.MarkLabel->Caption(), QStringLiteral("390"));
  EXPECT_EQ(form1.SpaceLabel->Caption(), QStringLiteral("781"));
  EXPECT_EQ(form1.Panel5->Caption(), QStringLiteral("390"));
  EXPECT_EQ(form1.Label10->Caption(), QStringLiteral("Shift"));
  EXPECT_TRUE(form2.AVG->isEnabled());

  form1.WaveButton->click();
  EXPECT_EQ(form1.MaxAudioFreq->Caption(), QStringLiteral("64"));
  EXPECT_EQ(form1.Label10->Caption(), QStringLiteral("Freq "));
  // The read-outs use the user's decimal separator.
  const QString point = QLocale::system().decimalPoint();
  // Unchecking the trigger doubles the waveform read-out, from 3.125 to 6.25, in the system's
  // decimal format.
  EXPECT_EQ(form1.MarkLabel->Caption(), QStringLiteral("3") + point + QStringLiteral("125"))
      << "trigger checked: 250 per pixel";
  form2.cbTrigger->click();
  EXPECT_EQ(form1.MarkLabel->Caption(), QStringLiteral("6") + point + QStringLiteral("25"));
  EXPECT_EQ(form1.Panel5->Caption(), QStringLiteral("160"));

  form1.SonaButton->click();
  EXPECT_EQ(form1.MaxAudioFreq->Caption(), QStringLiteral("4000"));
  EXPECT_EQ(form1.Label3->Caption(), QStringLiteral("hz"));
  EXPECT_FALSE(form2.AVG->isEnabled());
  EXPECT_TRUE(form2.AudioBandwidth->isEnabled());
}

// The cursor strip is 27 high in spectrum, 10 in sonagraph and 1 in waveform, and the image takes
// what is left after the 55 of the two bars; in sonagraph the strip's bitmap matches the image
// size.
TEST_F(ModeSwitch, CursorStripHeightAndDisplayAreaPerMode) {
  // Client 173 high: 55 for the two bars, the rest for the strip and image.
  EXPECT_EQ(form1.CursorDisplay->height(), 27);
  EXPECT_EQ(form1.SpecDisplay->height(), 173 - 55 - 27);
  form1.SonaButton->click();
  EXPECT_EQ(form1.CursorDisplay->height(), 10);
  EXPECT_EQ(form1.SpecDisplay->height(), 173 - 55 - 10);
  EXPECT_EQ(form1.SpecDisplay->Bitmap().size(), form1.SpecDisplay->size());
  EXPECT_EQ(form1.CursorDisplay->Bitmap().size(), form1.SpecDisplay->size()) << "strip bitmap as tall as the image";
  form1.WaveButton->click();
  EXPECT_EQ(form1.CursorDisplay->height(), 1);
  EXPECT_EQ(form1.SpecDisplay->height(), 173 - 55 - 1);
}

// Entering sonagraph clears the picture to white at row 0; a resize keeps drawing from row 1 on
// the resized bitmap and leaves Busy false, while clicking sonagraph again restarts at row 0.
TEST_F(ModeSwitch, SonagraphStartsAtRowZeroAndAResizeContinuesAtRowOne) {
  form1.SonaButton->click();
  EXPECT_EQ(State().SonaRow, 0);
  const QImage& picture = form1.SpecDisplay->Bitmap();
  EXPECT_EQ(picture.pixel(5, 5), qRgb(255, 255, 255)) << "cleared white";

  form1.SetOuterHeight(300);
  EXPECT_EQ(State().SonaRow, 1);
  EXPECT_EQ(form1.SpecDisplay->Bitmap().height(), 300 - 27 - 55 - 10);
  EXPECT_FALSE(State().Busy);

  form1.SonaButton->click();  // the mode already shown: wiped and restarted
  EXPECT_EQ(State().SonaRow, 0);
}

// FSK and CW exclude each other and each toggles off on a second click; in waveform both are
// disabled, yet FSK stays down and TrackMode stays FSK until spectrum enables it again.
TEST_F(ModeSwitch, TrackingButtonsShareOneGroup) {
  form1.Specbutton->click();
  form1.fskbutton->click();
  EXPECT_EQ(State().SpecData.TrackMode, TrackFSK);
  form1.cwbutton->click();
  EXPECT_FALSE(form1.fskbutton->Down());
  EXPECT_TRUE(form1.cwbutton->Down());
  EXPECT_EQ(State().SpecData.TrackMode, TrackCW);
  form1.cwbutton->click();
  EXPECT_FALSE(form1.cwbutton->Down());
  EXPECT_EQ(State().SpecData.TrackMode, TrackNone);

  form1.fskbutton->click();
  form1.WaveButton->click();
  EXPECT_FALSE(form1.fskbutton->isEnabled());
  EXPECT_FALSE(form1.cwbutton->isEnabled());
  EXPECT_TRUE(form1.fskbutton->Down()) << "kept while disabled";
  EXPECT_EQ(State().SpecData.TrackMode, TrackFSK);
  form1.Specbutton->click();
  EXPECT_TRUE(form1.fskbutton->isEnabled());
  EXPECT_TRUE(form1.fskbutton->Down());
}

// Each click on freeze toggles it, and the save button is enabled only while the display is
// frozen.
TEST_F(ModeSwitch, FreezeEnablesSaving) {
  EXPECT_FALSE(form1.SaveButton->isEnabled());
  form1.Onbutton->click();
  EXPECT_TRUE(form1.Onbutton->Down());
  EXPECT_TRUE(form1.SaveButton->isEnabled());
  form1.Onbutton->click();
  EXPECT_FALSE(form1.SaveButton->isEnabled());
}

}  // namespace
}  // namespace tavri
