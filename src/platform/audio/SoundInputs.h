#pragma once
// The sound source the main window owns: the chosen input on the backend
// that serves it. At construction it asks for a PulseAudio-protocol server
// (PulseAudio, or PipeWire's pipewire-pulse); when one answers the default
// input is that server's default source, otherwise PortAudio's default input
// device. PortAudio is started only when its devices are listed or chosen.
//
// As a WaveBackend it forwards every call to the backend of the chosen input,
// with that backend's result codes and threads (see PulseBackend.h and
// PortAudioBackend.h). The rate probing of the settings window therefore
// applies to the chosen input.
//
// Inputs coming and going: the server reports sources added and removed
// (a sink's monitor with its sink, a USB microphone plugged in or out). The
// owner learns of it as it learns of the layer's notifications: the
// descriptor InputsChangedFd() becomes readable, and DeliverInputsChanged(),
// called on the user-interface thread, calls the handler there. Inputs()
// then answers from the list the server sent with the change. PortAudio
// reports nothing: its devices are those it found when it started, so
// without a sound server the handler is never called.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/EventNotifier.h"
#include "platform/audio/InputDevices.h"
#include "platform/audio/PortAudioBackend.h"
#include "platform/audio/PulseBackend.h"
#include "platform/audio/WaveBackend.h"

namespace tavri {

class SoundInputs final : public WaveBackend {
 public:
  // What CheckRecovery() found after a lost input.
  enum class Recovery {
    Waiting,  // neither the chosen input nor the default can be opened yet
    Chosen,   // the chosen input is back
    Default,  // the chosen input is still gone; the default input is there
  };

  // Waits up to PulseBackend::ServerTimeout for a server's answer.
  SoundInputs();
  ~SoundInputs() override;

  // Whether a PulseAudio-protocol server answered at construction.
  bool HasSoundServer() const { return soundServer_; }

  // Every input offered now, the default first (see InputDevices.h): the
  // server's sources where a server answered at construction, else
  // PortAudio's capture devices.
  [[nodiscard]] std::vector<InputDevice> Inputs();

  // Readable when the server has reported inputs added or removed since
  // the last DeliverInputsChanged(); the same descriptor for the object's
  // life.
  [[nodiscard]] int InputsChangedFd() const { return inputsChanged_.Fd(); }
  // User-interface thread, when InputsChangedFd() is readable: calls the
  // handler once for all changes reported meanwhile (nothing if none).
  void DeliverInputsChanged();
  // The handler DeliverInputsChanged() calls; replaces an earlier one.
  void SetInputsChangedHandler(std::function<void()> handler);

  // Chooses the input for the next Query and Open from a remembered
  // identifier; one that is gone gives the default with `fellBack` set.
  // MMSYSERR_ALLOCATED, and no change, while a stream is open.
  [[nodiscard]] MMRESULT Select(std::string_view remembered, ResolvedInput& chosen);
  // The identifier of the input in use.
  const std::string& Selected() const { return selected_; }

  // After a loss, with the stream closed: whether the chosen input, or else
  // the default, can be opened at `rate`. For a server's source it never
  // waits (the answer comes from a background query, so the first calls
  // after a loss say Waiting); for a PortAudio device it asks PortAudio
  // (a few milliseconds). Call it periodically, e.g. once a second; on
  // Default, Select(DefaultInputId) before opening.
  [[nodiscard]] Recovery CheckRecovery(std::uint32_t rate);

  MMRESULT Query(std::uint32_t rate) override { return Active().Query(rate); }
  MMRESULT Open(std::uint32_t rate, CaptureSink& sink) override;
  MMRESULT Start() override { return Active().Start(); }
  void Stop() override { Active().Stop(); }
  void Close() override;
  std::uint32_t NowMs() const override { return pulse_.NowMs(); }

 private:
  WaveBackend& Active() { return usesPortAudio_ ? static_cast<WaveBackend&>(PortAudio()) : pulse_; }
  PortAudioBackend& PortAudio();

  // Signalled on the server's loop thread; outlives pulse_, which does so.
  EventNotifier inputsChanged_;
  std::function<void()> inputsChangedHandler_;
  PulseBackend pulse_;
  std::unique_ptr<PortAudioBackend> portAudio_;
  bool soundServer_ = false;
  bool usesPortAudio_ = true;
  bool open_ = false;
  std::string selected_{DefaultInputId};
};

}  // namespace tavri
