#include "scales/ScalesFeature.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QTransform>
#include <QWidget>

#include <chrono>
#include <cmath>
#include <functional>

#include "core/Modes.h"
#include "features/FeatureHost.h"
#include "features/TraceStyle.h"
#include "platform/qt/FormFont.h"
#include "scales/ScalesSection.h"
#include "settings/OptionsWindow.h"

namespace tavri {
namespace {

// Colours of the scales: a light grid, dark tick marks and texts on a pale
// ground that lets a dark sonagraph show through a little.
const QColor GridColour(128, 128, 128, 56);
const QColor TickColour(64, 64, 64);
const QColor TextColour(32, 32, 32);
const QColor GroundColour(255, 255, 255, 208);
const QColor ReadingGround(255, 255, 224);

constexpr double LabelGap = 6;     // least space between two labels, pixels
constexpr double TextMargin = 2;   // ground around a label's text, pixels
constexpr int TickLength = 4;      // pixels
constexpr int ReadingOffset = 14;  // from the pointer to its reading, pixels

// The user's decimal separator; '.' when the locale's is not one byte.
char DecimalSeparator() {
  const QString point = QLocale::system().decimalPoint();
  if (point.size() == 1 && point.at(0).unicode() < 0x80) return static_cast<char>(point.at(0).unicode());
  return '.';
}

double SystemSeconds() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

// The pointer over the display widgets, handed to the feature; every event
// goes on to the widget.
class PointerWatcher final : public QObject {
 public:
  explicit PointerWatcher(ScalesFeature& feature) : feature_(feature) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) return false;
    if (event->type() == QEvent::MouseMove) {
      feature_.PointerMoved(*widget, static_cast<QMouseEvent*>(event)->position());
    } else if (event->type() == QEvent::Leave) {
      feature_.PointerMoved(*widget, std::nullopt);
    }
    return false;
  }

 private:
  ScalesFeature& feature_;
};

QRectF Ground(const QRectF& text) {
  return text.adjusted(-TextMargin, 0, TextMargin, 0);
}

}  // namespace

ScalesFeature::ScalesFeature(FeatureHost& host, OptionsWindow& window, Clock clock)
    : host_(host), clock_(clock ? std::move(clock) : Clock(SystemSeconds)) {
  section_ = new ScalesSection([this](const ScalesOptions& options) { Apply(options); });
  window.AddSection(QStringLiteral("Scales"), section_);
  watcher_ = new PointerWatcher(*this);
  for (QWidget* widget : host_.DisplayWidgets()) widget->installEventFilter(watcher_);
}

ScalesFeature::~ScalesFeature() {
  delete watcher_;
}

void ScalesFeature::Apply(const ScalesOptions& options) {
  options_ = options;
  UpdateReading();
  Repaint();
}

void ScalesFeature::SetModern(bool modern) {
  ScalesOptions options = options_;
  options.scales = modern;
  Apply(options);
  section_->SetOptions(options_);
}

void ScalesFeature::LoadOptions(const OptionsStore& store) {
  options_ = LoadScalesOptions(store);
  section_->SetOptions(options_);
}

void ScalesFeature::StoreOptions(OptionsStore& store) const {
  StoreScalesOptions(options_, store);
}

ScaleInputs ScalesFeature::Inputs(int width, int height) const {
  const AnalyserState& state = host_.State();
  ScaleInputs inputs;
  inputs.width = width;
  inputs.height = height;
  inputs.decimalSeparator = DecimalSeparator();
  switch (host_.Shown()) {
    case ShownMode::Waveform:
      inputs.mode = ScaleMode::Waveform;
      // As the cursors read it: 500 ms / HalfRate a pixel, half that with
      // the trigger.
      if (state.HalfRate > 0) inputs.msPerPixel = (host_.TriggerChecked() ? 250.0 : 500.0) / state.HalfRate;
      return inputs;
    case ShownMode::Sonagraph:
      inputs.mode = ScaleMode::Sonagraph;
      inputs.rowTimes = rows_.All();
      inputs.rowTimes.resize(static_cast<std::size_t>(std::max(height, 0)), NAN);
      inputs.clock = options_.sonagraphClock;
      break;
    case ShownMode::Spectrum:
    case ShownMode::None: inputs.mode = ScaleMode::Spectrum; break;
  }
  if (const std::optional<PixelHzMap> map = host_.FrequencyMap()) inputs.map = *map;
  inputs.binHz = host_.BinHz();
  if (style_ != nullptr && style_->Style().db) {
    inputs.db = true;
    inputs.dbWindow = DbWindowFor(state.SpecGainLevel, style_->Style().dbRange);
  }
  return inputs;
}

// The reading follows the picture under a pointer that stands still (a new
// row, another mode, rate or span).
void ScalesFeature::Refreshed() {
  StampRow();
  if (!pointerX_) return;
  const QRect before = ReadingPlace();
  const QString shown = reading_;
  UpdateReading();
  if (reading_ != shown) RepaintReading(before);
}

