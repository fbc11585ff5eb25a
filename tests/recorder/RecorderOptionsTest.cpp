// The [Record] keys of the options file and the ring of kept samples.

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "recorder/RecorderOptions.h"
#include "recorder/SampleRing.h"
#include "settings/OptionsStore.h"

namespace tavri {
namespace {

// KeepS takes 0..600 seconds. A missing key, a value out of range or a non-number gives 30. Format
// matches "flac" in any case, and anything else, or no key, gives Wav. Storing writes decimal text
// and a lower-case "flac".
TEST(RecorderOptions, KeysReadWithTheirDefaultsAndRanges) {
  struct Case {
    const char* keep;  // nullptr: no key
    int seconds;
  };
  for (const Case c : {Case{nullptr, 30}, Case{"0", 0}, Case{"600", 600}, Case{"601", 30}, Case{"-1", 30},
                       Case{"ten", 30}, Case{"45", 45}}) {
    OptionsStore store;
    if (c.keep) store.SetText("Record/KeepS", c.keep);
    EXPECT_EQ(LoadKeepSeconds(store), c.seconds) << (c.keep ? c.keep : "none");
  }
  struct Format {
    const char* text;
    AudioFileFormat format;
  };
  for (const Format f : {Format{nullptr, AudioFileFormat::Wav}, Format{"flac", AudioFileFormat::Flac},
                         Format{"FLAC", AudioFileFormat::Flac}, Format{"wav", AudioFileFormat::Wav},
                         Format{"mp3", AudioFileFormat::Wav}}) {
    OptionsStore store;
    if (f.text) store.SetText("Record/Format", f.text);
    EXPECT_EQ(LoadRecordFormat(store), f.format) << (f.text ? f.text : "none");
  }
  OptionsStore store;
  StoreKeepSeconds(12, store);
  StoreRecordFormat(AudioFileFormat::Flac, store);
  EXPECT_EQ(store.Text("Record/KeepS"), "12");
  EXPECT_EQ(store.Text("Record/Format"), "flac");
}

// Input sample i holds the value i, so the expected content is simply input[at - held, at).
TEST(SampleRing, KeepsTheLatestSamplesInOrder) {
  std::vector<std::int16_t> input(1000);
  std::iota(input.begin(), input.end(), 0);
  SampleRing ring;
  ring.Push(input.data(), 5);  // no capacity: nothing kept
  EXPECT_EQ(ring.Size(), 0u);
  // A push made before any Reset keeps nothing, as the size check above shows. Capacity 100 holds
  // the last 100 samples.
  ring.Reset(100);
  // Blocks smaller, equal to and larger than the capacity, wrapping.
  std::size_t at = 0;
  for (std::size_t block : {30, 30, 100, 7, 250, 1, 63}) {
    ring.Push(input.data() + at, block);
    at += block;
    // After 30 + 30 + 100 = 160 samples, held is 100, so the ring must hold samples 60..159 in
    // order.
    const std::size_t held = std::min<std::size_t>(at, 100);
    std::vector<std::int16_t> expected(input.begin() + static_cast<std::ptrdiff_t>(at - held),
                                       input.begin() + static_cast<std::ptrdiff_t>(at));
    EXPECT_EQ(ring.Samples(), expected) << "after " << at;
  }
  // A Reset to a new capacity also drops what was held.
  ring.Reset(10);
  EXPECT_TRUE(ring.Samples().empty());
}

}  // namespace
}  // namespace tavri
