/*
 * Paints an optional black single border, then the outer and inner bevels, then the fill and a
 * centred one-line caption; each frame shrinks the area left for what follows. Moves over the
 * panel itself, not over its children, go to OnMouseMove, and a left press followed by a release
 * inside the panel calls OnClick. An accessibility factory, installed once, presents a panel as a
 * pane when it holds child widgets and as static text otherwise.
 */
#include "platform/qt/Panel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>

namespace tavri {

namespace {

class PanelAccessible : public QAccessibleWidget {
 public:
  explicit PanelAccessible(Panel* panel) : QAccessibleWidget(panel, QAccessible::StaticText) {}

  // A panel that holds controls (a toolbar, a bar of read-outs) is a pane.
  QAccessible::Role role() const override {
    return widget()->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly) != nullptr ? QAccessible::Pane
                                                                                           : QAccessible::StaticText;
  }

  QString text(QAccessible::Text kind) const override {
    const auto& panel = static_cast<const Panel&>(*widget());
    switch (kind) {
      // An explicit accessible name wins; otherwise the caption serves as both the name and the
      // value.
      case QAccessible::Name: return panel.accessibleName().isEmpty() ? panel.Caption() : panel.accessibleName();
      case QAccessible::Value: return panel.Caption();
      default: return QAccessibleWidget::text(kind);
    }
  }
};

// Panel has no meta-object of its own, so the factory is asked with
// "QWidget" and tells a panel by its type.
QAccessibleInterface* PanelFactory(const QString& /*key*/, QObject* object) {
  // Returning nullptr leaves every other object to Qt's other factories and built-in interfaces.
  if (auto* panel = dynamic_cast<Panel*>(object)) return new PanelAccessible(panel);
  return nullptr;
}

// One pixel of bevel along the edges of rect, then rect shrinks by one:
// top and left in the first colour, right and bottom in the second.
void Frame(QPainter& painter, QRect& rect, const QColor& topLeft, const QColor& bottomRight) {
  // An empty rect draws nothing and is not shrunk, so later frames and the fill see the same empty
  // area.
  if (rect.width() <= 0 || rect.height() <= 0) {
    return;
  }
  painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), topLeft);
  painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), topLeft);
  painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), bottomRight);
  painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), bottomRight);
  // Example: a 10 by 6 rect at (0,0) becomes 8 by 4 at (1,1) after one frame.
  rect.adjust(1, 1, -1, -1);
}

}  // namespace

Panel::Panel(QWidget* parent)
    : QWidget(parent), color_(palette().color(QPalette::Button)), fontColor_(palette().color(QPalette::ButtonText)) {
  setMouseTracking(true);
  // The function-local static runs the installation only when the first panel is built.
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(&PanelFactory);
    return true;
  }();
  (void)factoryInstalled;
}

void Panel::SetCaption(const QString& caption) {
  if (caption_ != caption) {
    caption_ = caption;
    update();
    // The value-change notice is skipped when no assistive tool is listening.
    if (QAccessible::isActive()) {
      QAccessibleValueChangeEvent changed(this, caption_);
      QAccessible::updateAccessibility(&changed);
    }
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
  // Only what the border and bevels left is filled, so the caption is centred inside the frames.
  painter.fillRect(rect, color_);
  if (!caption_.isEmpty()) {
    painter.setPen(fontColor_);
    painter.drawText(rect, static_cast<int>(Qt::AlignCenter | Qt::TextSingleLine), caption_);
  }
}

void Panel::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  const QPoint at = event->position().toPoint();
  // Positions covered by a child widget are not reported.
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
  // A release not paired with a left press on this panel is ignored. Releasing outside the panel
  // clears the press without clicking.
  if (event->button() != Qt::LeftButton || !leftPressed_) {
    return;
  }
  leftPressed_ = false;
  if (OnClick && rect().contains(event->position().toPoint())) {
    OnClick();
  }
}

}  // namespace tavri
