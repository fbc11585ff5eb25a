#pragma once
// Keeps PortAudio and the sound libraries under it quiet. PortAudio prints
// the internal checks that fail when a sound server goes away ("Expression
// '...' failed in 'src/hostapi/alsa/pa_linux_alsa.c'") through its debug
// print, which gets a handler that prints nothing (PaUtil_SetDebugPrintFunction,
// hence the static link of PortAudio). When PortAudio starts it probes
// every ALSA device and tries to reach a JACK server, and both
// libraries print their failures (no card, no server) to standard error,
// although nothing is wrong for this program, which learns of real failures
// from PortAudio's result codes.
//
// How, for ALSA and JACK: their own hooks for error and information
// messages (snd_lib_error_set_handler, jack_set_error_function,
// jack_set_info_function) get handlers that print nothing. The hooks are
// looked up at run time among the libraries already loaded with PortAudio,
// so there is no build dependency on ALSA or JACK headers, and no
// redirection of the process's standard error; a library that is absent is
// simply skipped. The hooks are process-wide and stay installed: the same
// chatter recurs whenever a stream is opened.

namespace tavri {

void SilenceSoundLibraryChatter();

}  // namespace tavri
