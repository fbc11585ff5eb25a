#pragma once
// InputPorts: what the input choice (input/InputFeature.h) needs from the
// sound source to offer a choice of inputs and to find a lost input again.
// SoundInputs serves it in the program (SoundInputsPorts); tests give one of
// their own over the simulated backend.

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
  // `changed` is called, on the user-interface thread, whenever the inputs
  // offered have changed (a source added or removed); Inputs() is then cheap
  // to call again. An empty function stops the calls. A source that cannot
  // tell (no sound server) never calls it: the list is then refreshed only
  // when it is shown.
  virtual void SetInputsChanged(std::function<void()> /*changed*/) {}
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
  void SetInputsChanged(std::function<void()> changed) override {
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
