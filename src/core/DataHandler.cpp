/*
 * Carries a block of samples through the data handler's steps. CountAndProcess counts the block,
 * copies it out for Captured() and consults the throughput monitor, then ProcessBuffer transforms
 * or traces it for the mode shown. MMWimData wraps this for a capture notification and hands the
 * header back to the device. HandleBlock feeds blocks from other sources with no hand-back.
 */
#include "core/DataHandler.h"

#include <array>
#include <cstring>

#include "core/BufferProcessing.h"
#include "core/Fourier.h"

namespace tavri {
namespace {

// `samples`: the block's BufferSamples samples.
void ProcessBuffer(AnalyserState& state, DataHandlerPorts& ports, const std::int16_t* samples) {
  BufferTap* tap = ports.Tap();
  // Without a tap, only the magnitudes are computed. With a tap, the same transform also fills the
  // tap's complex bins.
  auto transform = [&] {
    if (tap == nullptr) {
      FFTMagnitudes(BufferSamples, BinCount, samples, state.Magnitudes.data());
    } else {
      ComplexBins& bins = tap->Bins();
      FFTMagnitudesAndBins(BufferSamples, BinCount, samples, state.Magnitudes.data(), bins.Re.data(), bins.Im.data());
    }
  };

  bool transformed = true;
  switch (ports.Shown()) {
    case ShownMode::Sonagraph:
      transform();
      // The sonagraph bypasses averaging, so each row shows this buffer alone.
      state.Spectrum = state.Magnitudes;
      SpecToPoints(state, ports.DisplayHeight());
      break;
    case ShownMode::Spectrum:
      transform();
      SpecToPoints(state, ports.DisplayHeight());
      AverageBuffers(state);
      break;
    case ShownMode::Waveform:
      SineToPoints(state, samples, ports.DisplayHeight(), ports.TriggerChecked());
      // Marks that Bins() was not touched, which the tap learns through Tapped().
      transformed = false;
      break;
    case ShownMode::None: transformed = false; break;
  }
  ports.Processed(samples, BufferSamples);
  if (tap != nullptr) tap->Tapped(samples, BufferSamples, transformed);
}

}  // namespace

namespace {

void CountAndProcess(AnalyserState& state, DataHandlerPorts& ports, const char* block, bool restarting) {
  ++state.BufferCount;
  // The block holds 512 signed 16-bit samples in host byte order; copying
  // them out once avoids reading a char buffer through an int16 pointer,
  // and the one copy serves both the capture's listeners and processing.
  std::array<std::int16_t, BufferSamples> samples;
  // While restarting, the samples are neither copied nor passed on. Processing below is skipped in
  // that case too, so the array is never read unfilled.
  if (!restarting) {
    std::memcpy(samples.data(), block, sizeof samples);
    ports.Captured(samples.data(), BufferSamples);
  }
  // Busy is set from the monitor on every counted buffer, including while frozen or restarting.
  state.Busy = ports.PerformanceCheck();

  if (!ports.Frozen() && !restarting && !state.Busy) {
    ProcessBuffer(state, ports, samples.data());
    // While the refresh timer runs, drawing is left to the timer instead.
    if (!ports.RefreshTimerEnabled()) ports.Refresh();
  }
}

}  // namespace

void MMWimData(AnalyserState& state, DataHandlerPorts& ports, const WaveMessage& message) {
  if (!ports.RingLive()) return;

  // Restarting is read once, so processing and the hand-back decision both see the same value.
  const bool restarting = state.Restarting;
  CountAndProcess(state, ports, message.header->lpData, restarting);

  if (!state.Closing && !restarting) ports.AddBuffer(message.device, message.header);
}

void HandleBlock(AnalyserState& state, DataHandlerPorts& ports, const char* block) {
  CountAndProcess(state, ports, block, state.Restarting);
}

}  // namespace tavri
