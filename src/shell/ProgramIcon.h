#pragma once
// The program's icon, drawn here in one place: a small spectrum display (a
// blue trace with two peaks under the green mark and red space cursors) over
// a grey-scale sonagraph strip. The About box shows it; the windows carry it
// as their window icon.

#include <QIcon>
#include <QImage>

namespace tavri {

// The icon at size x size pixels, transparent outside its rounded frame.
QImage ProgramIconImage(int size);

// The icon at the sizes a desktop asks for (16 to 64 pixels).
QIcon ProgramWindowIcon();

}  // namespace tavri
