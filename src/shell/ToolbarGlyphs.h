#pragma once
// The toolbar's small pictures, drawn in code (16 x 16 pixels). Each icon has
// an up look and a greyed disabled look; the freeze button's also has a look
// while it is held under the mouse and one while it stays down.

#include <QIcon>

namespace tavri {

QIcon SpectrumGlyph();
QIcon WaveformGlyph();
QIcon SonagraphGlyph();
QIcon FskGlyph();
QIcon CwGlyph();
QIcon SettingsGlyph();
QIcon SaveGlyph();
QIcon OpenGlyph();
QIcon FreezeGlyph();
QIcon MenuGlyph();  // three bars: the menu button

}  // namespace tavri
