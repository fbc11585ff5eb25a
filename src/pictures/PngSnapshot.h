#pragma once
// A snapshot as a PNG picture: the display's picture (with its overlays)
// above a caption strip that states the facts of the snapshot in words, and
// the same facts as the PNG's text chunks (tEXt, or iTXt for text beyond
// Latin-1), which picture tools show (ImageMagick's identify -verbose,
// exiftool).

#include <QImage>
#include <QString>

#include <vector>

#include "pictures/SnapshotFacts.h"

namespace tavri {

// The caption's font: a sans-serif face, 12 pixels high, not smoothed.
QFont CaptionFont();

// `picture` with a white strip below it, as wide as the picture, holding
// the fields in black (the mark's in the mark cursor's green, the space's in
// the space cursor's red), left to right and wrapped onto as many lines as
// the width needs; a field wider than the picture has a line of its own and
// is cut at the right edge. The picture's rows are kept unchanged at the
// top; `chunks` are set as the image's texts. QImage::Format_RGB32.
QImage ComposeSnapshot(const QImage& picture, const std::vector<CaptionField>& fields,
                       const std::vector<TextChunk>& chunks);

// Writes `composed` with its texts as a PNG file at `fileName`, replacing a
// file there; false with `error` the reason when it cannot be written.
bool WritePng(const QImage& composed, const QString& fileName, QString& error);

}  // namespace tavri
