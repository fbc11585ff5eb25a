#include "shell/AboutBox.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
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

TAboutBox::TAboutBox(int splashMs) : TAboutBox(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  Timer1->SetInterval(splashMs);
  Timer1->SetEnabled(true);
}

TAboutBox* TAboutBox::OnRequest(QWidget& owner) {
  auto* box =
      new TAboutBox(&owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setObjectName(RequestName);
  constexpr int ButtonBand = 34;
  box->setFixedSize(ClientWidth, ClientHeight + ButtonBand);
  box->OkButton = new QPushButton(QStringLiteral("OK"), box);
  box->OkButton->setGeometry(ClientWidth - 10 - 75, ClientHeight, 75, 25);
  box->OkButton->setDefault(true);
  QObject::connect(box->OkButton, &QPushButton::clicked, box, &QDialog::accept);
  box->move(owner.geometry().center() - QPoint(ClientWidth / 2, (ClientHeight + ButtonBand) / 2));
  box->show();
  box->OkButton->setFocus();
  return box;
}

TAboutBox::TAboutBox(QWidget* owner, Qt::WindowFlags flags) : QDialog(owner, flags) {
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
}

// The splash is shown once, so the timer stops with it rather than ticking
// on for the rest of the run.
void TAboutBox::Timer1Timer() {
  Timer1->SetEnabled(false);
  hide();
  done(1);
}

}  // namespace tavri
