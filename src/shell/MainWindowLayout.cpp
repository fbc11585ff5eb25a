// TForm1: construction and placement of the areas, the toolbar and the
// cursor bar.

#include <QPainter>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>
#include <utility>

#include "core/ProgramCaption.h"
#include "display/Colours.h"
#include "features/Feature.h"
#include "features/FeatureHost.h"
#include "platform/qt/FormFont.h"
#include "platform/qt/ImageView.h"
#include "platform/qt/Label.h"
#include "platform/qt/NormalWindow.h"
#include "platform/qt/OuterSize.h"
#include "platform/qt/Panel.h"
#include "platform/qt/SpeedButton.h"
#include "platform/qt/Timer.h"
#include "platform/qt/UpDown.h"
#include "shell/MainMenu.h"
#include "shell/MainWindow.h"
#include "shell/ToolbarGlyphs.h"

namespace tavri {

namespace {

// The window scrolls its areas when the client area is narrower than this
// (the areas then keep this width). The window's vertical range (64 px) is
// always covered: the smallest client height (200 - 27) exceeds it even
// with the horizontal scroll bar shown, so no vertical scroll bar is needed.
constexpr int ScrollRangeWidth = 510;

constexpr int ToolbarHeight = 28;
// The maker's panel on the toolbar, moved left and narrowed (from x 228, 225
// wide) to make room for the menu button; the web address shown under the
// mouse still fits.
constexpr int MakerPanelLeft = 221;
constexpr int MakerPanelWidth = 212;
constexpr int CursorBarHeight = 27;

}  // namespace

TForm1::TForm1(WaveIn& waveIn)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      waveIn_(waveIn),
      waveDev_(waveIn_),
      lifecycle_(state_, waveIn_, waveDev_, ports_, ports_),
      waveNotifier_(waveIn_.NotifyFd(), QSocketNotifier::Read) {
  setWindowTitle(QString::fromLatin1(ProgramCaption));
  setFont(FormFont());

  content_ = new QWidget(this);
  horzScroll_ = new QScrollBar(Qt::Horizontal, this);
  horzScroll_->hide();
  connect(horzScroll_, &QScrollBar::valueChanged, this, [this](int offset) { content_->move(-offset, 0); });

  CursorDisplay = new ImageView(content_, ImageView::Fit::TopLeft);
  SpecDisplay = new ImageView(content_, ImageView::Fit::Stretch);
  SpecDisplay->OnPaintOver = [this](QPainter& painter) {
    const QImage& picture = SpecDisplay->Bitmap();
    for (Feature* feature : features_) feature->PaintOverlay(painter, picture.width(), picture.height());
  };

  Panel6 = new Panel(content_);
  Panel6->SetBevelInner(Bevel::Lowered);
  Panel3 = new Panel(content_);
  Panel3->SetBevelInner(Bevel::Raised);
  Panel6->setAccessibleName(QStringLiteral("Cursor bar"));
  Panel3->setAccessibleName(QStringLiteral("Toolbar"));

  BuildToolbar();
  BuildCursorBar();
  Timer1 = new Timer(this);
  BindHandlers();
  ConnectCapture();

  // Every area exists before the first size is set, so the resize handler
  // always finds them.
  SetOuterSizeLimits(*this, BuiltMinOuterWidth, BuiltMinOuterHeight, BuiltMaxOuterWidth, BuiltMaxOuterHeight);
  SetOuterLeft(281);
  SetOuterTop(138);
  SetOuterWidth(520);
  SetOuterHeight(207);
}

void TForm1::BuildToolbar() {
  auto button = [this](int x, const char* hint, const QIcon& glyph) {
    auto* made = new SpeedButton(Panel3);
    made->setGeometry(x, 3, 23, 23);
    made->SetHint(QString::fromLatin1(hint));
    made->setAccessibleName(QString::fromLatin1(hint).trimmed());  // the hint as built, without its keys
    made->SetGlyph(glyph);
    return made;
  };
  Specbutton = button(3, "Spectrum display", SpectrumGlyph());
  WaveButton = button(27, "Waveform display", WaveformGlyph());
  SonaButton = button(51, "Sonagraph display", SonagraphGlyph());
  for (SpeedButton* mode : {Specbutton, WaveButton, SonaButton}) {
    mode->SetGroupIndex(5);
  }
  Specbutton->SetDown(true);

  fskbutton = button(85, "Cursors track FSK ", FskGlyph());
  cwbutton = button(109, "Mark cursor tracks peak (Morse)", CwGlyph());
  for (SpeedButton* tracking : {fskbutton, cwbutton}) {
    tracking->SetGroupIndex(6);
    tracking->SetAllowAllUp(true);
  }

  SpeedButton3 = button(143, "Settings", SettingsGlyph());
  SaveButton = button(169, "Save image as Bitmap", SaveGlyph());
  SaveButton->setEnabled(false);
  OpenButton = button(194, "View saved image (Bitmap)", OpenGlyph());

  Panel1 = new Panel(Panel3);
  Panel1->setGeometry(MakerPanelLeft, 4, MakerPanelWidth, 21);
  Panel1->SetBevelInner(Bevel::Raised);
  Panel1->SetBevelOuter(Bevel::Lowered);
  QFont linkFont = font();
  linkFont.setBold(true);
  linkFont.setItalic(true);
  Panel1->setFont(linkFont);
  Panel1->SetFontColor(LinkGrey);
  Panel1->SetCaption(MakerName);

  MenuButton = button(436, "Menu", MenuGlyph());

  Onbutton = button(462, "Freeze display (to save image)", FreezeGlyph());
  Onbutton->SetGroupIndex(3);
  Onbutton->SetAllowAllUp(true);

  Over = new Panel(Panel3);
  Over->setGeometry(486, 3, 23, 23);
  Over->SetBevelOuter(Bevel::None);
  Over->SetBorderSingle(true);
  Over->setToolTip(QStringLiteral("Buffer Missed Indicator"));
  Over->setAccessibleName(Over->toolTip());
}

void TForm1::BuildCursorBar() {
  auto readout = [this](int x, int width, const QColor& text) {
    auto* panel = new Panel(Panel6);
    panel->setGeometry(x, 6, width, 18);
    panel->SetBevelOuter(Bevel::Lowered);
    panel->SetColor(Qt::white);
    panel->SetFontColor(text);
    panel->SetCaption(QStringLiteral("0000"));
    return panel;
  };
  auto arrows = [this](int x) {
    auto* upDown = new UpDown(Panel6);
    upDown->setGeometry(x, 6, 30, 18);
    return upDown;
  };
  auto label = [this](int x, const char* caption) { return new Label(QString::fromLatin1(caption), Panel6, x, 7); };

  Label4 = label(4, "0");
  MarkUpDown = arrows(105);
  MarkLabel = readout(136, 41, MarkColour);
  MarkLabel->setAccessibleName(QStringLiteral("Mark cursor"));
  Label1 = label(180, "Hz");
  Label10 = label(222, "Shift");
  Panel5 = readout(252, 51, Qt::black);
  Panel5->setAccessibleName(QStringLiteral("Shift"));
  Label5 = label(308, "Hz");
  SpaceUpDown = arrows(381);
  SpaceLabel = readout(412, 41, SpaceColour);
  SpaceLabel->setAccessibleName(QStringLiteral("Space cursor"));
  Label3 = label(456, "Hz");
  for (const auto& [arrows, cursor] :
       {std::pair{MarkUpDown, QStringLiteral("Mark cursor")}, std::pair{SpaceUpDown, QStringLiteral("Space cursor")}}) {
    arrows->setAccessibleName(cursor + QStringLiteral(" steps"));
    arrows->PreviousArrow()->setAccessibleName(cursor + QStringLiteral(" one pixel left"));
    arrows->NextArrow()->setAccessibleName(cursor + QStringLiteral(" one pixel right"));
  }
  MarkLabel->setAccessibleDescription(Label1->Caption());  // the unit, read after the value
  SpaceLabel->setAccessibleDescription(Label3->Caption());
  MaxAudioFreq = label(500, "0");
  MaxAudioFreq->SetRightJustify(true);
  // Right edge at the bar's last column: five digits then stay a space clear
  // of the unit label beside them ("Hz 12000", not "Hz12000").
  MaxAudioFreq->move(ScrollRangeWidth - 1 - MaxAudioFreq->width(), MaxAudioFreq->y());
}

void TForm1::BindHandlers() {
  // A spectrum or waveform refresh held back to the screen's pace; a
  // sonagraph gets its rows from the buffers alone.
  refreshDue_.setSingleShot(true);
  refreshDue_.setTimerType(Qt::PreciseTimer);
  connect(&refreshDue_, &QTimer::timeout, this, [this] {
    if (framePace_ > 0 && !state_.Closing && !SonaButton->Down()) Timer1Timer();
  });
  Specbutton->OnClick = [this] { WantSpectrumClick(); };
  WaveButton->OnClick = [this] { WantTimeClick(); };
  SonaButton->OnClick = [this] { WantSona(); };
  fskbutton->OnClick = [this] { fskbuttonClick(); };
  cwbutton->OnClick = [this] { cwbuttonClick(); };
  SpeedButton3->OnClick = [this] { SettingsClick(); };
  Onbutton->OnClick = [this] { OnbuttonClick(); };
  Panel1->OnClick = [this] { Panel1Click(); };
  Panel1->OnMouseMove = [this](int, int) { Panel1MouseMove(); };
  Panel3->OnMouseMove = [this](int, int) { Panel3MouseMove(); };
  Panel6->OnMouseMove = [this](int, int) { Panel3MouseMove(); };
  Timer1->OnTimer = [this] { Timer1Timer(); };
  for (ImageView* image : {CursorDisplay, SpecDisplay}) {
    image->OnMouseDown = [this](Qt::MouseButton button, int x, int) { dMouseDown(button, x); };
    image->OnMouseMove = [this](int x, int) { DisplayPanelMouseMove(x); };
    image->OnMouseUp = [this](Qt::MouseButton button, int, int) { dMouseUp(button); };
  }
  MarkUpDown->OnClick = [this](UpDownButton direction) { MarkUpDownClick(MarkUpDown, direction); };
  SpaceUpDown->OnClick = [this](UpDownButton direction) { MarkUpDownClick(SpaceUpDown, direction); };
  SaveButton->OnClick = [this] { SaveButtonClick(); };
  OpenButton->OnClick = [this] { OpenButtonClick(); };
  BuildMainMenu(*this);
}

int TForm1::OuterWidth() const {
  return tavri::OuterWidth(*this);
}
int TForm1::OuterHeight() const {
  return tavri::OuterHeight(*this);
}
void TForm1::SetOuterWidth(int width) {
  tavri::SetOuterWidth(*this, width);
}
void TForm1::SetOuterHeight(int height) {
  tavri::SetOuterHeight(*this, height);
}
void TForm1::SetOuterLeft(int left) {
  tavri::SetOuterLeft(*this, left);
}
void TForm1::SetOuterTop(int top) {
  tavri::SetOuterTop(*this, top);
}

void TForm1::resizeEvent(QResizeEvent*) {
  ArrangeAreas();
  FormResize();
}

// The minimum stays in both cases: below the scroll range's width the areas
// scroll as always. A size change is laid out at once, also while the window
// is hidden.
void TForm1::SetFreeSize(bool free) {
  if (free == freeSize_) return;
  freeSize_ = free;
  SetWindowStatesFree(*this, free);
  const QSize before = size();
  if (free) {
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  } else {
    SetOuterSizeLimits(*this, BuiltMinOuterWidth, BuiltMinOuterHeight, BuiltMaxOuterWidth, BuiltMaxOuterHeight);
  }
  ArrangeAreas();
  if (size() != before) FormResize();
}

// The maker's panel as built: 228..453, left of the freeze button at 462.
void TForm1::ShowInToolbar(QWidget* widget) {
  constexpr int PanelLeft = MakerPanelLeft;
  constexpr int PanelRight = MakerPanelLeft + MakerPanelWidth;
  constexpr int Gap = 4;
  if (toolbarWidget_ != nullptr && toolbarWidget_ != widget) toolbarWidget_->hide();
  toolbarWidget_ = widget;
  if (widget == nullptr) {
    Panel1->setGeometry(PanelLeft, 4, PanelRight - PanelLeft, 21);
    return;
  }
  const int width = std::min(widget->width(), FeatureHost::ToolbarWidgetMaxWidth);
  widget->setParent(Panel3);
  widget->setGeometry(PanelRight - width, 4, width, 21);
  Panel1->setGeometry(PanelLeft, 4, PanelRight - PanelLeft - width - Gap, 21);
  widget->show();
}

void TForm1::SetCursorDisplayHeight(int height) {
  cursorDisplayHeight_ = height;
  ArrangeAreas();
}

// Top to bottom: the cursor strip (its own height), the drawing image (the
// rest), the cursor bar and the toolbar, each as wide as the client area.
// Below the scroll range's width the areas keep that width and a horizontal
// scroll bar under them moves them.
void TForm1::ArrangeAreas() {
  const int clientWidth = width();
  int areaHeight = height();
  if (clientWidth < ScrollRangeWidth) {
    const int barHeight = horzScroll_->sizeHint().height();
    areaHeight -= barHeight;
    horzScroll_->setGeometry(0, areaHeight, clientWidth, barHeight);
    horzScroll_->setRange(0, ScrollRangeWidth - clientWidth);
    horzScroll_->setPageStep(clientWidth);
    horzScroll_->show();
  } else {
    horzScroll_->setValue(0);
    horzScroll_->hide();
  }
  const int areaWidth = std::max(clientWidth, ScrollRangeWidth);
  content_->setGeometry(-horzScroll_->value(), 0, areaWidth, areaHeight);

  const int bars = ToolbarHeight + CursorBarHeight;
  CursorDisplay->setGeometry(0, 0, areaWidth, cursorDisplayHeight_);
  SpecDisplay->setGeometry(0, cursorDisplayHeight_, areaWidth, std::max(0, areaHeight - bars - cursorDisplayHeight_));
  Panel6->setGeometry(0, areaHeight - bars, areaWidth, CursorBarHeight);
  Panel3->setGeometry(0, areaHeight - ToolbarHeight, areaWidth, ToolbarHeight);

  // The scale's high end stands at the right end of the display: at the
  // scroll range's last column as built, further right on a wider free-size
  // window (3 px from the edge, as at the built width of 512).
  const int scaleEnd = freeSize_ ? std::max(ScrollRangeWidth, areaWidth - 2) - 1 : ScrollRangeWidth - 1;
  MaxAudioFreq->move(scaleEnd - MaxAudioFreq->width(), MaxAudioFreq->y());
}

}  // namespace tavri
