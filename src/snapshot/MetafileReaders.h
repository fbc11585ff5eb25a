#pragma once
// Readers of the two metafile formats: enhanced metafiles (.emf) and
// Windows metafiles (.wmf, with the placeable header that gives their size).
//
// Each turns the whole file's bytes into a picture whose size follows the
// file's header at 96 pixels per inch, transparent where nothing is drawn.
// The file is untrusted: the size is checked against the picture limits
// before pixels are allocated, every record is framed by the file's length
// and checked by libUEMF before it is played, every count and offset is
// checked against its record before use, and a file whose records end
// before the end-of-file record is refused as damaged.

#include <QImage>
#include <QString>

#include "snapshot/ByteView.h"

namespace tavri {

// A picture read from a file, or why it could not be read.
struct PictureResult {
  QImage picture;  // null on failure
  QString error;   // the reason, empty on success
};

PictureResult ReadEnhancedMetafile(ByteView file);
PictureResult ReadWindowsMetafile(ByteView file);

}  // namespace tavri