// Only sonagraph refreshes write rows (one, or as many as the row source
// says); entering the sonagraph clears its picture, so the times start
// afresh then.
void ScalesFeature::StampRow() {
  const bool sonagraph = host_.Shown() == ShownMode::Sonagraph;
  const int height = host_.DisplayHeight();
  if (sonagraph && !sonagraphShown_) rows_.Clear(height);
  sonagraphShown_ = sonagraph;
  if (!sonagraph) return;
  if (rows_.Height() != height) rows_.Resize(height);
  const double now = clock_();
  const int written = rowSource_ != nullptr ? rowSource_->RowsLastWritten() : 1;
  for (int row = 0; row < written; ++row) {
    switch (host_.SonagraphLayout()) {
      case SonaLayout::Flow: rows_.Flowed(now); break;
      case SonaLayout::Sweep: {
        // The rows just written end with the one before SonaRow, which
        // wrapped to 0 after the bottom row.
        const int back = written - row;
        const int next = host_.SonaRow();
        if (height > 0) rows_.Swept(((next - back) % height + height) % height, now);
        break;
      }
      case SonaLayout::None: break;
    }
  }
}

void ScalesFeature::PointerMoved(QWidget& over, const std::optional<QPointF>& at) {
  const std::vector<QWidget*> widgets = host_.DisplayWidgets();
  const QRect before = ReadingPlace();
  if (!at) {
    pointerX_.reset();
    pointerY_.reset();
  } else {
    // The picture may be stretched over its widget (SpecDisplay); the
    // cursor strip shows it at its own size.
    const int width = host_.DisplayWidth();
    const int height = host_.DisplayHeight();
    const bool picture = !widgets.empty() && &over == widgets.front();
    const double sx = picture && over.width() > 0 ? static_cast<double>(width) / over.width() : 1;
    const double sy = picture && over.height() > 0 ? static_cast<double>(height) / over.height() : 1;
    pointerX_ = at->x() * sx;
    if (picture)
      pointerY_ = at->y() * sy;
    else
      pointerY_.reset();
  }
  UpdateReading();
  RepaintReading(before);
}

void ScalesFeature::UpdateReading() {
  QString reading;
  if (options_.scales && pointerX_ && host_.Shown() != ShownMode::None) {
    const ScaleInputs inputs = Inputs(host_.DisplayWidth(), host_.DisplayHeight());
    const bool mapped =
        inputs.mode == ScaleMode::Waveform ? inputs.msPerPixel > 0 : inputs.map.Hz(1) != inputs.map.Hz(0);
    if (mapped) {
      if (!pointerY_ && inputs.mode == ScaleMode::Spectrum) {
        // Over the cursor strip: the frequency alone.
        ScaleInputs noLevel = inputs;
        noLevel.mode = ScaleMode::Sonagraph;
        noLevel.rowTimes.clear();
        reading = QString::fromStdString(PointerReading(noLevel, *pointerX_, 0));
      } else {
        reading = QString::fromStdString(PointerReading(inputs, *pointerX_, pointerY_.value_or(-1)));
      }
    }
  }
  if (reading == reading_) return;
  // The reading stands in for the display's own description while there is
  // one; that description comes back when the pointer leaves.
  const std::vector<QWidget*> widgets = host_.DisplayWidgets();
  if (!widgets.empty()) {
    QWidget& display = *widgets.front();
    if (reading_.isEmpty()) plainDescription_ = display.accessibleDescription();
    display.setAccessibleDescription(reading.isEmpty() ? plainDescription_ : reading);
  }
  reading_ = reading;
}

// Right of and above the pointer, or on its other side where the picture
// ends, inside the picture.
QRectF ScalesFeature::ReadingBox(const QFontMetricsF& metrics, double sx, double sy, double shownWidth,
                                 double shownHeight) const {
  const double lineHeight = std::ceil(metrics.height());
  const double x = pointerX_.value_or(0) * sx;
  const double y = pointerY_.value_or(0) * sy;
  QRectF box(0, 0, metrics.horizontalAdvance(reading_) + 2 * TextMargin, lineHeight);
  double left = x + ReadingOffset;
  if (left + box.width() > shownWidth) left = x - ReadingOffset - box.width();
  double top = y - ReadingOffset - lineHeight;
  if (top < 0) top = y + ReadingOffset;
  box.moveTo(std::clamp(left, 0.0, std::max(0.0, shownWidth - box.width())),
             std::clamp(top, 0.0, std::max(0.0, shownHeight - lineHeight)));
  return box;
}

