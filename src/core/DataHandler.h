#pragma once
// The handler of the device's data notification (MM_WIM_DATA): one filled
// capture buffer is counted, processed for the mode shown, drawn at once when
// the display follows the sampling speed, and handed back to the device.

#include <cstdint>

#include "core/AnalyserState.h"
#include "core/Fourier.h"
#include "core/Modes.h"
#include "core/WaveMessage.h"

namespace tavri {

// Receives each processed buffer while a measurement wants it. In spectrum
// and sonagraph mode the transform then hands its complex bins into Bins()
// (the magnitudes are the same, bit for bit); in waveform mode Bins() is
// left alone.
class BufferTap {
 public:
  virtual ~BufferTap() = default;
  virtual ComplexBins& Bins() = 0;
  // After the buffer was processed: its samples, and whether Bins() holds
  // their transform.
  virtual void Tapped(const std::int16_t* samples, int count, bool transformed) = 0;
};

// What the data handler needs from the window and the device; the main window implements it.
class DataHandlerPorts {
 public:
  virtual ~DataHandlerPorts() = default;
  virtual bool RingLive() const = 0;                                    // capture ring allocated and not yet freed
  virtual bool Frozen() const = 0;                                      // Onbutton down
  virtual ShownMode Shown() const = 0;                                  // which mode button is down (core/Modes.h)
  virtual bool RefreshTimerEnabled() const = 0;                         // Timer1 enabled
  virtual int DisplayHeight() const = 0;                                // SpecDisplay height, pixels
  virtual bool TriggerChecked() const = 0;                              // cbTrigger checked
  virtual bool PerformanceCheck() = 0;                                  // throughput monitor: true = skip processing
  virtual void Refresh() = 0;                                           // Timer1Timer with no sender
  virtual void AddBuffer(WaveInHandle device, WaveHeader* header) = 0;  // waveInAddBuffer
  virtual BufferTap* Tap() { return nullptr; }                          // the measurement's tap; none while it is off
  virtual void Processed(const std::int16_t* /*samples*/, int /*count*/) {}  // each processed buffer's samples
  virtual void Captured(const std::int16_t* /*samples*/, int /*count*/) {}   // each counted buffer's samples
};

// Handles one data notification, in this order:
//  1. Once the capture ring has been freed (RingLive() false: at shutdown the
//     device's reset hands every queued header back after the ring is gone),
//     returns at once: the header address is dangling, so it is neither read
//     nor handed back, the buffer is not counted and the throughput monitor
//     is not consulted. Closing is set by then, so no hand-back is lost.
//  2. Takes the block address from the header.
//  3. Counts the buffer (BufferCount + 1) and, unless restarting, gives its
//     samples to Captured() whether or not they are processed below (a
//     recording goes on while the display is frozen or busy); then
//     Busy := PerformanceCheck().
//  4. Unless frozen, restarting or busy, reads the block's 512 samples and
//     processes them for the mode shown. Sonagraph: transform, take the
//     magnitudes unaveraged into Spectrum, build SpecPoints. Spectrum:
//     transform, build SpecPoints, then average (the drawn trace runs one
//     buffer behind the average that tracking and the next trace see).
//     Waveform: build WavePoints, triggered as TriggerChecked() says.
//     Processed() then gets the samples in every mode, and after it a
//     Tap() gets them (and the complex bins, see BufferTap).
//     Then, with the refresh timer disabled, Refresh() draws it at once.
//  5. Unless Closing or Restarting, hands the header back to the device.
// Restarting is read once, before step 4; Closing once, at step 5.
void MMWimData(AnalyserState& state, DataHandlerPorts& ports, const WaveMessage& message);

// Steps 3 and 4 for 512 samples that come from elsewhere than the capture
// ring (a file played into the analyser): counted, given to Captured(),
// checked by the throughput monitor, processed and drawn exactly as a
// captured buffer. `block` holds BufferSamples samples in host byte order.
// Nothing is handed back; the ring need not be live.
void HandleBlock(AnalyserState& state, DataHandlerPorts& ports, const char* block);

}  // namespace tavri
