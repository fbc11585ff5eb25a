/*
 * Installs message handlers that print nothing into PortAudio, ALSA and JACK. PortAudio's hook is
 * linked directly. The ALSA and JACK setters are found by name among the loaded libraries, and any
 * setter that is not found is skipped.
 */
#include "platform/audio/LibraryChatter.h"

#include <dlfcn.h>

// PortAudio's own hook (pa_debugprint.h, in the static library only).
extern "C" void PaUtil_SetDebugPrintFunction(void (*print)(const char* message));

namespace tavri {

namespace {

// The shapes of the libraries' handler types.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* format, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);
using JackMessageHandler = void (*)(const char* message);
using JackSetMessageHandler = void (*)(JackMessageHandler);

// Variadic to match ALSA's handler type; none of the arguments is read.
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
void IgnoreJackMessage(const char*) {}
void IgnorePortAudioMessage(const char*) {}

template <class Function>
Function Lookup(const char* name) {
  // RTLD_DEFAULT searches the process's global symbols, so a null result means no loaded library
  // exports the name.
  return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

}  // namespace

void SilenceSoundLibraryChatter() {
  PaUtil_SetDebugPrintFunction(&IgnorePortAudioMessage);
  if (const auto setAlsa = Lookup<AlsaSetErrorHandler>("snd_lib_error_set_handler")) {
    setAlsa(&IgnoreAlsaMessage);
  }
  if (const auto setJackError = Lookup<JackSetMessageHandler>("jack_set_error_function")) {
    setJackError(&IgnoreJackMessage);
  }
  if (const auto setJackInfo = Lookup<JackSetMessageHandler>("jack_set_info_function")) {
    setJackInfo(&IgnoreJackMessage);
  }
}

}  // namespace tavri
