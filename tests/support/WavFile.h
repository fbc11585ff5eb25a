#pragma once
// A reader for the test fixtures: RIFF WAVE, PCM, 16-bit, one channel.
// Anything else reads as empty; the rate comes back in `rate`.

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tavri::test {

inline std::vector<std::int16_t> ReadMonoWav(const std::string& path, int& rate) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  auto u16 = [&](std::size_t at) { return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8); };
  auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
  rate = 0;
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return {};
  }
  bool pcm16Mono = false;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::uint32_t size = u32(at + 4);
    const std::size_t body = at + 8;
    if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && body + 16 <= bytes.size()) {
      pcm16Mono = u16(body) == 1 && u16(body + 2) == 1 && u16(body + 14) == 16;
      rate = static_cast<int>(u32(body + 4));
    } else if (std::memcmp(bytes.data() + at, "data", 4) == 0 && pcm16Mono) {
      // Tools that stream their output leave the size unknown (0 or too large).
      const std::size_t end = size == 0 || body + size > bytes.size() ? bytes.size() : body + size;
      std::vector<std::int16_t> samples;
      for (std::size_t i = body; i + 1 < end; i += 2) samples.push_back(static_cast<std::int16_t>(u16(i)));
      return samples;
    }
    at = body + size + (size & 1U);
  }
  return {};
}

}  // namespace tavri::test
