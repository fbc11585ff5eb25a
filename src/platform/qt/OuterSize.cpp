/*
 * Converts between the window's client geometry and the outer frame sizes the program states, by
 * adding or subtracting the fixed frame constants. The last place set is kept as a property on the
 * window, so reads on platforms that report no place return what was last written. Width and
 * height setters go through ResizeClient, which delivers the resize event at once even for a
 * hidden window.
 */
#include "platform/qt/OuterSize.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QWidget>

namespace tavri {

namespace {

// The place last set, kept on the window for platforms that cannot report it.
constexpr char SetLeftProperty[] = "tavriOuterLeft";
constexpr char SetTopProperty[] = "tavriOuterTop";

bool PlaceReported() {
  return PlatformReportsWindowPlace(QGuiApplication::platformName().toStdString());
}

int PlaceLastSet(const QWidget& window, const char* property, int reported) {
  const QVariant set = window.property(property);
  // Uses the reported coordinate when the platform reports places or when no place was ever set on
  // this window.
  return PlaceReported() || !set.isValid() ? reported : set.toInt();
}

void ResizeClient(QWidget& window, int clientWidth, int clientHeight) {
  const QSize before = window.size();
  window.resize(clientWidth, clientHeight);
  // Qt defers a hidden window's resize event. Sending it here and clearing the pending flag runs
  // the handler now and keeps Qt from sending it again at first show.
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
  return PlaceLastSet(window, SetLeftProperty, window.x());
}

int OuterTop(const QWidget& window) {
  return PlaceLastSet(window, SetTopProperty, window.y());
}

void SetOuterWidth(QWidget& window, int width) {
  ResizeClient(window, width - FrameExtraWidth, window.height());
}

void SetOuterHeight(QWidget& window, int height) {
  ResizeClient(window, window.width(), height - FrameExtraHeight);
}

void SetOuterLeft(QWidget& window, int left) {
  window.setProperty(SetLeftProperty, left);
  window.move(left, window.y());
}

void SetOuterTop(QWidget& window, int top) {
  window.setProperty(SetTopProperty, top);
  window.move(window.x(), top);
}

bool PlatformReportsWindowPlace(std::string_view platformName) {
  return !platformName.starts_with("wayland");
}

QSize NormalOuterSize(const QWidget& window) {
  QSize client = window.size();
  // A maximised or full-screen window reports the size it restores to, when Qt knows one.
  if ((window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0 && window.normalGeometry().isValid()) {
    client = window.normalGeometry().size();
  }
  return {client.width() + FrameExtraWidth, client.height() + FrameExtraHeight};
}

void SetOuterSizeLimits(QWidget& window, int minWidth, int minHeight, int maxWidth, int maxHeight) {
  window.setMinimumSize(minWidth - FrameExtraWidth, minHeight - FrameExtraHeight);
  window.setMaximumSize(maxWidth - FrameExtraWidth, maxHeight - FrameExtraHeight);
}

}  // namespace tavri
