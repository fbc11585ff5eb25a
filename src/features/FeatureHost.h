#pragma once
// FeatureHost: what a feature (features/Feature.h) may use of the main window,
// the settings window and capture. FeatureHostPorts implements it over the
// two windows; tests may give one of their own.

#include <QString>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "core/AnalyserState.h"
#include "core/Modes.h"
#include "core/PixelHzMap.h"
#include "display/Sonagraph.h"
#include "platform/audio/WaveTypes.h"

class QAction;
class QWidget;

namespace tavri {

class SnapshotDialogs;

class FeatureHost {
 public:
  virtual ~FeatureHost() = default;

  // --- Windows ---------------------------------------------------------------
  // The main window: parent of a feature's windows, owner of its shortcuts.
  virtual QWidget& MainWindow() = 0;
  // The settings window, for shortcuts that work there too.
  virtual QWidget& SettingsWindow() = 0;
  // Adds an entry to the toolbar's right-click menu, after those there.
  virtual void AddMenuAction(QAction& action) = 0;
  // Shows a feature's window `window`, known by `name` ("Options",
  // "Measure"), beside the main window the first time and afterwards where
  // the user last had it, wholly on a screen; a window already shown is
  // raised. The places are kept in the options file with the settings
  // window's.
  virtual void ShowHelperWindow(const QString& name, QWidget& window) = 0;
  // One part of the text after the main window's built caption ("Tavri
  // V2.01"), owned by the feature that sets it under `key` (its name, e.g.
  // "Player", "Record"); empty `text` removes the part. The parts follow the
  // caption in the order of their keys, each written as the owner gave it
  // (" - name.wav"), so several owners' parts stand side by side.
  virtual void SetCaptionPart(const QString& key, const QString& text) = 0;
  // The display's widgets: the picture (SpecDisplay) and the cursor strip
  // over it. Both start at the window's left edge, so an x on either is an
  // x of the picture, in its pixels.
  virtual std::vector<QWidget*> DisplayWidgets() = 0;
  // true: the main window may take any size at or above its minimum, be
  // maximised and shown full-screen, and its display areas span the whole
  // client area. false (as built): the built size limits and layout; a
  // maximised or full-screen window returns to normal first and a larger
  // one shrinks to the limits. With a free size the settings record keeps
  // the normal size cut to the built limits.
  virtual void SetFreeWindowSize(bool free) = 0;

  // Adds an entry to the menu button's menu `menu` ("View", "Options",
  // "Measurements" or "Help"), after those there. An action with a key of
  // its own keeps it; the menu shows it.
  virtual void AddMenuEntry(const QString& menu, QAction& action) = 0;
  // Shows `widget` in the toolbar just left of the freeze button, as wide as
  // it is (at most ToolbarWidgetMaxWidth) and as tall as the maker's panel,
  // which gives up that width and a 4-pixel gap; the toolbar becomes the
  // widget's parent. nullptr gives the panel its built width back and hides
  // the widget shown before. One widget at a time.
  virtual void ShowInToolbar(QWidget* widget) = 0;
  static constexpr int ToolbarWidgetMaxWidth = 120;
  // true: while the display follows every buffer (the refresh timer off),
  // every buffer is still processed and every sonagraph row written, but the
  // spectrum and waveform are redrawn, and the display repainted, at most
  // once a frame of the screen (QScreen::refreshRate; 60 Hz when unknown),
  // with the latest buffer. false (as built): each buffer is drawn and
  // repainted at once.
  virtual void SetScreenPaced(bool paced) = 0;

  // --- The analyser ------------------------------------------------------------
  virtual const AnalyserState& State() const = 0;
  virtual ShownMode Shown() const = 0;
  // TrackNone, TrackFSK or TrackCW, from the tracking buttons.
  virtual std::int16_t Tracking() const = 0;
  // Whether the freeze button is down; SetFrozen clicks it when it differs.
  virtual bool Frozen() const = 0;
  virtual void SetFrozen(bool frozen) = 0;
  // True once the main window is closing.
  virtual bool Closing() const = 0;
  // Width and height of the picture (the drawing image's bitmap), pixels.
  virtual int DisplayWidth() const = 0;
  virtual int DisplayHeight() const = 0;
  // Places the mark and space cursors at pixels `mark` and `space` (within
  // 0..DisplayWidth()); the read-outs are not rewritten (see CursorsMoved).
  virtual void SetCursors(std::uint16_t mark, std::uint16_t space) = 0;
  // After the cursors or the picture's geometry changed: rewrites the
  // read-outs and, while frozen, redraws the picture with its cursors.
  virtual void CursorsMoved() = 0;
  // The texts at the two ends of the scale under the picture (the cursor
  // bar's "0" and its top frequency); ResetScaleEnds gives back the
  // window's own for the mode shown.
  virtual void SetScaleEnds(const QString& low, const QString& high) = 0;
  virtual void ResetScaleEnds() = 0;
  // The sonagraph row the next sweep writes, which a feature's row writer
  // advances as the grey writer does.
  virtual std::uint16_t& SonaRow() = 0;

