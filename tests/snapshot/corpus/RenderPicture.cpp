// Manual tool for the producer corpus (see compare.sh): loads a picture with
// the viewer's loader and writes what the viewer would show as a PNG file.
//
// Usage: render_picture <picture> <out.png> [<reference.png>]
// Prints "refused: <reason>" (exit status 2) when the loader refuses the
// picture. With a reference (the producer's own rendering) it prints
// "right" or "wrong <stray pixels>", as judged by StrayPixels and
// AllowedStrayPixels.

#include <QGuiApplication>
#include <QImage>

#include <cstdio>

#include "PixelCompare.h"
#include "snapshot/PictureLoader.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: render_picture <picture> <out.png> [<reference.png>]\n");
    return 1;
  }
  const tavri::PictureResult result = tavri::LoadPicture(QString::fromLocal8Bit(argv[1]));
  if (!result.error.isEmpty()) {
    std::printf("refused: %s\n", result.error.toUtf8().constData());
    return 2;
  }
  if (!result.picture.save(QString::fromLocal8Bit(argv[2]), "PNG")) return 1;
  if (argc == 4) {
    const QImage reference(QString::fromLocal8Bit(argv[3]));
    const int stray = tavri::test::StrayPixels(result.picture, reference);
    const int allowed = tavri::test::AllowedStrayPixels(result.picture.size());
    if (stray < 0) {
      std::printf("wrong size %d x %d, reference %d x %d\n", result.picture.width(), result.picture.height(),
                  reference.width(), reference.height());
    } else if (stray <= allowed) {
      std::printf("right\n");
    } else {
      std::printf("wrong %d\n", stray);
    }
  }
  return 0;
}
