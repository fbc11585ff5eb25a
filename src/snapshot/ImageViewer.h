#pragma once
// TEditForm: the image viewer (EditForm). It shows one picture at its own
// size from the top left of its client area, under a menu "File" with the
// single item "Close" (keys Ctrl+W and Escape, mnemonics Alt+F, C); a
// picture larger than the client area scrolls. It is created hidden at
// start-up and lives until the program ends: closing it, by the menu, its
// keys or the close box, only hides it, and it keeps the last picture
// loaded. It never keeps the program running once the main window has
// closed.

#include <QImage>
#include <QMainWindow>

class QAction;
class QMenu;
class QScrollArea;

namespace tavri {

class ImageView;

class TEditForm : public QMainWindow {
 public:
  TEditForm();

  // Replaces the picture shown; the window's size is left alone.
  void SetPicture(const QImage& picture);
  const QImage& Picture() const;

  // The show event: outer size := the picture's size plus 20 x 50, room for
  // the border, the caption and the menu, but no larger than the screen's
  // available area (the picture then scrolls, and the other side grows by
  // the scroll bar's thickness, so that a thin picture is not hidden).
  void FormShow();
  // The menu item "Close": hides the viewer.
  void Exit1Click();

  QMenu* FileMenu;
  QAction* Exit1;
  QScrollArea* Scroller;  // the client area, holding Image1
  ImageView* Image1;

 protected:
  // A show that the program asks for runs FormShow; a window restored by
  // the desktop (from minimised) does not.
  void showEvent(QShowEvent* event) override;
};

}  // namespace tavri
