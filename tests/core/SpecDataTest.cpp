/*
 * Checks EncodeSpecData, which lays a TSpecData record into a fixed byte array with each field
 * little-endian at its own offset, and DecodeSpecData, which reads it back. Padding bytes are
 * written as zero and ignored on decode, so decoding and re-encoding clears them.
 */
#include "core/SpecData.h"

#include <gtest/gtest.h>

#include "support/SettingsRecords.h"

namespace tavri {
namespace {

TEST(SpecDataTest, EncodesEveryFieldLittleEndianAtItsOffset) {
  // The sample record with every field set; the fields whose bytes are
  // checked below are set here, to values that show byte order and sign.
  TSpecData d = SampleRecord();
  d.Mode = 3000;
  d.MarkX = 0x0102;
  d.SpecRate = 48000;
  d.HzPerBin = 15.625;
  d.BandwidthPos = -2;
  d.WinLeft = 0xFFFF;
  d.SonaFlow = 1;
  d.TrackMode = 5000;
  d.SampleSpeedOn = 1;
  d.NyquistOn = 0;
  d.TriggerOn = 1;

  // Little-endian puts the low byte first: 3000 is 0x0BB8 stored B8 0B, 48000 is 0xBB80 stored 80
  // BB, and -2 in two's complement is FE followed by FF bytes.
  const SpecDataBytes b = EncodeSpecData(d);
  EXPECT_EQ(b[0], 0xB8);
  EXPECT_EQ(b[1], 0x0B);  // 3000
  EXPECT_EQ(b[2], 0x02);
  EXPECT_EQ(b[3], 0x01);
  EXPECT_EQ(b[14], 0x80);
  EXPECT_EQ(b[15], 0xBB);  // 48000
  EXPECT_EQ(b[22], 0);
  EXPECT_EQ(b[23], 0);  // padding
  // 15.625 = 0x402F400000000000
  EXPECT_EQ(b[24], 0x00);
  EXPECT_EQ(b[29], 0x40);
  EXPECT_EQ(b[30], 0x2F);
  EXPECT_EQ(b[31], 0x40);
  EXPECT_EQ(b[32], 0xFE);
  EXPECT_EQ(b[35], 0xFF);  // -2
  EXPECT_EQ(b[38], 0xFF);
  EXPECT_EQ(b[39], 0xFF);
  EXPECT_EQ(b[44], 1);
  EXPECT_EQ(b[45], 0);
  EXPECT_EQ(b[46], 0x88);
  EXPECT_EQ(b[47], 0x13);  // 5000
  EXPECT_EQ(b[50], 1);
  EXPECT_EQ(b[51], 0);
  EXPECT_EQ(b[52], 1);
  EXPECT_EQ(b[53], 0);
  EXPECT_EQ(b[55], 0);

  // The round trip must reproduce every byte, padding included.
  const TSpecData back = DecodeSpecData(b);
  EXPECT_EQ(EncodeSpecData(back), b);
  EXPECT_EQ(back.BandwidthPos, -2);
  EXPECT_EQ(back.HzPerBin, 15.625);
  EXPECT_EQ(back.TrackMode, 5000);
}

TEST(SpecDataTest, DecodingIgnoresPadding) {
  SpecDataBytes b{};
  b[22] = b[23] = b[45] = b[53] = b[54] = b[55] = 0xAA;
  EXPECT_EQ(EncodeSpecData(DecodeSpecData(b)), SpecDataBytes{});
}

}  // namespace
}  // namespace tavri
