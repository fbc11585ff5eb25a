// Program entry: the application, the sound source, the four windows in
// their order of creation, the splash, the main window's start-up and then
// the event loop, which lasts until the main window has closed.

#include <QApplication>

#include "platform/audio/SoundInputs.h"
#include "settings/SettingsWindow.h"
#include "shell/AboutBox.h"
#include "shell/MainWindow.h"
#include "shell/ProgramIcon.h"
#include "snapshot/ImageViewer.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Tavri"));
  QApplication::setWindowIcon(tavri::ProgramWindowIcon());

  tavri::SoundInputs backend;
  tavri::TForm1 form1(backend);
  form1.AttachInputs(backend);
  tavri::TForm2 form2(form1);
  form1.AttachSettingsWindow(&form2);
  tavri::TEditForm editForm;
  form1.AttachImageViewer(&editForm);
  tavri::TAboutBox aboutBox;

  aboutBox.exec();
  form1.FormCreate();
  // A device that cannot be opened closes the window inside FormCreate, with
  // the settings written; the event loop would then wait for nothing.
  if (form1.HasClosed()) {
    return 0;
  }
  form1.show();
  return QApplication::exec();
}
