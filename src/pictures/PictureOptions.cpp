/*
 * Reads and writes the snapshot format and the screen-pace flag through the options store under
 * fixed keys, with the format stored as the text "png" or "bmp".
 */
#include "pictures/PictureOptions.h"

#include "settings/OptionsStore.h"

namespace tavri {
namespace {

constexpr auto FormatKey = "Snapshot/Format";
constexpr auto PaceKey = "Display/ScreenPace";

}  // namespace

SnapshotFormat LoadSnapshotFormat(const OptionsStore& store) {
  // Any text but "png", a missing key included, gives BMP.
  return store.Text(FormatKey, "bmp") == "png" ? SnapshotFormat::Png : SnapshotFormat::Bmp;
}

void StoreSnapshotFormat(SnapshotFormat format, OptionsStore& store) {
  store.SetText(FormatKey, format == SnapshotFormat::Png ? "png" : "bmp");
}

bool LoadScreenPace(const OptionsStore& store) {
  return store.Flag(PaceKey, false);
}

void StoreScreenPace(bool paced, OptionsStore& store) {
  store.SetFlag(PaceKey, paced);
}

}  // namespace tavri
