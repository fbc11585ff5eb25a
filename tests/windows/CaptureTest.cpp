// Capture in the main window over the simulated device: buffers flowing to
// the trace, a restart at a rate chosen in the settings window, the
// throughput monitor with the real speed slider, a device lost while
// recording (the window stays), and the close.

#include <filesystem>

#include "WindowsFixture.h"
#include "capture/ErrorText.h"
#include "input/InputFeature.h"

namespace tavri {
namespace {

class Capture : public Windows {
 protected:
  Capture() { backend.SetSignal(SimulatedSignal::Tone(1000, 8000)); }

  // The highest point of the spectrum trace: its x, and that x read back as
  // a frequency with the scales in force.
  int PeakX() const {
    const Polyline& trace = form1.State().SpecPoints;
    int peak = 1;
    for (int i = 2; i <= PointCount; ++i) {
      if (trace[i].y < trace[peak].y) {
        peak = i;
      }
    }
    return trace[peak].x;
  }
  double PeakFrequency() const { return PeakX() / form1.State().PixelsPerBin * form1.State().HzPerBin; }

  std::uintmax_t ConfigSize() const {
    std::error_code missing;
    const std::uintmax_t size = std::filesystem::file_size(ConfigFile(), missing);
    return missing ? 0 : size;
  }
};

TEST_F(Capture, ToneFlowsToTheTraceAndTheBuffersGoBackToTheDevice) {
  Record(1000);
  // 1000 Hz at 8000 Hz is bin 64, drawn two pixels a bin.
  EXPECT_NEAR(PeakX(), 128, 1);
  EXPECT_EQ(form1.Over->Color(), form1.Over->palette().color(QPalette::Button));
  EXPECT_GE(waveIn.Calls(WaveOperation::AddBuffer), CaptureRingSize + 14u) << "8 queued, then ~15 handed back";

  const QImage& picture = form1.SpecDisplay->Bitmap();
  auto blueInRow = [&](int y, int from, int to) {
    for (int x = from; x <= to; ++x) {
      if (picture.pixel(x, y) == qRgb(0, 0, 255)) {
        return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(blueInRow(5, 126, 130)) << "the peak reaches the top";
  EXPECT_FALSE(blueInRow(5, 140, picture.width() - 1));
}

TEST_F(Capture, RateChosenInTheSettingsWindowRestartsCaptureAtThatRate) {
  Record(200);
  form2.Sample22->click();
  EXPECT_TRUE(State().Restarting);
  HandleEvents();  // close, reopen, start
  EXPECT_FALSE(State().Restarting);
  EXPECT_EQ(waveIn.Calls(WaveOperation::Open), 2u);
  EXPECT_EQ(backend.OpenRate(), 22050u);
  EXPECT_TRUE(backend.IsRunning());

  Record(500);
  EXPECT_NEAR(PeakFrequency(), 1000, State().HzPerBin) << "a trace of the new rate";
}

TEST_F(Capture, LateBatchesTurnTheIndicatorRedAndSlowTheRefreshUpTo500) {
  form2.cbSampleSpeed->click();  // the refresh runs on the timer
  Drag(*form2.tbSpeed, 498);
  HandleEvents();  // recording starts, and with it the monitor's first batch
  const QColor buttonFace = form1.Over->Color();

  Record(700, 700);  // seven buffers that took 700 ms
  EXPECT_EQ(form1.Over->Color(), QColor(255, 0, 0));
  EXPECT_EQ(form2.tbSpeed->Position(), 500);
  EXPECT_EQ(form2.pSpeed->Caption(), QStringLiteral("500"));
  EXPECT_EQ(form1.Timer1->Interval(), 500);

  Record(700, 700);
  EXPECT_EQ(form2.tbSpeed->Position(), 500);
  EXPECT_EQ(form1.Timer1->Interval(), 500);

  Record(600);  // in time again
  EXPECT_EQ(form1.Over->Color(), buttonFace);
}

// A device lost while recording no longer ends the program: no box, the
// window stays and says there is no input; closing it later writes the file.
TEST_F(Capture, DeviceLostWhileRecordingShowsNoInputAndTheWindowStays) {
  Record(200);
  backend.LoseDevice(MIDIERR_NODEVICE);
  HandleEvents();
  EXPECT_TRUE(errorBoxes.empty());
  EXPECT_FALSE(form1.HasClosed());
  EXPECT_TRUE(features->input->InputMissing());
  EXPECT_EQ(form1.windowTitle(), QStringLiteral("Tavri V2.01 - no input"));
  EXPECT_FALSE(backend.IsOpen());

  form1.close();
  HandleEvents();
  EXPECT_TRUE(form1.HasClosed());
  EXPECT_TRUE(errorBoxes.empty());
  EXPECT_EQ(ConfigSize(), SpecDataSize);
}

// An error box shown by the close runs its own event loop, as the modal box
// does, so the buffers that the close's reset hands back are handled while
// the ring still exists: none may go back to the device.
TEST_F(Capture, AfterTheCloseQueryNoBufferGoesBackToTheDevice) {
  Record(200);
  backend.Advance(200);  // three filled buffers wait for the event loop
  waveIn.FailOn(WaveOperation::UnprepareHeader, waveIn.Calls(WaveOperation::UnprepareHeader) + CaptureRingSize,
                WAVERR_STILLPLAYING);
  form1.DeviceErrorBox = [this](const QString& text) {
    errorBoxes.push_back(text);
    HandleEvents();
  };
  const std::uint32_t queued = waveIn.Calls(WaveOperation::AddBuffer);

  form1.close();
  HandleEvents();
  EXPECT_EQ(waveIn.Calls(WaveOperation::AddBuffer), queued);
  EXPECT_EQ(errorBoxes.size(), 1u);
  EXPECT_FALSE(backend.IsOpen());
  EXPECT_EQ(ConfigSize(), SpecDataSize) << "written after the box";
}

}  // namespace
}  // namespace tavri
