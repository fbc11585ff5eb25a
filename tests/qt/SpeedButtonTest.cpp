// Speed buttons: group rules for clicks and for SetDown from code, and the
// picture shown for each state.

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/qt/SpeedButton.h"
#include "support/Contrast.h"

namespace tavri {
namespace {

// A toolbar like the main window's: three mode buttons (group 5, one always
// down), two tracking buttons (group 6, all may be up), a toggle (group 3 of
// one, all may be up) and a plain button (group 0).
class Toolbar : public ::testing::Test {
 protected:
  Toolbar() {
    for (int i = 0; i < 3; ++i) mode[i] = Make(5, false, "mode" + std::to_string(i));
    fsk = Make(6, true, "fsk");
    cw = Make(6, true, "cw");
    toggle = Make(3, true, "toggle");
    plain = Make(0, false, "plain");
    mode[0]->SetDown(true);
  }

  SpeedButton* Make(int group, bool allowAllUp, const std::string& name) {
    auto* button = new SpeedButton(&bar);
    button->SetGroupIndex(group);
    button->SetAllowAllUp(allowAllUp);
    button->OnClick = [this, name] { runs.push_back(name); };
    return button;
  }

  std::string DownSet() const {
    std::string down;
    for (SpeedButton* b : {mode[0], mode[1], mode[2], fsk, cw, toggle, plain}) down += b->Down() ? '1' : '0';
    return down;
  }

