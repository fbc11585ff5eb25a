#pragma once
// TForm1: the main window, which is the analyser. It owns the analyser state
// and every control of the display area, the toolbar and the cursor bar, and
// its methods are the handlers and working routines of the display modes,
// the rate and bandwidth memory, the refresh and the link panel.
//
// The settings window (TForm2) is created after this window, over the
// AnalyserPorts this window implements, and attached with
// AttachSettingsWindow; until then FormResize does only its bitmap work. The
// mode switches, GetValues, SetSampleRate, SetBW, SelectBW and the refresh
// need it attached. This window reads and sets the settings that window
// holds through its named accessors only.
//
// Split by responsibility: MainWindowLayout.cpp (construction, placement),
// MainWindowModes.cpp (mode switches, rate and bandwidth memory, scales,
// resize), MainWindowRefresh.cpp (refresh, drawing, read-outs),
// MainWindowToolbar.cpp (freeze, tracking, settings and link handlers),
// MainWindowCapture.cpp (device notifications, capture restart, the ports
// of the capture code), MainWindowStartup.cpp (FormCreate),
// MainWindowShutdown.cpp (close and the settings record),
// MainWindowCursors.cpp (mouse and arrow handlers of the cursors),
// MainWindowSnapshot.cpp (save and open buttons), MainWindowFeatures.cpp
// (the points at which the features are called, and their ports).
//
// Capture: the window is given the wave-input layer over the sound source
// and owns the capture ring and the capture lifecycle. The
// layer's notifications arrive as WaveEvents in the window's event queue.

#include <QElapsedTimer>
#include <QPointer>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "capture/CaptureLifecycle.h"
#include "capture/WaveDev.h"
#include "core/AnalyserState.h"
#include "core/DataHandler.h"
#include "core/Modes.h"
#include "core/SpectrumTrace.h"
#include "display/Colours.h"
#include "display/Sonagraph.h"
#include "features/Feature.h"
#include "features/SnapshotWriter.h"
#include "platform/audio/WaveIn.h"
#include "platform/qt/UpDown.h"
#include "platform/qt/WindowPlaces.h"
#include "settings/AnalyserPorts.h"
#include "settings/ConfigLocation.h"
#include "shell/CapturePorts.h"
#include "snapshot/SnapshotDialogs.h"
#include "snapshot/SnapshotSaver.h"

class QAction;
class QScrollBar;

namespace tavri {

class ImageView;
class TEditForm;
class Label;
class Panel;
class SpeedButton;
class TForm2;
class Timer;
class UpDown;
struct DisplayModeSwitch;  // one mode switch's steps, MainWindowModes.cpp

// The link panel's caption as built (its colours are in display/Colours.h).
inline const QString MakerName = QStringLiteral("Kovane Software");

class TForm1 : public QWidget, public AnalyserPorts {
 public:
  // --- Construction and what is attached later ---------------------------
  // `waveIn` is the wave-input layer over the sound source (a stand-in that
  // fails chosen calls in tests); it must outlive the window. A device still
  // open when the window is destroyed is reset; the layer closes it.
  explicit TForm1(WaveIn& waveIn);
  ~TForm1() override;
  void AttachSettingsWindow(TForm2* settings) { form2_ = settings; }
  // The image viewer (EditForm), created after this window; the open button
  // needs it.
  void AttachImageViewer(TEditForm* viewer) { editForm_ = viewer; }
  // The places of the helper windows (settings, options, measurements):
  // each is shown through it beside this window, or where it was last, and
  // the places are kept in tavri.ini's [Windows] group.
  WindowPlaces& HelperPlaces() { return helperPlaces_; }
  // The dialogs and the folder of the snapshot handlers, in place of the Qt
  // dialogs and the folder this process finds (SnapshotFolderForThisProcess).
  // The save dialog then starts again from "Untitled".
  void UseSnapshotDialogs(SnapshotDialogs& dialogs, std::filesystem::path folder);
  // The folder the configuration file belongs to, in place of the program's
  // own folder; for tests, and only before FormCreate.
  void SetProgramFolder(const std::filesystem::path& folder) { programFolder_ = folder; }
  // The device error box: shows the text modally with one "OK" button and
  // returns when it is pressed. Tests put an answer of their own here.
  std::function<void(const QString& text)> DeviceErrorBox = [this](const QString& text) { ShowErrorBox(text); };
  // The maker's web address, opened by a click on the link panel and shown
  // on it while the mouse is over it.
  QString LinkAddress = QStringLiteral("https://www.kovanesoftware.com");

