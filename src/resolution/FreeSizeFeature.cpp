#include "resolution/FreeSizeFeature.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <utility>

#include "features/FeatureHost.h"
#include "platform/qt/OuterSize.h"
#include "platform/qt/WindowPlaces.h"
#include "settings/OptionsStore.h"
#include "settings/OptionsWindow.h"

namespace tavri {

namespace {

constexpr char FreeSizeKey[] = "Display/FreeSize";
constexpr char WidthKey[] = "Display/WindowWidth";
constexpr char HeightKey[] = "Display/WindowHeight";
constexpr char MaximisedKey[] = "Display/WindowMaximised";

// Calls `changed` after each state change of the window it watches (its
// parent), however it came about: a key, the window manager, the program.
class StateWatch : public QObject {
 public:
  StateWatch(QWidget& window, std::function<void()> changed) : QObject(&window), changed_(std::move(changed)) {
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parent() && event->type() == QEvent::WindowStateChange) changed_();
    return false;
  }

 private:
  std::function<void()> changed_;
};

QShortcut* WindowKey(QWidget& window, Qt::Key key) {
  auto* shortcut = new QShortcut(QKeySequence(key), &window);
  shortcut->setContext(Qt::WindowShortcut);
  shortcut->setAutoRepeat(false);
  return shortcut;
}

}  // namespace

FreeSizeFeature::FreeSizeFeature(FeatureHost& host, OptionsWindow& window) : host_(host) {
  section_ = new QWidget;
  box_ = new QCheckBox(QStringLiteral("&Any window size"), section_);
  box_->setToolTip(
      QStringLiteral("Let the main window take any size, maximised or full screen (F11), with the display "
                     "filling it"));
  auto* layout = new QVBoxLayout(section_);
  layout->addWidget(box_);
  window.AddSection(QStringLiteral("Window"), section_);
  QObject::connect(box_, &QCheckBox::toggled, section_, [this](bool on) { SetFree(on); });

  QWidget& main = host_.MainWindow();
  fullScreen_ = WindowKey(main, Qt::Key_F11);
  fullScreen_->setEnabled(false);
  QObject::connect(fullScreen_, &QShortcut::activated, section_, [this] { ToggleFullScreen(); });
  leave_ = WindowKey(main, Qt::Key_Escape);
  leave_->setEnabled(false);
  QObject::connect(leave_, &QShortcut::activated, section_, [this] {
    if (host_.MainWindow().isFullScreen()) ToggleFullScreen();
  });
  watch_ = new StateWatch(main, [this] { FollowWindowState(); });
}

FreeSizeFeature::~FreeSizeFeature() {
  delete watch_;
  delete leave_;
  delete fullScreen_;
}

void FreeSizeFeature::SetFree(bool free) {
  if (box_->isChecked() != free) box_->setChecked(free);  // comes back here
  if (free == free_) return;
  free_ = free;
  fullScreen_->setEnabled(free);
  host_.SetFreeWindowSize(free);
  FollowWindowState();
}

// Full screen keeps the maximised state under it, so leaving it returns to
// a maximised or a normal window as it was.
void FreeSizeFeature::ToggleFullScreen() {
  if (!free_) return;
  QWidget& window = host_.MainWindow();
  window.setWindowState(window.windowState() ^ Qt::WindowFullScreen);
}

void FreeSizeFeature::FollowWindowState() {
  leave_->setEnabled(free_ && host_.MainWindow().isFullScreen());
}

void FreeSizeFeature::LoadOptions(const OptionsStore& store) {
  const bool free = store.Flag(FreeSizeKey, false);
  const int width = store.Integer(WidthKey, 0);
  const int height = store.Integer(HeightKey, 0);
  savedSize_.reset();
  if (free && width > 0 && height > 0) savedSize_ = QSize(width, height);
  savedMaximised_ = free && store.Flag(MaximisedKey, false);
  SetFree(free);
}

void FreeSizeFeature::StoreOptions(OptionsStore& store) const {
  store.SetFlag(FreeSizeKey, free_);
  if (!free_) return;
  const QWidget& window = host_.MainWindow();
  const QSize normal = NormalOuterSize(window);
  store.SetInteger(WidthKey, normal.width());
  store.SetInteger(HeightKey, normal.height());
  store.SetFlag(MaximisedKey, window.isMaximized());
}

// The record has set a size within the built limits and the place; the
// size kept here replaces it, and a window grown off its screen comes back
// onto it.
void FreeSizeFeature::SettingsRestored() {
  if (!free_) return;
  QWidget& window = host_.MainWindow();
  if (savedSize_) {
    SetOuterWidth(window, savedSize_->width());
    SetOuterHeight(window, savedSize_->height());
    KeepWindowOnScreen(window);
  }
  if (savedMaximised_) window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

}  // namespace tavri
