#include "platform/audio/LibraryChatter.h"

#include <dlfcn.h>

namespace tavri {

namespace {

// The shapes of the libraries' handler types.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* format, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);
using JackMessageHandler = void (*)(const char* message);
using JackSetMessageHandler = void (*)(JackMessageHandler);

void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
void IgnoreJackMessage(const char*) {}

template <class Function>
Function Lookup(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

}  // namespace

void SilenceSoundLibraryChatter() {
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
