#pragma once
// mmErrMsg: the short English text shown in the device error box for a
// result code of the multimedia layer (wave, MIDI, timer, joystick and
// multimedia-file codes alike).

#include <cstdint>

namespace tavri {

// The text for `code`, the low 16 bits of a failed call's result. Every code
// without a text of its own gives "An unknown error has occured!". Code 0
// (success) gives the empty text: callers ask only after a non-zero result,
// and an empty text cannot be mistaken for a failure message.
// The result is a static constant; it is never freed or changed.
[[nodiscard]] const char* WaveErrorText(std::uint16_t code);

// The second line of the error box when the sound input cannot be opened:
// what the user can check.
inline constexpr const char* NoSoundInputAdvice =
    "No sound input could be opened. Check that a sound server such as PipeWire or PulseAudio is running "
    "and that an input device is connected.";

}  // namespace tavri
