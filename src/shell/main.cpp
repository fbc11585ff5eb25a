// Program entry. The two windows are created in order (main window first,
// then the settings window), the first-run settings are applied, and the
// main window is shown with one refresh drawn. Capture is not wired yet, so
// no buffer arrives and the trace stays empty.

#include <QApplication>

#include "settings/SettingsWindow.h"
#include "shell/DefaultSettings.h"
#include "shell/MainWindow.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Tavri"));

  tavri::TForm1 form1;
  tavri::TForm2 form2(form1);
  form1.AttachSettingsWindow(&form2);

  tavri::ApplyDefaultSettings(form1, form2);
  form1.show();
  form1.Timer1Timer();
  return QApplication::exec();
}
