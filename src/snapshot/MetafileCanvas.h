#pragma once
// The picture a metafile is played onto.
//
// Most metafiles paint over: they are played once onto a transparent
// picture. A metafile that uses binary raster operations (XOR and the
// like) combines colours with what is already there, which a transparent
// pixel cannot take part in; it is played onto white and again onto black,
// both opaque, and the two results give each pixel's colour and coverage:
// a pixel that comes out the same on both was painted opaquely, one that
// keeps the background's colour on both (a shape XORed twice) was left
// untouched and is transparent, smoothed text edges get their partial
// coverage, and a pixel that a raster operation changed where nothing was
// drawn before (a lone XOR shape) is shown as it comes out over white.
// Bitmap records whose raster operations read the picture (a mask ANDed,
// then the picture ORed) count as raster operations too.

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

#include "snapshot/MetafileReaders.h"

namespace tavri {

// Plays the records onto `picture` (premultiplied ARGB, already filled);
// an empty text, or the reason the file is refused.
using PlayOnto = std::function<QString(QImage& picture)>;

// A picture of `size` (within the picture limits) as `play` draws it;
// `rasterOps` says whether the file uses raster operations that read the
// picture.
PictureResult PlayOnCanvas(QSize size, bool rasterOps, const PlayOnto& play);

}  // namespace tavri
