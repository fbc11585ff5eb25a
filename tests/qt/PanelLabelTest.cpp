// Panels: bevel pixels, mouse moves only over the bare surface, clicks.
// Labels: auto-size keeping the justified edge.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include "platform/qt/Label.h"
#include "platform/qt/Panel.h"

namespace tavri {
namespace {

// Builds the event with the local point `at` and its matching global point, then delivers it with
// sendEvent, so the handlers have run before this returns and no event loop is needed. `button` is
// the button that changed, and `held` is the set still down after the event, so a release passes
// NoButton.
void SendMouse(QWidget& target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent event(type, QPointF(at), QPointF(target.mapToGlobal(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(&target, &event);
}

// One look of a panel: its outer and inner bevels, whether it has a single border, and the
// expected corner codes. `name` becomes the suffix of the test's name.
struct BevelCase {
  const char* name;
  Bevel outer;
  Bevel inner;
  bool border;
  // Expected colours at (0,0), (1,1), (w-1,h-1), (w-2,h-2): 'L' light,
  // 'D' dark, 'K' black, 'F' face.
  const char* corners;
};

class PanelBevel : public ::testing::TestWithParam<BevelCase> {};

// The face colour (10, 200, 30) is unlike the palette's light, dark and black, so every corner
// code can be told apart. The outer frame sits on the edge pixels and the inner frame one pixel
// in. For example, "LFDF" means light at (0,0), dark at (19,11), and face one pixel in, because
// there is no inner bevel.
TEST_P(PanelBevel, DrawsFramesOutsideIn) {
  const BevelCase& c = GetParam();
  Panel panel(nullptr);
  panel.resize(20, 12);
  panel.SetColor(QColor(10, 200, 30));
  panel.SetBevelOuter(c.outer);
  panel.SetBevelInner(c.inner);
  panel.SetBorderSingle(c.border);
  const QImage shot = panel.grab().toImage();
  // Light and dark come from the panel's own palette, so the check follows whatever style is
  // active. Any code other than L, D or K, 'F' included, means the face colour.
  auto expected = [&](char code) -> QRgb {
    switch (code) {
      case 'L': return panel.palette().color(QPalette::Light).rgb();
      case 'D': return panel.palette().color(QPalette::Dark).rgb();
      case 'K': return QColor(Qt::black).rgb();
      default: return QColor(10, 200, 30).rgb();
    }
  };
  // For the 20x12 panel, w-1 is 19 and h-1 is 11.
  const QPoint at[] = {{0, 0}, {1, 1}, {19, 11}, {18, 10}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(shot.pixel(at[i]), expected(c.corners[i])) << "corner " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Looks, PanelBevel,
                         ::testing::Values(BevelCase{"RaisedOuter", Bevel::Raised, Bevel::None, false, "LFDF"},
                                           BevelCase{"LoweredOuter", Bevel::Lowered, Bevel::None, false, "DFLF"},
                                           BevelCase{"LoweredOuterRaisedInner", Bevel::Lowered, Bevel::Raised, false,
                                                     "DLLD"},
                                           BevelCase{"BorderOnly", Bevel::None, Bevel::None, true, "KFKF"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The child panel covers x 100..159 and y 4..21, and the label is a second child. The test expects
// only the first move, at (5,5) on the bare bar, to reach the bar's handler. A move sent to the
// label runs no handler, and a move sent to the bar at (110,10), under the child panel, runs none
// either.
TEST(Panel, MouseMoveRunsOnlyOverTheBareSurface) {
  Panel bar(nullptr);
  bar.resize(200, 27);
  auto* link = new Panel(&bar);
  link->setGeometry(100, 4, 60, 18);
  auto* unit = new Label(QStringLiteral("Hz"), &bar, 20, 7);
  int barMoves = 0;
  int linkMoves = 0;
  bar.OnMouseMove = [&](int, int) { ++barMoves; };
  link->OnMouseMove = [&](int, int) { ++linkMoves; };

  SendMouse(bar, QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(barMoves, 1);
  SendMouse(*link, QEvent::MouseMove, {3, 3}, Qt::NoButton, Qt::NoButton);
  SendMouse(*unit, QEvent::MouseMove, {2, 2}, Qt::NoButton, Qt::NoButton);
  SendMouse(bar, QEvent::MouseMove, {110, 10}, Qt::NoButton, Qt::NoButton);  // where the link lies
  EXPECT_EQ(barMoves, 1);
  EXPECT_EQ(linkMoves, 1);
}

// Only the first pair counts as a click: a left press, then a release inside the panel at (6,5).
// The right-button pair does not count. Neither does the left release at (80,5), which lies
// outside the 50-pixel-wide panel.
TEST(Panel, ClickIsALeftPressAndReleaseOnThePanel) {
  Panel panel(nullptr);
  panel.resize(50, 20);
  int clicks = 0;
  panel.OnClick = [&] { ++clicks; };
  SendMouse(panel, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
  SendMouse(panel, QEvent::MouseButtonRelease, {6, 5}, Qt::LeftButton, Qt::NoButton);
  SendMouse(panel, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
  SendMouse(panel, QEvent::MouseButtonRelease, {5, 5}, Qt::RightButton, Qt::NoButton);
  SendMouse(panel, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
  SendMouse(panel, QEvent::MouseButtonRelease, {80, 5}, Qt::LeftButton, Qt::NoButton);  // released off it
  EXPECT_EQ(clicks, 1);
}

// Both labels start at x 100 with caption "0". The right-justified one's right edge is taken
// before the captions change. After "24000", the left label keeps x 100 and the right one keeps
// its right edge, so it grew leftwards by the same width.
TEST(Label, AutoSizeKeepsTheJustifiedEdge) {
  QWidget bar;
  Label left(QStringLiteral("0"), &bar, 100, 7);
  Label right(QStringLiteral("0"), &bar, 100, 7);
  right.SetRightJustify(true);
  const int rightEdge = right.geometry().right();

  left.SetCaption(QStringLiteral("24000"));
  right.SetCaption(QStringLiteral("24000"));
  EXPECT_EQ(left.x(), 100);
  EXPECT_EQ(right.geometry().right(), rightEdge);
  EXPECT_GT(right.width(), left.fontMetrics().horizontalAdvance(QStringLiteral("0")));
  EXPECT_EQ(right.width(), left.width());
}

}  // namespace
}  // namespace tavri
