#include "snapshot/ImageViewer.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>

#include <algorithm>
#include <limits>

#include "platform/qt/FormFont.h"
#include "platform/qt/ImageView.h"
#include "platform/qt/OuterSize.h"

namespace tavri {
namespace {

constexpr int InitialOuterWidth = 500;
constexpr int InitialOuterHeight = 250;
constexpr int ExtraOuterWidth = 20;
constexpr int ExtraOuterHeight = 50;

}  // namespace

TEditForm::TEditForm()
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral("Tavri Image Viewer"));
  setFont(FormFont());
  // The main window alone decides when the program ends.
  setAttribute(Qt::WA_QuitOnClose, false);

  FileMenu = menuBar()->addMenu(QStringLiteral("&File"));
  Exit1 = FileMenu->addAction(QStringLiteral("&Close"));
  Exit1->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::Key_Escape)});
  addAction(Exit1);  // the keys work while the menu is closed
  connect(Exit1, &QAction::triggered, this, [this] { Exit1Click(); });

  // The picture fills the client area; when it is larger (the window is
  // never made larger than the screen), the client area scrolls over it.
  Scroller = new QScrollArea(this);
  Scroller->setFrameShape(QFrame::NoFrame);
  Scroller->setWidgetResizable(true);
  Scroller->setMinimumSize(1, 1);  // not the scroll bars' size: small pictures get small windows
  Image1 = new ImageView(Scroller, ImageView::Fit::TopLeft);
  Scroller->setWidget(Image1);
  setCentralWidget(Scroller);

  SetOuterWidth(*this, InitialOuterWidth);
  SetOuterHeight(*this, InitialOuterHeight);
}

void TEditForm::SetPicture(const QImage& picture) {
  Image1->Bitmap() = picture;
  Image1->setMinimumSize(picture.size());
  Image1->Changed();
}

const QImage& TEditForm::Picture() const {
  return Image1->Bitmap();
}

void TEditForm::FormShow() {
  const QScreen* shownOn = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  constexpr int Unlimited = std::numeric_limits<int>::max();
  const QSize room = shownOn != nullptr ? shownOn->availableGeometry().size() : QSize(Unlimited, Unlimited);
  // A side cut to the room scrolls, and its scroll bar takes its
  // thickness from the other side: that side grows by it (within the room),
  // so that a thin picture (3000 x 2, say) stays in view above or beside
  // the bar. The bar may in turn make the other side too large for the room.
  const int bar = Scroller->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Scroller);
  int width = Picture().width() + ExtraOuterWidth;
  int height = Picture().height() + ExtraOuterHeight;
  const bool across = width > room.width();
  if (across) height += bar;
  const bool down = height > room.height();
  if (down) width += bar;
  if (down && !across && width > room.width()) height += bar;
  SetOuterHeight(*this, std::min(height, room.height()));
  SetOuterWidth(*this, std::min(width, room.width()));
}

void TEditForm::Exit1Click() {
  hide();
}

void TEditForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

}  // namespace tavri