QRect ScalesFeature::ReadingPlace() {
  const std::vector<QWidget*> widgets = host_.DisplayWidgets();
  const int width = host_.DisplayWidth();
  const int height = host_.DisplayHeight();
  if (widgets.empty() || reading_.isEmpty() || !pointerX_ || width <= 0 || height <= 0) return {};
  const QWidget& display = *widgets.front();
  const QFontMetricsF& metrics = Metrics(FormFont(), &display);
  const QRectF box = ReadingBox(metrics, static_cast<double>(display.width()) / width,
                                static_cast<double>(display.height()) / height, display.width(), display.height());
  // The frame's pen and the text's antialiasing may reach a pixel further.
  return box.toAlignedRect().adjusted(-1, -1, 1, 1);
}

const QFontMetricsF& ScalesFeature::Metrics(const QFont& font, const QPaintDevice* device) {
  MetricsKey key{font, device != nullptr ? device->logicalDpiX() : 0, device != nullptr ? device->logicalDpiY() : 0};
  if (!metrics_ || !metricsKey_ || !(*metricsKey_ == key)) {
    metrics_ = std::make_unique<QFontMetricsF>(font, device);
    metricsKey_ = std::move(key);
  }
  return *metrics_;
}

void ScalesFeature::RepaintReading(const QRect& before) {
  const std::vector<QWidget*> widgets = host_.DisplayWidgets();
  if (!widgets.empty()) widgets.front()->update(QRegion(before) + ReadingPlace());
}

void ScalesFeature::Repaint() {
  for (QWidget* widget : host_.DisplayWidgets()) widget->update();
}

