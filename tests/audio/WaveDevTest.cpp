// The capture ring and the device's open and query calls.

#include "capture/WaveDev.h"

#include <gtest/gtest.h>

#include <set>

#include "MessageQueue.h"
#include "platform/audio/SimulatedBackend.h"

namespace tavri {
namespace {

// The members are built in declaration order, and each wraps the one before it: the WaveDev over
// the WaveIn over the simulated backend. Reordering these fields would hand a constructor a
// reference to a member that has not been built yet.
class WaveDevTest : public ::testing::Test {
 protected:
  SimulatedBackend backend;
  WaveIn waveIn{backend};
  WaveDev waveDev{waveIn};
  test::MessageQueue messages;
};

TEST_F(WaveDevTest, AllocationGivesEightZeroedBlocksAndUniformHeaders) {
  waveDev.WaveInHandle = 99;
  EXPECT_FALSE(waveDev.RingLive());
  waveDev.AllocateWaveBuffers();
  EXPECT_TRUE(waveDev.RingLive());
  EXPECT_EQ(waveDev.WaveInHandle, 0u);

  std::set<const void*> distinct;
  for (int i = 0; i < CaptureRingSize; ++i) {
    const WaveHeader& header = *waveDev.CaptureHeaders[i];
    EXPECT_EQ(header.lpData, waveDev.CaptureBlocks[i]) << i;
    // Each header covers 1024 bytes, which is 512 samples at the two bytes per sample that
    // CaptureFormat sets up.
    EXPECT_EQ(header.dwBufferLength, 1024u) << i;
    EXPECT_EQ(header.dwLoops, 1u) << i;
    EXPECT_EQ(header.dwBytesRecorded, 0u) << i;
    EXPECT_EQ(header.dwUser, 0u) << i;
    EXPECT_EQ(header.dwFlags, 0u) << i;
    EXPECT_EQ(header.lpNext, nullptr) << i;
    EXPECT_EQ(header.reserved, 0u) << i;
    for (std::uint32_t b = 0; b < CaptureBlockBytes; ++b) {
      ASSERT_EQ(waveDev.CaptureBlocks[i][b], 0) << i << ":" << b;
    }
    distinct.insert(waveDev.CaptureHeaders[i]);
    distinct.insert(waveDev.CaptureBlocks[i]);
  }
  // Every header and every block must have an address of its own. With CaptureRingSize slots, that
  // is 2 × CaptureRingSize distinct pointers, so no header shares storage with a block or with
  // another slot.
  EXPECT_EQ(distinct.size(), 2u * CaptureRingSize);

  // A second allocation keeps the ring where the device may be using it.
  const auto headers = waveDev.CaptureHeaders;
  waveDev.AllocateWaveBuffers();
  // The header pointers must match slot for slot after the second allocation.
  EXPECT_EQ(waveDev.CaptureHeaders, headers);

  waveDev.FreeWaveBuffers();
  EXPECT_FALSE(waveDev.RingLive());
  for (int i = 0; i < CaptureRingSize; ++i) {
    EXPECT_EQ(waveDev.CaptureHeaders[i], nullptr);
    EXPECT_EQ(waveDev.CaptureBlocks[i], nullptr);
  }
}

TEST_F(WaveDevTest, CaptureFormatIsSixteenBitMonoPcm) {
  const WaveFormat format = CaptureFormat(44100);
  EXPECT_EQ(format.wFormatTag, WAVE_FORMAT_PCM);
  EXPECT_EQ(format.nChannels, 1);
  EXPECT_EQ(format.nSamplesPerSec, 44100u);
  // nBlockAlign is channels × bytes per sample, so 1 × 2 = 2. nAvgBytesPerSec is the rate ×
  // nBlockAlign, so 44100 × 2 = 88200.
  EXPECT_EQ(format.nAvgBytesPerSec, 88200u);
  EXPECT_EQ(format.nBlockAlign, 2);
  EXPECT_EQ(format.wBitsPerSample, 16);
  EXPECT_EQ(format.cbSize, 0);
}

TEST_F(WaveDevTest, OpenRecordsAtTheRateAndQueryOpensNothing) {
  backend.SetSupportedRates({8000, 44100});
  // 48000 is not in the supported set, so the query refuses it. Both queries are given the handle
  // slot, yet neither writes to it nor posts a message.
  EXPECT_EQ(waveDev.QueryWaveIn(&messages, &waveDev.WaveInHandle, 44100), MMSYSERR_NOERROR);
  EXPECT_EQ(waveDev.QueryWaveIn(&messages, &waveDev.WaveInHandle, 48000), WAVERR_BADFORMAT);
  EXPECT_EQ(waveDev.WaveInHandle, 0u);
  EXPECT_TRUE(messages.Empty());
  EXPECT_FALSE(backend.IsOpen());

  // A refused open posts nothing. The later successful open posts exactly one MM_WIM_OPEN, and it
  // carries the new handle.
  EXPECT_EQ(waveDev.OpenWaveIn(&messages, &waveDev.WaveInHandle, 48000), WAVERR_BADFORMAT);
  EXPECT_TRUE(messages.Empty());
  ASSERT_EQ(waveDev.OpenWaveIn(&messages, &waveDev.WaveInHandle, 44100), MMSYSERR_NOERROR);
  EXPECT_NE(waveDev.WaveInHandle, 0u);
  EXPECT_EQ(backend.OpenRate(), 44100u);
  ASSERT_EQ(messages.Size(), 1u);
  EXPECT_EQ(messages[0].message, MM_WIM_OPEN);
  EXPECT_EQ(messages[0].device, waveDev.WaveInHandle);
}

}  // namespace
}  // namespace tavri
