#pragma once
// Panel: a rectangular surface with an optional single-line border, an outer
// and an inner bevel, a face colour and a caption drawn in a font colour with
// centred on one line.
//
// To assistive technology a panel is a piece of static text (a pane when
// it holds controls): its name is
// its accessible name when one is set (what the panel shows, e.g. "Mark
// cursor"), else its caption; its value is its caption, and a new caption
// is announced as a value change.
//
// OnMouseMove runs only while the mouse moves over the panel's bare surface,
// not over a control placed on it; OnClick runs for a left-button press and
// release on the panel.

#include <QColor>
#include <QWidget>

#include <functional>

namespace tavri {

enum class Bevel { None, Lowered, Raised };

class Panel : public QWidget {
 public:
  // Raised outer bevel, no inner bevel, no border, button-face colour,
  // centred empty caption.
  explicit Panel(QWidget* parent);

  std::function<void()> OnClick;
  std::function<void(int x, int y)> OnMouseMove;

  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  QColor Color() const { return color_; }
  void SetColor(const QColor& color);
  QColor FontColor() const { return fontColor_; }
  void SetFontColor(const QColor& color);
  void SetBevelOuter(Bevel bevel);
  void SetBevelInner(Bevel bevel);
  void SetBorderSingle(bool single);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString caption_;
  QColor color_;
  QColor fontColor_;
  Bevel outer_ = Bevel::Raised;
  Bevel inner_ = Bevel::None;
  bool borderSingle_ = false;
  bool leftPressed_ = false;
};

}  // namespace tavri
