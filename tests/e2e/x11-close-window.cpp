// Asks an X window to close the way a window manager's close box does: a
// WM_PROTOCOLS client message carrying WM_DELETE_WINDOW. The end-to-end tests
// run without a window manager, so this stands in for the user's click.
//
//   x11-close-window WINDOW_ID     (decimal or 0x-prefixed hexadecimal)
//
// The display is taken from DISPLAY. Exit status 0 when the message was sent;
// 1 when the window does not exist or does not take part in the
// WM_DELETE_WINDOW protocol (a window manager would then kill the client
// instead, which is not what a test of an orderly close wants); 2 on usage
// errors or when the display cannot be opened.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

bool badWindow = false;

int RecordError(Display*, XErrorEvent* event) {
  if (event->error_code == BadWindow) {
    badWindow = true;
  }
  return 0;
}

bool TakesDeleteWindow(Display* display, Window window, Atom deleteWindow) {
  Atom* protocols = nullptr;
  int count = 0;
  if (XGetWMProtocols(display, window, &protocols, &count) == 0) {
    return false;
  }
  bool found = false;
  for (int i = 0; i < count; ++i) {
    found = found || protocols[i] == deleteWindow;
  }
  XFree(protocols);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s WINDOW_ID\n", argv[0]);
    return 2;
  }
  char* end = nullptr;
  errno = 0;
  const unsigned long id = std::strtoul(argv[1], &end, 0);
  if (errno != 0 || end == argv[1] || *end != '\0' || id == 0) {
    std::fprintf(stderr, "%s: not a window id: %s\n", argv[0], argv[1]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
    return 2;
  }
  XSetErrorHandler(RecordError);

  const Window window = id;
  const Atom protocolsAtom = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  const bool takesDelete = TakesDeleteWindow(display, window, deleteWindow);
  XSync(display, False);
  if (badWindow) {
    std::fprintf(stderr, "%s: no window 0x%lx\n", argv[0], id);
    XCloseDisplay(display);
    return 1;
  }
  if (!takesDelete) {
    std::fprintf(stderr, "%s: window 0x%lx does not take WM_DELETE_WINDOW\n", argv[0], id);
    XCloseDisplay(display);
    return 1;
  }

  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocolsAtom;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(deleteWindow);
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  const int status = badWindow ? 1 : 0;
  if (badWindow) {
    std::fprintf(stderr, "%s: window 0x%lx went away\n", argv[0], id);
  }
  XCloseDisplay(display);
  return status;
}