  QWidget bar;
  SpeedButton* mode[3];
  SpeedButton* fsk;
  SpeedButton* cw;
  SpeedButton* toggle;
  SpeedButton* plain;
  std::vector<std::string> runs;
};

TEST_F(Toolbar, ClickOnUpButtonOfExclusiveGroup) {
  mode[1]->click();
  EXPECT_EQ(DownSet(), "0100000");
  EXPECT_EQ(runs, std::vector<std::string>{"mode1"});
}

TEST_F(Toolbar, ClickOnTheDownButtonRunsItAgainAndKeepsItDown) {
  mode[0]->click();
  mode[0]->click();
  EXPECT_EQ(DownSet(), "1000000");
  EXPECT_EQ(runs, (std::vector<std::string>{"mode0", "mode0"}));
}

TEST_F(Toolbar, AllowAllUpGroupPressReleasesTheOtherSilently) {
  fsk->click();
  cw->click();
  EXPECT_EQ(DownSet(), "1000100");
  cw->click();
  EXPECT_EQ(DownSet(), "1000000");
  EXPECT_EQ(runs, (std::vector<std::string>{"fsk", "cw", "cw"}));
}

TEST_F(Toolbar, GroupOfOneWithAllowAllUpToggles) {
  toggle->click();
  EXPECT_TRUE(toggle->Down());
  toggle->click();
  EXPECT_FALSE(toggle->Down());
  EXPECT_EQ(runs, (std::vector<std::string>{"toggle", "toggle"}));
}

TEST_F(Toolbar, PlainButtonRunsButNeverStaysDown) {
  plain->click();
  plain->SetDown(true);
  EXPECT_FALSE(plain->Down());
  EXPECT_EQ(runs, std::vector<std::string>{"plain"});
}

TEST_F(Toolbar, SetDownFromCodeRunsNoHandler) {
  mode[2]->SetDown(true);
  EXPECT_EQ(DownSet(), "0010000");
  mode[2]->SetDown(false);  // one of the group must stay down
  EXPECT_EQ(DownSet(), "0010000");
  cw->SetDown(true);
  fsk->SetDown(true);
  EXPECT_EQ(DownSet(), "0011000");
  fsk->SetDown(false);
  toggle->SetDown(true);
  EXPECT_EQ(DownSet(), "0010010");
  EXPECT_TRUE(runs.empty());
}

TEST_F(Toolbar, DisabledButtonIgnoresClicks) {
  mode[1]->setEnabled(false);
  mode[1]->click();
  EXPECT_EQ(DownSet(), "1000000");
  EXPECT_TRUE(runs.empty());
}

// Each look of the picture in one solid colour; the button's centre pixel
// tells which look was drawn.
QPixmap Solid(const QColor& colour) {
  QPixmap pixmap(16, 16);
  pixmap.fill(colour);
  return pixmap;
}

QRgb CentreOf(SpeedButton& button) {
  const QImage shot = button.grab().toImage();
  return shot.pixel(shot.width() / 2, shot.height() / 2) & 0xFFFFFF;
}

TEST(SpeedButtonPicture, ShowsTheLookOfEachState) {
  QIcon glyph;
  glyph.addPixmap(Solid(Qt::red), QIcon::Normal, QIcon::Off);
  glyph.addPixmap(Solid(Qt::blue), QIcon::Active, QIcon::Off);
  glyph.addPixmap(Solid(Qt::green), QIcon::Normal, QIcon::On);
  glyph.addPixmap(Solid(Qt::gray), QIcon::Disabled, QIcon::Off);
  QWidget bar;
  SpeedButton button(&bar);
  button.resize(23, 23);
  button.SetGroupIndex(3);
  button.SetAllowAllUp(true);
  button.SetGlyph(glyph);

  EXPECT_EQ(CentreOf(button), QColor(Qt::red).rgb() & 0xFFFFFF) << "up";
  button.setDown(true);  // held under the mouse
  EXPECT_EQ(CentreOf(button), QColor(Qt::blue).rgb() & 0xFFFFFF) << "held";
  button.setDown(false);
  button.SetDown(true);
  EXPECT_EQ(CentreOf(button), QColor(Qt::green).rgb() & 0xFFFFFF) << "down";
  button.SetDown(false);
  button.setEnabled(false);
  EXPECT_EQ(CentreOf(button), QColor(Qt::gray).rgb() & 0xFFFFFF) << "disabled";
}

// The lowest contrast, over the pixels of a ring `inset` pixels inside the
// edge, between two pictures of the same button.
double LowestRingContrast(const QImage& a, const QImage& b, int inset) {
  double lowest = 21;
  const QRect ring = a.rect().adjusted(inset, inset, -inset, -inset);
  for (int x = ring.left() + 1; x < ring.right(); ++x) {
    for (int y : {ring.top(), ring.bottom()}) {
      lowest = std::min(lowest, test::ContrastRatio(a.pixelColor(x, y), b.pixelColor(x, y)));
    }
  }
  for (int y = ring.top() + 1; y < ring.bottom(); ++y) {
    for (int x : {ring.left(), ring.right()}) {
      lowest = std::min(lowest, test::ContrastRatio(a.pixelColor(x, y), b.pixelColor(x, y)));
    }
  }
  return lowest;
}

// A latched button must be told from a released one by more than its glyph:
// its edge differs from the released edge, and from the bar around it, by
// at least 3:1, for a toggle and for a member of an exclusive group alike.
TEST(SpeedButtonPicture, DownDiffersFromUpByAtLeastThreeToOne) {
  ASSERT_NEAR(test::ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
  ASSERT_NEAR(test::ContrastRatio(QColor(118, 118, 118), Qt::white), 4.54, 0.01);
  for (const int group : {3, 5}) {
    QWidget bar;
    SpeedButton button(&bar);
    button.resize(23, 23);
    button.SetGroupIndex(group);
    button.SetAllowAllUp(true);
    button.SetGlyph(QIcon(Solid(Qt::blue)));
    const QImage up = button.grab().toImage();
    button.SetDown(true);
    const QImage down = button.grab().toImage();
    SCOPED_TRACE(group);
    for (int inset : {0, 1}) EXPECT_GE(LowestRingContrast(up, down, inset), 3.0) << "inset " << inset;
    const QColor around = bar.palette().color(QPalette::Window);
    EXPECT_GE(test::ContrastRatio(down.pixelColor(0, 11), around), 3.0) << "down edge against the bar";
    EXPECT_EQ(CentreOf(button), QColor(Qt::blue).rgb() & 0xFFFFFF) << "the glyph still shows";
  }
}

}  // namespace
}  // namespace tavri