  // How a pixel of the picture reads as a frequency in spectrum and
  // sonagraph mode: the features' CursorMap while one gives it, else whole
  // bins from 0 Hz (x reads x / PixelsPerBin * HzPerBin). nullopt before
  // the scales are first computed (PixelsPerBin 0).
  virtual std::optional<PixelHzMap> FrequencyMap() const = 0;
  // Hz between two bins of the transform shown there (Feature::TransformBinHz, else
  // HzPerBin).
  virtual double BinHz() const = 0;
  // The sonagraph layout the settings window's Flow/Sweep buttons choose.
  virtual SonaLayout SonagraphLayout() const = 0;
  // Whether the settings window's trigger box is checked (the waveform
  // trace then draws two pixels a sample).
  virtual bool TriggerChecked() const = 0;

  // --- Files -------------------------------------------------------------------
  // The save and open dialogs and the error box of the snapshot handlers.
  virtual SnapshotDialogs& Dialogs() = 0;
  // The folder the snapshot dialogs start in.
  virtual std::filesystem::path SnapshotFolder() const = 0;
  // After a file the user chose was written at `path` (a snapshot, an
  // export): tells every feature (Feature::FileSaved).
  virtual void FileSaved(const std::filesystem::path& path) = 0;

  // --- Capture -----------------------------------------------------------------
  // True once start-up has opened capture (it may be suspended since).
  virtual bool CaptureStarted() const = 0;
  // True while capture is shut down on request or after a loss.
  virtual bool CaptureSuspended() const = 0;
  // Shuts capture down as a rate change does, every setting kept.
  virtual void SuspendCapture() = 0;
  // Reopens capture at the rate chosen by then; the result of the open.
  // While another source feeds the analyser (SetSourceRate) capture stays
  // suspended and the result is MMSYSERR_ALLOCATED: the source's owner
  // resumes capture when it ends.
  virtual MMRESULT ResumeCapture() = 0;
  // Probes the five rates on the input chosen now and enables the settings
  // window's rate buttons accordingly; nothing while another source feeds
  // the analyser (its rate buttons stay disabled). KeepAcceptedRate then
  // does nothing either.
  virtual void ProbeRates() = 0;
  // After ProbeRates: the checked rate stays if the input accepts it, else
  // the lowest rate it accepts is checked (running its handler).
  virtual void KeepAcceptedRate() = 0;
  // Samples per second of capture now.
  virtual std::uint32_t SampleRate() const = 0;

  // BufferSamples samples from elsewhere than capture (a file played), taken
  // exactly as a captured buffer: counted, given to every feature's
  // BufferCaptured, checked by the throughput monitor, processed for the
  // mode shown and drawn, then every feature's DataHandled.
  virtual void FeedBlock(const std::int16_t* samples) = 0;
  // The analyser runs at `rate` (Hz, up to 192000) in place of the checked
  // rate button's, showing the whole band (bandwidth rate / 2), until
  // ClearSourceRate: scales, read-outs and the scale label are recomputed,
  // the throughput measurement restarts, the settings window's rate buttons
  // are disabled and `note` ("File: 16000 Hz") shown by them. The per-mode
  // rate and bandwidth memory is left alone.
  virtual void SetSourceRate(std::uint32_t rate, const QString& note) = 0;
  // The checked rate button's rate again, with its bandwidth memory; the
  // rate buttons' note back to the built one. The buttons stay disabled
  // until ProbeRates.
  virtual void ClearSourceRate() = 0;
  // Starts a new throughput measurement, e.g. after fed blocks paused.
  virtual void RestartThroughput() = 0;
};

}  // namespace tavri
