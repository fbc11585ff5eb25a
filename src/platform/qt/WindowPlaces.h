#pragma once
// The places of the main window's helper windows (settings, options,
// measurements): each opens beside the main window the first time, not
// over its display, and afterwards where the user last had it, brought
// wholly onto a screen (a screen may have become smaller, or gone, since).
//
// A helper is known by a name ("Settings", "Options", "Measure"). Its place
// is remembered whenever it moves or hides while shown; Places() gives the
// remembered places and SetPlaces() takes them back, so that the owner can
// keep them in its options file, e.g. in tavri.ini (WriteWindowPlaces and
// ReadWindowPlaces do that part):
//
//   [Windows]
//   SettingsLeft=620
//   SettingsTop=100
//   OptionsLeft=...
//   OptionsTop=...
//   MeasureLeft=...
//   MeasureTop=...
//
// Places are the left and top of the outer frame, in the desktop's logical
// pixels (as OuterLeft/OuterTop read them; geometry/WindowPlacement.h).
//
// Where the platform does not let a program place its windows (Wayland),
// Show() only shows and raises the window, where the compositor puts it,
// and the places given by SetPlaces() are given back unchanged.

#include <QObject>
#include <QPointer>
#include <QString>

#include <filesystem>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "geometry/WindowPlacement.h"

class QSettings;
class QWidget;

namespace tavri {

struct WindowPlace {
  int left = 0;
  int top = 0;
  bool operator==(const WindowPlace&) const = default;
};

using WindowPlaceMap = std::map<QString, WindowPlace>;

// The screens' available areas, the primary screen's first.
std::vector<PlaceRect> AvailableScreenAreas();

// A window's outer frame: OuterLeft/OuterTop and OuterWidth/OuterHeight.
PlaceRect OuterFrame(const QWidget& window);

// Moves `window` so that its outer frame lies wholly on a screen
// (KeepOnScreen) when it does not; nothing where places are not the
// program's to set. Whether it moved.
bool KeepWindowOnScreen(QWidget& window, const std::vector<PlaceRect>& screens = AvailableScreenAreas());

class WindowPlaces : public QObject {
 public:
  explicit WindowPlaces(QWidget& mainWindow);

  // Shows `window` as the helper `name`: if it is shown already, it is only
  // raised; otherwise it goes to its remembered place made to fit on the
  // screens, or, with none remembered, beside the main window
  // (PlaceBeside), and is shown and raised. From the first call on, the
  // window's moves and hides update its place.
  void Show(const QString& name, QWidget& window);

  // The remembered places: those set, updated by the helpers shown since.
  WindowPlaceMap Places() const;
  // Replaces the remembered places (read from the options file at start).
  // A name's place is used at its window's next Show().
  void SetPlaces(const WindowPlaceMap& places);

  // Where the screens' available areas come from: AvailableScreenAreas()
  // unless replaced (tests give fixed screens).
  void SetScreenAreas(std::function<std::vector<PlaceRect>()> areas) { screenAreas_ = std::move(areas); }

  // Whether the program places its windows: false where the platform does
  // not let it (PlatformReportsWindowPlace of the Qt platform's name, read
  // when this is made); tests set it.
  void SetPlacesWindows(bool places) { placesWindows_ = places; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Helper {
    QString name;
    QPointer<QWidget> window;
  };

  Helper* Find(const QObject* window);
  void Remember(const Helper& helper);

  QWidget& main_;
  std::vector<Helper> helpers_;
  WindowPlaceMap places_;
  std::function<std::vector<PlaceRect>()> screenAreas_ = AvailableScreenAreas;
  bool placesWindows_;
};

// The [Windows] group of an options file: "<name>Left" and "<name>Top" for
// each place. Reading takes every name that has both keys as whole numbers
// and skips the rest; writing replaces the group.
WindowPlaceMap ReadWindowPlaces(const QSettings& settings);
void WriteWindowPlaces(QSettings& settings, const WindowPlaceMap& places);

// The same on the ini file at `file`, its other groups left as they are. An
// empty path, or a file that is missing or cannot be read, reads as no
// places; whether the write succeeded is returned.
WindowPlaceMap ReadWindowPlacesFile(const std::filesystem::path& file);
bool WriteWindowPlacesFile(const std::filesystem::path& file, const WindowPlaceMap& places);

}  // namespace tavri
