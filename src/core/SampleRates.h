#pragma once
// The sample rates the analyser records at, in samples per second. Each has
// a radio button in the settings window whose tag holds the rate; code that
// needs a rate's button finds it by that tag, never by a list of its own.

#include <array>
#include <cstdint>

namespace tavri {

// In the order the device is probed, lowest first.
constexpr std::array<std::uint32_t, 5> SampleRateTable{8000, 11025, 22050, 44100, 48000};

// The rate whose button is checked when no other rate applies.
constexpr std::uint32_t LowestSampleRate = SampleRateTable.front();

}  // namespace tavri
