// The measurement view on the offscreen platform, through its controls and
// key events.

#include <gtest/gtest.h>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "measure/MeasurementWindow.h"

namespace tavri {
namespace {

// Returns the text of the child label with this object name. The tests rely on the window always
// creating that label, so the result is never checked for null.
QString Text(const MeasurementWindow& w, const char* name) {
  return w.findChild<QLabel*>(name)->text();
}

// Scans every QLabel child for an exact text match and stops at the first one. It tells that a
// text appears somewhere on the view, not on which row.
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
  // Each figure is rounded to one decimal: 2125.04 shows as "2125.0 Hz", 2295.06 as "2295.1 Hz",
  // -1.26 as "-1.3 dB", and 45.47 as "45.5 Bd".
  for (const char* text : {"2125.0 Hz", "2295.1 Hz", "2210.1 Hz", "170.0 Hz", "-1.3 dB", "45.5 Bd", "23.4 dB"}) {
    EXPECT_TRUE(Shows(w, text)) << text;
  }
  // A positive offset carries an explicit sign, so 3.24 is shown as "+3.2 Hz".
  EXPECT_EQ(Text(w, "offset"), "+3.2 Hz");
  f.OffsetHz = -1.5;
  // The time in tune also gets one decimal, so 12.34 s reads "12.3 s" on the inTune label.
  f.SecondsInTune = 12.34;
  w.ShowFigures(f);
  EXPECT_EQ(Text(w, "offset"), "-1.5 Hz");
  EXPECT_EQ(Text(w, "inTune"), QString::fromUtf8("within \u00b12 Hz for 12.3 s"));
  // The offset is the headline figure. Its font must be at least twice the application's default
  // point size.
  EXPECT_GE(w.findChild<QLabel*>("offset")->font().pointSizeF(), 2 * QApplication::font().pointSizeF());
  // Labelled as what it is, right above it.
  const auto* caption = w.findChild<QLabel*>("offsetCaption");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text(), QStringLiteral("Offset from the target:"));
  // Label geometry is only laid out once the window is shown and exposed, so the position checks
  // wait for that.
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  const QRect big = w.findChild<QLabel*>("offset")->geometry();
  // The caption must end at or above the offset's top, with a gap of at most 20 pixels.
  EXPECT_LE(caption->geometry().bottom(), big.top());
  EXPECT_GE(caption->geometry().bottom(), big.top() - 20);
}

TEST(MeasurementWindow, UnresolvedTonesAreNotShownTwice) {
  MeasurementWindow w;
  MeasurementFigures f;
  f.Tracking = MeasurementFigures::Kind::Fsk;
  // The designated initialiser leaves mark, space, shift and level at their defaults. Only the
  // centre is given.
  f.Fsk = {.Valid = true, .Resolved = false, .CentreHz = 2210};
  w.ShowFigures(f);
  int unresolved = 0;
  for (const auto* label : w.findChildren<QLabel*>()) unresolved += label->text() == "unresolved";
  // Exactly four rows read "unresolved", and no other label does. The centre still shows its
  // value.
  EXPECT_EQ(unresolved, 4);  // mark, space, shift, level difference
  EXPECT_TRUE(Shows(w, "2210.0 Hz"));
  // Speed and the CW figures are unset here, and each of them shows "-".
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
  // Drift is signed like the offset: 1.84 becomes "+1.8 Hz/min".
  EXPECT_TRUE(Shows(w, "+1.8 Hz/min"));
  // Under CW tracking the FSK rows never show "unresolved".
  EXPECT_FALSE(Shows(w, "unresolved"));
}

