#include "platform/qt/SpeedButton.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace tavri {

namespace {

// A button that is down shows a light face inside a dark frame two pixels
// wide. The style's own sunken face differs too little from a raised one to
// be told apart at a glance; this frame stands out from a raised face and
// from the toolbar around it by more than 3:1 in contrast, and the glyphs
// (dark or saturated lines) stay readable on the light face.
const QColor DownFace{214, 228, 247};
const QColor DownFrame{31, 78, 140};
constexpr int DownFrameWidth = 2;

void PaintDownFace(QPainter& painter, const QRect& rect) {
  painter.fillRect(rect, DownFrame);
  painter.fillRect(rect.adjusted(DownFrameWidth, DownFrameWidth, -DownFrameWidth, -DownFrameWidth), DownFace);
}

}  // namespace

SpeedButton::SpeedButton(QWidget* parent) : QToolButton(parent) {
  setFocusPolicy(Qt::NoFocus);
  setIconSize(QSize(16, 16));
}

void SpeedButton::SetGroupIndex(int groupIndex) {
  groupIndex_ = groupIndex;
  setCheckable(groupIndex != 0);
  if (groupIndex == 0) {
    setChecked(false);
  }
}

void SpeedButton::SetAllowAllUp(bool allowAllUp) {
  allowAllUp_ = allowAllUp;
}

void SpeedButton::SetDown(bool down) {
  if (groupIndex_ == 0 || down == isChecked()) {
    return;
  }
  if (!down && !allowAllUp_) {
    return;
  }
  setChecked(down);
  if (down) {
    ReleaseOthers();
  }
}

void SpeedButton::ReleaseOthers() {
  QWidget* owner = parentWidget();
  if (owner == nullptr) {
    return;
  }
  for (SpeedButton* other : owner->findChildren<SpeedButton*>(Qt::FindDirectChildrenOnly)) {
    if (other != this && other->groupIndex_ == groupIndex_) {
      other->setChecked(false);
    }
  }
}

void SpeedButton::nextCheckState() {
  SetDown(!isChecked());
  if (OnClick) {
    OnClick();
  }
}

void SpeedButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionToolButton option;
  initStyleOption(&option);
  option.icon = QIcon();
  option.text.clear();
  if (isChecked()) {
    PaintDownFace(painter, rect());
  } else {
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
  }

  QIcon::Mode mode = QIcon::Normal;
  if (!isEnabled()) {
    mode = QIcon::Disabled;
  } else if (isDown() && !isChecked()) {
    mode = QIcon::Active;
  }
  const QIcon::State state = isChecked() ? QIcon::On : QIcon::Off;
  const QPixmap glyph = icon().pixmap(iconSize(), devicePixelRatioF(), mode, state);
  if (glyph.isNull()) {
    return;
  }
  const QSize size = glyph.deviceIndependentSize().toSize();
  QPoint at((width() - size.width()) / 2, (height() - size.height()) / 2);
  if (isDown() || isChecked()) {
    at += QPoint(1, 1);  // a pressed face shifts its picture, as a sunken button does
  }
  painter.drawPixmap(at, glyph);
}

}  // namespace tavri