namespace {

// A transparent image covering `area` (whole screen pixels) at `ratio`
// device pixels a logical one, with a painter translated so that it takes
// screen pixels.
QImage LabelImage(const QRect& area, double ratio, int dpiX, int dpiY) {
  QImage image(std::max(1, static_cast<int>(std::ceil(area.width() * ratio))),
               std::max(1, static_cast<int>(std::ceil(area.height() * ratio))), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  // The texts take the size they were measured at on the screen.
  image.setDotsPerMeterX(static_cast<int>(std::lround(dpiX / 0.0254)));
  image.setDotsPerMeterY(static_cast<int>(std::lround(dpiY / 0.0254)));
  image.fill(Qt::transparent);
  return image;
}

}  // namespace

ScalesFeature::ScalesPicture ScalesFeature::DrawScales(const OverlayKey& key, double lineHeight) {
  ScalesPicture picture;
  const ScaleLayout& layout = key.layout;
  const double sx = key.sx;
  const double sy = key.sy;
  const double ratio = key.ratio;
  const double shownWidth = key.size.width();
  const double shownHeight = key.size.height();
  const QRect shown(QPoint(0, 0), key.size);
  // One device pixel thin, on the device pixel the line's place rounds to.
  const auto devicePixel = [ratio](double at) { return static_cast<double>(std::lround(at * ratio)) / ratio; };
  const auto line = [&](int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(GridColour);
    return image;
  };
  const QSize device(static_cast<int>(std::ceil(shownWidth * ratio)), static_cast<int>(std::ceil(shownHeight * ratio)));
  if (device.isEmpty()) return picture;
  const QImage column = line(1, device.height());
  const QImage row = line(device.width(), 1);
  for (const AxisLabel& label : layout.bottom) picture.push_back({{devicePixel(label.pos * sx), 0}, column});
  for (const AxisLabel& label : layout.left) picture.push_back({{0, devicePixel(label.pos * sy)}, row});

  const QImage measured = LabelImage(QRect(0, 0, 1, 1), 1, key.dpiX, key.dpiY);  // at the screen's resolution
  const QFontMetricsF metrics(key.font, &measured);
  const double stripTop = layout.stripTop * sy;
  const auto draw = [&](const QRectF& bounds, const std::function<void(QPainter&)>& labels) {
    const QRect area = bounds.toAlignedRect() & shown;
    if (area.isEmpty()) return;
    QImage image = LabelImage(area, ratio, key.dpiX, key.dpiY);
    if (image.isNull()) return;
    {
      QPainter painter(&image);
      painter.translate(-area.topLeft());
      painter.setFont(key.font);
      labels(painter);
    }
    picture.push_back({area.topLeft(), std::move(image)});
  };

  QRectF bottom;
  for (const AxisLabel& label : layout.bottom) {
    bottom |= Ground(QRectF(label.start * sx, stripTop, label.extent * sx, lineHeight));
    bottom |= QRectF(label.pos * sx - 1, stripTop - TickLength - 1, 3, TickLength + 2);
  }
  draw(bottom, [&](QPainter& painter) {
    for (const AxisLabel& label : layout.bottom) {
      const QRectF text(label.start * sx, stripTop, label.extent * sx, lineHeight);
      painter.fillRect(Ground(text), GroundColour);
      painter.setPen(QPen(TickColour, 0));
      painter.drawLine(QPointF(label.pos * sx, stripTop - TickLength), QPointF(label.pos * sx, stripTop));
      painter.setPen(TextColour);
      painter.drawText(text, Qt::AlignCenter, QString::fromStdString(label.text));
    }
  });

  const auto leftBox = [&](const AxisLabel& label, const QString& text) {
    return QRectF(TickLength + TextMargin, label.start * sy, metrics.horizontalAdvance(text), lineHeight);
  };
  QRectF left;
  for (const AxisLabel& label : layout.left) {
    left |= Ground(leftBox(label, QString::fromStdString(label.text)));
    left |= QRectF(0, label.pos * sy - 1, TickLength + 1, 3);
  }
  draw(left, [&](QPainter& painter) {
    for (const AxisLabel& label : layout.left) {
      const QString text = QString::fromStdString(label.text);
      const QRectF box = leftBox(label, text);
      painter.fillRect(Ground(box), GroundColour);
      painter.setPen(QPen(TickColour, 0));
      painter.drawLine(QPointF(0, label.pos * sy), QPointF(TickLength, label.pos * sy));
      painter.setPen(TextColour);
      painter.drawText(box, Qt::AlignVCenter | Qt::AlignLeft, text);
    }
  });
  return picture;
}

// A picture stretched over its widget comes with the painter scaled; the
// scales are laid out in the picture's pixels but drawn at the screen's
// own, so that their texts keep their shape and size. The grid and labels
// are drawn once into overlay_ and laid over each repaint from there; the
// pointer's reading, small and moving, is drawn directly.
void ScalesFeature::PaintOverlay(QPainter& painter, int width, int height) {
  if (!options_.scales || host_.Shown() == ShownMode::None) return;
  painter.save();
  const QTransform stretch = painter.worldTransform();
  const double sx = stretch.m11() > 0 ? stretch.m11() : 1;
  const double sy = stretch.m22() > 0 ? stretch.m22() : 1;
  // Screen pixels from here on, exactly: an image laid over an unscaled
  // painter is blended directly, never resampled.
  painter.setWorldTransform(QTransform::fromTranslate(stretch.dx(), stretch.dy()));
  const QFont font = FormFont();
  painter.setFont(font);
  QPaintDevice* const device = painter.device();
  const QFontMetricsF& metrics = Metrics(font, device);
  const double lineHeight = std::ceil(metrics.height());
  const LabelExtent textWidth = [&metrics, sx](const std::string& text) {
    return metrics.horizontalAdvance(QString::fromStdString(text)) / sx;
  };
  const double shownWidth = width * sx;
  const double shownHeight = height * sy;
  const int dpiX = device != nullptr ? device->logicalDpiX() : 96;
  const int dpiY = device != nullptr ? device->logicalDpiY() : 96;
  LayoutKey layoutKey{Inputs(width, height), sx, sy, font, dpiX, dpiY};
  if (!layoutKey_ || !(*layoutKey_ == layoutKey)) {
    layout_ = LayOutScales(layoutKey.inputs, textWidth, lineHeight / sy, LabelGap / std::max(sx, sy));
    layoutKey_ = std::move(layoutKey);
  }
  OverlayKey key{layout_,
                 sx,
                 sy,
                 QSize(static_cast<int>(std::ceil(shownWidth)), static_cast<int>(std::ceil(shownHeight))),
                 device != nullptr ? device->devicePixelRatioF() : 1.0,
                 font,
                 dpiX,
                 dpiY};
  if (!overlayKey_ || !(*overlayKey_ == key)) {
    overlay_ = DrawScales(key, lineHeight);
    overlayKey_ = std::move(key);
    // A repaint of part of the display would leave the old scales beside it.
    if (painter.hasClipping() && !painter.clipBoundingRect().contains(QRectF(0, 0, shownWidth, shownHeight))) {
      Repaint();
    }
  }
  // A repaint of part of the display comes in many clipped passes: what
  // lies outside this one's clip is passed over, not handed to the painter.
  const QRectF clip = painter.hasClipping() ? painter.clipBoundingRect() : QRectF(0, 0, shownWidth, shownHeight);
  for (const ScalesPiece& piece : overlay_) {
    if (clip.intersects(QRectF(piece.at, piece.image.deviceIndependentSize())))
      painter.drawImage(piece.at, piece.image);
  }

  if (!reading_.isEmpty() && pointerX_) {
    const QRectF box = ReadingBox(metrics, sx, sy, shownWidth, shownHeight);
    if (clip.intersects(box.adjusted(-1, -1, 1, 1))) {
      painter.fillRect(box, ReadingGround);
      painter.setPen(QPen(TickColour, 0));
      painter.drawRect(box);
      painter.setPen(TextColour);
      painter.drawText(box, Qt::AlignCenter, reading_);
    }
  }
  painter.restore();
}

}  // namespace tavri
