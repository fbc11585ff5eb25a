#pragma once
// TForm1: the main window, which is the analyser. It owns the analyser state
// and every control of the display area, the toolbar and the cursor bar, and
// its methods are the handlers and working routines of the display modes,
// the rate and bandwidth memory, the refresh and the link panel.
//
// The settings window (TForm2) is created after this window and attached
// with AttachSettingsWindow; until then FormResize does only its bitmap work.
// The mode switches, GetValues, SetSampleRate, SetBW, SelectBW and the
// refresh need it attached.
//
// Split by responsibility: MainWindowLayout.cpp (construction, placement),
// MainWindowModes.cpp (mode switches, rate and bandwidth memory, scales,
// resize), MainWindowRefresh.cpp (refresh, drawing, read-outs),
// MainWindowToolbar.cpp (freeze, tracking, settings and link handlers),
// MainWindowCapture.cpp (device notifications, capture restart, the ports
// of the capture code), MainWindowStartup.cpp (FormCreate),
// MainWindowShutdown.cpp (close and the settings record).
//
// Capture: the window is given the sound source (a WaveBackend) and owns the
// wave-input layer over it, the capture ring and the capture lifecycle. The
// layer's notifications arrive as WaveEvents in the window's event queue.

#include <QColor>
#include <QSocketNotifier>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "capture/CaptureLifecycle.h"
#include "capture/WaveDev.h"
#include "core/AnalyserState.h"
#include "core/Modes.h"
#include "platform/audio/WaveIn.h"
#include "platform/qt/UpDown.h"
#include "settings/ConfigLocation.h"
#include "shell/CapturePorts.h"
#include "snapshot/SnapshotDialogs.h"
#include "snapshot/SnapshotSaver.h"

class QScrollBar;

namespace tavri {

class ImageView;
class TEditForm;
class Label;
class Panel;
class RadioButton;
class SpeedButton;
class TForm2;
class Timer;
class UpDown;

// The link panel's caption and text colour as built, and its colour while it
// shows LinkAddress.
inline const QString MakerName = QStringLiteral("Kovane Software");
inline const QColor LinkGrey{128, 128, 128};
inline const QColor LinkBlue{0, 0, 255};

class TForm1 : public QWidget {
 public:
  // `backend` is the sound source (PortAudio in the program, simulated in
  // tests); it must outlive the window. A device still open when the window
  // is destroyed is stopped and closed first.
  explicit TForm1(WaveBackend& backend);
  ~TForm1() override;

  void AttachSettingsWindow(TForm2* settings) { form2_ = settings; }
  AnalyserState& State() { return state_; }
  const AnalyserState& State() const { return state_; }

  // The maker's web address, opened by a click on the link panel and shown
  // on it while the mouse is over it.
  QString LinkAddress = QStringLiteral("https://www.kovanesoftware.com");

  // Outer window geometry (see platform/qt/OuterSize.h).
  int OuterWidth() const;
  int OuterHeight() const;
  void SetOuterWidth(int width);
  void SetOuterHeight(int height);
  void SetOuterLeft(int left);
  void SetOuterTop(int top);

  // Display modes.
  void WantSpectrumClick();
  void WantTimeClick();
  void WantSona();
  // Which of the three mode buttons is down (the authority for drawing,
  // processing and read-outs).
  ShownMode Shown() const;

  // Rate and bandwidth memory of the current mode (SpecData.Mode).
  void SetSampleRate(std::uint16_t rate);
  void SelectSampleRate(std::uint16_t rate);
  void SetBW();
  void SelectBW();
  // Rate from the checked rate button, bandwidth memory, scales and the
  // MaxAudioFreq label. Always returns true.
  bool GetValues();
  // Capture restart at the rate just chosen (sender: the rate button).
  // Without an open device there is nothing to restart.
  void SamplerateChange(RadioButton* sender);

  void FormResize();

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

  // The device's notifications, handed over by event().
  void MMWimOpen(const WaveMessage& message);
  void MMWimClose(const WaveMessage& message);
  void MMWimData(const WaveMessage& message);

  // The device error box: shows the text modally with one "OK" button and
  // returns when it is pressed. Tests put an answer of their own here.
  std::function<void(const QString& text)> DeviceErrorBox = [this](const QString& text) { ShowErrorBox(text); };
  // The folder the configuration file belongs to, in place of the program's
  // own folder; for tests, and only before FormCreate.
  void SetProgramFolder(const std::filesystem::path& folder) { programFolder_ = folder; }

  // Toolbar handlers.
  void OnbuttonClick();
  void fskbuttonClick();
  void cwbuttonClick();
  void SettingsClick();
  void Panel1MouseMove();
  void Panel3MouseMove();
  void Panel1Click();

