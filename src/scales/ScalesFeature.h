#pragma once
// The scales as a feature of the main window: with [Display] Scales on, the
// display carries, drawn over the picture and never into it (so neither
// the sonagraph's rows nor a saved bitmap hold them):
//
//   - the scales of ScaleLayout.h with a light grid on their ticks, the
//     labels on a pale ground so that they read over a dark sonagraph;
//   - while the mouse pointer is over the display, what it reads
//     (PointerReading) in a box beside it, kept inside the picture; the
//     same text is the display's accessible description.
//
// The frequency scale reads the pixels as the host's frequency map does, so
// it follows a span or a logarithmic axis a feature shows. The level scale
// follows the display options' dB choice (SetTraceStyle) and the gain. The
// sonagraph's time scale comes from the times its rows were written (one
// row a refresh, or as many as SetRowSource says; the flow layout puts a
// row in two picture rows), forgotten when the sonagraph is entered.

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "features/Feature.h"
#include "features/ModernView.h"
#include "features/SonagraphRows.h"
#include "scales/RowTimes.h"
#include "scales/ScaleLayout.h"
#include "scales/ScalesOptions.h"

class QFontMetricsF;
class QPaintDevice;
class QObject;
class QWidget;

namespace tavri {

class FeatureHost;
class OptionsWindow;
class ScalesSection;
class TraceStyleSource;

class ScalesFeature final : public Feature, public ModernViewPart {
 public:
  // Seconds since 1970, UTC.
  using Clock = std::function<double()>;

  // Adds the section to `window` and watches the pointer over the host's
  // display widgets; `host` and `window` must outlive the feature. `clock`
  // stamps the sonagraph's rows (the system clock when empty).
  ScalesFeature(FeatureHost& host, OptionsWindow& window, Clock clock = {});
  ~ScalesFeature() override;

  const ScalesOptions& Options() const { return options_; }
  // What changing the options in the section does, at once; the display is
  // repainted.
  void Apply(const ScalesOptions& options);
  ScalesSection& Section() { return *section_; }
  // Where the dB choice comes from; nullptr: linear. It must outlive this.
  void SetTraceStyle(const TraceStyleSource* style) { style_ = style; }

  // Where the count of rows each sonagraph refresh writes comes from;
  // nullptr: one a refresh. It must outlive this.
  void SetRowSource(const SonagraphRowSource* source) { rowSource_ = source; }

  // Stamps the sonagraph's rows from now on with `clock`.
  void SetClock(Clock clock) { clock_ = std::move(clock); }

  // The reading under the pointer as shown; empty while none is.
  const QString& Reading() const { return reading_; }
  // The scales for a picture `width` x `height` as they are now.
  ScaleInputs Inputs(int width, int height) const;

  // ModernViewPart: the scales on or off; the clock style stays.
  bool IsModern() const override { return options_.scales; }
  void SetModern(bool modern) override;

  void LoadOptions(const OptionsStore& store) override;
  void StoreOptions(OptionsStore& store) const override;
  void Refreshed() override;
  void PaintOverlay(QPainter& painter, int width, int height) override;

  // The pointer at `at`, in pixels of the widget `over` (one of the
  // display widgets), or gone from the display (nullopt).
  void PointerMoved(QWidget& over, const std::optional<QPointF>& at);

 private:
  // Stamps the row a sonagraph refresh has just written.
  void StampRow();
  void UpdateReading();
  void Repaint();
  // The reading's box in screen pixels (logical), for a picture shown
  // shownWidth x shownHeight at sx x sy screen pixels a picture pixel.
  QRectF ReadingBox(const QFontMetricsF& metrics, double sx, double sy, double shownWidth, double shownHeight) const;
  // The metrics of `font` on `device` (its logical resolution), kept from
  // one call to the next while font and resolution stay: a repaint asks for
  // them at each of its passes.
  const QFontMetricsF& Metrics(const QFont& font, const QPaintDevice* device);
  // What the reading's box covers on the display widget now, as painted;
  // empty while no reading is shown.
  QRect ReadingPlace();
  // Repaints where the reading was (`before`) and where it is now, only.
  void RepaintReading(const QRect& before);

  // What the labels' layout (layout_) is worked out from: measuring the
  // labels' texts costs more than comparing these, which rarely change.
  struct LayoutKey {
    ScaleInputs inputs;  // picture pixels
    double sx = 1;       // screen pixels a picture pixel, across
    double sy = 1;       // screen pixels a picture pixel, down
    QFont font;
    int dpiX = 0;
    int dpiY = 0;

    bool operator==(const LayoutKey&) const = default;
  };
  // What the scales' picture (overlay_) shows and how; it is drawn again
  // only when one of these changes.
  struct OverlayKey {
    ScaleLayout layout;  // picture pixels
    double sx = 1;       // screen pixels a picture pixel, across
    double sy = 1;       // screen pixels a picture pixel, down
    QSize size;          // the display on the screen, logical pixels
    double ratio = 1;    // device pixels a logical pixel
    QFont font;
    int dpiX = 0;
    int dpiY = 0;

    bool operator==(const OverlayKey&) const = default;
  };
  // The scales `key` describes, ready to lay over a repaint, each part an
  // image on a transparent ground at the device's resolution, placed on
  // whole device pixels: one column and one row of the grid's colour, one
  // device pixel thin, laid at each line's place, and the labels (grounds,
  // ticks, texts) of each axis in an image covering only their strip.
  // An image laid on whole device pixels is blended directly, one pass
  // over its pixels; a filled rectangle as long as a grid line is cut
  // into pieces handed to other threads, which costs more than the blend.
  struct ScalesPiece {
    QPointF at;    // the image's top left, screen pixels (logical)
    QImage image;  // shared by every line of a kind
  };
  using ScalesPicture = std::vector<ScalesPiece>;  // grid lines first, then labels
  // Texts are `lineHeight` screen pixels tall.
  static ScalesPicture DrawScales(const OverlayKey& key, double lineHeight);

  FeatureHost& host_;
  ScalesSection* section_;  // owned by the options window
  Clock clock_;
  ScalesOptions options_;
  const TraceStyleSource* style_ = nullptr;
  RowTimes rows_;
  bool sonagraphShown_ = false;     // at the last refresh
  std::optional<double> pointerX_;  // picture pixels
  std::optional<double> pointerY_;  // picture pixels; none over the cursor strip
  const SonagraphRowSource* rowSource_ = nullptr;
  QString reading_;
  QString plainDescription_;    // the display's description while no reading is shown
  QObject* watcher_ = nullptr;  // the pointer's event filter, owned here
  struct MetricsKey {
    QFont font;
    int dpiX = 0;
    int dpiY = 0;
    bool operator==(const MetricsKey&) const = default;
  };
  std::optional<MetricsKey> metricsKey_;
  std::unique_ptr<QFontMetricsF> metrics_;
  std::optional<LayoutKey> layoutKey_;
  ScaleLayout layout_;
  // The scales as last drawn: the grid's few lines and the labels' strips
  // cost far less to lay over each repaint than blending a picture-sized
  // image, or than drawing the texts again at every refresh.
  std::optional<OverlayKey> overlayKey_;
  ScalesPicture overlay_;
};

}  // namespace tavri
