// The save and open buttons of the real window, with scripted dialogs: what
// a saved picture holds in each mode, the name the save dialog keeps, and
// the viewer showing an opened picture.

#include <QDir>
#include <QFile>
#include <QImage>

#include <filesystem>

#include "TestPixels.h"
#include "WindowsFixture.h"
#include "snapshot/ImageViewer.h"
#include "snapshot/ScriptedDialogs.h"

namespace tavri {
namespace {

using test::Green;
using test::Red;

class SnapshotWindow : public Windows {
 protected:
  SnapshotWindow() {
    form1.UseSnapshotDialogs(dialogs, Folder());
    form1.AttachImageViewer(&viewer);
  }

  std::filesystem::path Folder() const { return ProgramFolder() / "Images"; }
  QString InFolder(const QString& name) const { return QFile::decodeName(Folder().c_str()) + QLatin1Char('/') + name; }

  // The mode shown with one refresh over a flat trace, then frozen.
  void ShowFrozen(SpeedButton* mode) {
    mode->click();
    for (int i = 1; i <= PointCount; ++i) State().SpecPoints[i] = {i, 30};
    form1.Timer1Timer();
    form1.Onbutton->click();
  }

  void Save(const QString& name) {
    dialogs.saveAnswers.push_back(InFolder(name));
    form1.SaveButton->click();
  }

  // The columns left of the annotation (x < width - 80) that hold the colour
  // in every row.
  static std::vector<int> FullColumns(const QImage& picture, QRgb colour) {
    std::vector<int> columns;
    for (int x = 0; x < picture.width() - 80; ++x) {
      int rows = 0;
      for (int y = 0; y < picture.height(); ++y) rows += picture.pixel(x, y) == colour ? 1 : 0;
      if (rows == picture.height()) columns.push_back(x);
    }
    return columns;
  }

  test::ScriptedDialogs dialogs;
  TEditForm viewer;
};

TEST_F(SnapshotWindow, SpectrumPictureHasTheCursorLinesAndTheDialogKeepsTheName) {
  ShowFrozen(form1.Specbutton);
  ASSERT_TRUE(form1.SaveButton->isEnabled());
  Save(QStringLiteral("shot"));

  ASSERT_EQ(dialogs.saveCalls.size(), 1u);
  EXPECT_EQ(dialogs.saveCalls[0].folder, QFile::decodeName(Folder().c_str()));
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
  const QImage saved(InFolder(QStringLiteral("shot.Spec.bmp")));
  ASSERT_EQ(saved.size(), form1.SpecDisplay->size());
  EXPECT_EQ(FullColumns(saved, Green), std::vector<int>{50});
  EXPECT_EQ(FullColumns(saved, Red), std::vector<int>{100});
  EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), form1.SpecDisplay->Bitmap())
      << "the display keeps the annotation, with the cursors drawn again";

  Save(QStringLiteral("shot.Spec.bmp"));
  ASSERT_EQ(dialogs.saveCalls.size(), 2u);
  EXPECT_EQ(dialogs.saveCalls[1].proposed, InFolder(QStringLiteral("shot.Spec.bmp")));
  EXPECT_TRUE(QFile::exists(InFolder(QStringLiteral("shot.Spec.bmp.Spec.bmp"))));
}

// The sonagraph's cursors live on the cursor strip: the saved picture has
// none, and none is drawn over the sonagraph after the save.
TEST_F(SnapshotWindow, SonagraphPictureHasNoCursorLines) {
  ShowFrozen(form1.SonaButton);
  ASSERT_EQ(form1.CursorDisplay->Bitmap().pixel(50, 0), Green);
  Save(QStringLiteral("sona"));

  const QImage saved = QImage(InFolder(QStringLiteral("sona.Sona.bmp"))).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(saved.size(), form1.SpecDisplay->size());
  for (int y = 0; y < saved.height(); ++y) {
    for (int x = 0; x < saved.width() - 80; ++x) {
      const QRgb pixel = saved.pixel(x, y);
      ASSERT_TRUE(pixel != Green && pixel != Red) << x << "," << y;
    }
  }
  EXPECT_EQ(saved, form1.SpecDisplay->Bitmap());
}

TEST_F(SnapshotWindow, OpenedPictureIsShownInTheViewer) {
  QImage picture(64, 40, QImage::Format_RGB32);
  picture.fill(Qt::cyan);
  ASSERT_TRUE(QDir().mkpath(QFile::decodeName(Folder().c_str())));
  ASSERT_TRUE(picture.save(InFolder(QStringLiteral("old.bmp")), "BMP"));
  dialogs.pictureAnswers.push_back(InFolder(QStringLiteral("old.bmp")));

  form1.OpenButton->click();
  ASSERT_EQ(dialogs.pictureCalls.size(), 1u);
  EXPECT_EQ(dialogs.pictureCalls[0].folder, QFile::decodeName(Folder().c_str()));
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(viewer.isVisible());
  EXPECT_EQ(viewer.Picture().size(), QSize(64, 40));
  EXPECT_EQ(viewer.Picture().pixelColor(10, 10), QColor(Qt::cyan));
}

}  // namespace
}  // namespace tavri
