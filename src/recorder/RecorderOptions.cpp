/*
 * Loads and stores the [Record] keep time and format through the options store, replacing bad
 * stored values with defaults.
 */
#include "recorder/RecorderOptions.h"

#include "settings/OptionsStore.h"

namespace tavri {
namespace {

constexpr auto KeepKey = "Record/KeepS";
constexpr auto FormatKey = "Record/Format";

}  // namespace

int LoadKeepSeconds(const OptionsStore& store) {
  const int seconds = store.Integer(KeepKey, DefaultKeepSeconds);
  // Out-of-range values such as -5 or 900 fall back to the default, not to the nearest end of the
  // range.
  return seconds >= 0 && seconds <= MaxKeepSeconds ? seconds : DefaultKeepSeconds;
}

void StoreKeepSeconds(int seconds, OptionsStore& store) {
  store.SetInteger(KeepKey, seconds);
}

AudioFileFormat LoadRecordFormat(const OptionsStore& store) {
  // Unknown text, e.g. "mp3", becomes Wav.
  return ParseAudioFileFormat(store.Text(FormatKey, "wav")).value_or(AudioFileFormat::Wav);
}

void StoreRecordFormat(AudioFileFormat format, OptionsStore& store) {
  store.SetText(FormatKey, AudioFileFormatName(format));
}

}  // namespace tavri
