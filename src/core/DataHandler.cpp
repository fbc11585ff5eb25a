#include "core/DataHandler.h"

#include <array>
#include <cstring>

#include "core/BufferProcessing.h"
#include "core/Fourier.h"

namespace tavri {
namespace {

void ProcessBuffer(AnalyserState& state, DataHandlerPorts& ports, const char* block) {
  // The block holds 512 signed 16-bit samples in host byte order; copying
  // them out avoids reading a char buffer through an int16 pointer.
  std::array<std::int16_t, BufferSamples> buffer;
  std::memcpy(buffer.data(), block, sizeof buffer);
  const std::int16_t* samples = buffer.data();

  switch (ports.Shown()) {
    case ShownMode::Sonagraph:
      FFTMagnitudes(BufferSamples, BinCount, samples, state.Magnitudes.data());
      state.Spectrum = state.Magnitudes;
      SpecToPoints(state, ports.DisplayHeight());
      break;
    case ShownMode::Spectrum:
      FFTMagnitudes(BufferSamples, BinCount, samples, state.Magnitudes.data());
      SpecToPoints(state, ports.DisplayHeight());
      AverageBuffers(state);
      break;
    case ShownMode::Waveform:
      SineToPoints(state, samples, ports.DisplayHeight(), ports.TriggerChecked());
      break;
    case ShownMode::None:
      break;
  }
}

}  // namespace

void MMWimData(AnalyserState& state, DataHandlerPorts& ports, const WaveMessage& message) {
  if (!ports.RingLive()) return;

  const char* block = message.header->lpData;
  ++state.BufferCount;
  state.Busy = ports.PerformanceCheck();

  const bool restarting = state.Restarting;
  if (!ports.Frozen() && !restarting && !state.Busy) {
    ProcessBuffer(state, ports, block);
    if (!ports.RefreshTimerEnabled()) ports.Refresh();
  }

  if (!state.Closing && !restarting) ports.AddBuffer(message.device, message.header);
}

}  // namespace tavri