TEST(MeasurementWindow, TargetEntryByKeyboardAndExportButton) {
  MeasurementWindow w;
  std::optional<TuningTarget> target;
  int exports = 0;
  // The callbacks record into locals, so the test can see what the window reported.
  w.SetTargetChanged([&](const TuningTarget& t) { target = t; });
  w.SetExportRequested([&] { ++exports; });
  w.show();
  // Alt mnemonics only reach an active window, hence activation before any key is sent.
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

  // Alt+T moves focus to the centre spin box, checked through the application's focus widget.
  QTest::keyClick(&w, Qt::Key_T, Qt::AltModifier);  // &Target tone/centre
  auto* centre = w.findChild<QDoubleSpinBox*>("targetCentre");
  ASSERT_EQ(QApplication::focusWidget(), centre);
  // Selecting all first makes the typed digits replace the current value instead of being inserted
  // into it.
  centre->selectAll();
  QTest::keyClicks(centre, "2210");
  QTest::keyClick(&w, Qt::Key_H, Qt::AltModifier);  // s&hift
  auto* shift = w.findChild<QDoubleSpinBox*>("targetShift");
  ASSERT_EQ(QApplication::focusWidget(), shift);
  shift->selectAll();
  QTest::keyClicks(shift, "170");
  // The target callback has already fired while typing, with no Return pressed.
  ASSERT_TRUE(target.has_value());
  EXPECT_DOUBLE_EQ(target->CentreHz, 2210);
  EXPECT_DOUBLE_EQ(target->ShiftHz, 170);

  // The mnemonic triggers an animated click, which emits only after a delay, hence the wait. The
  // mouse click below is synchronous, so the count is 2 straight after it.
  QTest::keyClick(&w, Qt::Key_E, Qt::AltModifier);  // &Export CSV..., an animated click
  EXPECT_TRUE(QTest::qWaitFor([&] { return exports == 1; }, 2000));
  QTest::mouseClick(w.findChild<QPushButton*>("exportCsv"), Qt::LeftButton);
  EXPECT_EQ(exports, 2);

  // Escape hides the window.
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
}

using Kind = MeasurementFigures::Kind;
using Missing = MeasurementFigures::Missing;

// The value shown on the line "name" of FiguresText.
QString Line(const MeasurementWindow& w, const QString& name) {
  // Splits the copied text into lines and returns what follows "name " on the first line starting
  // with it. For example, "Mark: 1415.0 Hz" with name "Mark:" gives "1415.0 Hz".
  for (const QString& line : w.FiguresText().split(QLatin1Char('\n'))) {
    if (line.startsWith(name + QLatin1Char(' '))) return line.mid(name.size() + 1);
  }
  // A missing line yields a marker naming it, so a failed comparison shows which row was absent.
  return QStringLiteral("(no line %1)").arg(name);
}

// Resolved FSK figures with no uncertainties set, so every figure shows without "±".
MeasurementFigures ResolvedFsk() {
  MeasurementFigures f;
  f.Tracking = Kind::Fsk;
  f.Fsk = {.Valid = true,
           .Resolved = true,
           .MarkHz = 1415.0312,
           .SpaceHz = 1584.977,
           .CentreHz = 1500.004,
           .ShiftHz = 169.946,
           .LevelDifferenceDb = 0.4};
  f.Baud = 45.4512;
  f.SnrDb = 18.43;
  f.OffsetHz = -0.38;
  return f;
}

// Each figure with a standard uncertainty shows it to the digits it
// supports, on the view and in Ctrl+C's text with the value first; the
// others as before.
TEST(MeasurementWindow, FiguresShowTheirUncertainty) {
  MeasurementWindow w;
  MeasurementFigures f = ResolvedFsk();
  f.Sigma.MarkHz = 0.04;
  f.Sigma.SpaceHz = 0.15;
  f.Sigma.CentreHz = 0.096;
  f.Sigma.Baud = 0.23;
  f.Sigma.SnrDb = 3.2;
  f.Sigma.OffsetHz = 0.3;
  f.Sigma.PeakDbfs = 0.06;
  f.Levels.PeakDbfs = -12.164;
  f.NoiseDbfsPerHz = -97.66;
  f.Sigma.NoiseDbfsPerHz = 1.4;
  w.ShowFigures(f);
  // Digits follow the uncertainty. A sigma of 0.096 rounds to 0.10, so the centre 1500.004 shows
  // as 1500.00. An SNR of 18.43 ± 3.2 shows as "18 ± 3". The shift has no sigma and keeps one
  // decimal: "169.9 Hz".
  const struct {
    const char* name;
    const char* shown;
  } rows[] = {
      {"Mark:", "1415.03 \u00b1 0.04 Hz"},        {"Space:", "1584.98 \u00b1 0.15 Hz"},
      {"Centre:", "1500.00 \u00b1 0.10 Hz"},      {"Shift:", "169.9 Hz"},
      {"Speed:", "45.45 \u00b1 0.23 Bd"},         {"SNR in 2500 Hz:", "18 \u00b1 3 dB"},
      {"Peak level:", "-12.16 \u00b1 0.06 dBFS"}, {"Noise density:", "-97.7 \u00b1 1.4 dBFS/Hz"},
      {"Offset:", "-0.4 \u00b1 0.3 Hz"},
  };
  for (const auto& row : rows) {
    const QString shown = QString::fromUtf8(row.shown);
    // Each row is checked twice, in the copied text and on some label of the view.
    EXPECT_EQ(Line(w, QString::fromLatin1(row.name)), shown) << row.name;
    EXPECT_TRUE(Shows(w, shown)) << row.shown;
  }
  // Calibrated: the mark stays on the frequencies.
  f.ClockPpm = 12.5;
  // With a clock correction set, the mark and the offset gain the suffix "cal.", and the value
  // stays as before.
  w.ShowFigures(f);
  EXPECT_EQ(Line(w, QStringLiteral("Mark:")), QString::fromUtf8("1415.03 \u00b1 0.04 Hz cal."));
  EXPECT_EQ(Text(w, "offset"), QString::fromUtf8("-0.4 \u00b1 0.3 Hz cal."));
}

