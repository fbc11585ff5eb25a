#include "platform/qt/Panel.h"

#include <QMouseEvent>
#include <QPainter>

namespace tavri {

namespace {

// One pixel of bevel along the edges of rect, then rect shrinks by one:
// top and left in the first colour, right and bottom in the second.
void Frame(QPainter& painter, QRect& rect, const QColor& topLeft, const QColor& bottomRight) {
  if (rect.width() <= 0 || rect.height() <= 0) {
    return;
  }
  painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), topLeft);
  painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), topLeft);
  painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), bottomRight);
  painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), bottomRight);
  rect.adjust(1, 1, -1, -1);
}

}  // namespace

Panel::Panel(QWidget* parent)
    : QWidget(parent), color_(palette().color(QPalette::Button)), fontColor_(palette().color(QPalette::ButtonText)) {
  setMouseTracking(true);
}

void Panel::SetCaption(const QString& caption) {
  if (caption_ != caption) {
    caption_ = caption;
    update();
  }
}

void Panel::SetColor(const QColor& color) {
  color_ = color;
  update();
}

void Panel::SetFontColor(const QColor& color) {
  fontColor_ = color;
  update();
}

void Panel::SetBevelOuter(Bevel bevel) {
  outer_ = bevel;
  update();
}

void Panel::SetBevelInner(Bevel bevel) {
  inner_ = bevel;
  update();
}

void Panel::SetBorderSingle(bool single) {
  borderSingle_ = single;
  update();
}

void Panel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QRect rect = this->rect();
  if (borderSingle_) {
    Frame(painter, rect, Qt::black, Qt::black);
  }
  const QColor light = palette().color(QPalette::Light);
  const QColor shadow = palette().color(QPalette::Dark);
  auto bevel = [&](Bevel kind) {
    if (kind == Bevel::Raised) {
      Frame(painter, rect, light, shadow);
    } else if (kind == Bevel::Lowered) {
      Frame(painter, rect, shadow, light);
    }
  };
  bevel(outer_);
  bevel(inner_);
  painter.fillRect(rect, color_);
  if (!caption_.isEmpty()) {
    painter.setPen(fontColor_);
    painter.drawText(rect, static_cast<int>(Qt::AlignCenter | Qt::TextSingleLine), caption_);
  }
}

void Panel::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  const QPoint at = event->position().toPoint();
  if (OnMouseMove && childAt(at) == nullptr) {
    OnMouseMove(at.x(), at.y());
  }
}

void Panel::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() == Qt::LeftButton) {
    leftPressed_ = true;
  }
}

void Panel::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton || !leftPressed_) {
    return;
  }
  leftPressed_ = false;
  if (OnClick && rect().contains(event->position().toPoint())) {
    OnClick();
  }
}

}  // namespace tavri
