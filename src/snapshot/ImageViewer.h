#pragma once
// TEditForm: the image viewer (EditForm). It shows one picture at its own
// size from the top left of its client area, under a menu "File" with the
// single item "Close". It is created hidden at start-up and lives until the
// program ends: closing it, by the menu or the close box, only hides it,
// and it keeps the last picture loaded. It never keeps the program running
// once the main window has closed.

#include <QImage>
#include <QMainWindow>

class QAction;
class QMenu;

namespace tavri {

class ImageView;

class TEditForm : public QMainWindow {
 public:
  TEditForm();

  // Replaces the picture shown; the window's size is left alone.
  void SetPicture(const QImage& picture);
  const QImage& Picture() const;

  // The show event: outer size := the picture's size plus 20 x 50, room for
  // the border, the caption and the menu.
  void FormShow();
  // The menu item "Close": hides the viewer.
  void Exit1Click();

  QMenu* FileMenu;
  QAction* Exit1;
  ImageView* Image1;

 protected:
  // A show that the program asks for runs FormShow; a window restored by
  // the desktop (from minimised) does not.
  void showEvent(QShowEvent* event) override;
};

}  // namespace tavri
