#include "platform/qt/ImageView.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

namespace tavri {

namespace {

bool Reported(Qt::MouseButton button) {
  return button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
}

// The left button holds the capture from its press to its release; the
// events of other buttons pressed meanwhile go to the capturing image too.
bool Captured(const QMouseEvent& event) {
  return event.button() == Qt::LeftButton || event.buttons().testFlag(Qt::LeftButton);
}

// The device image's size at `ratio`: the bitmap's times the ratio, rounded
// up so that at a fractional ratio it still covers the last logical pixel.
QSize DeviceSize(QSize logical, qreal ratio) {
  return QSize(static_cast<int>(std::ceil(logical.width() * ratio)),
               static_cast<int>(std::ceil(logical.height() * ratio)));
}

// The pieces a repaint of `region` goes in: the control's columns in slabs
// 32 pixels wide, each taking the rows the region spans there, neighbouring
// slabs joined where that adds little; the rectangle around them all when
// they are many (a trace jagged all along), as each piece costs a pass of
// the painting over it. They cover the region and do not overlap, so a
// repaint asked for in these pieces is clipped to each as a plain
// rectangle, which is what the painting's fast paths need (a region of many
// rectangles is far slower to fill or blend through).
std::vector<QRect> Pieces(const QRegion& region) {
  constexpr int Slab = 32;
  constexpr std::size_t MostPieces = 64;
  const QRect around = region.boundingRect();
  if (around.isEmpty()) return {};
  const int first = around.left() / Slab;
  std::vector<std::pair<int, int>> rows(static_cast<std::size_t>(around.right() / Slab - first + 1),
                                        {INT_MAX, INT_MIN});
  for (const QRect& part : region) {
    for (int slab = part.left() / Slab; slab <= part.right() / Slab; ++slab) {
      auto& [top, bottom] = rows[static_cast<std::size_t>(slab - first)];
      top = std::min(top, part.top());
      bottom = std::max(bottom, part.bottom());
    }
  }
  std::vector<QRect> pieces;
  QRect joined;
  long long joinedArea = 0;  // of the slabs' own rectangles
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto [top, bottom] = rows[i];
    if (top > bottom) continue;
    const int left = std::max((first + static_cast<int>(i)) * Slab, around.left());
    const int right = std::min((first + static_cast<int>(i) + 1) * Slab - 1, around.right());
    const QRect own(QPoint(left, top), QPoint(right, bottom));
    const QRect both = joined | own;
    const long long ownArea = static_cast<long long>(own.width()) * own.height();
    if (!joined.isNull() && static_cast<long long>(both.width()) * both.height() > (joinedArea + ownArea) * 5 / 4) {
      pieces.push_back(joined);
      joined = own;
      joinedArea = ownArea;
    } else {
      joined = both;
      joinedArea += ownArea;
    }
  }
  pieces.push_back(joined);
  if (pieces.size() > MostPieces) return {around};
  return pieces;
}

}  // namespace

ImageView::ImageView(QWidget* parent, Fit fit) : QWidget(parent), fit_(fit) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  due_.setSingleShot(true);
  due_.setTimerType(Qt::PreciseTimer);
  connect(&due_, &QTimer::timeout, this, [this] { RequestRepaint(); });
}

void ImageView::Changed() {
  if (paceMs_ <= 0 || !sincePaint_.isValid()) {
    RequestRepaint();
    return;
  }
  if (due_.isActive()) return;
  const qint64 since = sincePaint_.elapsed();
  if (since >= paceMs_) {
    RequestRepaint();
  } else {
    due_.start(static_cast<int>(paceMs_ - since));
  }
}

// A bitmap stretched to another size than the control's is repainted whole.
void ImageView::RequestRepaint() {
  const bool mapped = fit_ == Fit::TopLeft || bitmap_.size() == size();
  if (InStep() && mapped) {
    QRegion pieces;
    for (const QRect& piece : Pieces(changed_)) pieces += piece;
    update(pieces);
  } else {
    update();
  }
  changed_ = QRegion();
  if (!InStep()) tracked_ = false;
}

void ImageView::Draw(const QRegion& bounds, const std::function<void(QPainter& painter)>& draw) {
  const bool inStep = InStep();
  Draw(draw);
  Inked(bounds, inStep);
}

bool ImageView::Write(const QRegion& bounds, const std::function<void(QImage& bitmap)>& write) {
  if (devicePixelRatioF() > 1) return false;
  if (bitmap_.isNull()) return true;
  const bool inStep = InStep();
  device_ = QImage();
  matched_ = QImage();
  write(bitmap_);
  Inked(bounds, inStep);
  return true;
}

