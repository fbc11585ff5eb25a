#pragma once
// ImageView: a control showing a 32-bit-per-pixel bitmap (QImage::Format_RGB32,
// 4 bytes a pixel: blue, green, red, unused) that its owner draws into. The
// bitmap's size is independent of the control's: Fit::Stretch scales it to
// the control, Fit::TopLeft shows it at its own size from the top left, cut
// to the control. Drawing into Bitmap() does not repaint by itself: call
// Changed() afterwards.
//
// Mouse events are reported with x and y relative to the image that gets
// them, and only for the left, right and middle buttons. They follow the
// desktop rules the program was made for, not Qt's implicit grab: only the
// left button captures the mouse, so while it is held the image it was
// pressed on gets every move and the release, wherever the mouse is. With
// any other button (or none) an event goes to the image of the same window
// under the mouse, this one or another, and is lost when the mouse is over
// no image. Moves are reported with no button held as well.

#include <QImage>
#include <QWidget>

#include <functional>

class QMouseEvent;

namespace tavri {

class ImageView : public QWidget {
 public:
  enum class Fit { Stretch, TopLeft };

  ImageView(QWidget* parent, Fit fit);

  QImage& Bitmap() { return bitmap_; }
  const QImage& Bitmap() const { return bitmap_; }

  // New bitmap size in pixels (negative counts as 0). The part that old and
  // new sizes share keeps its pixels; the rest is white.
  void ResizeBitmap(int width, int height);
  void Changed() { update(); }

  std::function<void(Qt::MouseButton button, int x, int y)> OnMouseDown;
  std::function<void(int x, int y)> OnMouseMove;
  std::function<void(Qt::MouseButton button, int x, int y)> OnMouseUp;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // The image an event received here belongs to, and the event's position
  // there; nullptr when it belongs to no image.
  ImageView* Receiver(const QMouseEvent& event, QPoint& at);

  Fit fit_;
  QImage bitmap_;
};

}  // namespace tavri
