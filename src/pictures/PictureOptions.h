#pragma once
// The picture options and their key of the options file (tavri.ini):
//
//   [Snapshot]
//   Format=bmp      bmp: the annotated Windows bitmap; png: a PNG picture
//                   with the overlays as shown, a caption strip and text
//                   chunks, and the viewer opening PNG and JPEG pictures
//
// An unknown value gives the default, bmp: the snapshot as without options.

namespace tavri {

class OptionsStore;

enum class SnapshotFormat { Bmp, Png };

SnapshotFormat LoadSnapshotFormat(const OptionsStore& store);
void StoreSnapshotFormat(SnapshotFormat format, OptionsStore& store);

}  // namespace tavri
