#pragma once
// A main window of any size, as a feature: the [Display] FreeSize option
// (default off), its check box "Any window size" in the options window, and
// F11 for full screen.
//
// While it is on the main window has no maximum size (its minimum stays),
// can be maximised and shown full-screen, and its display areas span the
// whole client area, their bitmaps as large as they are. F11 shows the
// window full-screen and F11 again, or Escape, returns it to the state it
// had (normal or maximised). While it is off (as built) the window keeps the
// built size limits and layout, and F11 and Escape do nothing there.
//
// The size kept across runs: the settings record (tavri.cfg) holds the
// window's normal size within the built limits, as it always has; while the
// option is on, the normal outer size and whether the window was maximised
// are also kept in [Display] WindowWidth, WindowHeight and WindowMaximised,
// and restored from there at start-up, after the record. A full-screen
// window is kept as the state it left. With the option off those keys are
// neither read nor written.

#include <QSize>

#include <optional>

#include "features/Feature.h"

class QCheckBox;
class QObject;
class QShortcut;
class QWidget;

namespace tavri {

class FeatureHost;
class OptionsWindow;

class FreeSizeFeature final : public Feature {
 public:
  // Adds the section to `window` and F11 (and Escape) to the main window;
  // both `host` and `window` must outlive the feature.
  FreeSizeFeature(FeatureHost& host, OptionsWindow& window);
  // Takes its keys and its watch of the window state off the main window.
  ~FreeSizeFeature() override;
  FreeSizeFeature(const FreeSizeFeature&) = delete;
  FreeSizeFeature& operator=(const FreeSizeFeature&) = delete;

  bool Free() const { return free_; }
  // What the check box does when the user changes it, at once.
  void SetFree(bool free);
  // F11: full screen on, or back to the state before it. Nothing while the
  // option is off.
  void ToggleFullScreen();
  QCheckBox& Box() { return *box_; }

  void LoadOptions(const OptionsStore& store) override;
  void StoreOptions(OptionsStore& store) const override;
  void SettingsRestored() override;

 private:
  // Escape works only while the window is full-screen.
  void FollowWindowState();

  FeatureHost& host_;
  QWidget* section_;       // owned by the options window
  QCheckBox* box_;         // "Any window size", in the section
  QShortcut* fullScreen_;  // F11, owned by the main window
  QShortcut* leave_;       // Escape, owned by the main window
  QObject* watch_;         // the window state's watch, owned by the main window
  bool free_ = false;
  // Read at start-up: the normal outer size and state to restore.
  std::optional<QSize> savedSize_;
  bool savedMaximised_ = false;
};

}  // namespace tavri
