/*
 * Remembers where helper windows sat and puts them back: Show registers a window by name, installs
 * this object as its event filter and places it; eventFilter and Show feed Remember, which stores
 * the outer frame's left and top in places_. The Read and Write functions move places_ through a
 * QSettings group.
 */
#include "platform/qt/WindowPlaces.h"

#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include <utility>

#include "platform/qt/OuterSize.h"

namespace tavri {
namespace {

// Keys are the group, a window name and Left or Top, e.g. Windows/SettingsLeft.
constexpr char Group[] = "Windows";
const QString LeftKey = QStringLiteral("Left");
const QString TopKey = QStringLiteral("Top");

bool PlacesAreOurs() {
  return PlatformReportsWindowPlace(QGuiApplication::platformName().toStdString());
}

void MoveFrame(QWidget& window, const PlaceRect& frame) {
  // Only left and top are applied; the size stays as it is.
  SetOuterLeft(window, frame.left);
  SetOuterTop(window, frame.top);
}

}  // namespace

std::vector<PlaceRect> AvailableScreenAreas() {
  std::vector<PlaceRect> areas;
  const QScreen* primary = QGuiApplication::primaryScreen();
  const auto add = [&areas](const QScreen* screen) {
    const QRect area = screen->availableGeometry();
    areas.push_back({area.x(), area.y(), area.width(), area.height()});
  };
  // The primary screen goes first, then every other screen once.
  if (primary != nullptr) add(primary);
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen != primary) add(screen);
  }
  return areas;
}

PlaceRect OuterFrame(const QWidget& window) {
  return {OuterLeft(window), OuterTop(window), OuterWidth(window), OuterHeight(window)};
}

bool KeepWindowOnScreen(QWidget& window, const std::vector<PlaceRect>& screens) {
  if (!PlacesAreOurs()) return false;
  const PlaceRect frame = OuterFrame(window);
  const PlaceRect kept = KeepOnScreen(frame, screens);
  // An unchanged frame already fits, so nothing moves and false is returned.
  if (kept == frame) return false;
  MoveFrame(window, kept);
  return true;
}

WindowPlaces::WindowPlaces(QWidget& mainWindow)
    : QObject(&mainWindow), main_(mainWindow), placesWindows_(PlacesAreOurs()) {}

void WindowPlaces::Show(const QString& name, QWidget& window) {
  // A window already registered keeps its first name and filter, whatever name this call passes.
  Helper* helper = Find(&window);
  if (helper == nullptr) {
    helpers_.push_back({name, &window});
    window.installEventFilter(this);
    helper = &helpers_.back();
  }
  if (window.isVisible()) {
    window.raise();
    window.activateWindow();
    return;
  }
  if (placesWindows_) {
    const std::vector<PlaceRect> screens = screenAreas_();
    const PlaceRect frame = OuterFrame(window);
    const auto remembered = places_.find(name);
    if (remembered != places_.end()) {
      // The remembered left and top take the window's current outer size before KeepOnScreen fits
      // them.
      MoveFrame(window,
                KeepOnScreen({remembered->second.left, remembered->second.top, frame.width, frame.height}, screens));
    } else {
      MoveFrame(window, PlaceBeside(OuterFrame(main_), {frame.width, frame.height}, screens));
    }
  }
  window.show();
  window.raise();
  window.activateWindow();
  // Recorded here because a move made while the window was hidden is not recorded by the filter.
  Remember(*helper);
}

WindowPlaceMap WindowPlaces::Places() const {
  return places_;
}

void WindowPlaces::SetPlaces(const WindowPlaceMap& places) {
  places_ = places;
}

// A move while hidden is the program's own, before a show; a hide (the
// window no longer counts as visible then) keeps the place it left.
bool WindowPlaces::eventFilter(QObject* watched, QEvent* event) {
  const bool moved = event->type() == QEvent::Move;
  if (moved || event->type() == QEvent::Hide) {
    if (const Helper* helper = Find(watched); helper != nullptr && (!moved || helper->window->isVisible())) {
      Remember(*helper);
    }
  }
  // Returning false lets every event go on to the window.
  return false;
}

WindowPlaces::Helper* WindowPlaces::Find(const QObject* window) {
  for (Helper& helper : helpers_) {
    if (helper.window == window) return &helper;
  }
  return nullptr;
}

// Where places are not the program's, the window's reported place is made
// up by the platform: the set one stays.
void WindowPlaces::Remember(const Helper& helper) {
  // window is a QPointer, so a deleted window reads as null and is skipped.
  if (!placesWindows_ || helper.window == nullptr) return;
  places_[helper.name] = {OuterLeft(*helper.window), OuterTop(*helper.window)};
}

WindowPlaceMap ReadWindowPlaces(const QSettings& settings) {
  WindowPlaceMap places;
  // The key Windows/SettingsLeft, with the prefix and Left cut off, gives the name Settings.
  const QString prefix = QString::fromLatin1(Group) + QLatin1Char('/');
  for (const QString& key : settings.allKeys()) {
    if (!key.startsWith(prefix) || !key.endsWith(LeftKey)) continue;
    const QString name = key.mid(prefix.size(), key.size() - prefix.size() - LeftKey.size());
    // An empty name, or one with a slash such as a deeper subgroup key, is skipped.
    if (name.isEmpty() || name.contains(QLatin1Char('/'))) continue;
    bool leftOk = false;
    bool topOk = false;
    // Trimmed text is parsed, so ' 620 ' counts; a missing Top key or a non-number drops the name.
    const int left = settings.value(key).toString().trimmed().toInt(&leftOk);
    const int top = settings.value(prefix + name + TopKey).toString().trimmed().toInt(&topOk);
    if (leftOk && topOk) places[name] = {left, top};
  }
  return places;
}

void WriteWindowPlaces(QSettings& settings, const WindowPlaceMap& places) {
  // Removing the group first drops names no longer in places.
  settings.remove(QString::fromLatin1(Group));
  settings.beginGroup(QString::fromLatin1(Group));
  for (const auto& [name, place] : places) {
    settings.setValue(name + LeftKey, place.left);
    settings.setValue(name + TopKey, place.top);
  }
  settings.endGroup();
}

WindowPlaceMap ReadWindowPlacesFile(const std::filesystem::path& file) {
  if (file.empty()) return {};
  const QSettings settings(QFile::decodeName(file.c_str()), QSettings::IniFormat);
  if (settings.status() != QSettings::NoError) return {};
  return ReadWindowPlaces(settings);
}

bool WriteWindowPlacesFile(const std::filesystem::path& file, const WindowPlaceMap& places) {
  if (file.empty()) return false;
  QSettings settings(QFile::decodeName(file.c_str()), QSettings::IniFormat);
  WriteWindowPlaces(settings, places);
  // sync writes at once so that status reports the outcome of the write.
  settings.sync();
  return settings.status() == QSettings::NoError;
}

}  // namespace tavri
