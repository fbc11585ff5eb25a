#include "shell/AboutBox.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

#include "platform/qt/Panel.h"
#include "platform/qt/Timer.h"
#include "shell/ProgramIcon.h"

namespace tavri {

namespace {

constexpr int ClientWidth = 367;
constexpr int ClientHeight = 166;

// "Niagara Engraved" at a character height of 43 pixels where the desktop
// has it; otherwise a condensed serif face, which keeps the product name
// within its 241-pixel label.
QFont ProductNameFont() {
  const QString engraved = QStringLiteral("Niagara Engraved");
  QFont font(engraved);
  font.setPixelSize(43);
  if (QFontInfo(font).family() == engraved) {
    return font;
  }
  QFont serif(QStringLiteral("Serif"));
  serif.setStyleHint(QFont::Serif);
  serif.setStretch(QFont::Condensed);
  serif.setPixelSize(43);
  return serif;
}

// The dialog font "MS Sans Serif" at a character height of 14 pixels: the
// desktop's sans-serif face at the matching 12-pixel em.
QFont DialogFont() {
  QFont font(QStringLiteral("Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(12);
  return font;
}

}  // namespace

TAboutBox::TAboutBox(int splashMs) : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowTitle(QStringLiteral("About"));
  setFont(DialogFont());
  setFixedSize(ClientWidth, ClientHeight);
  // Never the window whose closing ends the program.
  setAttribute(Qt::WA_QuitOnClose, false);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - QPoint(ClientWidth / 2, ClientHeight / 2));
  }

  Panel1 = new Panel(this);
  Panel1->setGeometry(10, 10, 346, 139);
  Panel1->SetBevelInner(Bevel::Raised);
  Panel1->SetBevelOuter(Bevel::Lowered);

  ProgramIcon = new QLabel(Panel1);
  ProgramIcon->setGeometry(14, 10, 35, 35);
  ProgramIcon->setScaledContents(true);
  ProgramIcon->setPixmap(QPixmap::fromImage(ProgramIconImage(64)));

  ProductName = new QLabel(QStringLiteral("Tavri V2.0"), Panel1);
  ProductName->setGeometry(56, 8, 241, 45);
  ProductName->setAlignment(Qt::AlignCenter);
  ProductName->setFont(ProductNameFont());

  Timer1 = new Timer(this);
  Timer1->OnTimer = [this] { Timer1Timer(); };
  Timer1->SetInterval(splashMs);
  Timer1->SetEnabled(true);
}

// The splash is shown once, so the timer stops with it rather than ticking
// on for the rest of the run.
void TAboutBox::Timer1Timer() {
  Timer1->SetEnabled(false);
  hide();
  done(1);
}

}  // namespace tavri