void ImageView::Inked(const QRegion& bounds, bool inStep) {
  if (!inStep || bitmap_.isNull()) return;
  const QRegion inside = bounds & QRect(QPoint(0, 0), bitmap_.size());
  changed_ += inside;
  inked_ += inside;
  Tracked();
}

void ImageView::Fill(const QRect& area, const QColor& colour) {
  const QRect whole(QPoint(0, 0), bitmap_.size());
  const QRect filled = area & whole;
  if (filled.isEmpty()) return;
  const bool inStep = InStep();
  if (filled == whole && inStep && colour == fillColour_) {
    const QRegion inked = inked_;
    if (!inked.isEmpty()) {
      Draw([&](QPainter& painter) {
        for (const QRect& place : inked) painter.fillRect(place, colour);
      });
    }
    changed_ += inked;
  } else {
    Draw([&](QPainter& painter) { painter.fillRect(filled, colour); });
    // Before the first record, anything may have been written.
    changed_ = inStep ? changed_ + filled : QRegion(whole);
    if (filled != whole) {
      if (!inStep) return;
      inked_ = colour == fillColour_ ? inked_ - filled : inked_ + filled;
      Tracked();
      return;
    }
    fillColour_ = colour;
  }
  inked_ = QRegion();
  Tracked();
}

void ImageView::SetRepaintPace(int ms) {
  paceMs_ = std::max(ms, 0);
}

void ImageView::ResizeBitmap(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (bitmap_.width() == width && bitmap_.height() == height) {
    return;
  }
  QImage resized(width, height, QImage::Format_RGB32);
  resized.fill(Qt::white);
  const int keepWidth = std::min(width, bitmap_.width());
  const int keepHeight = std::min(height, bitmap_.height());
  for (int row = 0; row < keepHeight; ++row) {
    std::copy_n(reinterpret_cast<const QRgb*>(bitmap_.constScanLine(row)), keepWidth,
                reinterpret_cast<QRgb*>(resized.scanLine(row)));
  }
  bitmap_ = std::move(resized);
  update();
}

// Each device pixel (dx, dy) shows logical pixel (dx / ratio, dy / ratio),
// rounded down. Only the logical pixels that differ from `matched` (the
// bitmap as the device image last showed it) are enlarged, so what was drawn
// at device resolution elsewhere stays; without a usable `matched` every
// pixel is.
void ImageView::ReadyDeviceImage(qreal ratio) {
  const QSize size = DeviceSize(bitmap_.size(), ratio);
  const bool sameGeometry = device_.size() == size && device_.devicePixelRatio() == ratio;
  if (sameGeometry && matched_.cacheKey() == bitmap_.cacheKey()) {
    return;
  }
  const bool partial = sameGeometry && matched_.size() == bitmap_.size();
  if (!sameGeometry) {
    device_ = QImage(size, QImage::Format_RGB32);
    device_.setDevicePixelRatio(ratio);
  }
  const int width = bitmap_.width();
  for (int dy = 0; dy < size.height(); ++dy) {
    const int y = std::min(static_cast<int>(dy / ratio), bitmap_.height() - 1);
    const auto* now = reinterpret_cast<const QRgb*>(bitmap_.constScanLine(y));
    const auto* before = partial ? reinterpret_cast<const QRgb*>(matched_.constScanLine(y)) : nullptr;
    auto* out = reinterpret_cast<QRgb*>(device_.scanLine(dy));
    for (int dx = 0; dx < size.width(); ++dx) {
      const int x = std::min(static_cast<int>(dx / ratio), width - 1);
      if (before == nullptr || now[x] != before[x]) {
        out[dx] = now[x];
      }
    }
  }
}

void ImageView::Draw(const std::function<void(QPainter& painter)>& draw) {
  if (bitmap_.isNull()) {
    return;
  }
  const qreal ratio = devicePixelRatioF();
  if (ratio <= 1) {
    device_ = QImage();
    matched_ = QImage();
    QPainter painter(&bitmap_);
    draw(painter);
    return;
  }
  ReadyDeviceImage(ratio);
  {
    QPainter painter(&bitmap_);
    draw(painter);
  }
  {
    QPainter painter(&device_);
    draw(painter);
  }
  matched_ = bitmap_;
}

