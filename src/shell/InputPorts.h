#pragma once
// InputPorts: what the main window needs from the sound source to offer a
// choice of inputs and to find a lost input again. SoundInputs serves it in
// the program (SoundInputsPorts); tests give one of their own over the
// simulated backend. Without one the window knows only the default input
// and finds it again by trying to reopen it.

#include <QSocketNotifier>

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/InputDevices.h"
#include "platform/audio/SoundInputs.h"
#include "platform/audio/WaveTypes.h"

namespace tavri {

class InputPorts {
 public:
  virtual ~InputPorts() = default;
  // Every input offered now, the default first.
  virtual std::vector<InputDevice> Inputs() = 0;
  // Chooses the input for the next probe and open (see SoundInputs::Select).
  virtual MMRESULT Select(std::string_view remembered, ResolvedInput& chosen) = 0;
  // With capture closed after a loss: whether the chosen input, or else the
  // default, can be opened at `rate` (samples per second). Never blocks for
  // long; meant for a timer.
  virtual SoundInputs::Recovery CheckRecovery(std::uint32_t rate) = 0;
  // `changed` is called on the user-interface thread whenever inputs have
  // been added or removed; Inputs() is then cheap to call again. Inputs
  // that cannot tell (no sound server) never call it.
  virtual void SetInputsChangedHandler(std::function<void()> changed) { static_cast<void>(changed); }
};

class SoundInputsPorts final : public InputPorts {
 public:
  explicit SoundInputsPorts(SoundInputs& inputs) : inputs_(inputs) {}
  SoundInputsPorts(const SoundInputsPorts&) = delete;
  SoundInputsPorts& operator=(const SoundInputsPorts&) = delete;
  std::vector<InputDevice> Inputs() override { return inputs_.Inputs(); }
  MMRESULT Select(std::string_view remembered, ResolvedInput& chosen) override {
    return inputs_.Select(remembered, chosen);
  }
  SoundInputs::Recovery CheckRecovery(std::uint32_t rate) override { return inputs_.CheckRecovery(rate); }
  void SetInputsChangedHandler(std::function<void()> changed) override {
    inputs_.SetInputsChangedHandler(std::move(changed));
    if (!changes_) {
      changes_ = std::make_unique<QSocketNotifier>(inputs_.InputsChangedFd(), QSocketNotifier::Read);
      QObject::connect(changes_.get(), &QSocketNotifier::activated, [this] { inputs_.DeliverInputsChanged(); });
    }
  }

 private:
  SoundInputs& inputs_;
  std::unique_ptr<QSocketNotifier> changes_;  // watches InputsChangedFd()
};

}  // namespace tavri
