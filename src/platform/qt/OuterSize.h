#pragma once
// Window sizes and places as the analyser states them: outer sizes of a frame
// that is 8 px wider and 27 px taller than the client area (a 4 px border on
// each side and a 23 px caption), and left/top of that frame on the screen.
//
// Why fixed numbers: the desktop's own frame varies (and is absent under a
// bare X server), but the window's content is laid out in client pixels, and
// the maximum outer width of 520 must give a drawing area of at most 512 px
// whatever frame is drawn. So an outer size is always client size plus these
// constants, never a measured frame.
//
// Where the platform cannot tell a window's place on the screen (Wayland: a
// client neither sets nor learns where the compositor puts it), the place
// read back is the one last set, so a place restored from the settings file
// is written back unchanged rather than a made-up one.
//
// A size change runs the window's resize event before the call returns, also
// while the window is hidden (Qt would otherwise hold it back until the
// window is first shown; start-up relies on the handler running at once).

#include <QSize>

#include <string_view>

class QWidget;

namespace tavri {

constexpr int FrameExtraWidth = 8;
constexpr int FrameExtraHeight = 27;

int OuterWidth(const QWidget& window);
int OuterHeight(const QWidget& window);
int OuterLeft(const QWidget& window);
int OuterTop(const QWidget& window);

// The window's size limits apply.
void SetOuterWidth(QWidget& window, int width);
void SetOuterHeight(QWidget& window, int height);
void SetOuterLeft(QWidget& window, int left);
void SetOuterTop(QWidget& window, int top);

// Whether the windows' places on the screen are known on the Qt platform of
// this name (QGuiApplication::platformName()): false for "wayland" and its
// variants ("wayland-egl", "wayland-brcm", ...).
bool PlatformReportsWindowPlace(std::string_view platformName);

// The outer size the window returns to when it is maximised or full-screen,
// else the one it has.
QSize NormalOuterSize(const QWidget& window);

// Size limits as outer sizes.
void SetOuterSizeLimits(QWidget& window, int minWidth, int minHeight, int maxWidth, int maxHeight);

}  // namespace tavri
