/*
 * Paints each toolbar icon into a 16 x 16 transparent image and wraps it in a QIcon. Every glyph
 * function except FreezeGlyph hands a painting function to TwoLooks, which renders it through Draw
 * and adds a copy made by Greyed as the disabled look. FreezeGlyph calls Draw three times itself
 * to add its pressed and hovered looks. Pen, Axis, SpectrumShape and Snowflake are shared strokes;
 * the FSK and CW glyphs paint SpectrumShape first and then their markers over it.
 */
#include "shell/ToolbarGlyphs.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <functional>
#include <numbers>

namespace tavri {

namespace {

constexpr int GlyphSize = 16;

using Drawing = std::function<void(QPainter&)>;

QImage Draw(const Drawing& drawing) {
  // Premultiplied ARGB filled with transparency, so any pixel the drawing leaves alone stays
  // see-through in the toolbar.
  QImage image(GlyphSize, GlyphSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  drawing(painter);
  return image;
}

// The classic greyed look: the picture's dark parts in grey over a white
// copy of them one pixel down and right; its light parts vanish.
QImage Greyed(const QImage& image) {
  // A pixel counts as dark when it is mostly opaque and not light: pure blue has qGray 39 and is
  // dark, while white (255) and the sonagraph's light grey (215) are not, so they disappear.
  auto dark = [&image](int x, int y) {
    const QRgb pixel = image.pixel(x, y);
    return qAlpha(pixel) >= 96 && qGray(pixel) < 192;
  };
  QImage result(image.size(), QImage::Format_ARGB32_Premultiplied);
  result.fill(Qt::transparent);
  // The shadow pass stops one short of the last row and column so that x + 1 and y + 1 stay
  // inside; dark pixels there get no shadow.
  for (int y = 0; y + 1 < image.height(); ++y) {
    for (int x = 0; x + 1 < image.width(); ++x) {
      if (dark(x, y)) {
        result.setPixel(x + 1, y + 1, qRgb(255, 255, 255));
      }
    }
  }
  // Runs after the shadow pass so that grey overwrites any white shadow landing on another dark
  // pixel; with the passes reversed the grey shapes would be streaked with white.
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (dark(x, y)) {
        result.setPixel(x, y, qRgb(128, 128, 128));
      }
    }
  }
  return result;
}

QIcon TwoLooks(const Drawing& drawing) {
  const QImage up = Draw(drawing);
  const QPixmap disabled = QPixmap::fromImage(Greyed(up));
  QIcon icon;
  // Disabled is set for both Off and On so that a checked button that is disabled greys as well.
  icon.addPixmap(QPixmap::fromImage(up), QIcon::Normal, QIcon::Off);
  icon.addPixmap(disabled, QIcon::Disabled, QIcon::Off);
  icon.addPixmap(disabled, QIcon::Disabled, QIcon::On);
  return icon;
}

QPen Pen(const QColor& colour, qreal width = 1.0) {
  return QPen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

void Axis(QPainter& painter) {
  painter.setPen(Pen(Qt::black));
  painter.drawLine(1, 14, 15, 14);
}

void SpectrumShape(QPainter& painter) {
  Axis(painter);
  painter.setPen(Pen(QColor(0, 0, 255)));
  // The tallest peak is at x = 8 (y = 2), with lower ones at x = 4 and x = 12; every point stays
  // above the axis on row 14.
  const QPoint trace[] = {{1, 13}, {3, 12},  {4, 9},  {5, 12},  {7, 11}, {8, 2},
                          {9, 11}, {11, 12}, {12, 7}, {13, 12}, {15, 13}};
  painter.drawPolyline(trace, static_cast<int>(std::size(trace)));
}

void Snowflake(QPainter& painter, const QColor& colour) {
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(colour, 1.4, Qt::SolidLine, Qt::RoundCap));
  const QPointF centre(8.0, 8.0);
  // Six arms 60 degrees apart: for arm 1 the angle is pi/3, and the tip lies 6.5 pixels out at (8
  // + 3.25, 8 + 5.63).
  for (int arm = 0; arm < 6; ++arm) {
    const double angle = arm * std::numbers::pi / 3.0;
    const QPointF direction(std::cos(angle), std::sin(angle));
    const QPointF tip = centre + 6.5 * direction;
    painter.drawLine(centre, tip);
    const QPointF fork = centre + 4.0 * direction;
    for (double side : {-1.0, 1.0}) {
      const double twig = angle + side * std::numbers::pi / 4.0;
      painter.drawLine(fork, fork + 2.2 * QPointF(std::cos(twig), std::sin(twig)));
    }
  }
}

}  // namespace

QIcon SpectrumGlyph() {
  return TwoLooks(SpectrumShape);
}

QIcon WaveformGlyph() {
  return TwoLooks([](QPainter& painter) {
    painter.setPen(Pen(Qt::black));
    painter.drawLine(1, 8, 15, 8);
    // Antialiasing is switched on only after the axis is drawn, so the axis stays a crisp pixel
    // row while the wave is smoothed.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(0, 0, 255), 1.3));
    QPainterPath wave(QPointF(1, 8));
    for (int x = 1; x <= 15; ++x) {
      // One full sine period over x = 1 to 15 with amplitude 6 about row 8: x = 4 gives about 8 -
      // 5.85 = 2.15, and x = 15 comes back to row 8.
      wave.lineTo(x, 8.0 - 6.0 * std::sin((x - 1) * 2.0 * std::numbers::pi / 14.0));
    }
    painter.drawPath(wave);
  });
}

