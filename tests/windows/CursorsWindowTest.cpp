// The cursors through the real window: mouse events on both images as the
// desktop delivers them (Qt's implicit grab included), the arrow pair, the
// redraw of a frozen display, and tracked cursors over the sonagraph.

#include <QToolButton>

#include <initializer_list>
#include <vector>

#include "TestPixels.h"
#include "WindowsFixture.h"
#include "core/BufferProcessing.h"
#include "display/TraceRenderer.h"
#include "platform/qt/UpDown.h"

namespace tavri {
namespace {

using test::Blue;
using test::Flat;
using test::Green;
using test::White;
const QRgb Dirty = qRgb(1, 2, 3);
const QRgb SilentGrey = qRgb(253, 253, 253);

// Shown so that the images are visible children: the events of a button
// other than the left one go to the image under the mouse.
class CursorsWindow : public Windows {
 protected:
  CursorsWindow() { form1.show(); }

  ImageView& Spec() { return *form1.SpecDisplay; }
  ImageView& Strip() { return *form1.CursorDisplay; }
  int Width() { return Spec().width(); }
  int Height() { return Spec().height(); }

  void SetCursors(std::uint16_t mark, std::uint16_t space) {
    State().MarkPos = mark;
    State().SpacePos = space;
    form1.DisplayCursorValue();
  }
  std::vector<int> Cursors() { return {State().MarkPos, State().SpacePos}; }
  QString Mark() const { return form1.MarkLabel->Caption(); }
  QString Space() const { return form1.SpaceLabel->Caption(); }
  QString Shift() const { return form1.Panel5->Caption(); }

