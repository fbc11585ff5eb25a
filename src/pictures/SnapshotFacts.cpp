/*
 * Turns a snapshot's facts into two parallel forms: PNG text chunks (keyword and value) and
 * caption fields for the strip. Both list the mode, time, rate, transform (spectrum and sonagraph
 * only), span and whichever cursor read-outs are non-empty. The middle read-out is labelled by its
 * title, or "Shift" when that title is blank.
 */
#include "pictures/SnapshotFacts.h"

#include "core/ProgramCaption.h"

namespace tavri {
namespace {

bool Transformed(ShownMode shown) {
  return shown == ShownMode::Spectrum || shown == ShownMode::Sonagraph;
}

std::string Span(const SnapshotFacts& facts, const char* between) {
  return facts.spanLow + between + facts.spanHigh + " " + facts.spanUnit;
}

// The read-out's title without the padding the cursor bar gives it.
std::string MiddleTitle(const SnapshotFacts& facts) {
  std::string title = facts.middleTitle;
  while (!title.empty() && title.back() == ' ') title.pop_back();
  return title.empty() ? std::string("Shift") : title;
}

}  // namespace

std::string ShownName(ShownMode shown) {
  switch (shown) {
    case ShownMode::Spectrum: return "Spectrum";
    case ShownMode::Waveform: return "Waveform";
    case ShownMode::Sonagraph: return "Sonagraph";
    default: return "Picture";
  }
}

std::vector<TextChunk> SnapshotTextChunks(const SnapshotFacts& facts) {
  std::vector<TextChunk> chunks = {
      {"Title", "Tavri " + ShownName(facts.shown)},
      {"Software", ProgramCaption},
      {"Creation Time", facts.takenUtc},
      {"Sample rate", std::to_string(facts.rateHz) + " Hz"},
  };
  if (Transformed(facts.shown)) {
    chunks.push_back({"Transform length", std::to_string(facts.transformLength)});
    chunks.push_back({"Window", std::string(WindowName(facts.window))});
  }
  chunks.push_back({"Span", Span(facts, " to ")});
  if (!facts.mark.empty()) chunks.push_back({"Mark cursor", facts.mark});
  if (!facts.space.empty()) chunks.push_back({"Space cursor", facts.space});
  if (!facts.middle.empty()) chunks.push_back({MiddleTitle(facts), facts.middle});
  return chunks;
}

std::vector<CaptionField> SnapshotCaption(const SnapshotFacts& facts) {
  std::string when = facts.takenUtc;
  // "2026-12-17T16:11:31Z" reads "2026-12-17 16:11:31 UTC".
  if (when.size() == 20 && when[10] == 'T' && when.back() == 'Z') {
    // The first 10 characters hold the date and the 8 after the T hold hh:mm:ss, which drops the
    // Z.
    when = when.substr(0, 10) + " " + when.substr(11, 8) + " UTC";
  }
  std::vector<CaptionField> fields = {
      {"Tavri " + ShownName(facts.shown)},
      {when},
      {std::to_string(facts.rateHz) + " Hz"},
  };
  if (Transformed(facts.shown)) {
    fields.push_back({std::to_string(facts.transformLength) + " points, " + std::string(WindowName(facts.window))});
  }
  fields.push_back({Span(facts, " - ")});
  // Only the mark and space fields carry a role, which gives them their cursor colours; the rest
  // keep CaptionField's default role.
  if (!facts.mark.empty()) fields.push_back({"Mark " + facts.mark, CaptionRole::Mark});
  if (!facts.space.empty()) fields.push_back({"Space " + facts.space, CaptionRole::Space});
  if (!facts.middle.empty()) fields.push_back({MiddleTitle(facts) + " " + facts.middle});
  return fields;
}

}  // namespace tavri
