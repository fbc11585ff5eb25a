// TForm1: freeze, tracking, settings and link panel handlers.

#include <QDesktopServices>
#include <QUrl>

#include "core/Modes.h"
#include "platform/qt/Panel.h"
#include "platform/qt/SpeedButton.h"
#include "settings/SettingsWindow.h"
#include "shell/MainWindow.h"

namespace tavri {

// While the freeze button is down no buffer is processed, so the picture
// stands still and may be saved.
void TForm1::OnbuttonClick() {
  SaveButton->setEnabled(Onbutton->Down());
}

// The two tracking buttons form one group: pressing one releases the other
// without running its handler. The refresh reads the buttons; the code is
// what the settings file keeps.
void TForm1::fskbuttonClick() {
  state_.SpecData.TrackMode = fskbutton->Down() ? TrackFSK : TrackNone;
}

void TForm1::cwbuttonClick() {
  state_.SpecData.TrackMode = cwbutton->Down() ? TrackCW : TrackNone;
}

// Not modal; beside this window the first time, not over its display, then
// where the user last left it.
void TForm1::SettingsClick() {
  helperPlaces_.Show(QStringLiteral("Settings"), *form2_);
}

void TForm1::Panel1MouseMove() {
  if (Panel1->Caption() == MakerName) {
    Panel1->SetCaption(LinkAddress);
    Panel1->SetFontColor(LinkBlue);
  }
}

void TForm1::Panel3MouseMove() {
  if (Panel1->Caption() == LinkAddress) {
    Panel1->SetCaption(MakerName);
    Panel1->SetFontColor(LinkGrey);
  }
}

// The desktop's own handler opens the address; nothing is run through a
// command line. Whether it succeeded is not looked at.
void TForm1::Panel1Click() {
  QDesktopServices::openUrl(QUrl(LinkAddress));
}

}  // namespace tavri
