#include "snapshot/ImageViewer.h"

#include <QMenuBar>
#include <QShowEvent>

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

  FileMenu = menuBar()->addMenu(QStringLiteral("File"));
  Exit1 = FileMenu->addAction(QStringLiteral("Close"));
  connect(Exit1, &QAction::triggered, this, [this] { Exit1Click(); });

  Image1 = new ImageView(this, ImageView::Fit::TopLeft);
  setCentralWidget(Image1);

  SetOuterWidth(*this, InitialOuterWidth);
  SetOuterHeight(*this, InitialOuterHeight);
}

void TEditForm::SetPicture(const QImage& picture) {
  Image1->Bitmap() = picture;
  Image1->Changed();
}

const QImage& TEditForm::Picture() const { return Image1->Bitmap(); }

void TEditForm::FormShow() {
  SetOuterHeight(*this, Picture().height() + ExtraOuterHeight);
  SetOuterWidth(*this, Picture().width() + ExtraOuterWidth);
}

void TEditForm::Exit1Click() { hide(); }

void TEditForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

}  // namespace tavri
