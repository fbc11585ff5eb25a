// Input identifiers and the choice of an input from a remembered one.

#include "platform/audio/InputDevices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavri {
namespace {

// Two server sources and two PortAudio devices go in, and five entries come out, because
// JoinInputs puts an entry with an empty id ahead of them.
const std::vector<InputDevice> Offered = JoinInputs(
    {{"pulse:alsa_input.usb-codec.mono", "USB Audio CODEC Mono"}, {"pulse:tone.monitor", "Monitor of Null Output"}},
    {{"portaudio:ALSA/pulse", "pulse"}, {"portaudio:ALSA/USB Audio CODEC: - (hw:1,0)", "USB Audio CODEC: - (hw:1,0)"}});

TEST(InputDevices, ListsTheDefaultFirstThenServerSourcesThenPortAudioDevices) {
  ASSERT_EQ(Offered.size(), 5u);
  EXPECT_EQ(Offered[0], (InputDevice{"", "Default input"}));
  EXPECT_EQ(Offered[1].id, "pulse:alsa_input.usb-codec.mono");
  EXPECT_EQ(Offered[4].id, "portaudio:ALSA/USB Audio CODEC: - (hw:1,0)");
}

// The flag in the expected ResolvedInput is true only when the remembered id is not offered and
// the default, with its empty id, is given in its place.
struct ResolveCase {
  const char* remembered;
  ResolvedInput expected;
};

class ResolveInputTable : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveInputTable, GivesTheRememberedInputOrTheDefaultAndSaysSo) {
  EXPECT_EQ(ResolveInput(Offered, GetParam().remembered), GetParam().expected);
}

// Ids hold colons, spaces and slashes, which gtest does not allow in parameter names, so the cases
// are named by their index, Case0 to Case6.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolveInputTable,
    ::testing::Values(ResolveCase{"", {"", false}}, ResolveCase{"pulse:tone.monitor", {"pulse:tone.monitor", false}},
                      ResolveCase{"portaudio:ALSA/USB Audio CODEC: - (hw:1,0)",
                                  {"portaudio:ALSA/USB Audio CODEC: - (hw:1,0)", false}},
                      ResolveCase{"pulse:alsa_input.usb-codec.stereo", {"", true}},                 // unplugged
                      ResolveCase{"portaudio:OSS/USB Audio CODEC: - (hw:1,0)", {"", true}},         // other host API
                      ResolveCase{"pulse:", {"", true}}, ResolveCase{"tone.monitor", {"", true}}),  // no kind prefix
    [](const ::testing::TestParamInfo<ResolveCase>& info) { return "Case" + std::to_string(info.index); });

// PulseSourceOf returns nullopt for an empty source or another prefix, and IsPortAudioInput looks
// only at the start of the id.
TEST(InputDevices, IdentifiersNameTheirBackend) {
  EXPECT_EQ(PulseInputId("tone.monitor"), "pulse:tone.monitor");
  EXPECT_EQ(PulseSourceOf("pulse:tone.monitor"), std::optional<std::string>("tone.monitor"));
  EXPECT_EQ(PulseSourceOf("pulse:"), std::nullopt);
  EXPECT_EQ(PulseSourceOf("portaudio:ALSA/pulse"), std::nullopt);
  EXPECT_EQ(PortAudioInputId("ALSA", "hw:1,0"), "portaudio:ALSA/hw:1,0");
  EXPECT_TRUE(IsPortAudioInput("portaudio:ALSA/hw:1,0"));
  EXPECT_FALSE(IsPortAudioInput(""));
  EXPECT_FALSE(IsPortAudioInput("pulse:portaudio:x"));
}

}  // namespace
}  // namespace tavri
