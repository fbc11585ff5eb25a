// The facts of a PNG snapshot as text chunks and caption fields, per mode.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pictures/SnapshotFacts.h"

namespace tavri {
namespace {

// SpectrumFacts fills every field of a spectrum snapshot, including all three cursor read-outs.
// The other tests copy it and change only what their mode needs, so a field they rely on must be
// set here.
SnapshotFacts SpectrumFacts() {
  SnapshotFacts facts;
  facts.shown = ShownMode::Spectrum;
  facts.takenUtc = "2026-12-17T16:11:31Z";
  facts.rateHz = 48000;
  facts.transformLength = 4096;
  facts.window = WindowKind::Hann;
  facts.spanLow = "0";
  facts.spanHigh = "24000";
  facts.spanUnit = "Hz";
  // The mark, space and middle read-outs are ready-formatted strings with their units. The tests
  // expect them in the chunk values and caption texts exactly as given.
  facts.mark = "1000 Hz";
  facts.space = "1200 Hz";
  facts.middle = "200 Hz";
  // middleTitle names the middle read-out. Here "Shift" becomes both its chunk keyword and its
  // caption prefix.
  facts.middleTitle = "Shift";
  return facts;
}

// Keywords keeps the chunks' order, so comparing its result with a vector checks which chunks
// exist and also their sequence.
std::vector<std::string> Keywords(const std::vector<TextChunk>& chunks) {
  std::vector<std::string> keywords;
  for (const TextChunk& chunk : chunks) keywords.push_back(chunk.keyword);
  return keywords;
}

// Value returns the first chunk whose keyword matches. The "(none)" sentinel lets a test assert
// that a chunk is absent with a plain EXPECT_EQ; no value these tests produce reads "(none)".
std::string Value(const std::vector<TextChunk>& chunks, const std::string& keyword) {
  for (const TextChunk& chunk : chunks) {
    if (chunk.keyword == keyword) return chunk.value;
  }
  return "(none)";
}

// Texts drops the roles so the caption's wording and order can be compared in one expectation;
// roles are checked separately by index.
std::vector<std::string> Texts(const std::vector<CaptionField>& fields) {
  std::vector<std::string> texts;
  for (const CaptionField& field : fields) texts.push_back(field.text);
  return texts;
}

TEST(SnapshotTextChunks, SpectrumStatesEveryFactUnderItsKeyword) {
  const std::vector<TextChunk> chunks = SnapshotTextChunks(SpectrumFacts());
  // This fixes the full set and order of keywords for spectrum mode: the heading chunks, then the
  // transform settings, then the span, then the three read-outs, the last one keyed by
  // middleTitle.
  EXPECT_EQ(Keywords(chunks),
            (std::vector<std::string>{"Title", "Software", "Creation Time", "Sample rate", "Transform length", "Window",
                                      "Span", "Mark cursor", "Space cursor", "Shift"}));
  EXPECT_EQ(Value(chunks, "Title"), "Tavri Spectrum");
  EXPECT_EQ(Value(chunks, "Software"), "Tavri V2.01");
  EXPECT_EQ(Value(chunks, "Creation Time"), "2026-12-17T16:11:31Z");
  // The rate gets a " Hz" suffix, the transform length stays a bare number, and the window kind
  // appears as a lower-case name.
  EXPECT_EQ(Value(chunks, "Sample rate"), "48000 Hz");
  EXPECT_EQ(Value(chunks, "Transform length"), "4096");
  EXPECT_EQ(Value(chunks, "Window"), "hann");
  // Span joins spanLow and spanHigh with " to " and appends spanUnit, so 0, 24000 and Hz give "0
  // to 24000 Hz".
  EXPECT_EQ(Value(chunks, "Span"), "0 to 24000 Hz");
  EXPECT_EQ(Value(chunks, "Mark cursor"), "1000 Hz");
  EXPECT_EQ(Value(chunks, "Space cursor"), "1200 Hz");
  EXPECT_EQ(Value(chunks, "Shift"), "200 Hz");
  // Every keyword is held to the PNG keyword rules, so a keyword built from a caller's string such
  // as middleTitle must come out trimmed.
  for (const TextChunk& chunk : chunks) {
    // A PNG keyword: 1 to 79 printable Latin-1 characters, no leading,
    // trailing or double space.
    EXPECT_FALSE(chunk.keyword.empty());
    EXPECT_LE(chunk.keyword.size(), 79u);
    EXPECT_NE(chunk.keyword.front(), ' ');
    EXPECT_NE(chunk.keyword.back(), ' ');
    EXPECT_EQ(chunk.keyword.find("  "), std::string::npos);
  }
}

// The waveform shows samples, not a transform; its scale is in ms and its
// middle read-out is a frequency titled "Freq " on the cursor bar.
TEST(SnapshotTextChunks, WaveformLeavesTheTransformOutAndTitlesTheMiddleReadout) {
  // transformLength and window are still set from the spectrum facts. The test therefore proves
  // that waveform mode leaves them out by mode, not because they are empty.
  SnapshotFacts facts = SpectrumFacts();
  facts.shown = ShownMode::Waveform;
  facts.spanHigh = "64";
  facts.spanUnit = "ms";
  facts.mark = "6.25 ms";
  facts.space = "12.5 ms";
  facts.middle = "160 Hz";
  // The trailing space in "Freq " must not reach the keyword: the chunk is looked up as "Freq", in
  // line with the keyword rules checked above.
  facts.middleTitle = "Freq ";
  const std::vector<TextChunk> chunks = SnapshotTextChunks(facts);
  EXPECT_EQ(Value(chunks, "Title"), "Tavri Waveform");
  EXPECT_EQ(Value(chunks, "Transform length"), "(none)");
  EXPECT_EQ(Value(chunks, "Window"), "(none)");
  EXPECT_EQ(Value(chunks, "Span"), "0 to 64 ms");
  EXPECT_EQ(Value(chunks, "Freq"), "160 Hz");
  // No "Shift" chunk remains, because the middle read-out takes its keyword from middleTitle
  // rather than from a fixed name.
  EXPECT_EQ(Value(chunks, "Shift"), "(none)");
}

TEST(SnapshotTextChunks, ReadoutsNotShownAreLeftOut) {
  SnapshotFacts facts = SpectrumFacts();
  facts.shown = ShownMode::Sonagraph;
  // An empty read-out string means the read-out is not shown. Each cleared one drops its chunk
  // entirely instead of leaving an empty value, while sonagraph mode keeps the transform chunks.
  facts.mark.clear();
  facts.space.clear();
  facts.middle.clear();
  const std::vector<TextChunk> chunks = SnapshotTextChunks(facts);
  EXPECT_EQ(Keywords(chunks), (std::vector<std::string>{"Title", "Software", "Creation Time", "Sample rate",
                                                        "Transform length", "Window", "Span"}));
  EXPECT_EQ(Value(chunks, "Title"), "Tavri Sonagraph");
}

TEST(SnapshotCaption, ReadsShortInOrderWithTheCursorsInTheirColours) {
  const std::vector<CaptionField> fields = SnapshotCaption(SpectrumFacts());
  // The caption is shorter than the chunks. The creation time is rewritten as date, time and
  // "UTC"; transform length and window share one field as "<length> points, <window>"; the span
  // uses " - "; and each read-out is prefixed with its title.
  EXPECT_EQ(Texts(fields),
            (std::vector<std::string>{"Tavri Spectrum", "2026-12-17 16:11:31 UTC", "48000 Hz", "4096 points, hann",
                                      "0 - 24000 Hz", "Mark 1000 Hz", "Space 1200 Hz", "Shift 200 Hz"}));
  // ASSERT rather than EXPECT, so the indexed role checks below never read past the end.
  ASSERT_EQ(fields.size(), 8u);
  EXPECT_EQ(fields[5].role, CaptionRole::Mark);
  EXPECT_EQ(fields[6].role, CaptionRole::Space);
  // Only the mark and space fields carry their own roles, for the cursor colours. Every other
  // field, the middle read-out included, is Plain.
  for (std::size_t i : {0u, 1u, 2u, 3u, 4u, 7u}) EXPECT_EQ(fields[i].role, CaptionRole::Plain) << i;

  SnapshotFacts waveform = SpectrumFacts();
  waveform.shown = ShownMode::Waveform;
  waveform.spanHigh = "64";
  waveform.spanUnit = "ms";
  waveform.middleTitle = "Freq ";
  waveform.middle = "160 Hz";
  waveform.mark.clear();
  waveform.space.clear();
  // In waveform mode the transform field is gone, and with mark and space cleared only the middle
  // read-out is left. "Shift" and "Freq " must both yield one space before the value.
  EXPECT_EQ(Texts(SnapshotCaption(waveform)), (std::vector<std::string>{"Tavri Waveform", "2026-12-17 16:11:31 UTC",
                                                                        "48000 Hz", "0 - 64 ms", "Freq 160 Hz"}));
}

}  // namespace
}  // namespace tavri
