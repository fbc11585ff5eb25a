/*
 * Builds the help window's content and shows it read-only. The Keys table of key and action pairs
 * becomes an HTML table, followed by fixed paragraphs on using the display. The constructor
 * creates a text browser that fills the window, loads it once from Html() and binds Escape to
 * close.
 */
#include "shell/HelpWindow.h"

#include <QKeySequence>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <utility>

namespace tavri {

namespace {

// Key, what it does. The keys of the main window (shell/Shortcuts.h) and of
// the features, in the order a newcomer needs them.
const std::pair<const char*, const char*> Keys[] = {
    {"1, 2, 3", "Spectrum, waveform, sonagraph display"},
    {"Left, Right", "Move the mark cursor one pixel (the display has the focus)"},
    {"Shift+Left, Shift+Right", "Move the space cursor one pixel"},
    {"Page Up, Page Down", "Move the mark cursor ten pixels (with Shift: the space cursor)"},
    {"F", "Cursors track FSK (the two strongest peaks)"},
    {"C", "Mark cursor tracks the strongest peak (Morse)"},
    {"Space", "Freeze the display, or let it run again"},
    {"Ctrl+S", "Freeze and save the picture"},
    {"Ctrl+O", "View a saved picture"},
    {"Ctrl+, or F2", "Settings window"},
    {"F3", "Tavri Options"},
    {"F4", "Tavri Measurements"},
    {"Ctrl+E", "Export the spectrum as CSV"},
    {"Ctrl+U", "Make the measured centre and shift, or pitch, the tuning target"},
    {"Ctrl+R", "Record the input to a file"},
    {"H", "Clear the peak hold"},
    {"+, -, 0", "Zoom the span in, out, back to the whole band"},
    {"Ctrl+Left, Ctrl+Right", "Pan the span"},
    {"F11", "Full screen (with a window of any size)"},
    {"F10", "This program's menu"},
    {"F1", "The maker's web page"},
    {"Ctrl+Q", "Close Tavri"},
};

}  // namespace

// Qt::Window makes this a separate top-level window, while the parent still owns it and destroys
// it with itself.
HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  // ShowHelp in MainMenu.cpp looks up this name among the main window's direct children and reuses
  // the window it finds; without the name, every request would create another window.
  setObjectName(Name);
  setWindowTitle(QStringLiteral("Tavri Help"));
  Text = new QTextBrowser(this);
  // With link opening off, a click on an anchor does not make the browser navigate away from the
  // help text.
  Text->setOpenLinks(false);
  // The text is built only here, so a change to Keys shows only in a window created afterwards.
  Text->setHtml(Html());
  Text->setAccessibleName(QStringLiteral("Help"));
  auto* layout = new QVBoxLayout(this);
  // Zero margins let the browser take the whole client area.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Text);
  resize(480, 520);
  // close() only hides the window, since delete-on-close is not set, so ShowHelp finds and shows
  // the same window again.
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
}

QString HelpWindow::Html() {
  QString html = QStringLiteral("<h3>Keys</h3><table cellpadding=\"2\">");
  // Each pair becomes one row, for example {"H", "Clear the peak hold"} gives
  // <tr><td><b>H</b></td><td>Clear the peak hold</td></tr>. Both strings are read as Latin-1 and
  // HTML-escaped.
  for (const auto& [key, action] : Keys) {
    html += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>")
                .arg(QString::fromLatin1(key).toHtmlEscaped(), QString::fromLatin1(action).toHtmlEscaped());
  }
  html += QStringLiteral("</table>");
  // These paragraphs are inserted as markup, not escaped, so any text added here must already be
  // valid HTML.
  html += QStringLiteral(
      "<h3>The display</h3>"
      "<p><b>Cursors.</b> Drag with the left mouse button to place the green mark cursor, with the right "
      "button the red space cursor. The cursor bar reads the frequency under each (in the waveform, the "
      "time) and their distance, \"Shift\" (in the waveform, \"Freq\": the frequency whose period spans "
      "the two). Its small arrows, or the arrow keys while the display has the focus, step a cursor by "
      "one pixel.</p>"
      "<p><b>Tracking.</b> With FSK tracking the two cursors follow the two strongest peaks; with Morse "
      "tracking the mark cursor follows the strongest peak. The cursors can still be dragged; tracking "
      "moves them again at the next picture.</p>"
      "<p><b>Freeze and save.</b> Freeze stops the picture (a recording goes on); the picture "
      "can then be saved, and saved pictures viewed.</p>"
      "<p><b>Over.</b> The small square right of the freeze button turns red while buffers come too "
      "late to be drawn; the display then skips some. A slower update speed in the settings window, or "
      "a smaller window, helps.</p>"
      "<p><b>Sonagraph: Flow and Sweep.</b> In the settings window, Flow moves the picture down with every "
      "new row; Sweep writes the rows top to bottom in place and starts again at the top.</p>"
      "<p><b>Averaging.</b> The averaging slider of the settings window smooths the spectrum over up to "
      "100 buffers: higher values show steady tones above the noise, lower values follow changes "
      "quicker. It applies to the spectrum display only.</p>"
      "<p><b>Modern view.</b> In the View menu: a dB trace, a colour sonagraph, scales, the Hann window "
      "and 4096 points, all at once; each stays adjustable in Tavri Options (F3).</p>");
  return html;
}

}  // namespace tavri
