#pragma once
// ImageView: a control showing a 32-bit-per-pixel bitmap (QImage::Format_RGB32,
// 4 bytes a pixel: blue, green, red, unused) that its owner draws into. The
// bitmap's size is independent of the control's: Fit::Stretch scales it to
// the control, Fit::TopLeft shows it at its own size from the top left, cut
// to the control. Drawing into Bitmap() does not repaint by itself: call
// Changed() afterwards.

#include <QImage>
#include <QWidget>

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

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Fit fit_;
  QImage bitmap_;
};

}  // namespace tavri
