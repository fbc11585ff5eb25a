#pragma once
// Inputs over the simulated device, as the window tests wire them: the
// inputs offered are what a test sets, choosing one gives the device that
// input's rates (an input without rates of its own leaves the device's
// rates as they are), the recovery answer is what the test sets, and
// InputsChanged() calls the input choice back as a sound server's
// notification of a new or removed source does.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "input/InputPorts.h"
#include "platform/audio/SimulatedBackend.h"

namespace tavri {

class SimulatedInputs final : public InputPorts {
 public:
  explicit SimulatedInputs(SimulatedBackend& backend) : backend_(backend) {}

  std::vector<InputDevice> Inputs() override {
    ++listed;
    return offered;
  }
  MMRESULT Select(std::string_view remembered, ResolvedInput& chosen) override {
    chosen = ResolveInput(offered, remembered);
    selected.push_back(chosen.id);
    if (const auto own = rates.find(chosen.id); own != rates.end()) backend_.SetSupportedRates(own->second);
    return MMSYSERR_NOERROR;
  }
  SoundInputs::Recovery CheckRecovery(std::uint32_t rate) override {
    askedRates.push_back(rate);
    return recovery;
  }
  void SetInputsChanged(std::function<void()> changed) override { changed_ = std::move(changed); }

  // The source's inputs have changed: the callback, if one is set.
  void InputsChanged() {
    if (changed_) changed_();
  }
  bool Watched() const { return static_cast<bool>(changed_); }

  std::vector<InputDevice> offered{{std::string(DefaultInputId), std::string(DefaultInputName)}};
  std::map<std::string, std::vector<std::uint32_t>> rates;
  SoundInputs::Recovery recovery = SoundInputs::Recovery::Waiting;
  std::vector<std::string> selected;  // every choice, in order
  std::vector<std::uint32_t> askedRates;
  int listed = 0;  // how often the inputs were listed

 private:
  SimulatedBackend& backend_;
  std::function<void()> changed_;
};

}  // namespace tavri
