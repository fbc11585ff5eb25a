#include "platform/qt/OuterSize.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QWidget>

namespace tavri {

namespace {

void ResizeClient(QWidget& window, int clientWidth, int clientHeight) {
  const QSize before = window.size();
  window.resize(clientWidth, clientHeight);
  if (!window.isVisible() && window.size() != before) {
    QResizeEvent event(window.size(), before);
    QCoreApplication::sendEvent(&window, &event);
    window.setAttribute(Qt::WA_PendingResizeEvent, false);
  }
}

}  // namespace

int OuterWidth(const QWidget& window) {
  return window.width() + FrameExtraWidth;
}

int OuterHeight(const QWidget& window) {
  return window.height() + FrameExtraHeight;
}

int OuterLeft(const QWidget& window) {
  return window.x();
}

int OuterTop(const QWidget& window) {
  return window.y();
}

void SetOuterWidth(QWidget& window, int width) {
  ResizeClient(window, width - FrameExtraWidth, window.height());
}

void SetOuterHeight(QWidget& window, int height) {
  ResizeClient(window, window.width(), height - FrameExtraHeight);
}

void SetOuterLeft(QWidget& window, int left) {
  window.move(left, window.y());
}

void SetOuterTop(QWidget& window, int top) {
  window.move(window.x(), top);
}

void SetOuterSizeLimits(QWidget& window, int minWidth, int minHeight, int maxWidth, int maxHeight) {
  window.setMinimumSize(minWidth - FrameExtraWidth, minHeight - FrameExtraHeight);
  window.setMaximumSize(maxWidth - FrameExtraWidth, maxHeight - FrameExtraHeight);
}

}  // namespace tavri
