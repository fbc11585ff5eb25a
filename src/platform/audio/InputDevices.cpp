/*
 * Builds and parses the input identifiers and lists the PulseAudio sources and PortAudio capture
 * devices as InputDevice entries. It also puts the default entry in front of them and maps a
 * remembered identifier back to an offered input or a PortAudio device index. Listing and finding
 * PortAudio devices both go through one visitor over PortAudio's device table, so they build
 * identifiers the same way.
 */
#include "platform/audio/InputDevices.h"

#include <algorithm>

#include "platform/audio/PulseBackend.h"

namespace tavri {

namespace {

// Calls visit(index, identifier, name) for each PortAudio device that can
// record, in PortAudio's order, until it returns true.
template <class Visit>
void VisitCaptureDevices(Visit&& visit) {
  // Skips a device when its info or host API info is missing or it has no input channels, so the
  // visitor sees only devices that can record.
  const PaDeviceIndex count = Pa_GetDeviceCount();
  for (PaDeviceIndex device = 0; device < count; ++device) {
    const PaDeviceInfo* info = Pa_GetDeviceInfo(device);
    const PaHostApiInfo* host = info != nullptr ? Pa_GetHostApiInfo(info->hostApi) : nullptr;
    if (host != nullptr && info->maxInputChannels > 0 &&
        visit(device, PortAudioInputId(host->name, info->name), info->name)) {
      return;
    }
  }
}

}  // namespace

std::string PulseInputId(std::string_view sourceName) {
  return std::string(PulseInputPrefix).append(sourceName);
}

std::string PortAudioInputId(std::string_view hostApi, std::string_view deviceName) {
  return std::string(PortAudioInputPrefix).append(hostApi).append("/").append(deviceName);
}

std::optional<std::string> PulseSourceOf(std::string_view id) {
  // A bare "pulse:" names no source, so it yields nothing, just like an identifier from another
  // backend.
  if (!id.starts_with(PulseInputPrefix) || id.size() == PulseInputPrefix.size()) {
    return std::nullopt;
  }
  return std::string(id.substr(PulseInputPrefix.size()));
}

bool IsPortAudioInput(std::string_view id) {
  return id.starts_with(PortAudioInputPrefix);
}

ResolvedInput ResolveInput(const std::vector<InputDevice>& offered, std::string_view remembered) {
  // The default is accepted without looking in `offered`.
  if (remembered == DefaultInputId) {
    return {std::string(DefaultInputId), false};
  }
  const bool present =
      std::any_of(offered.begin(), offered.end(), [&](const InputDevice& input) { return input.id == remembered; });
  // Example: a remembered "pulse:gone" that is not offered gives {"", true}.
  return present ? ResolvedInput{std::string(remembered), false} : ResolvedInput{std::string(DefaultInputId), true};
}

std::vector<InputDevice> JoinInputs(const std::vector<InputDevice>& pulse, const std::vector<InputDevice>& portAudio) {
  std::vector<InputDevice> inputs{{std::string(DefaultInputId), std::string(DefaultInputName)}};
  inputs.insert(inputs.end(), pulse.begin(), pulse.end());
  inputs.insert(inputs.end(), portAudio.begin(), portAudio.end());
  return inputs;
}

std::vector<InputDevice> PulseInputs(PulseBackend& pulse) {
  std::vector<PulseBackend::SourceInfo> sources;
  std::string defaultSource;
  std::vector<InputDevice> inputs;
  // When the listing fails, the result is an empty list.
  if (pulse.ListSources(sources, defaultSource)) {
    for (const PulseBackend::SourceInfo& source : sources) {
      inputs.push_back({PulseInputId(source.name), source.description});
    }
  }
  return inputs;
}

std::vector<InputDevice> PortAudioInputs() {
  std::vector<InputDevice> inputs;
  VisitCaptureDevices([&](PaDeviceIndex, std::string id, const char* name) {
    inputs.push_back({std::move(id), name});
    // Returning false keeps the visit going over every device.
    return false;
  });
  return inputs;
}

PaDeviceIndex FindPortAudioInput(std::string_view id) {
  PaDeviceIndex found = paNoDevice;
  VisitCaptureDevices([&](PaDeviceIndex device, const std::string& deviceId, const char*) {
    // Stops at the first match, so two devices with the same identifier resolve to the lower
    // index.
    found = deviceId == id ? device : found;
    return found != paNoDevice;
  });
  return found;
}

}  // namespace tavri