  // One event as Qt delivers it: to `image` (the one under the mouse, or the
  // one a held button was first pressed on), at `at` relative to it.
  static void Send(ImageView& image, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at) {
    QMouseEvent event(type, QPointF(at), QPointF(image.mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&image, &event);
  }
  static void Press(ImageView& image, Qt::MouseButton button, QPoint at, Qt::MouseButtons alsoHeld = {}) {
    Send(image, QEvent::MouseButtonPress, button, alsoHeld | button, at);
  }
  static void Move(ImageView& image, Qt::MouseButtons held, QPoint at) {
    Send(image, QEvent::MouseMove, Qt::NoButton, held, at);
  }
  static void Release(ImageView& image, Qt::MouseButton button, QPoint at, Qt::MouseButtons stillHeld = {}) {
    Send(image, QEvent::MouseButtonRelease, button, stillHeld, at);
  }
};

TEST_F(CursorsWindow, DraggedCursorsReadTheirFrequenciesAt8000Hz) {
  form1.Specbutton->click();
  SetCursors(200, 300);
  Press(Spec(), Qt::LeftButton, {210, 20});
  Move(Spec(), Qt::LeftButton, {50, 40});
  EXPECT_EQ(Mark(), QStringLiteral("390")) << "the read-out follows the drag";
  Release(Spec(), Qt::LeftButton, {50, 40});

  Press(Strip(), Qt::RightButton, {310, 0});
  Move(Strip(), Qt::RightButton, {100, 0});
  Release(Strip(), Qt::RightButton, {100, 0});

  EXPECT_EQ(Cursors(), (std::vector<int>{50, 100}));
  EXPECT_EQ(Mark(), QStringLiteral("390"));
  EXPECT_EQ(Space(), QStringLiteral("781"));
  EXPECT_EQ(Shift(), QStringLiteral("390")) << "from the unrounded frequencies";
  Move(Spec(), Qt::NoButton, {250, 20});
  EXPECT_EQ(Cursors(), (std::vector<int>{50, 100})) << "both drags ended";
}

// Qt keeps sending the pressed image the moves wherever the mouse goes; with
// the left button that is the desktop's capture, and the mark stops at the
// nearer edge.
TEST_F(CursorsWindow, LeftDragIsHeldWithinTheImageWhereverTheMouseGoes) {
  form1.Specbutton->click();
  ASSERT_EQ(Width(), 512);
  Press(Spec(), Qt::LeftButton, {100, 20});
  struct Case {
    QPoint at;
    int mark;
    const char* text;
  };
  const Case cases[] = {{{Width() + 30, 20}, Width(), "4000"},
                        {{-10, 20}, 0, "0"},
                        {{Width() + 30, -40}, Width(), "4000"},
                        {{70, Height() + 40}, 70, "546"}};
  for (const Case& c : cases) {
    Move(Spec(), Qt::LeftButton, c.at);
    EXPECT_EQ(State().MarkPos, c.mark) << c.at.x() << "," << c.at.y();
    EXPECT_EQ(Mark(), QString::fromLatin1(c.text)) << c.at.x() << "," << c.at.y();
  }
  Release(Spec(), Qt::LeftButton, {Width() + 30, Height() + 40});
  EXPECT_FALSE(State().DragMark) << "the release outside arrives";
  Move(Spec(), Qt::NoButton, {300, 20});
  EXPECT_EQ(State().MarkPos, 70);
}

// A middle press starts no drag (it ends one, as any press of another button
// would); a middle release leaves a left drag going.
TEST_F(CursorsWindow, MiddlePressStartsNoDragAndMiddleReleaseEndsNone) {
  form1.Specbutton->click();
  Press(Spec(), Qt::MiddleButton, {200, 20});
  Move(Spec(), Qt::MiddleButton, {220, 20});
  EXPECT_EQ(Cursors(), (std::vector<int>{50, 100}));
  Press(Spec(), Qt::LeftButton, {150, 20}, Qt::MiddleButton);
  Release(Spec(), Qt::MiddleButton, {160, 20}, Qt::LeftButton);
  Move(Spec(), Qt::LeftButton, {170, 20});
  EXPECT_EQ(State().MarkPos, 170) << "the middle release left the drag on";
  Release(Spec(), Qt::LeftButton, {170, 20});
  EXPECT_EQ(Space(), QStringLiteral("781"));
  EXPECT_EQ(State().SpacePos, 100);
}

// The right button does not capture: outside the images its moves and its
// release are lost, so the drag outlives the release and the space follows
// the mouse over an image, with no button held, until a release on one.
TEST_F(CursorsWindow, RightDragReleasedOutsideKeepsTheSpaceFollowing) {
  form1.Specbutton->click();
  Press(Spec(), Qt::RightButton, {120, 20});
  Move(Spec(), Qt::RightButton, {150, Height() + 10});  // over the cursor bar
  Move(Spec(), Qt::RightButton, {Width() + 20, 20});    // right of the window
  EXPECT_EQ(State().SpacePos, 120);
  Release(Spec(), Qt::RightButton, {150, Height() + 10});
  EXPECT_TRUE(State().DragSpace);

  Move(Spec(), Qt::NoButton, {200, 20});
  EXPECT_EQ(State().SpacePos, 200);
  EXPECT_EQ(Space(), QStringLiteral("1562"));
  Move(Strip(), Qt::NoButton, {230, 0});
  EXPECT_EQ(State().SpacePos, 230);

  Press(Spec(), Qt::RightButton, {240, 20});
  Release(Spec(), Qt::RightButton, {240, 20});
  Move(Spec(), Qt::NoButton, {300, 20});
  EXPECT_EQ(Cursors(), (std::vector<int>{50, 240}));
}

// A right drag from the sonagraph up into the cursor strip: the strip gets
// the move and the release, which ends the drag, though Qt sends both to the
// image pressed first.
TEST_F(CursorsWindow, WithoutTheLeftButtonEventsGoToTheImageUnderTheMouse) {
  form1.SonaButton->click();
  ASSERT_EQ(Strip().height(), 10);
  Press(Spec(), Qt::RightButton, {120, 20});
  Move(Spec(), Qt::RightButton, {140, -5});
  EXPECT_EQ(State().SpacePos, 140);
  Release(Spec(), Qt::RightButton, {140, -5});
  EXPECT_FALSE(State().DragSpace);
  Move(Spec(), Qt::NoButton, {160, 20});
  EXPECT_EQ(State().SpacePos, 140);
}

TEST_F(CursorsWindow, ArrowsStepOnePixelAndWrapToTheLeftEdge) {
  form1.Specbutton->click();
  const int width = Width();
  struct Case {
    const char* name;
    UpDown* arrows;
    bool next;
    std::vector<int> before, after;
    const char* markText;
    const char* spaceText;
  };
  const Case cases[] = {
      {"mark right", form1.MarkUpDown, true, {50, 100}, {51, 100}, "398", "781"},
      {"space left", form1.SpaceUpDown, false, {50, 100}, {50, 99}, "390", "773"},
      {"mark left at 0 stays at 0", form1.MarkUpDown, false, {0, 100}, {0, 100}, "0", "781"},
      {"space right at the width goes to 0", form1.SpaceUpDown, true, {50, width}, {50, 0}, "390", "0"},
      {"a mark beyond the width is reset by a space step", form1.SpaceUpDown, true, {600, 100}, {0, 101}, "0", "789"},
  };
  for (const Case& c : cases) {
    SetCursors(static_cast<std::uint16_t>(c.before[0]), static_cast<std::uint16_t>(c.before[1]));
    form1.MarkLabel->SetCaption(QStringLiteral("-"));
    form1.SpaceLabel->SetCaption(QStringLiteral("-"));
    (c.next ? c.arrows->NextArrow() : c.arrows->PreviousArrow())->click();
    EXPECT_EQ(Cursors(), c.after) << c.name;
    EXPECT_EQ(Mark(), QString::fromLatin1(c.markText)) << c.name;
    EXPECT_EQ(Space(), QString::fromLatin1(c.spaceText)) << c.name;
  }
}

// While frozen no refresh runs, so a dragged or stepped cursor is drawn at
// once: the trace again under the cursors (not the sonagraph, which keeps
// its picture) and the cursor strip. Unfrozen, the picture waits for the
// next refresh.
class FrozenRedraw : public CursorsWindow {
 protected:
  enum class Input { Drag, Arrow };

