#include "shell/MainMenu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QShortcut>

#include <functional>
#include <utility>

#include "platform/qt/SpeedButton.h"
#include "shell/AboutBox.h"
#include "shell/HelpWindow.h"
#include "shell/MainWindow.h"

namespace tavri {

namespace {

// An entry that clicks `button` (or runs `run`), named `text` with `key`
// shown beside it. The key itself stays bound where it is (shell/
// Shortcuts.h): a second binding here would make it ambiguous. A grouped
// button's entry is checkable and shows whether the button is down.
QAction* Entry(QMenu& menu, const QString& text, const QString& key, SpeedButton* button,
               std::function<void()> run = {}) {
  auto* action = menu.addAction(key.isEmpty() ? text : text + QLatin1Char('\t') + key);
  if (!run) run = [button] { button->click(); };
  QObject::connect(action, &QAction::triggered, &menu, std::move(run));
  if (button != nullptr) {
    action->setCheckable(button->GroupIndex() != 0);
    QObject::connect(&menu, &QMenu::aboutToShow, action, [action, button] {
      action->setChecked(button->Down());
      action->setEnabled(button->isEnabled());
    });
  }
  return action;
}

void ShowHelp(TForm1& form1) {
  // Found by name: the window classes have no meta-object of their own.
  auto* help = static_cast<HelpWindow*>(form1.findChild<QWidget*>(HelpWindow::Name, Qt::FindDirectChildrenOnly));
  if (help == nullptr) help = new HelpWindow(&form1);
  form1.HelperPlaces().Show(QStringLiteral("Help"), *help);
  help->activateWindow();
}

}  // namespace

void BuildMainMenu(TForm1& form1) {
  auto* menu = new QMenu(&form1);
  menu->setObjectName(QStringLiteral("mainMenu"));
  menu->setAccessibleName(QStringLiteral("Menu"));
  QMenu* view = menu->addMenu(QStringLiteral("&") + ViewMenu);
  QMenu* options = menu->addMenu(QStringLiteral("&") + OptionsMenu);
  QMenu* measurements = menu->addMenu(QStringLiteral("&") + MeasurementsMenu);
  QMenu* help = menu->addMenu(QStringLiteral("&") + HelpMenu);

  Entry(*view, QStringLiteral("&Spectrum"), QStringLiteral("1"), form1.Specbutton);
  Entry(*view, QStringLiteral("&Waveform"), QStringLiteral("2"), form1.WaveButton);
  Entry(*view, QStringLiteral("S&onagraph"), QStringLiteral("3"), form1.SonaButton);
  view->addSeparator();
  Entry(*view, QStringLiteral("&Freeze"), QStringLiteral("Space"), form1.Onbutton);
  // As Ctrl+S: a running display is frozen first, which enables saving.
  Entry(*view, QStringLiteral("Save &image..."), QStringLiteral("Ctrl+S"), nullptr, [&form1] {
    if (!form1.Onbutton->Down()) form1.Onbutton->click();
    form1.SaveButton->click();
  });
  Entry(*view, QStringLiteral("View saved image..."), QStringLiteral("Ctrl+O"), form1.OpenButton);
  view->addSeparator();

  Entry(*options, QStringLiteral("&Settings..."), QStringLiteral("Ctrl+,"), form1.SpeedButton3);

  Entry(*measurements, QStringLiteral("Cursors track &FSK"), QStringLiteral("F"), form1.fskbutton);
  Entry(*measurements, QStringLiteral("Mark cursor tracks peak (&Morse)"), QStringLiteral("C"), form1.cwbutton);
  measurements->addSeparator();

  Entry(*help, QStringLiteral("&Keys and display..."), QString(), nullptr, [&form1] { ShowHelp(form1); });
  Entry(*help, QStringLiteral("Maker's &web page"), QStringLiteral("F1"), nullptr, [&form1] { form1.Panel1Click(); });
  Entry(*help, QStringLiteral("&About Tavri..."), QString(), nullptr, [&form1] { TAboutBox::OnRequest(form1); });

  SpeedButton& button = *form1.MenuButton;
  const auto open = [&button, menu] {
    // Above the button when the screen allows: the toolbar is the window's
    // bottom edge.
    const QPoint corner = button.mapToGlobal(QPoint(0, 0));
    menu->popup(corner - QPoint(0, menu->sizeHint().height()));
  };
  button.OnClick = open;
  auto* key = new QShortcut(QKeySequence(Qt::Key_F10), &form1);
  key->setContext(Qt::WindowShortcut);
  QObject::connect(key, &QShortcut::activated, &button, [&button] { button.click(); });
}

QMenu* MainMenuPart(TForm1& form1, const QString& title) {
  auto* menu = form1.findChild<QMenu*>(QStringLiteral("mainMenu"), Qt::FindDirectChildrenOnly);
  if (menu == nullptr) return nullptr;
  for (QAction* action : menu->actions()) {
    if (action->menu() != nullptr && action->text().remove(QLatin1Char('&')) == title) return action->menu();
  }
  return nullptr;
}

}  // namespace tavri
