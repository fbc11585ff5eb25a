#pragma once
// ImageView: a control showing a 32-bit-per-pixel bitmap (QImage::Format_RGB32,
// 4 bytes a pixel: blue, green, red, unused) that its owner draws into. The
// bitmap's size is independent of the control's: Fit::Stretch scales it to
// the control, Fit::TopLeft shows it at its own size from the top left, cut
// to the control. Drawing into Bitmap() does not repaint by itself: call
// Changed() afterwards.
//
// The bitmap is in logical pixels and is the authority on what the image
// holds: what is read back, saved or frozen is its content. On a screen with
// a device pixel ratio above 1 the view also keeps a device-resolution image
// (its size the bitmap's times the ratio), so that lines can be drawn there
// one device pixel wide instead of enlarged pixel by pixel: drawing through
// Draw() goes on both, and the view shows the device image as long as
// nothing else has changed the bitmap since; otherwise it shows the bitmap
// enlarged, and the next Draw() first enlarges into the device image the
// pixels changed meanwhile (and only those). At a ratio of 1 there is no
// device image and Draw() paints the bitmap alone.
//
// The view repaints only what changed where it can tell: drawings through
// Draw() with bounds, and Fill(), name the rectangles they change, and
// while nothing else has written the bitmap since (QImage::cacheKey()
// says so), Changed() repaints just those. Any other write (Draw() without
// bounds, bits(), a new bitmap) makes Changed() repaint the whole control.
// Likewise the view keeps where drawings with bounds have inked the bitmap
// since it was last filled whole with one colour, so that the next whole
// fill in that colour need only cover those places again.
//
// Mouse events are reported with x and y relative to the image that gets
// them, in logical pixels, and only for the left, right and middle buttons.
// They follow the desktop rules the program was made for, not Qt's implicit
// grab: only the left button captures the mouse, so while it is held the
// image it was pressed on gets every move and the release, wherever the
// mouse is. With any other button (or none) an event goes to the image of
// the same window under the mouse, this one or another, and is lost when the
// mouse is over no image. Moves are reported with no button held as well.

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <functional>

class QMouseEvent;
class QPainter;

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
  // Asks for a repaint of the control. With a pace set (SetRepaintPace) the
  // repaint comes at once when the last one is at least that long ago, and
  // otherwise once it is: what changes meanwhile reaches the screen in that
  // one repaint. The bitmap holds every change at once either way.
  void Changed();
  // The shortest time between two repaints that Changed() asks for, in
  // milliseconds; 0 (as built): none, each Changed() repaints. A repaint
  // waiting for its turn stays due when the pace changes.
  void SetRepaintPace(int ms);
  int RepaintPace() const { return paceMs_; }
  // Repaints so far, and those of them that came sooner than the pace
  // after the one before (a repaint asked for other than by Changed()).
  long long Repaints() const { return repaints_; }
  long long HurriedRepaints() const { return hurried_; }
  // The control's pixels repainted so far, summed over the repaints.
  long long RepaintedPixels() const { return repaintedPixels_; }

  // Draw() changing only the pixels inside `bounds` (logical pixels; a
  // drawing outside them is a fault of the caller's): those are inked, and
  // repainted at the next Changed().
  void Draw(const QRegion& bounds, const std::function<void(QPainter& painter)>& draw);
  // Writes the bitmap's pixels directly: `write` changes only the pixels
  // inside `bounds`, as Draw() with bounds does, and is called only where
  // the bitmap is all there is to draw on (a device pixel ratio of 1).
  // Returns false, having called nothing, where the view keeps a device
  // image: the caller then draws through Draw().
  bool Write(const QRegion& bounds, const std::function<void(QImage& bitmap)>& write);
  // `area` (logical pixels) filled with the opaque `colour`, on the bitmap
  // and the device image. Filling the whole bitmap in the colour of its
  // last whole fill covers only the places inked since, as long as the
  // bitmap has been drawn only with bounds since then.
  void Fill(const QRect& area, const QColor& colour);

  // Calls `draw` with a painter on the bitmap and then, when the screen's
  // device pixel ratio is above 1, with a painter on the device image; both
  // painters take logical pixel coordinates (the second one scaled by the
  // ratio), so `draw` states its drawing once. A device image out of step
  // with the bitmap is first brought into step (see above). Does not
  // repaint: call Changed() afterwards.
  void Draw(const std::function<void(QPainter& painter)>& draw);

  // The device-resolution image when it shows what the bitmap holds, drawn
  // at the control's current device pixel ratio; nullptr otherwise (always
  // at a ratio of 1). This is what the control paints in place of the bitmap.
  const QImage* DeviceImage() const;

  // Called at every repaint after the picture is shown, with a painter in
  // the bitmap's logical pixels (scaled to the control for Fit::Stretch):
  // what it draws is on the screen only, never in the bitmap.
  std::function<void(QPainter& painter)> OnPaintOver;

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

  // Makes the device image at `ratio` (> 1) show the bitmap.
  void ReadyDeviceImage(qreal ratio);
  // True while the bitmap has been written only through Draw() with bounds
  // and Fill() since their last record (Tracked()).
  bool InStep() const { return tracked_ && bitmap_.cacheKey() == trackedKey_; }
  void Tracked() {
    tracked_ = true;
    trackedKey_ = bitmap_.cacheKey();
  }
  // Asks Qt to repaint what changed since the last request.
  void RequestRepaint();
  // After a write inside `bounds`: records it as changed and inked when
  // the bitmap was in step (`inStep`) before the write.
  void Inked(const QRegion& bounds, bool inStep);

  Fit fit_;
  QImage bitmap_;
  // At a ratio above 1 only: the bitmap at device resolution, and a shared
  // copy of the bitmap as it was when the two last showed the same picture.
  // Every write to the bitmap (QPainter, bits(), scanLine(), fill()) detaches
  // it from that copy and changes its cacheKey(), so a write past Draw()
  // puts the device image out of step, and the copy tells which pixels it
  // changed.
  QImage device_;
  QImage matched_;

  // What changed since the last repaint was asked for, what drawings have
  // inked since the last whole fill (in fillColour_), both in logical
  // pixels, while InStep().
  bool tracked_ = false;
  qint64 trackedKey_ = 0;
  QRegion changed_;
  QRegion inked_;
  QColor fillColour_;

  int paceMs_ = 0;
  QElapsedTimer sincePaint_;  // since the last repaint; invalid before the first
  QTimer due_;                // a paced repaint waiting for its turn
  long long repaints_ = 0;
  long long hurried_ = 0;
  long long repaintedPixels_ = 0;
};

}  // namespace tavri
