#pragma once
// The font of the windows: "MS Sans Serif" with a character height of 13
// pixels, which a Linux desktop does not have; its place is taken by the
// desktop's sans-serif face at an 11-pixel em, which gives the same 13-pixel
// line and fits the fixed control sizes of the layouts.

#include <QFont>

namespace tavri {

inline QFont FormFont() {
  QFont font(QStringLiteral("Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  return font;
}

}  // namespace tavri
