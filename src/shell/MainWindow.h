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
// MainWindowToolbar.cpp (freeze, tracking, settings and link handlers).

#include <QColor>
#include <QString>
#include <QWidget>

#include <cstdint>

#include "core/AnalyserState.h"
#include "core/Modes.h"

class QScrollBar;

namespace tavri {

class ImageView;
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
  TForm1();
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
};

}  // namespace tavri
