/*
 * Converts the settings record to and from its 56 file bytes one field at a time, so the host's
 * byte order and struct padding never reach the file. Both directions walk the same field list
 * with offsets. Encode splits each field's bit pattern into bytes, lowest byte first. Decode
 * rebuilds each bit pattern starting from the highest byte and casts it back to the field's type.
 */
#include "core/SpecData.h"

#include <bit>
#include <cstddef>
#include <type_traits>

namespace tavri {
namespace {

// The record's fields, each with its offset in the file; the one list that
// both directions follow. Padding is not listed.
template <class Record, class Visit>
void ForEachField(Record& d, Visit&& visit) {
  // Each visit carries its own offset, so the order of these lines does not matter. A field added
  // to TSpecData needs a line here; without one it is written as 0 and read back as its default.
  visit(offsetof(TSpecData, Mode), d.Mode);
  visit(offsetof(TSpecData, MarkX), d.MarkX);
  visit(offsetof(TSpecData, SpaceX), d.SpaceX);
  visit(offsetof(TSpecData, AvgCount), d.AvgCount);
  visit(offsetof(TSpecData, WaveRate), d.WaveRate);
  visit(offsetof(TSpecData, SonaRate), d.SonaRate);
  visit(offsetof(TSpecData, SonaBW), d.SonaBW);
  visit(offsetof(TSpecData, SpecRate), d.SpecRate);
  visit(offsetof(TSpecData, SpecBW), d.SpecBW);
  visit(offsetof(TSpecData, SpecGainPos), d.SpecGainPos);
  visit(offsetof(TSpecData, WaveGainPos), d.WaveGainPos);
  visit(offsetof(TSpecData, HzPerBin), d.HzPerBin);
  visit(offsetof(TSpecData, BandwidthPos), d.BandwidthPos);
  visit(offsetof(TSpecData, WinTop), d.WinTop);
  visit(offsetof(TSpecData, WinLeft), d.WinLeft);
  visit(offsetof(TSpecData, WinHeight), d.WinHeight);
  visit(offsetof(TSpecData, WinWidth), d.WinWidth);
  visit(offsetof(TSpecData, SonaFlow), d.SonaFlow);
  visit(offsetof(TSpecData, TrackMode), d.TrackMode);
  visit(offsetof(TSpecData, SpeedPos), d.SpeedPos);
  visit(offsetof(TSpecData, SampleSpeedOn), d.SampleSpeedOn);
  visit(offsetof(TSpecData, NyquistOn), d.NyquistOn);
  visit(offsetof(TSpecData, TriggerOn), d.TriggerOn);
}

// The unsigned integer of a field's size: the field's bytes, little-endian
// in the file.
template <class Field>
using Bits =
    std::conditional_t<sizeof(Field) == 1, std::uint8_t,
                       std::conditional_t<sizeof(Field) == 2, std::uint16_t,
                                          std::conditional_t<sizeof(Field) == 4, std::uint32_t, std::uint64_t>>>;

}  // namespace

SpecDataBytes EncodeSpecData(const TSpecData& d) {
  // Value-initialised, so the padding bytes 22-23, 45 and 53-55 come out as 0.
  SpecDataBytes bytes{};
  ForEachField(d, [&bytes](std::size_t at, const auto& field) {
    using Field = std::remove_cvref_t<decltype(field)>;
    // Splits signed fields and the double by their bit pattern, not their value: Mode -1 becomes
    // 0xFFFF, written as FF FF.
    const auto bits = std::bit_cast<Bits<Field>>(field);
    for (std::size_t i = 0; i < sizeof(Field); ++i) {
      // Byte i holds bits 8i..8i+7. WaveRate 8000 (0x1F40) at offset 8 gives bytes[8] = 0x40 and
      // bytes[9] = 0x1F.
      bytes[at + i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(bits) >> (8 * i));
    }
  });
  return bytes;
}

TSpecData DecodeSpecData(const SpecDataBytes& bytes) {
  // The padding members keep their zero defaults, because no byte is read into them.
  TSpecData d;
  ForEachField(d, [&bytes](std::size_t at, auto& field) {
    using Field = std::remove_cvref_t<decltype(field)>;
    Bits<Field> bits = 0;
    // Starts at the highest byte and shifts left 8 bits each step, so the lowest-addressed byte
    // ends up lowest: bytes 40 1F give back 0x1F40.
    for (std::size_t i = sizeof(Field); i-- > 0;) {
      bits = static_cast<Bits<Field>>((static_cast<std::uint64_t>(bits) << 8) | bytes[at + i]);
    }
    field = std::bit_cast<Field>(bits);
  });
  return d;
}

}  // namespace tavri
