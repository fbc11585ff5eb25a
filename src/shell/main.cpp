// Program entry: the command-line modes, which need no display, or else the
// application (with an audio file to play as its one argument), the sound source, the four windows in their order of
// creation, the splash, the main window's start-up and then the event loop,
// which lasts until the main window has closed.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScreen>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <span>

#include "cli/CommandLine.h"

#include "input/InputPorts.h"
#include "platform/audio/SoundInputs.h"
#include "platform/qt/ImageView.h"
#include "platform/qt/NormalWindow.h"
#include "player/PlayerFeature.h"
#include "settings/SettingsWindow.h"
#include "shell/AboutBox.h"
#include "shell/Features.h"
#include "shell/MainWindow.h"
#include "shell/ProgramIcon.h"
#include "shell/SessionClose.h"
#include "shell/Shortcuts.h"
#include "shell/SignalBridge.h"
#include "snapshot/ImageViewer.h"

int main(int argc, char** argv) {
  if (const auto status = tavri::RunCommandLine(std::span(argv + 1, argc > 0 ? argc - 1 : 0), std::cout, std::cerr)) {
    return *status;
  }
  QApplication application(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Tavri"));
  QApplication::setWindowIcon(tavri::ProgramWindowIcon());
  // SIGTERM, SIGINT and SIGHUP close the main window as its close box does,
  // once start-up is done (a signal during the splash waits until then).
  // An open message box or file dialog does not hold the close up.
  tavri::SignalBridge signalBridge;

  tavri::SoundInputs backend;
  tavri::WaveIn waveIn(backend);
  tavri::SoundInputsPorts inputs(backend);
  tavri::TForm1 form1(waveIn);
  tavri::TForm2 form2(form1);
  form1.AttachSettingsWindow(&form2);
  tavri::TEditForm editForm;
  form1.AttachImageViewer(&editForm);
  tavri::TAboutBox aboutBox;
  tavri::InstallKeyboard(form1, form2);
  const std::unique_ptr<tavri::Features> features = tavri::WireFeatures(form1, form2, inputs);
  for (QWidget* window :
       {static_cast<QWidget*>(&form1), static_cast<QWidget*>(&form2), static_cast<QWidget*>(&editForm)}) {
    tavri::KeepWindowNormal(*window);
  }

  aboutBox.exec();
  tavri::SessionClose sessionClose([&form1] {
    form1.close();
    // The event loop ends even while another window of the program is open.
    QCoreApplication::exit(0);
  });
  // From the splash's end on: start-up's own boxes (the device error box)
  // are dismissed too, and the close follows start-up.
  signalBridge.Arm([&sessionClose] { sessionClose.Request(); });
  form1.FormCreate();
  sessionClose.StartUpDone();
  // A device that cannot be opened closes the window inside FormCreate, with
  // the settings written; the event loop would then wait for nothing.
  if (form1.HasClosed()) {
    return 0;
  }
  form1.show();
  // `tavri FILE`: the file is played once the event loop runs, as one
  // opened from the menu would be.
  if (const QStringList arguments = QCoreApplication::arguments(); arguments.size() > 1) {
    const std::filesystem::path file(QFile::encodeName(arguments.at(1)).toStdString());
    QTimer::singleShot(0, features->player, [&features, file] { features->player->Open(file); });
  }
  QElapsedTimer running;
  running.start();
  const double screenHz = form1.screen() != nullptr ? form1.screen()->refreshRate() : 0;
  const int status = QApplication::exec();
  // With TAVRI_REPAINT_COUNT set, how often the display was repainted, for
  // the benchmarks of the drawing pace (bench/whole-program-cpu.sh).
  if (std::getenv("TAVRI_REPAINT_COUNT") != nullptr) {
    const double seconds = running.elapsed() / 1000.0;
    const long long repaints = form1.SpecDisplay->Repaints();
    std::cerr << "display repaints: " << repaints << " in " << seconds << " s, "
              << (seconds > 0 ? repaints / seconds : 0) << " a second, " << form1.SpecDisplay->HurriedRepaints()
              << " sooner than a frame after the one before; screen " << screenHz << " Hz; each repaint "
              << (repaints > 0 && !form1.SpecDisplay->size().isEmpty()
                      ? 100.0 * form1.SpecDisplay->RepaintedPixels() / repaints /
                            (form1.SpecDisplay->width() * form1.SpecDisplay->height())
                      : 0)
              << "% of the display on average\n";
  }
  return status;
}
