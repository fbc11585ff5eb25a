// tavri_window_latency [SECONDS]
//
// Runs the main window, shown, on PortAudio's default input at 48000 Hz in
// the spectrum mode with the per-buffer refresh, for SECONDS seconds (60 by
// default), then closes it as a user would. Prints how long a buffer takes
// from the backend's capture callback that completes it to the moment its
// MM_WIM_DATA is dispatched to MMWimData on the user-interface thread
// (median, 99th percentile, worst), and the buffers lost on the way.
//
// Measurement seams, all outside the program's code: a wrapper backend
// stamps every capture callback (time, samples so far) into a log taken in
// advance; an event filter on the main window stamps every data
// notification as it is dispatched and notes the samples dropped so far for
// want of a queued buffer. The callback that completes buffer k is the one
// after which the samples recorded reach (k + 1) x 512 plus those dropped; a
// buffer during whose batch the drop count changed cannot be placed exactly
// and is left out of the figures.

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "LatencyReport.h"
#include "core/Modes.h"
#include "platform/audio/CaptureQueue.h"
#include "platform/audio/PortAudioBackend.h"
#include "settings/ConfigFile.h"
#include "settings/SettingsWindow.h"
#include "shell/MainWindow.h"
#include "shell/WaveEvent.h"

namespace {

using tavri::MMRESULT;
using tavri::test::NowNs;
using tavri::test::StampingSink;

// Notes each data notification as the main window dispatches it, until the
// window closes (the device's queue is gone after that).
class DeliveryProbe final : public QObject {
 public:
  struct Delivery {
    std::int64_t ns;
    std::uint64_t droppedSoFar;
  };

  DeliveryProbe(const tavri::TForm1& form1, const StampingSink& stamps) : form1_(form1), stamps_(stamps) {}

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == tavri::WaveEvent::Type() && !form1_.HasClosed() &&
        static_cast<const tavri::WaveEvent*>(event)->Message().message == tavri::MM_WIM_DATA) {
      deliveries.push_back({NowNs(), Queue().DroppedSamples()});
    }
    return false;
  }

  std::vector<Delivery> deliveries;

 private:
  // The wave-input layer's sink behind the stamps: the open device's capture
  // queue, which counts the samples it drops.
  const tavri::CaptureQueue& Queue() const { return dynamic_cast<const tavri::CaptureQueue&>(*stamps_.Target()); }

  const tavri::TForm1& form1_;
  const StampingSink& stamps_;
};

// The spectrum at 48000 Hz with the full bandwidth, refreshed per buffer,
// in the window's built place and size.
tavri::TSpecData Spectrum48k() {
  tavri::TSpecData record;
  record.Mode = tavri::ModeSpectrum;
  record.MarkX = 50;
  record.SpaceX = 100;
  record.WaveRate = record.SonaRate = record.SpecRate = 48000;
  record.SonaBW = record.SpecBW = 24000;
  record.SpecGainPos = record.WaveGainPos = 1;
  record.BandwidthPos = 24000;
  record.WinTop = 138;
  record.WinLeft = 281;
  record.WinHeight = 207;
  record.WinWidth = 520;
  record.SpeedPos = 100;
  record.SampleSpeedOn = 1;
  record.TriggerOn = 1;
  return record;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  if (seconds <= 0) {
    std::fprintf(stderr, "usage: %s [SECONDS]\n", argv[0]);
    return 2;
  }
  constexpr std::uint32_t Rate = 48000;

  QTemporaryDir folder;
  const std::filesystem::path programFolder(folder.path().toStdString());
  tavri::WriteSpecData(Spectrum48k(), programFolder / tavri::ConfigFileName);

  tavri::PortAudioBackend portAudio;
  StampingSink stamps(static_cast<std::size_t>(seconds + 10) * Rate / 16 + 1024);
  tavri::test::StampingBackend backend(portAudio, stamps);
  tavri::WaveIn waveIn(backend);
  tavri::TForm1 form1(waveIn);
  tavri::TForm2 form2(form1);
  form1.AttachSettingsWindow(&form2);
  form1.SetProgramFolder(programFolder);
  MMRESULT failure = tavri::MMSYSERR_NOERROR;
  form1.DeviceErrorBox = [&](const QString& text) {
    std::fprintf(stderr, "device error: %s\n", text.toLocal8Bit().constData());
    failure = tavri::MMSYSERR_ERROR;
  };
  DeliveryProbe probe(form1, stamps);
  form1.installEventFilter(&probe);

  form1.FormCreate();
  if (form1.HasClosed()) {
    return 1;
  }
  form1.show();
  QTimer::singleShot(seconds * 1000, &form1, [&form1] { form1.close(); });
  QApplication::exec();

  tavri::test::LatencyLog latencies(stamps, probe.deliveries.size());
  std::uint64_t droppedBefore = 0;
  for (std::size_t k = 0; k < probe.deliveries.size(); ++k) {
    const DeliveryProbe::Delivery& delivery = probe.deliveries[k];
    const bool settled = delivery.droppedSoFar == droppedBefore;
    droppedBefore = delivery.droppedSoFar;
    latencies.Add(delivery.ns, (k + 1) * 512 + delivery.droppedSoFar, settled);
  }

  const std::uint64_t dropped = droppedBefore;
  for (std::size_t k = 1; k < probe.deliveries.size(); ++k) {
    if (probe.deliveries[k].droppedSoFar != probe.deliveries[k - 1].droppedSoFar) {
      std::printf("samples dropped before buffer %zu, %.3f s after the first buffer\n", k,
                  static_cast<double>(probe.deliveries[k].ns - probe.deliveries[0].ns) / 1e9);
    }
  }
  std::printf("rate %u Hz, %d s: %zu buffers dispatched to MMWimData (%.2f per second expected)\n", Rate, seconds,
              probe.deliveries.size(), Rate / 512.0);
  latencies.Print("capture callback to MMWimData");
  std::printf("%s; %llu samples captured in all\n", tavri::test::LostText(dropped, portAudio.Overflows()).c_str(),
              static_cast<unsigned long long>(stamps.Total()));
  return failure == tavri::MMSYSERR_NOERROR ? 0 : 1;
}
