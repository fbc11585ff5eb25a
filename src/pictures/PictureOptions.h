#pragma once
// The picture options and their key of the options file (tavri.ini):
//
//   [Snapshot]
//   Format=bmp      bmp: the annotated Windows bitmap; png: a PNG picture
//                   with the overlays as shown, a caption strip and text
//                   chunks, and the viewer opening PNG and JPEG pictures
//
//   [Display]
//   ScreenPace=false  true: while the display follows every buffer, draw and
//                     repaint it at most once a frame of the screen
//                     (FeatureHost::SetScreenPaced)
//
// An unknown value gives the default, bmp: the snapshot as without options;
// ScreenPace reads as a flag, false when it is none.

namespace tavri {

class OptionsStore;

enum class SnapshotFormat { Bmp, Png };

SnapshotFormat LoadSnapshotFormat(const OptionsStore& store);
void StoreSnapshotFormat(SnapshotFormat format, OptionsStore& store);

bool LoadScreenPace(const OptionsStore& store);
void StoreScreenPace(bool paced, OptionsStore& store);

}  // namespace tavri