  // --- Start-up and close --------------------------------------------------
  // Start-up (after the splash, once the settings window is attached): probes
  // the rates, restores the settings file or applies the first-run defaults,
  // allocates the capture ring, computes the scales and opens the device. A
  // failed open shows the device error box and closes the window.
  void FormCreate();
  // The close query (freeze, Closing) and the close (device shut, ring freed,
  // settings written) that closing the window runs, once.
  void FormCloseQuery();
  void FormClose();
  // True once the window has been closed; the program then ends.
  bool HasClosed() const { return closed_; }
  // Writes the settings record built from the live settings to the
  // configuration file.
  void WriteSpecData();

  // --- Outer window geometry (see platform/qt/OuterSize.h) ----------------
  int OuterWidth() const;
  int OuterHeight() const;
  void SetOuterWidth(int width);
  void SetOuterHeight(int height);
  void SetOuterLeft(int left);
  void SetOuterTop(int top);

  // --- Display modes ---------------------------------------------------------
  // The three mode switches (the mode buttons' handlers; start-up calls them
  // too). Each runs its steps in its own order; see MainWindowModes.cpp.
  void WantSpectrumClick();
  void WantTimeClick();
  void WantSona();
  // Which of the three mode buttons is down (the authority for drawing,
  // processing and read-outs).
  ShownMode Shown() const;
  // Checks the settings window's button for `rate` (the lowest rate's for a
  // rate without one); a newly checked button runs its SampleClick.
  void SetSampleRate(std::uint16_t rate);
  // Runs on every size change and from each mode switch.
  void FormResize();

  // --- What the settings window asks of the analyser (AnalyserPorts) ------
  AnalyserState& State() override { return state_; }
  const AnalyserState& State() const { return state_; }
  void SetBW() override;
  void SelectBW() override;
  void SelectSampleRate(std::uint16_t rate) override;
  bool GetValues() override;
  // Capture restart at the rate just chosen. Without an open device there is
  // nothing to restart.
  void SamplerateChange() override;
  void DisplayCursorValue() override;
  void SetRefreshInterval(int ms) override;
  void SetRefreshTimerEnabled(bool enabled) override;

  // --- Handlers of the toolbar, the cursors and the refresh ---------------
  void OnbuttonClick();
  void fskbuttonClick();
  void cwbuttonClick();
  void SettingsClick();
  void Panel1MouseMove();
  void Panel3MouseMove();
  void Panel1Click();
  void SaveButtonClick();
  void OpenButtonClick();
  // Mouse on either image (SpecDisplay, CursorDisplay), x relative to it;
  // both start at the window's left edge, so x is a SpecDisplay x.
  // Left drags the mark, right the space, middle neither.
  void dMouseDown(Qt::MouseButton button, int x);
  void DisplayPanelMouseMove(int x);
  void dMouseUp(Qt::MouseButton button);
  // One arrow step of MarkUpDown or SpaceUpDown (the sender).
  void MarkUpDownClick(const UpDown* sender, UpDownButton direction);
  // One refresh of the picture shown (Timer1's handler).
  void Timer1Timer();

  // --- Controls, top to bottom ----------------------------------------------
  // Display area.
  ImageView* CursorDisplay;  // cursor strip over the picture: 1 px high, 10 in the sonagraph
  ImageView* SpecDisplay;    // the picture: spectrum, waveform or sonagraph
  Panel* Panel6;             // the cursor bar
  Panel* Panel3;             // the toolbar, below the cursor bar

