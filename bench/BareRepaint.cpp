// tavri_bare_repaint [WIDTH HEIGHT [RATE]]
//
// The yardstick of the whole program's cost: a bare Qt window whose client
// area is WIDTH x HEIGHT pixels (1600 x 900 by default) that, at the rate
// capture buffers of 512 samples arrive at RATE samples per second (48000 by
// default: every 10.67 ms), draws a new trace of WIDTH points into an image
// of its size and repaints the window with it, as the analyser does with
// its display when it draws at the sampling speed. It does nothing else.
// bench/whole-program-cpu.sh measures its CPU beside the program's.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <cstdlib>

namespace {

class Repainter : public QWidget {
 public:
  Repainter(int width, int height, double periodMs)
      : image_(width, height, QImage::Format_RGB32), trace_(width), periodMs_(periodMs) {
    setFixedSize(width, height);
    setAttribute(Qt::WA_OpaquePaintEvent);
    clock_.start();
    // One wake-up a frame, at the time the next buffer would arrive, so
    // frames come at the buffer rate on average.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    timer_.start(0);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
  }

 private:
  void Tick() {
    ++frames_;
    const double dueMs = frames_ * periodMs_ - clock_.nsecsElapsed() / 1e6;
    timer_.start(dueMs > 0 ? static_cast<int>(dueMs) : 0);
    image_.fill(Qt::white);
    const int h = image_.height();
    for (int x = 0; x < trace_.size(); ++x) {
      const double y = h / 2.0 + h / 3.0 * std::sin((x + frames_ * 4) * 0.01) * std::sin(x * 0.37 + frames_);
      trace_[x] = QPoint(x, static_cast<int>(y));
    }
    QPainter painter(&image_);
    painter.setPen(Qt::blue);
    painter.drawPolyline(trace_);
    painter.end();
    update();
  }

  QImage image_;
  QPolygon trace_;
  double periodMs_;
  QElapsedTimer clock_;
  QTimer timer_;
  long long frames_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int width = argc > 2 ? std::atoi(argv[1]) : 1600;
  const int height = argc > 2 ? std::atoi(argv[2]) : 900;
  const double rate = argc > 3 ? std::atof(argv[3]) : 48000;
  Repainter window(width, height, 512 * 1000.0 / rate);
  window.setWindowTitle(QStringLiteral("Bare repaint"));
  window.show();
  return app.exec();
}
