#pragma once
// Feature: one addition to the analyser beyond the main window's own
// routines (the dB trace, colour rows and peak hold; the measurement; the
// input choice; ...). The main window calls its features at the few named
// points below, in the order they were added, and learns nothing else of
// them. A feature reaches the windows and capture only through the
// FeatureHost it is built with (features/FeatureHost.h); WireFeatures
// (shell/Features.cpp) creates every feature and connects it, in one place.
//
// Every point has a default that does nothing, so a feature overrides only
// the points it uses. A feature owns its state, its keys of the options file
// (tavri.ini), its shortcuts and menu entries and its drawing.

#include <cstdint>
#include <filesystem>
#include <optional>

#include "core/DataHandler.h"
#include "core/PixelHzMap.h"
#include "display/Sonagraph.h"

class QPainter;

namespace tavri {

class ImageView;
class OptionsStore;
class SnapshotWriter;

class Feature {
 public:
  virtual ~Feature() = default;

  // The options file. LoadOptions runs once at start-up, first of all:
  // before the rates are probed, the settings record is read and capture
  // opens. StoreOptions runs at every orderly close, after capture is shut;
  // the keys it sets are written, every other key of the file is kept.
  // Each feature reads and sets only its own keys ("Group/Key").
  virtual void LoadOptions(const OptionsStore& /*store*/) {}
  virtual void StoreOptions(OptionsStore& /*store*/) const {}
  // Once at start-up, after the settings record (or the first-run defaults)
  // has set the main window's size, place and display mode, and before
  // capture opens.
  virtual void SettingsRestored() {}

  // After each data notification the data handler has dealt with, whether
  // or not the buffer was processed (frozen, busy), except while a rate
  // change is pending: the analyser state then still holds the old rate's
  // bins.
  virtual void DataHandled() {}
  // The tap the data handler feeds with each processed buffer's samples and
  // complex bins while the feature wants them; nullptr while it does not.
  // The first feature that returns a tap gets the buffer.
  virtual BufferTap* Tap() { return nullptr; }
  // Each processed buffer's samples (`count` of them), in every mode, once
  // the buffer has been processed and before the refresh that may draw it.
  // Not called for a buffer left unprocessed (frozen, busy, restarting).
  virtual void BufferProcessed(const std::int16_t* /*samples*/, int /*count*/) {}
  // Every buffer's samples as they arrive (`count` of them), processed or
  // not: also while the display is frozen or the throughput monitor skips
  // it; not while a rate change is pending. Recordings take their samples
  // here, so they have no gaps.
  virtual void BufferCaptured(const std::int16_t* /*samples*/, int /*count*/) {}

  // Spectrum mode, on the cleared picture, in this order: every feature's
  // PaintUnder; the live trace, drawn by the first feature whose PaintTrace
  // returns true, or else the linear trace (SpecPoints); every feature's
  // PaintOver; then the cursors.
  virtual void PaintUnder(ImageView& /*image*/) {}
  virtual bool PaintTrace(ImageView& /*image*/) { return false; }
  virtual void PaintOver(ImageView& /*image*/) {}
  // Waveform mode, on the cleared picture: the first feature whose
  // PaintWaveform returns true draws the trace in place of WavePoints.
  virtual bool PaintWaveform(ImageView& /*image*/) { return false; }
  // Sonagraph mode: writes the new row into `image` in place of the grey
  // row writer and returns true, or returns false to leave it to that
  // writer. `limit` is the rightmost column written; the writer advances
  // the state's SonaRow as the grey writer does.
  virtual bool WriteSonagraphRow(ImageView& /*image*/, std::int32_t /*limit*/, SonaLayout /*layout*/) { return false; }
  // Drawn on the screen over the picture, never into it, in every mode,
  // at each repaint of the display: `painter` takes the picture's logical
  // pixels (width x height). Scales, labels and other marks that must not
  // become part of a sonagraph's rows go here; a picture saved with its
  // overlay is drawn through the same point onto a copy. A repaint may
  // cover only the part of the display whose picture changed, so an overlay
  // that moves or goes away must itself ask the display widgets
  // (FeatureHost::DisplayWidgets) to repaint where it was as well as where
  // it is now; otherwise its old place stays on the screen.
  virtual void PaintOverlay(QPainter& /*painter*/, int /*width*/, int /*height*/) {}
  // The refresh's tracking, with the tracking buttons' mode (TrackFSK or
  // TrackCW; never TrackNone): a feature that places the cursors itself
  // returns true and the 512-bin tracking is skipped; the read-outs are
  // rewritten after it either way.
  virtual bool Track(std::int16_t /*trackMode*/) { return false; }
  // How the cursors' pixels read as frequencies in spectrum and sonagraph
  // mode (read-outs, snapshot annotation) while a feature shows a span of
  // its own; nullopt: whole bins from 0 Hz. The first feature with a map
  // gives it.
  virtual std::optional<PixelHzMap> CursorMap() const { return std::nullopt; }
  // After each refresh of the picture, once traces, tracking and cursors
  // are drawn.
  virtual void Refreshed() {}

  // Hz between two bins of the transform shown in spectrum and sonagraph
  // mode while a feature shows one of its own (a longer transform);
  // nullopt: the 512-point transform's (HzPerBin). The first feature with
  // one gives it.
  virtual std::optional<double> TransformBinHz() const { return std::nullopt; }

  // After the user saved a file of the analyser's (a snapshot of the
  // display, an export of the spectrum) at `path`, once it is written: a
  // feature may save a file of its own beside it.
  virtual void FileSaved(const std::filesystem::path& /*path*/) {}

  // Capture lost its input (true: the device went away and capture waits
  // for it) or resumed after such a loss (false).
  virtual void InputLost(bool /*lost*/) {}

  // The writer of snapshots in a format of the feature's own, used by the
  // save button in place of the annotated Windows bitmap while the feature
  // returns one (the first feature with a writer gets the snapshot);
  // nullptr: the bitmap. While snapshots are so written, the picture dialog
  // of the open button offers PNG and JPEG pictures too.
  virtual SnapshotWriter* Snapshots() { return nullptr; }
};

}  // namespace tavri
