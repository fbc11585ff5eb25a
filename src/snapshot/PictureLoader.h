#pragma once
// Loading a picture file for the viewer. The kind of picture follows the
// file's extension, in any letter case: .bmp (Windows bitmap) is decoded by
// Qt's reader with the format forced, .ico (icon) by IconDecoder, .emf and
// .wmf (enhanced and placeable Windows metafiles) are played by our own
// readers.
// Every other extension is refused, .dib included, unless PNG and JPEG
// pictures are asked for too: then .png, .jpg and .jpeg are decoded by
// Qt's readers with the format forced.
//
// Files are untrusted: a picture larger than the limits of PictureLimits.h
// is refused before its pixels are allocated, and a bitmap whose pixel data
// is cut short is refused rather than shown half-filled.

#include <QByteArray>
#include <QString>

#include "snapshot/MetafileReaders.h"

namespace tavri {

// The kinds of picture a load accepts: the four above, or those and PNG and
// JPEG pictures.
enum class PictureKinds { Specified, WithPngJpeg };

// On failure the error is a complete message for the error box, naming the
// file and what went wrong.
PictureResult LoadPicture(const QString& path, PictureKinds kinds = PictureKinds::Specified);

// The same for a file's bytes already in memory; `extension` is the file
// name's extension without the dot. On failure the error is the reason
// alone.
PictureResult DecodePicture(const QString& extension, const QByteArray& bytes,
                            PictureKinds kinds = PictureKinds::Specified);

}  // namespace tavri
