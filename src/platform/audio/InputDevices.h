#pragma once
// The sound inputs the system offers, named for people and for the settings
// file, and the choice of one of them from a remembered identifier.
//
// Identifiers (stable across runs, as long as the input exists):
//   ""                                the system's default input
//   "pulse:<source name>"             a source of the PulseAudio-protocol
//                                     server, e.g. "pulse:tone.monitor"
//   "portaudio:<host API>/<device>"   a PortAudio capture device, e.g.
//                                     "portaudio:ALSA/USB Audio CODEC: - (hw:1,0)"
// Human names: the server's description of the source (monitors of sinks
// read "Monitor of ..."), PortAudio's device name, and DefaultInputName.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <portaudio.h>

namespace tavri {

class PulseBackend;

struct InputDevice {
  std::string id;
  std::string name;
  bool operator==(const InputDevice&) const = default;
};

inline constexpr std::string_view DefaultInputId = "";
inline constexpr std::string_view DefaultInputName = "Default input";
inline constexpr std::string_view PulseInputPrefix = "pulse:";
inline constexpr std::string_view PortAudioInputPrefix = "portaudio:";

[[nodiscard]] std::string PulseInputId(std::string_view sourceName);
[[nodiscard]] std::string PortAudioInputId(std::string_view hostApi, std::string_view deviceName);
// The source name of a "pulse:" identifier; nothing for any other.
[[nodiscard]] std::optional<std::string> PulseSourceOf(std::string_view id);
[[nodiscard]] bool IsPortAudioInput(std::string_view id);

// The input to use for a remembered identifier: that input if `offered`
// lists it (or the default is remembered), else the default, with
// `fellBack` set so that the user can be told.
struct ResolvedInput {
  std::string id;
  bool fellBack = false;
  bool operator==(const ResolvedInput&) const = default;
};
[[nodiscard]] ResolvedInput ResolveInput(const std::vector<InputDevice>& offered, std::string_view remembered);

// The default input, then `pulse`, then `portAudio` (each in its own order).
[[nodiscard]] std::vector<InputDevice> JoinInputs(const std::vector<InputDevice>& pulse,
                                                  const std::vector<InputDevice>& portAudio);

// The server's sources by description; none if no server answers (waits
// up to PulseBackend::ServerTimeout).
[[nodiscard]] std::vector<InputDevice> PulseInputs(PulseBackend& pulse);

// PortAudio's capture devices. PortAudio must be initialised (a
// PortAudioBackend exists).
[[nodiscard]] std::vector<InputDevice> PortAudioInputs();

// The PortAudio device an identifier names, or paNoDevice if none has it.
[[nodiscard]] PaDeviceIndex FindPortAudioInput(std::string_view id);

}  // namespace tavri