// An empty figure says what is missing: all tone figures without tracking,
// those of the tracking with it; the keying speed its own reason.
TEST(MeasurementWindow, EmptyFiguresSayWhy) {
  const QString none = QStringLiteral("-");
  const QString untracked = QStringLiteral("turn on FSK (F) or CW (C) tracking");
  const QString tooClose = QStringLiteral("tones closer than two bins: choose 8000 Hz or a longer transform");
  const QString noTone = QStringLiteral("no tone stands out of the noise");
  const QString noPair = QStringLiteral("no pair of tones with the shift sought");
  const QString settling = QStringLiteral("settling: too little signal seen yet");
  const QString noKeying = QStringLiteral("no keying found");
  struct Case {
    Kind tracking;
    bool valid;
    Missing why, baudWhy;
    QString mark, speed, pitch, snr, inTune;
  };
  // Each row gives the tracking, validity and both reasons, then the expected text of Mark, Speed,
  // Pitch, SNR and In tune. With no reason given, "-" is shown.
  const Case cases[] = {
      {Kind::None, false, Missing::Nothing, Missing::Nothing, none, none, none, none, none},
      {Kind::None, false, Missing::NoTracking, Missing::Nothing, untracked, untracked, untracked, untracked, untracked},
      {Kind::Fsk, false, Missing::NoTone, Missing::Nothing, noTone, noTone, none, noTone, noTone},
      {Kind::Fsk, false, Missing::TonesTooClose, Missing::Nothing, tooClose, tooClose, none, tooClose, tooClose},
      {Kind::Fsk, false, Missing::NoPair, Missing::NoKeying, noPair, noKeying, none, noPair, noPair},
      {Kind::Cw, false, Missing::Settling, Missing::Nothing, none, none, settling, settling, settling},
  };
  for (const Case& c : cases) {
    MeasurementWindow w;
    MeasurementFigures f;
    f.Tracking = c.tracking;
    f.Fsk.Valid = c.valid;
    f.Why = c.why;
    f.BaudWhy = c.baudWhy;
    w.ShowFigures(f);
    // The case's index, from the pointer difference, labels each failure.
    const int at = static_cast<int>(&c - cases);
    EXPECT_EQ(Line(w, QStringLiteral("Mark:")), c.mark) << at;
    EXPECT_EQ(Line(w, QStringLiteral("Speed:")), c.speed) << at;
    EXPECT_EQ(Line(w, QStringLiteral("Pitch:")), c.pitch) << at;
    EXPECT_EQ(Line(w, QStringLiteral("SNR in 2500 Hz:")), c.snr) << at;
    EXPECT_EQ(Line(w, QStringLiteral("In tune:")), c.inTune) << at;
    EXPECT_EQ(Text(w, "inTune"), c.inTune) << at;
    // The offset never carries a reason; it is "-" in every case.
    EXPECT_EQ(Line(w, QStringLiteral("Offset:")), none) << at;
  }
  // Shown figures leave no reason; the keying's reason stands beside them.
  MeasurementWindow w;
  MeasurementFigures f = ResolvedFsk();
  // Clearing only the speed leaves the tone figures shown while Speed states the keying reason.
  f.Baud.reset();
  f.BaudWhy = Missing::NoKeying;
  w.ShowFigures(f);
  EXPECT_EQ(Line(w, QStringLiteral("Speed:")), noKeying);
  EXPECT_EQ(Line(w, QStringLiteral("Mark:")), QStringLiteral("1415.0 Hz"));
  // Unresolved tones keep their word; the reason is their tip.
  f.Fsk.Resolved = false;
  f.Why = Missing::TonesTooClose;
  w.ShowFigures(f);
  // An unresolved tone keeps the word "unresolved", and its reason moves to the label's tooltip.
  EXPECT_EQ(Line(w, QStringLiteral("Mark:")), QStringLiteral("unresolved"));
  for (const auto* label : w.findChildren<QLabel*>()) {
    if (label->text() == QStringLiteral("unresolved")) {
      EXPECT_EQ(label->toolTip(), tooClose);
    }
  }
}

