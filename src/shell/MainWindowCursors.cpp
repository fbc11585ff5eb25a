// TForm1: the cursors' mouse handlers on both images and the arrow handler
// of the cursor bar. The rules live in display/Cursors.h; these handlers
// feed them the width of SpecDisplay, rewrite the read-outs and, while the
// display is frozen, redraw at once, since no refresh runs then.

#include <optional>

#include "display/Cursors.h"
#include "platform/qt/ImageView.h"
#include "platform/qt/SpeedButton.h"
#include "platform/qt/UpDown.h"
#include "shell/MainWindow.h"

namespace tavri {

namespace {

// The three buttons the images report; nothing for any other.
std::optional<MouseButton> CursorButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return MouseButton::Left;
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    default: return std::nullopt;
  }
}

}  // namespace

// The press checks both cursors (one found beyond the width goes to 0) and
// then goes on as a move to the same x.
void TForm1::dMouseDown(Qt::MouseButton button, int x) {
  const std::optional<MouseButton> pressed = CursorButton(button);
  if (pressed && CursorMouseDown(state_, *pressed, x, SpecDisplay->width())) {
    CursorsMoved();
  }
}

void TForm1::DisplayPanelMouseMove(int x) {
  if (CursorMouseMove(state_, x, SpecDisplay->width())) {
    CursorsMoved();
  }
}

void TForm1::dMouseUp(Qt::MouseButton button) {
  if (const std::optional<MouseButton> released = CursorButton(button)) {
    CursorMouseUp(state_, *released);
  }
}

// A step left from 0 stays at 0; a step right from the width goes to 0.
void TForm1::MarkUpDownClick(const UpDown* sender, UpDownButton direction) {
  CursorStep(state_, sender == MarkUpDown, direction == UpDownButton::Next, SpecDisplay->width());
  DisplayCursorValue();
  if (Onbutton->Down() && Shown() != ShownMode::None) {
    RedrawFrozenCursors();
  }
}

void TForm1::CursorsMoved() {
  DisplayCursorValue();
  if (Onbutton->Down()) {
    RedrawFrozenCursors();
  }
}

// The trace again with the cursors over it (spectrum, waveform), then the
// cursor strip in every mode. A frozen sonagraph keeps its picture.
void TForm1::RedrawFrozenCursors() {
  switch (Shown()) {
    case ShownMode::Spectrum:
      DisplaySpectrum(*SpecDisplay);
      DrawCursor(*SpecDisplay);
      break;
    case ShownMode::Waveform:
      DisplaySinewave();
      DrawCursor(*SpecDisplay);
      break;
    case ShownMode::Sonagraph:
    case ShownMode::None: break;
  }
  ClearDisplay(*CursorDisplay);
  DrawCursor(*CursorDisplay);
}

}  // namespace tavri