  void Show(SpeedButton* mode) {
    mode->click();
    State().SpecPoints = Flat(30);
    State().WavePoints = Flat(30);
    form1.Timer1Timer();
  }
  // The mark from 50 to 200 by a drag, or to 51 by the right arrow; returns
  // its new place.
  int MoveMark(Input input) {
    if (input == Input::Arrow) {
      form1.MarkUpDown->NextArrow()->click();
      return 51;
    }
    Press(Spec(), Qt::LeftButton, {200, 20});
    Release(Spec(), Qt::LeftButton, {200, 20});
    return 200;
  }
};

TEST_F(FrozenRedraw, FrozenDisplayIsRedrawnAtOnce) {
  struct Case {
    const char* name;
    SpeedButton* mode;
    bool traceRedrawn;
  };
  const Case cases[] = {{"spectrum", form1.Specbutton, true},
                        {"waveform", form1.WaveButton, true},
                        {"sonagraph", form1.SonaButton, false}};
  for (const Case& c : cases) {
    for (Input input : {Input::Drag, Input::Arrow}) {
      SCOPED_TRACE(testing::Message() << c.name << (input == Input::Drag ? " drag" : " arrow"));
      Show(c.mode);
      SetCursors(50, 100);
      if (!form1.Onbutton->Down()) form1.Onbutton->click();
      Spec().Bitmap().fill(Dirty);
      Strip().Bitmap().fill(Dirty);
      const int mark = MoveMark(input);

      const QImage& picture = Spec().Bitmap();
      if (c.traceRedrawn) {
        EXPECT_EQ(picture.pixel(mark, 5), Green);
        EXPECT_EQ(picture.pixel(mark, Height() - 1), Green);
        EXPECT_EQ(picture.pixel(50, 5), White);
        EXPECT_EQ(picture.pixel(300, 30), Blue);
        EXPECT_EQ(picture.pixel(300, 5), White);
      } else {
        EXPECT_EQ(picture.pixel(mark, 5), Dirty);
        EXPECT_EQ(picture.pixel(300, 30), Dirty);
      }
      const QImage& strip = Strip().Bitmap();
      EXPECT_EQ(strip.pixel(mark, Strip().height() - 1), Green);
      EXPECT_EQ(strip.pixel(50, 0), White);
      EXPECT_EQ(strip.pixel(mark, Strip().height()), Dirty) << "only the strip's own height is drawn";
    }
  }
}

TEST_F(FrozenRedraw, UnfrozenPictureChangesOnlyAtTheNextRefresh) {
  for (Input input : {Input::Drag, Input::Arrow}) {
    Show(form1.Specbutton);
    SetCursors(50, 100);
    Spec().Bitmap().fill(Dirty);
    Strip().Bitmap().fill(Dirty);
    const QImage before = Spec().Bitmap().copy();
    const int mark = MoveMark(input);
    EXPECT_EQ(Spec().Bitmap(), before);
    EXPECT_EQ(Strip().Bitmap().pixel(mark, 0), Dirty);
    EXPECT_EQ(State().MarkPos, mark);

    form1.Timer1Timer();
    EXPECT_EQ(Spec().Bitmap().pixel(mark, 5), Green);
    EXPECT_EQ(Spec().Bitmap().pixel(50, 5), White);
  }
}

// A spectrum with peaks (flanks falling to a quarter two bins away) at
// 8000 Hz and bandwidth 4000: bin b lies at pixel 2b and reads b x 15.625 Hz.
// The refresh in the sonagraph mode darkens the peaks' columns of the new
// row and tracking puts the cursors on them.
TEST_F(CursorsWindow, SonagraphShowsThePeaksTheCursorsTrack) {
  struct Peak {
    int bin;
    std::int32_t height;
  };
  struct Case {
    const char* name;
    SpeedButton* tracking;
    std::vector<Peak> peaks;
    std::vector<int> cursors;
    const char* markText;
    const char* spaceText;
    const char* shiftText;
  };
  const Case cases[] = {
      {"CW", form1.cwbutton, {{64, 100000}}, {128, 100}, "1000", "781", "218"},
      {"FSK", form1.fskbutton, {{96, 60000}, {64, 100000}}, {128, 192}, "1000", "1500", "500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form1.SonaButton->click();
    SetCursors(50, 100);
    c.tracking->click();
    ASSERT_TRUE(c.tracking->Down());

    Bins spectrum{};
    for (const Peak& peak : c.peaks) {
      const std::int32_t flank[] = {peak.height / 4, peak.height / 2, peak.height, peak.height / 2, peak.height / 4};
      for (int i = 0; i < 5; ++i) spectrum[peak.bin - 2 + i] = flank[i];
    }
    State().Spectrum = spectrum;
    SpecToPoints(State(), Height());
    const int row = State().SonaRow;
    form1.Timer1Timer();

    const QImage& picture = Spec().Bitmap();
    EXPECT_EQ(picture.pixel(300, row), SilentGrey);
    EXPECT_EQ(picture.pixel(20, row), SilentGrey);
    for (const Peak& peak : c.peaks) {
      EXPECT_LT(qRed(picture.pixel(2 * peak.bin, row)), 253) << peak.bin;
    }
    EXPECT_EQ(picture.pixel(128, row + 1), White) << "one row per refresh";
    EXPECT_EQ(Cursors(), c.cursors);
    EXPECT_EQ(Mark(), QString::fromLatin1(c.markText));
    EXPECT_EQ(Space(), QString::fromLatin1(c.spaceText));
    EXPECT_EQ(Shift(), QString::fromLatin1(c.shiftText));
    EXPECT_EQ(Strip().Bitmap().pixel(128, 9), Green);
  }
}

}  // namespace
}  // namespace tavri
