#include "shell/Shortcuts.h"

#include <QKeySequence>
#include <QShortcut>

#include <functional>
#include <initializer_list>
#include <utility>

#include "platform/qt/SpeedButton.h"
#include "settings/SettingsWindow.h"
#include "shell/MainWindow.h"

namespace tavri {

namespace {

void Bind(QWidget& window, const QKeySequence& key, std::function<void()> action) {
  auto* shortcut = new QShortcut(key, &window);
  shortcut->setContext(Qt::WindowShortcut);
  shortcut->setAutoRepeat(false);
  QObject::connect(shortcut, &QShortcut::activated, &window, std::move(action));
}

// The button's click, as the mouse gives it (or `action`, when given), for
// each of `keys`; the hint gets the keys appended in the desktop's spelling,
// e.g. " (Ctrl+,, F2)".
void BindButton(SpeedButton& button, std::initializer_list<QKeySequence> keys, std::function<void()> action = {}) {
  if (!action) action = [&button] { button.click(); };
  QStringList names;
  for (const QKeySequence& key : keys) {
    Bind(*button.window(), key, action);
    names << key.toString(QKeySequence::NativeText);
  }
  button.SetHint(button.toolTip() + QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QStringLiteral(")"));
}

}  // namespace

void InstallKeyboard(TForm1& form1, TForm2& form2) {
  BindButton(*form1.Specbutton, {QKeySequence(Qt::Key_1)});
  BindButton(*form1.WaveButton, {QKeySequence(Qt::Key_2)});
  BindButton(*form1.SonaButton, {QKeySequence(Qt::Key_3)});
  BindButton(*form1.fskbutton, {QKeySequence(Qt::Key_F)});
  BindButton(*form1.cwbutton, {QKeySequence(Qt::Key_C)});
  BindButton(*form1.SpeedButton3, {QKeySequence(Qt::CTRL | Qt::Key_Comma), QKeySequence(Qt::Key_F2)});
  // The save button is enabled only while the display stands still: the
  // key freezes a running display first, as the freeze button does.
  BindButton(*form1.SaveButton, {QKeySequence(Qt::CTRL | Qt::Key_S)}, [&form1] {
    if (!form1.Onbutton->Down()) form1.Onbutton->click();
    form1.SaveButton->click();
  });
  BindButton(*form1.OpenButton, {QKeySequence(Qt::CTRL | Qt::Key_O)});
  BindButton(*form1.Onbutton, {QKeySequence(Qt::Key_Space)});
  Bind(form1, QKeySequence(Qt::Key_F1), [&form1] { form1.Panel1Click(); });
  Bind(form1, QKeySequence(Qt::CTRL | Qt::Key_Q), [&form1] { form1.close(); });
  Bind(form2, QKeySequence(Qt::Key_Escape), [&form2] { form2.close(); });
}

}  // namespace tavri
