#pragma once
// InputPorts: what the input choice (input/InputFeature.h) needs from the
// sound source to offer a choice of inputs and to find a lost input again.
// SoundInputs serves it in the program (SoundInputsPorts); tests give one of
// their own over the simulated backend.

#include <cstdint>
#include <functional>
#include <string_view>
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
  // offered have changed (a source added or removed); an empty function
  // stops the calls. A source that cannot tell keeps the default: the list
  // is then refreshed only when it is shown.
  virtual void SetInputsChanged(std::function<void()> /*changed*/) {}
};

class SoundInputsPorts final : public InputPorts {
 public:
  explicit SoundInputsPorts(SoundInputs& inputs) : inputs_(inputs) {}
  std::vector<InputDevice> Inputs() override { return inputs_.Inputs(); }
  MMRESULT Select(std::string_view remembered, ResolvedInput& chosen) override {
    return inputs_.Select(remembered, chosen);
  }
  SoundInputs::Recovery CheckRecovery(std::uint32_t rate) override { return inputs_.CheckRecovery(rate); }

 private:
  SoundInputs& inputs_;
};

}  // namespace tavri