// The view draws at a reader's pace: the first figures at once, later ones
// once their interval has passed, the latest in the end; Ctrl+C's text is
// the latest at once. Hidden, it draws nothing until it opens.
TEST(MeasurementWindow, FiguresAreDrawnAtAReadersPaceAndCopiedAtOnce) {
  MeasurementWindow w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  // Opening the window drew it, so waiting past the rows interval makes the next update draw at
  // once.
  QTest::qWait(MeasurementWindow::RowsIntervalMs + 50);  // since it drew on opening
  MeasurementFigures f = ResolvedFsk();
  QElapsedTimer sinceFirst;
  sinceFirst.start();
  w.UpdateFigures(f);
  EXPECT_TRUE(Shows(w, QStringLiteral("1415.0 Hz")));
  EXPECT_EQ(Text(w, "offset"), QStringLiteral("-0.4 Hz"));
  // Twenty updates in a tight loop. The copied text follows each one, ending at 1435.0 and +20.0.
  for (int i = 1; i <= 20; ++i) {
    f.Fsk.MarkHz = 1415.0 + i;
    f.OffsetHz = i;
    w.UpdateFigures(f);
  }
  EXPECT_EQ(Line(w, QStringLiteral("Mark:")), QStringLiteral("1435.0 Hz"));
  EXPECT_EQ(Line(w, QStringLiteral("Offset:")), QStringLiteral("+20.0 Hz"));
  // (Unless a loaded machine stalled the loop past the interval.)
  if (sinceFirst.elapsed() < MeasurementWindow::MeterIntervalMs) {
    EXPECT_TRUE(Shows(w, QStringLiteral("1415.0 Hz"))) << "drawn again within its interval";
    EXPECT_EQ(Text(w, "offset"), QStringLiteral("-0.4 Hz")) << "drawn again within its interval";
  }
  // The latest figures appear once the interval has passed, within the two-second limit.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Shows(w, QStringLiteral("1435.0 Hz")); }, 2000));
  EXPECT_EQ(Text(w, "offset"), QStringLiteral("+20.0 Hz"));

  w.hide();
  f.Fsk.MarkHz = 1600;
  w.UpdateFigures(f);
  // While hidden, nothing is drawn even after the interval, yet the copied text already holds
  // 1600.0.
  QTest::qWait(MeasurementWindow::RowsIntervalMs + 50);
  EXPECT_FALSE(Shows(w, QStringLiteral("1600.0 Hz")));
  EXPECT_EQ(Line(w, QStringLiteral("Mark:")), QStringLiteral("1600.0 Hz"));
  w.show();
  // Showing the window draws the latest figures at once, with no wait.
  EXPECT_TRUE(Shows(w, QStringLiteral("1600.0 Hz")));
}

// "Use measured" offers itself only while there is a measured centre and
// shift, or pitch, and calls back when pressed (Alt+U).
TEST(MeasurementWindow, UseMeasuredOnlyWithAMeasurement) {
  MeasurementWindow w;
  int uses = 0;
  w.SetUseMeasuredRequested([&] { ++uses; });
  auto* button = w.findChild<QPushButton*>("useMeasured");
  ASSERT_NE(button, nullptr);
  // Before any figures arrive there is nothing to use, so the button is disabled.
  EXPECT_FALSE(button->isEnabled());
  MeasurementFigures f = ResolvedFsk();
  // Updates while hidden still set the button's state from the latest figures.
  w.UpdateFigures(f);  // hidden: still follows the latest figures
  EXPECT_TRUE(button->isEnabled());
  f.Fsk.Resolved = false;
  w.UpdateFigures(f);
  // Unresolved tones give no measured shift, so the button is disabled.
  EXPECT_FALSE(button->isEnabled());
  MeasurementFigures cw;
  cw.Tracking = Kind::Cw;
  w.UpdateFigures(cw);
  // CW without a pitch is disabled too. Adding a pitch through ShowFigures enables it again.
  EXPECT_FALSE(button->isEnabled());
  cw.PitchHz = 700.2;
  w.ShowFigures(cw);
  EXPECT_TRUE(button->isEnabled());

  w.show();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  // The mnemonic's animated click calls back only after a delay, hence the wait.
  QTest::keyClick(&w, Qt::Key_U, Qt::AltModifier);  // an animated click
  EXPECT_TRUE(QTest::qWaitFor([&] { return uses == 1; }, 2000));
}

}  // namespace
}  // namespace tavri
