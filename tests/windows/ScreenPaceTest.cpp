#include <QElapsedTimer>
// Drawing at the screen's pace, ticked in the options window's "Pictures"
// section: every buffer is processed and every sonagraph row written, but
// the spectrum is redrawn at most once a frame of the screen, with the
// latest buffer; unticked, each buffer is drawn at once again.

#include <QCheckBox>
#include <QTest>

#include "WindowsFixture.h"
#include "pictures/PictureSection.h"
#include "pictures/PicturesFeature.h"

namespace tavri {
namespace {

// Counts the buffers processed and the refreshes.
class Counter final : public Feature {
 public:
  void BufferProcessed(const std::int16_t* /*samples*/, int /*count*/) override { ++processed; }
  void Refreshed() override { ++refreshed; }
  int processed = 0;
  int refreshed = 0;
};

class ScreenPace : public UnstartedWindows {
 protected:
  ScreenPace() {
    form1.AddFeature(counter);
    StartShown();
    backend.SetSignal(SimulatedSignal::Tone(1000, 8000));
  }

  QCheckBox& Box() { return *features->pictures->Section().screenPace; }

  Counter counter;
};

TEST_F(ScreenPace, SpectrumIsDrawnOnceAFrameWithTheLatestBuffer) {
  Box().click();
  ASSERT_TRUE(features->pictures->ScreenPaced());
  counter = {};
  // Simulated time runs far faster than the screen: some 30 buffers within
  // a few milliseconds on an idle machine. However long the machine takes,
  // there is at most one refresh a frame of the screen (60 Hz offscreen).
  QElapsedTimer clock;
  clock.start();
  Record(2000, 64);
  const double frames = static_cast<double>(clock.elapsed()) / 17.0;
  EXPECT_GE(counter.processed, 28);
  EXPECT_LE(counter.refreshed, frames + 1) << "a refresh sooner than a frame";
  const bool quick = frames < counter.processed / 4.0;  // the machine kept up
  if (quick) {
    EXPECT_LT(counter.refreshed, counter.processed / 2) << "no refresh for every buffer";
  }
  const int before = counter.refreshed;
  QTest::qWait(60);  // a few frames: the refresh held back comes
  if (quick) {
    EXPECT_EQ(counter.refreshed, before + 1);
  } else {
    EXPECT_LE(counter.refreshed, before + 1);
  }

  Box().click();  // off: each buffer drawn at once
  counter = {};
  Record(1000, 64);
  EXPECT_GE(counter.processed, 14);
  EXPECT_EQ(counter.refreshed, counter.processed);
}

TEST_F(ScreenPace, SonagraphLosesNoRow) {
  Box().click();
  form1.SonaButton->click();
  Record(200, 64);
  counter = {};
  Record(2000, 64);
  EXPECT_GE(counter.processed, 28);
  EXPECT_EQ(counter.refreshed, counter.processed) << "a row written for every buffer";
}

}  // namespace
}  // namespace tavri
