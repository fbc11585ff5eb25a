#include "pictures/PictureOptions.h"

#include "settings/OptionsStore.h"

namespace tavri {
namespace {

constexpr auto FormatKey = "Snapshot/Format";

}  // namespace

SnapshotFormat LoadSnapshotFormat(const OptionsStore& store) {
  return store.Text(FormatKey, "bmp") == "png" ? SnapshotFormat::Png : SnapshotFormat::Bmp;
}

void StoreSnapshotFormat(SnapshotFormat format, OptionsStore& store) {
  store.SetText(FormatKey, format == SnapshotFormat::Png ? "png" : "bmp");
}

}  // namespace tavri
