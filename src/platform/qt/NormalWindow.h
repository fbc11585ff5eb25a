#pragma once
// Keeps a window out of the maximised and full-screen states. The program's
// windows have size limits (or a fixed size) and lay out their controls in
// fixed pixels, so a maximised window would show nothing more; worse, a
// Wayland compositor that maximises a window whose size limits it then does
// not fill ends the connection with a protocol error.
//
// KeepWindowNormal (unless SetWindowStatesFree below has freed the window's
// states) drops the maximise button from the window's flags (the
// decorations that honour the flags then offer none), and when a state
// change makes the window maximised or full-screen anyway (the window
// manager's menu, a compositor's request, a double click on a title bar),
// it asks for the normal state back at once, from the event loop. Minimising
// is left alone. The size limits are not touched.

class QWidget;

namespace tavri {

void KeepWindowNormal(QWidget& window);

// Lets `window` be maximised and full-screen, with a maximise button (free),
// or keeps it normal again (not free): a maximised or full-screen window
// returns to normal at once, and the maximise button goes. Works with or
// without KeepWindowNormal, before or after it; a window shown while its
// flags change is shown again (Qt hides it then).
void SetWindowStatesFree(QWidget& window, bool free);

}  // namespace tavri
