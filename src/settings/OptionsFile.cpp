/*
 * Reads and writes the options through an OptionsStore holding one key, Input/Device; a missing
 * key reads as empty text, the system's default input.
 */
#include "settings/OptionsFile.h"

#include "settings/OptionsStore.h"

namespace tavri {
namespace {

constexpr auto kDevice = "Input/Device";

}  // namespace

Options ReadOptions(const std::filesystem::path& file) {
  const OptionsStore store = ReadOptionsStore(file);
  Options o;
  o.input = store.Text(kDevice);
  return o;
}

bool WriteOptions(const Options& options, const std::filesystem::path& file) {
  OptionsStore store;
  store.SetText(kDevice, options.input);
  return WriteOptionsStore(store, file);
}

}  // namespace tavri