const QImage* ImageView::DeviceImage() const {
  const qreal ratio = devicePixelRatioF();
  if (device_.isNull() || matched_.cacheKey() != bitmap_.cacheKey() || device_.devicePixelRatio() != ratio ||
      device_.size() != DeviceSize(bitmap_.size(), ratio)) {
    return nullptr;
  }
  return &device_;
}

// The device image, when in step, is drawn at its own resolution (it covers
// the bitmap's logical size); the bitmap otherwise, enlarged by the painter.
// A repaint of part of a control showing the bitmap at its own size goes
// rectangle by rectangle, each clipped to itself, so that both the picture
// and what is painted over it are copied or blended there only. Each clip
// is one rectangle wholly inside the repainted region: the painter clips to
// that region as well, and where the two together are not one rectangle
// every image drawn goes through the painting's general path, row by row
// and handed out to worker threads, many times dearer than the straight
// copy or blend of a rectangular clip. A piece the region covers only in
// part is therefore painted in the region's own rectangles.
void ImageView::paintEvent(QPaintEvent* event) {
  if (paceMs_ > 0 && sincePaint_.isValid() && sincePaint_.elapsed() < paceMs_) ++hurried_;
  sincePaint_.restart();
  ++repaints_;
  for (const QRect& part : event->region()) repaintedPixels_ += static_cast<long long>(part.width()) * part.height();
  QPainter painter(this);
  if (bitmap_.isNull()) {
    painter.fillRect(rect(), palette().color(QPalette::Window));
    return;
  }
  const QImage* device = DeviceImage();
  const QImage& shown = device != nullptr ? *device : bitmap_;
  const QRect picture(QPoint(0, 0), bitmap_.size());
  if (fit_ == Fit::Stretch && bitmap_.size() != size()) {
    painter.drawImage(rect(), shown);
    if (OnPaintOver) {
      painter.scale(static_cast<qreal>(width()) / bitmap_.width(), static_cast<qreal>(height()) / bitmap_.height());
      OnPaintOver(painter);
    }
    return;
  }
  const QRegion& region = event->region();
  if (fit_ == Fit::TopLeft && !picture.contains(region.boundingRect())) {
    painter.fillRect(rect(), palette().color(QPalette::Window));
  }
  const qreal ratio = shown.devicePixelRatio();
  const auto paint = [&](const QRect& place) {
    painter.setClipRect(place);
    painter.drawImage(QRectF(place), shown,
                      QRectF(place.x() * ratio, place.y() * ratio, place.width() * ratio, place.height() * ratio));
    if (OnPaintOver) OnPaintOver(painter);
  };
  for (const QRect& part : Pieces(region)) {
    const QRegion place = region & (part & picture);
    if (place.rectCount() == 1) {
      paint(place.boundingRect());
    } else {
      for (const QRect& rect : place) paint(rect);
    }
  }
}

// Qt sends every event to the widget a button was first pressed on until
// all buttons are up. Without the left button's capture such an event
// belongs where the mouse is: here, on another image of the window, or
// nowhere.
ImageView* ImageView::Receiver(const QMouseEvent& event, QPoint& at) {
  const QPoint local = event.position().toPoint();
  if (Captured(event) || rect().contains(local)) {
    at = local;
    return this;
  }
  const QPoint global = event.globalPosition().toPoint();
  QWidget* top = window();
  auto* under = dynamic_cast<ImageView*>(top->childAt(top->mapFromGlobal(global)));
  if (under != nullptr) {
    at = under->mapFromGlobal(global);
  }
  return under;
}

void ImageView::mousePressEvent(QMouseEvent* event) {
  QPoint at;
  ImageView* receiver = Receiver(*event, at);
  if (receiver != nullptr && Reported(event->button()) && receiver->OnMouseDown) {
    receiver->OnMouseDown(event->button(), at.x(), at.y());
  }
}

void ImageView::mouseMoveEvent(QMouseEvent* event) {
  QPoint at;
  ImageView* receiver = Receiver(*event, at);
  if (receiver != nullptr && receiver->OnMouseMove) {
    receiver->OnMouseMove(at.x(), at.y());
  }
}

void ImageView::mouseReleaseEvent(QMouseEvent* event) {
  QPoint at;
  ImageView* receiver = Receiver(*event, at);
  if (receiver != nullptr && Reported(event->button()) && receiver->OnMouseUp) {
    receiver->OnMouseUp(event->button(), at.x(), at.y());
  }
}

}  // namespace tavri
