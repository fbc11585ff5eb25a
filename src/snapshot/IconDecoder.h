#pragma once
// Icon files (.ico): a directory of images of several sizes and colour
// depths, each a PNG file or a bitmap (a BITMAPINFO whose height counts two
// pictures: the colour image, then a one-bit AND mask, both bottom-up).
//
// The viewer shows the best image: the largest, and of those the one with
// the most colours. A bitmap image is transparent where its AND mask is
// set, unless it has 32 bits a pixel with an alpha channel, which then
// gives its transparency. The directory's entries are checked against the
// file and the chosen image against the picture limits before it is
// decoded.

#include "snapshot/ByteView.h"
#include "snapshot/MetafileReaders.h"

namespace tavri {

// On failure the error is the reason alone.
PictureResult DecodeIcon(ByteView file);

}  // namespace tavri
