/*
 * Keeps one choice of input across two capture backends: the PulseAudio-protocol connection made
 * at construction, and a PortAudio backend created on first use. Select() resolves a remembered
 * identifier against the backend it belongs to and sets usesPortAudio_, which Active() reads so
 * that Query, Open, Start, Stop and Close go to that backend. open_ blocks Select() while a stream
 * is open. CheckRecovery() probes the chosen input, then the default, after a loss. Source changes
 * go from the server's thread through inputsChanged_ to DeliverInputsChanged() on the
 * user-interface thread.
 */
#include "platform/audio/SoundInputs.h"

#include <optional>
#include <string>
#include <utility>

namespace tavri {

SoundInputs::SoundInputs() {
  // The callback only signals the notifier; the handler itself runs later, from
  // DeliverInputsChanged().
  pulse_.WatchSources([this] { inputsChanged_.Signal(); });
  soundServer_ = pulse_.Connect();
  // With no server, Active() starts on PortAudio's default device.
  usesPortAudio_ = !soundServer_;
}

SoundInputs::~SoundInputs() {
  Close();
}

PortAudioBackend& SoundInputs::PortAudio() {
  // Created on first use, so PortAudio starts only when its devices are listed, chosen or probed.
  if (!portAudio_) {
    portAudio_ = std::make_unique<PortAudioBackend>();
  }
  return *portAudio_;
}

// Where a server runs, PortAudio's devices would only be the server again
// (ALSA's pulse plugin) or the sound cards the server holds.
std::vector<InputDevice> SoundInputs::Inputs() {
  if (soundServer_) {
    return JoinInputs(PulseInputs(pulse_), {});
  }
  PortAudio();  // initialises PortAudio, whose devices are listed
  return JoinInputs({}, PortAudioInputs());
}

void SoundInputs::DeliverInputsChanged() {
  // Clear() is false when nothing was signalled; several signals since the last call give one
  // handler call.
  if (!inputsChanged_.Clear()) {
    return;  // woken for nothing, or told already
  }
  if (inputsChangedHandler_) {
    inputsChangedHandler_();
  }
}

void SoundInputs::SetInputsChangedHandler(std::function<void()> handler) {
  inputsChangedHandler_ = std::move(handler);
}

MMRESULT SoundInputs::Select(std::string_view remembered, ResolvedInput& chosen) {
  if (open_) {
    // Choosing now could switch Active() away from the backend that holds the running stream.
    return MMSYSERR_ALLOCATED;
  }
  // Only the backend the identifier belongs to is asked what it offers.
  std::vector<InputDevice> offered;
  if (PulseSourceOf(remembered)) {
    offered = PulseInputs(pulse_);
  } else if (IsPortAudioInput(remembered)) {
    PortAudio();
    offered = PortAudioInputs();
  }
  chosen = ResolveInput(offered, remembered);
  const std::optional<std::string> source = PulseSourceOf(chosen.id);
  // A refused source returns before selected_ or usesPortAudio_ change, so the earlier choice
  // stays in force.
  if (!IsPortAudioInput(chosen.id)) {
    // A server's source, or the default one.
    if (const MMRESULT refused = pulse_.SetSource(source.value_or(std::string{}))) {
      return refused;
    }
  }
  selected_ = chosen.id;
  if (source) {
    usesPortAudio_ = false;
  } else if (IsPortAudioInput(selected_)) {
    usesPortAudio_ = true;
    PortAudio().SetDevice(FindPortAudioInput(selected_));
  } else {
    // The default goes to the server if one answered, else to PortAudio; an existing PortAudio
    // backend is pointed back at its default device.
    usesPortAudio_ = !soundServer_;
    if (portAudio_) {
      portAudio_->SetDevice(paNoDevice);
    }
  }
  return MMSYSERR_NOERROR;
}

SoundInputs::Recovery SoundInputs::CheckRecovery(std::uint32_t rate) {
  if (!usesPortAudio_) {
    switch (pulse_.CheckAvailability()) {
      case PulseBackend::Availability::Chosen: return Recovery::Chosen;
      case PulseBackend::Availability::DefaultOnly: return Recovery::Default;
      default: return Recovery::Waiting;
    }
  }
  PortAudioBackend& portAudio = PortAudio();
  const bool chosenIsDefault = selected_ == DefaultInputId;
  const PaDeviceIndex chosen = chosenIsDefault ? paNoDevice : FindPortAudioInput(selected_);
  // Query probes the device Select() set on PortAudio; a named device that is no longer listed
  // fails without asking.
  if ((chosenIsDefault || chosen != paNoDevice) && portAudio.Query(rate) == MMSYSERR_NOERROR) {
    return Recovery::Chosen;
  }
  if (chosenIsDefault) {
    return Recovery::Waiting;
  }
  // The default is probed by switching to it briefly; the chosen device is set back so a later
  // Query or Open still targets it.
  portAudio.SetDevice(paNoDevice);
  const bool defaultThere = portAudio.Query(rate) == MMSYSERR_NOERROR;
  portAudio.SetDevice(chosen);
  return defaultThere ? Recovery::Default : Recovery::Waiting;
}

MMRESULT SoundInputs::Open(std::uint32_t rate, CaptureSink& sink) {
  const MMRESULT opened = Active().Open(rate, sink);
  // A failed Open leaves open_ as it was; only Close() clears it.
  open_ = open_ || opened == MMSYSERR_NOERROR;
  return opened;
}

void SoundInputs::Close() {
  Active().Close();
  open_ = false;
}

}  // namespace tavri