  // Toolbar, left to right.
  SpeedButton* Specbutton;    // spectrum mode (one of the three mode buttons is down)
  SpeedButton* WaveButton;    // waveform mode
  SpeedButton* SonaButton;    // sonagraph mode
  SpeedButton* fskbutton;     // both cursors track the two strongest peaks (FSK)
  SpeedButton* cwbutton;      // the mark cursor tracks the strongest peak (Morse)
  SpeedButton* SpeedButton3;  // shows the settings window
  SpeedButton* SaveButton;    // saves the frozen picture; enabled only while frozen
  SpeedButton* OpenButton;    // opens a saved picture in the image viewer
  Panel* Panel1;              // link panel: the maker's name, its address under the mouse
  SpeedButton* MenuButton;    // opens the menu of shell/MainMenu.h
  SpeedButton* Onbutton;      // freeze: while down no buffer is processed
  Panel* Over;                // missed-buffer indicator: red while buffers come late

  // Cursor bar, left to right.
  Label* Label4;        // low end of the scale, always "0"
  UpDown* MarkUpDown;   // steps the mark cursor
  Panel* MarkLabel;     // mark read-out (green)
  Label* Label1;        // unit of the mark read-out: "hz" or "ms"
  Label* Label10;       // title of the middle read-out: "Shift" (Hz) or "Freq " (waveform)
  Panel* Panel5;        // middle read-out: the cursors' distance, or the waveform's frequency
  Label* Label5;        // unit of the middle read-out, always "Hz"
  UpDown* SpaceUpDown;  // steps the space cursor
  Panel* SpaceLabel;    // space read-out (red)
  Label* Label3;        // unit of the space read-out: "hz" or "ms"
  Label* MaxAudioFreq;  // high end of the scale, in Hz or ms

  Timer* Timer1;  // the refresh timer, disabled while the display follows every buffer

  // --- Features (features/Feature.h) -------------------------------------------
  // Adds a feature, called at its points after those added before. Before
  // FormCreate; it must outlive the window's last event.
  void AddFeature(Feature& feature) { features_.push_back(&feature); }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  friend class CapturePorts;
  friend class FeatureHostPorts;

  // The features' points (MainWindowFeatures.cpp).
  void LoadFeatureOptions();
  void FeatureSettingsRestored();
  void StoreFeatureOptions();
  BufferTap* FeatureTap();
  std::optional<PixelHzMap> FeatureCursorMap() const;
  // Hz between the bins shown: a feature's (Feature::TransformBinHz) or
  // HzPerBin.
  double ShownBinHz() const;
  void FeatureFileSaved(const std::filesystem::path& path);
  std::vector<Feature*> features_;
  QString baseCaption_;                      // the caption as built, before the features' parts
  std::map<QString, QString> captionParts_;  // by owner's key, in key order
  // A block fed by a feature (FeatureHost::FeedBlock).
  void FeedBlock(const std::int16_t* samples);
  // The rate of a source other than capture, which GetValues takes in place
  // of the checked rate button's (FeatureHost::SetSourceRate).
  std::optional<std::uint32_t> sourceRate_;

  // The first feature's writer of snapshots in a format of its own; nullptr:
  // none, the annotated bitmap is written.
  SnapshotWriter* FeatureSnapshotWriter() const;
  // What a snapshot in such a format shows (MainWindowSnapshot.cpp).
  SnapshotScene ShownScene() const;

