#pragma once
// "Tavri Help": the keys of the main window in a table and how to use the
// display (the cursors and their drag, the cursor bar, tracking, freeze and
// save, the "Over" indicator, the sonagraph's Flow and Sweep, averaging),
// as read-only text that can be searched and copied. Created hidden; the
// menu's "Keys and display" shows it; Escape closes it.

#include <QWidget>

class QTextBrowser;

namespace tavri {

class HelpWindow : public QWidget {
 public:
  explicit HelpWindow(QWidget* parent);

  // Its object name, by which its parent finds it.
  static inline const QString Name = QStringLiteral("helpWindow");

  QTextBrowser* Text;  // the help, as HTML

 private:
  static QString Html();
};

}  // namespace tavri
