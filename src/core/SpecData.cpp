#include "core/SpecData.h"

#include <bit>

namespace tavri {
namespace {

class Writer {
 public:
  explicit Writer(SpecDataBytes& out) : out_(out) { out_.fill(0); }
  void U8(std::size_t at, std::uint8_t v) { out_[at] = v; }
  void U16(std::size_t at, std::uint16_t v) {
    out_[at] = static_cast<std::uint8_t>(v);
    out_[at + 1] = static_cast<std::uint8_t>(v >> 8);
  }
  void U32(std::size_t at, std::uint32_t v) {
    U16(at, static_cast<std::uint16_t>(v));
    U16(at + 2, static_cast<std::uint16_t>(v >> 16));
  }
  void U64(std::size_t at, std::uint64_t v) {
    U32(at, static_cast<std::uint32_t>(v));
    U32(at + 4, static_cast<std::uint32_t>(v >> 32));
  }

 private:
  SpecDataBytes& out_;
};

class Reader {
 public:
  explicit Reader(const SpecDataBytes& in) : in_(in) {}
  std::uint8_t U8(std::size_t at) const { return in_[at]; }
  std::uint16_t U16(std::size_t at) const {
    return static_cast<std::uint16_t>(in_[at] | (in_[at + 1] << 8));
  }
  std::uint32_t U32(std::size_t at) const {
    return U16(at) | (static_cast<std::uint32_t>(U16(at + 2)) << 16);
  }
  std::uint64_t U64(std::size_t at) const {
    return U32(at) | (static_cast<std::uint64_t>(U32(at + 4)) << 32);
  }

 private:
  const SpecDataBytes& in_;
};

}  // namespace

SpecDataBytes EncodeSpecData(const TSpecData& d) {
  SpecDataBytes bytes{};
  Writer w(bytes);
  w.U16(0, static_cast<std::uint16_t>(d.Mode));
  w.U16(2, d.MarkX);
  w.U16(4, d.SpaceX);
  w.U16(6, d.AvgCount);
  w.U16(8, d.WaveRate);
  w.U16(10, d.SonaRate);
  w.U16(12, d.SonaBW);
  w.U16(14, d.SpecRate);
  w.U16(16, d.SpecBW);
  w.U16(18, d.SpecGainPos);
  w.U16(20, d.WaveGainPos);
  w.U64(24, std::bit_cast<std::uint64_t>(d.HzPerBin));
  w.U32(32, static_cast<std::uint32_t>(d.BandwidthPos));
  w.U16(36, d.WinTop);
  w.U16(38, d.WinLeft);
  w.U16(40, d.WinHeight);
  w.U16(42, d.WinWidth);
  w.U8(44, d.SonaFlow);
  w.U16(46, static_cast<std::uint16_t>(d.TrackMode));
  w.U16(48, d.SpeedPos);
  w.U8(50, d.SampleSpeedOn);
  w.U8(51, d.NyquistOn);
  w.U8(52, d.TriggerOn);
  return bytes;
}

TSpecData DecodeSpecData(const SpecDataBytes& bytes) {
  const Reader r(bytes);
  TSpecData d;
  d.Mode = static_cast<std::int16_t>(r.U16(0));
  d.MarkX = r.U16(2);
  d.SpaceX = r.U16(4);
  d.AvgCount = r.U16(6);
  d.WaveRate = r.U16(8);
  d.SonaRate = r.U16(10);
  d.SonaBW = r.U16(12);
  d.SpecRate = r.U16(14);
  d.SpecBW = r.U16(16);
  d.SpecGainPos = r.U16(18);
  d.WaveGainPos = r.U16(20);
  d.HzPerBin = std::bit_cast<double>(r.U64(24));
  d.BandwidthPos = static_cast<std::int32_t>(r.U32(32));
  d.WinTop = r.U16(36);
  d.WinLeft = r.U16(38);
  d.WinHeight = r.U16(40);
  d.WinWidth = r.U16(42);
  d.SonaFlow = r.U8(44);
  d.TrackMode = static_cast<std::int16_t>(r.U16(46));
  d.SpeedPos = r.U16(48);
  d.SampleSpeedOn = r.U8(50);
  d.NyquistOn = r.U8(51);
  d.TriggerOn = r.U8(52);
  return d;
}

}  // namespace tavri
