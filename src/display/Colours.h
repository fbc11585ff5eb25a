#pragma once
// The colours of the main window's pictures and read-outs, in one place:
// the drawing surface and its traces (live and peak hold), the two cursors (and the read-outs
// that name them), the late-buffer indicator and the link panel's text.

#include <QColor>

namespace tavri {

inline const QColor BackgroundColour{255, 255, 255};
inline const QColor TraceColour{0, 0, 255};
inline const QColor PeakHoldColour{255, 128, 0};  // peak-hold trace, over the live one
inline const QColor MarkColour{0, 128, 0};        // mark cursor and its read-out
inline const QColor SpaceColour{255, 0, 0};       // space cursor and its read-out
inline const QColor LateColour{255, 0, 0};        // the Over panel while buffers are missed

// The link panel's text as built, and while it shows the web address.
inline const QColor LinkGrey{128, 128, 128};
inline const QColor LinkBlue{0, 0, 255};

}  // namespace tavri