QIcon SonagraphGlyph() {
  return TwoLooks([](QPainter& painter) {
    painter.fillRect(1, 1, 14, 14, Qt::white);
    for (int row = 0; row < 14; ++row) {
      for (int column = 0; column < 14; ++column) {
        // A dark stripe near column 4 leans 0.3 columns a row and restarts every 7 rows: on row 3,
        // columns 4 and 5 lie within 1 of 4.9; column 10 is mid grey and the rest light grey.
        const double stripe = std::abs(column - 4 - (row % 7) * 0.3);
        const int grey = stripe < 1.0 ? 40 : (std::abs(column - 10) < 1 ? 100 : 215);
        painter.fillRect(1 + column, 1 + row, 1, 1, QColor(grey, grey, grey));
      }
    }
    painter.setPen(Pen(Qt::black));
    painter.drawRect(0, 0, 15, 15);
  });
}

QIcon FskGlyph() {
  return TwoLooks([](QPainter& painter) {
    SpectrumShape(painter);
    painter.setPen(Pen(QColor(0, 128, 0), 2));
    painter.drawLine(4, 0, 4, 15);
    painter.setPen(Pen(QColor(255, 0, 0), 2));
    painter.drawLine(12, 0, 12, 15);
  });
}

QIcon CwGlyph() {
  return TwoLooks([](QPainter& painter) {
    SpectrumShape(painter);
    painter.setPen(Pen(QColor(0, 128, 0), 2));
    painter.drawLine(8, 0, 8, 15);
    painter.fillRect(1, 0, 2, 2, Qt::black);
    painter.fillRect(11, 0, 4, 2, Qt::black);
  });
}

QIcon SettingsGlyph() {
  return TwoLooks([](QPainter& painter) {
    const int rows[] = {3, 8, 13};
    const int knobs[] = {10, 4, 8};
    for (int i = 0; i < 3; ++i) {
      painter.setPen(Pen(Qt::black));
      painter.drawLine(1, rows[i], 15, rows[i]);
      painter.fillRect(knobs[i] - 1, rows[i] - 2, 3, 5, QColor(0, 0, 160));
    }
  });
}

QIcon SaveGlyph() {
  return TwoLooks([](QPainter& painter) {
    painter.fillRect(1, 1, 14, 14, QColor(0, 0, 128));
    painter.fillRect(4, 1, 8, 5, Qt::white);
    painter.fillRect(9, 2, 2, 3, QColor(0, 0, 128));
    painter.fillRect(3, 9, 10, 6, QColor(192, 192, 192));
    painter.setPen(Pen(Qt::black));
    painter.drawRect(0, 0, 15, 15);
  });
}

QIcon OpenGlyph() {
  return TwoLooks([](QPainter& painter) {
    painter.fillRect(1, 2, 14, 12, QColor(170, 210, 255));
    const QPoint hills[] = {{1, 13}, {5, 7}, {8, 10}, {11, 6}, {14, 13}};
    painter.setBrush(QColor(0, 128, 0));
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(hills, static_cast<int>(std::size(hills)));
    painter.fillRect(11, 3, 3, 3, QColor(255, 200, 0));
    // The brush is cleared so that the frame drawn next is only an outline and does not cover the
    // picture.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Pen(Qt::black));
    painter.drawRect(0, 1, 15, 13);
  });
}

// Up: a blue snowflake; held under the mouse: a darker one; down (frozen):
// a white snowflake on blue; disabled: greyed.
QIcon FreezeGlyph() {
  const QImage up = Draw([](QPainter& painter) { Snowflake(painter, QColor(0, 0, 255)); });
  const QImage held = Draw([](QPainter& painter) { Snowflake(painter, QColor(0, 0, 128)); });
  const QImage down = Draw([](QPainter& painter) {
    painter.fillRect(0, 0, GlyphSize, GlyphSize, QColor(0, 0, 200));
    Snowflake(painter, Qt::white);
  });
  const QPixmap disabled = QPixmap::fromImage(Greyed(up));
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(up), QIcon::Normal, QIcon::Off);
  // Both On states use the pressed image, so the held look darkens the snowflake only while the
  // button is up; the disabled look is greyed from the up image alone.
  icon.addPixmap(QPixmap::fromImage(held), QIcon::Active, QIcon::Off);
  icon.addPixmap(QPixmap::fromImage(down), QIcon::Normal, QIcon::On);
  icon.addPixmap(QPixmap::fromImage(down), QIcon::Active, QIcon::On);
  icon.addPixmap(disabled, QIcon::Disabled, QIcon::Off);
  icon.addPixmap(disabled, QIcon::Disabled, QIcon::On);
  return icon;
}

QIcon MenuGlyph() {
  return TwoLooks([](QPainter& painter) {
    for (int y : {3, 7, 11}) painter.fillRect(2, y, 12, 2, Qt::black);
  });
}

}  // namespace tavri
