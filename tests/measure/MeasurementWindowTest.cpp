// The measurement view on the offscreen platform, through its controls and
// key events.

#include <gtest/gtest.h>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "measure/MeasurementWindow.h"

namespace tavri {
namespace {

QString Text(const MeasurementWindow& w, const char* name) {
  return w.findChild<QLabel*>(name)->text();
}

bool Shows(const MeasurementWindow& w, const QString& text) {
  for (const auto* label : w.findChildren<QLabel*>()) {
    if (label->text() == text) return true;
  }
  return false;
}

TEST(MeasurementWindow, ShowsFskFiguresAndTheSignedOffset) {
  MeasurementWindow w;
  EXPECT_EQ(w.windowTitle(), "Tavri Measurements");
  MeasurementFigures f;
  f.Tracking = MeasurementFigures::Kind::Fsk;
  f.Fsk = {.Valid = true,
           .Resolved = true,
           .MarkHz = 2125.04,
           .SpaceHz = 2295.06,
           .CentreHz = 2210.05,
           .ShiftHz = 170.02,
           .LevelDifferenceDb = -1.26};
  f.Baud = 45.47;
  f.SnrDb = 23.44;
  f.OffsetHz = 3.24;
  f.SecondsInTune = 0;
  w.ShowFigures(f);
  for (const char* text : {"2125.0 Hz", "2295.1 Hz", "2210.1 Hz", "170.0 Hz", "-1.3 dB", "45.5 Bd", "23.4 dB"}) {
    EXPECT_TRUE(Shows(w, text)) << text;
  }
  EXPECT_EQ(Text(w, "offset"), "+3.2 Hz");
  f.OffsetHz = -1.5;
  f.SecondsInTune = 12.34;
  w.ShowFigures(f);
  EXPECT_EQ(Text(w, "offset"), "-1.5 Hz");
  EXPECT_EQ(Text(w, "inTune"), QString::fromUtf8("within \u00b12 Hz for 12.3 s"));
  EXPECT_GE(w.findChild<QLabel*>("offset")->font().pointSizeF(), 2 * QApplication::font().pointSizeF());
}

TEST(MeasurementWindow, UnresolvedTonesAreNotShownTwice) {
  MeasurementWindow w;
  MeasurementFigures f;
  f.Tracking = MeasurementFigures::Kind::Fsk;
  f.Fsk = {.Valid = true, .Resolved = false, .CentreHz = 2210};
  w.ShowFigures(f);
  int unresolved = 0;
  for (const auto* label : w.findChildren<QLabel*>()) unresolved += label->text() == "unresolved";
  EXPECT_EQ(unresolved, 4);  // mark, space, shift, level difference
  EXPECT_TRUE(Shows(w, "2210.0 Hz"));
  EXPECT_TRUE(Shows(w, "-"));  // no speed, no CW figures
}

TEST(MeasurementWindow, ShowsCwFigures) {
  MeasurementWindow w;
  MeasurementFigures f;
  f.Tracking = MeasurementFigures::Kind::Cw;
  f.PitchHz = 700.26;
  f.DriftHzPerMinute = 1.84;
  w.ShowFigures(f);
  EXPECT_TRUE(Shows(w, "700.3 Hz"));
  EXPECT_TRUE(Shows(w, "+1.8 Hz/min"));
  EXPECT_FALSE(Shows(w, "unresolved"));
}

TEST(MeasurementWindow, TargetEntryByKeyboardAndExportButton) {
  MeasurementWindow w;
  std::optional<TuningTarget> target;
  int exports = 0;
  w.SetTargetChanged([&](const TuningTarget& t) { target = t; });
  w.SetExportRequested([&] { ++exports; });
  w.show();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

  QTest::keyClick(&w, Qt::Key_T, Qt::AltModifier);  // &Target tone/centre
  auto* centre = w.findChild<QDoubleSpinBox*>("targetCentre");
  ASSERT_EQ(QApplication::focusWidget(), centre);
  centre->selectAll();
  QTest::keyClicks(centre, "2210");
  QTest::keyClick(&w, Qt::Key_H, Qt::AltModifier);  // s&hift
  auto* shift = w.findChild<QDoubleSpinBox*>("targetShift");
  ASSERT_EQ(QApplication::focusWidget(), shift);
  shift->selectAll();
  QTest::keyClicks(shift, "170");
  ASSERT_TRUE(target.has_value());
  EXPECT_DOUBLE_EQ(target->CentreHz, 2210);
  EXPECT_DOUBLE_EQ(target->ShiftHz, 170);

  QTest::keyClick(&w, Qt::Key_E, Qt::AltModifier);  // &Export CSV..., an animated click
  EXPECT_TRUE(QTest::qWaitFor([&] { return exports == 1; }, 2000));
  QTest::mouseClick(w.findChild<QPushButton*>("exportCsv"), Qt::LeftButton);
  EXPECT_EQ(exports, 2);

  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
}

}  // namespace
}  // namespace tavri
