#pragma once
// SpanNavigator: the mouse wheel over the display and a few keys of the main
// window, turned into requests to change the span of frequencies shown. It
// holds no span: each request goes to its owner's handler, which decides.
//
//   wheel            zoom around the pointer's x: one notch away from the
//                    user zooms in by ZoomStep, towards the user out
//   Shift+wheel      pan by PanStep of the width a notch: away from the user
//                    towards higher frequencies, towards the user lower
//   + (and =)        zoom in around the display's centre
//   -                zoom out around the centre
//   Ctrl+Left/Right  pan by PanStep towards lower / higher frequencies
//   0                the whole band
//
// A notch is 120 units of QWheelEvent::angleDelta (15 degrees); smaller
// steps of a high-resolution wheel or a touchpad add up until they make
// one, and an event worth several notches makes one request each. Only the
// wheel is taken from the display widgets: their mouse buttons keep moving
// the cursors. While disabled it takes nothing and sends nothing.

#include <QObject>

#include <functional>
#include <vector>

class QShortcut;
class QWheelEvent;
class QWidget;

namespace tavri {

struct SpanRequest {
  enum class Kind { ZoomIn, ZoomOut, Pan, WholeBand };
  Kind kind = Kind::WholeBand;
  // ZoomIn, ZoomOut: the factor (> 1) the width of the span is divided by
  // (in) or multiplied by (out). Pan: the shift as a fraction of the span's
  // width, positive towards higher frequencies. WholeBand: 0.
  double amount = 0;
  // The x in display pixels whose frequency a zoom keeps in place: the
  // pointer's for the wheel, the display's centre for the keys (also given
  // with a pan and the whole band, which need none).
  int anchorX = 0;
};

class SpanNavigator : public QObject {
 public:
  static constexpr double ZoomStep = 1.25;  // width factor of one notch or key
  static constexpr double PanStep = 0.1;    // fraction of the width of one notch or key
  static constexpr int NotchDelta = 120;    // angleDelta of one wheel notch

  using Handler = std::function<void(SpanRequest)>;

  // Watches the wheel on each of `displays` (the first one's width gives
  // the centre the keys zoom around) and binds the keys on `keysWindow`,
  // which owns the navigator. Each must outlive it. Enabled from the start.
  SpanNavigator(QWidget& keysWindow, std::vector<QWidget*> displays, Handler handler);

  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Wheel(const QWheelEvent& event);
  void Send(SpanRequest::Kind kind, double amount, int anchorX);
  int CentreX() const;

  std::vector<QWidget*> displays_;
  Handler handler_;
  std::vector<QShortcut*> keys_;
  bool enabled_ = true;
  // Wheel units not yet a whole notch, and whether they came with Shift;
  // a change of Shift starts again from 0.
  int residual_ = 0;
  bool residualPans_ = false;
};

}  // namespace tavri