  // Refresh and drawing.
  void Timer1Timer();
  void ClearDisplay(ImageView& image);
  void ClearSonaDisplay(ImageView& image);
  void DisplaySpectrum(ImageView& image);
  void DisplaySinewave();
  void DrawCursor(ImageView& image);
  void DrawSonagraph(const Polyline& points, std::int32_t limit);
  void DisplayCursorValue();

  // Display area.
  ImageView* CursorDisplay;
  ImageView* SpecDisplay;
  Panel* Panel6;  // cursor bar
  Panel* Panel3;  // toolbar

  // Toolbar.
  SpeedButton* Specbutton;
  SpeedButton* WaveButton;
  SpeedButton* SonaButton;
  SpeedButton* fskbutton;
  SpeedButton* cwbutton;
  SpeedButton* SpeedButton3;
  SpeedButton* SaveButton;
  SpeedButton* OpenButton;
  Panel* Panel1;  // link panel
  SpeedButton* Onbutton;
  Panel* Over;

  // Cursor bar.
  Label* Label4;
  UpDown* MarkUpDown;
  Panel* MarkLabel;
  Label* Label1;
  Label* Label10;
  Panel* Panel5;
  Label* Label5;
  UpDown* SpaceUpDown;
  Panel* SpaceLabel;
  Label* Label3;
  Label* MaxAudioFreq;

  Timer* Timer1;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void BuildToolbar();
  void BuildCursorBar();
  void BindHandlers();
  // Places the areas in the client rectangle, scrolled as the window's
  // scroll range requires; see MainWindowLayout.cpp.
  void ArrangeAreas();
  void SetCursorDisplayHeight(int height);
  void SetUnitLabels(const QString& unit);
  void SetTrackingEnabled(bool enabled);
  void RunTracking();

  AnalyserState state_;
  TForm2* form2_ = nullptr;
  QWidget* content_;          // holds the four areas; scrolled horizontally
  QScrollBar* horzScroll_;
  int cursorDisplayHeight_ = 27;

  // Start-up's two ways to its settings, and the modal error box.
  void ApplyDefaultSettings();
  void RestoreSettings();
  void ShowErrorBox(const QString& text);
  // Binds the layer's descriptor and device failures to the lifecycle.
  void ConnectCapture();

  friend class CapturePorts;
  std::filesystem::path programFolder_;
  ConfigPaths configPaths_;
  bool closed_ = false;
  // Capture. The ring is destroyed before the wave-input layer, so a device
  // still recording into it (a window destroyed without being closed) is
  // stopped first, by the destructor. The notifier is declared after the
  // layer, so it stops watching the layer's descriptor before that closes.
  CapturePorts ports_{*this};
  WaveIn waveIn_;
  WaveDev waveDev_;
  CaptureLifecycle lifecycle_;
  QSocketNotifier waveNotifier_;

  // Cursors and snapshots.
  // MainWindowCursors.cpp (mouse and arrow handlers), MainWindowSnapshot.cpp
  // (save and open buttons).
 public:
  // Mouse on either image (SpecDisplay, CursorDisplay), x relative to it;
  // both start at the window's left edge, so x is a SpecDisplay x.
  // Left drags the mark, right the space, middle neither.
  void dMouseDown(Qt::MouseButton button, int x);
  void DisplayPanelMouseMove(int x);
  void dMouseUp(Qt::MouseButton button);
  // One arrow step of MarkUpDown or SpaceUpDown (the sender).
  void MarkUpDownClick(const UpDown* sender, UpDownButton direction);

  void SaveButtonClick();
  void OpenButtonClick();
  // The image viewer (EditForm), created after this window; the open button
  // needs it.
  void AttachImageViewer(TEditForm* viewer) { editForm_ = viewer; }
  // The dialogs and the folder of the snapshot handlers, in place of the Qt
  // dialogs and the folder this process finds (SnapshotFolderForThisProcess).
  // The save dialog then starts again from "Untitled".
  void UseSnapshotDialogs(SnapshotDialogs& dialogs, std::filesystem::path folder);

 private:
  void CursorsMoved();
  void RedrawFrozenCursors();
  std::filesystem::path SnapshotFolder() const;

  QtSnapshotDialogs qtDialogs_{this};
  SnapshotDialogs* snapshotDialogs_ = &qtDialogs_;
  std::optional<SnapshotSaver> saver_{std::in_place, qtDialogs_};
  std::filesystem::path snapshotFolder_;  // empty: the folder this process finds
  TEditForm* editForm_ = nullptr;
};

}  // namespace tavri