  // Construction and placement (MainWindowLayout.cpp).
  void BuildToolbar();
  void BuildCursorBar();
  void BindHandlers();
  // Places the areas in the client rectangle, scrolled as the window's
  // scroll range requires.
  void ArrangeAreas();
  void SetCursorDisplayHeight(int height);
  // Any size, maximised and full-screen allowed (true), or the built limits
  // (false); see FeatureHost::SetFreeWindowSize.
  void SetFreeSize(bool free);
  // A feature's widget left of the freeze button, the maker's panel narrowed
  // for it; nullptr: none (see FeatureHost::ShowInToolbar).
  void ShowInToolbar(QWidget* widget);
  // Drawing at the screen's pace on (true) or off (false, as built); see
  // FeatureHost::SetScreenPaced.
  void SetScreenPaced(bool paced);

  // The window's outer size limits as built, in pixels.
  static constexpr int BuiltMinOuterWidth = 100;
  static constexpr int BuiltMinOuterHeight = 200;
  static constexpr int BuiltMaxOuterWidth = 520;
  static constexpr int BuiltMaxOuterHeight = 600;

  // Mode switches (MainWindowModes.cpp).
  void SwitchMode(const DisplayModeSwitch& to);
  void SetUnitLabels(const QString& unit);
  void SetTrackingEnabled(bool enabled);

  // Refresh and drawing (MainWindowRefresh.cpp).
  void RunTracking();
  void ClearDisplay(ImageView& image);
  void ClearSonaDisplay(ImageView& image);
  void DisplaySpectrum(ImageView& image);
  void DisplaySinewave();
  void DrawCursor(ImageView& image);
  void DrawSonagraph(const Polyline& points, std::int32_t limit);
  int ScreenFrameMs() const;
  void PacedRefresh();
  void ApplyScreenPace();

  // Cursors and snapshots (MainWindowCursors.cpp, MainWindowSnapshot.cpp).
  void CursorsMoved();
  void RedrawFrozenCursors();
  std::filesystem::path SnapshotFolder() const;

  // Start-up's two ways to its settings, and the modal error box.
  void ApplyDefaultSettings();
  void RestoreSettings();
  void ShowErrorBox(const QString& text);

  // The device's notifications, handed over by event(); and the binding of
  // the layer's descriptor and device failures to the lifecycle.
  void MMWimOpen(const WaveMessage& message);
  void MMWimClose(const WaveMessage& message);
  void MMWimData(const WaveMessage& message);
  void ConnectCapture();

  AnalyserState state_;
  TForm2* form2_ = nullptr;
  QWidget* content_;  // holds the four areas; scrolled horizontally
  QScrollBar* horzScroll_;
  int cursorDisplayHeight_ = 27;
  bool freeSize_ = false;            // SetFreeSize
  QPointer<QWidget> toolbarWidget_;  // ShowInToolbar

  std::filesystem::path programFolder_;
  ConfigPaths configPaths_;
  bool closed_ = false;
  // Capture. The ring is destroyed before the wave-input layer, so a device
  // still recording into it (a window destroyed without being closed) is
  // stopped first, by the destructor. The notifier goes with the window,
  // before the layer closes its descriptor.
  CapturePorts ports_{*this};
  WaveIn& waveIn_;
  WaveDev waveDev_;
  CaptureLifecycle lifecycle_;
  QSocketNotifier waveNotifier_;

  QtSnapshotDialogs qtDialogs_{this};
  SnapshotDialogs* snapshotDialogs_ = &qtDialogs_;
  std::optional<SnapshotSaver> saver_{std::in_place, qtDialogs_};
  std::filesystem::path snapshotFolder_;  // empty: the folder this process finds
  TEditForm* editForm_ = nullptr;
  WindowPlaces helperPlaces_{*this};

  // tavri.ini, where the features keep their options (MainWindowFeatures.cpp).
  ConfigPaths optionsPaths_;

  // Drawing at the screen's pace (PacedRefresh): a frame in ms while the
  // display follows every buffer (0 while the timer refreshes), the time
  // since the last refresh, and a refresh waiting for the frame's end.
  bool screenPaced_ = false;  // see FeatureHost::SetScreenPaced
  int framePace_ = 0;
  QElapsedTimer sinceRefresh_;
  QTimer refreshDue_;
};

}  // namespace tavri
