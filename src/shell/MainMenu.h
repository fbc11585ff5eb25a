#pragma once
// The menu button's menu, the visible way to everything the keys and the
// right-click menu reach: "View" (the three modes, freeze, save and open a
// picture), "Options" (the settings window), "Measurements" (the two
// tracking buttons) and "Help" (the keys and how to use the display, the
// maker's page, the About box). Every entry acts through the control it
// stands for, exactly as a click on it, and shows that control's key; its
// check mark and enabled state are those of the control when the menu
// opens. Features add their entries after these (FeatureHost::AddMenuEntry).
// F10 opens the menu, as on other desktop programs.

#include <QString>

class QMenu;

namespace tavri {

class TForm1;

// The four menus' titles, without mnemonics.
inline const QString ViewMenu = QStringLiteral("View");
inline const QString OptionsMenu = QStringLiteral("Options");
inline const QString MeasurementsMenu = QStringLiteral("Measurements");
inline const QString HelpMenu = QStringLiteral("Help");

// Builds the menu of form1.MenuButton with the window's own entries and
// binds its click and F10. Once, when the window is built.
void BuildMainMenu(TForm1& form1);

// The menu titled `title` (one of the four above) in the menu button's
// menu, or nullptr.
QMenu* MainMenuPart(TForm1& form1, const QString& title);

}  // namespace tavri
