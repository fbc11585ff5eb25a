// The image viewer and OpenButtonClick: the viewer's window, showing a
// picture at its size, replacing it while shown, hiding on close, and
// refused or damaged files.

#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>

#include "ScriptedDialogs.h"
#include "TestPictures.h"
#include "platform/qt/OuterSize.h"
#include "snapshot/BmpWriter.h"
#include "snapshot/ImageViewer.h"
#include "snapshot/PictureOpener.h"
#include "snapshot/SnapshotDialogs.h"

namespace tavri {
namespace {

QSize OuterSize(const QWidget& w) { return {OuterWidth(w), OuterHeight(w)}; }

TEST(TEditForm, WindowAsBuilt) {
  TEditForm viewer;
  EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Tavri Image Viewer"));
  EXPECT_FALSE(viewer.isVisible());
  EXPECT_EQ(OuterSize(viewer), QSize(500, 250));
  const Qt::WindowFlags flags = viewer.windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  const QList<QAction*> menus = viewer.menuBar()->actions();
  ASSERT_EQ(menus.size(), 1);
  EXPECT_EQ(menus[0]->text(), QStringLiteral("File"));
  ASSERT_EQ(menus[0]->menu()->actions().size(), 1);
  EXPECT_EQ(menus[0]->menu()->actions()[0], viewer.Exit1);
  EXPECT_EQ(viewer.Exit1->text(), QStringLiteral("Close"));
}

TEST(TEditForm, CloseItemAndCloseBoxOnlyHide) {
  TEditForm viewer;
  QPointer<TEditForm> alive(&viewer);
  viewer.SetPicture(QImage(40, 30, QImage::Format_RGB32));
  viewer.show();
  viewer.Exit1->trigger();
  EXPECT_FALSE(viewer.isVisible());
  viewer.show();
  EXPECT_TRUE(viewer.close());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(alive.isNull());
  EXPECT_FALSE(viewer.isVisible());
  EXPECT_EQ(viewer.Picture().size(), QSize(40, 30)) << "the picture is kept";
}

class OpenTest : public testing::Test {
 protected:
  QString Images() const { return dir_.filePath(QStringLiteral("Images")); }
  std::filesystem::path Folder() const { return QFile::encodeName(Images()).toStdString(); }

  QString Write(const QString& name, const QByteArray& bytes) {
    QDir().mkpath(Images());
    const QString path = Images() + QLatin1Char('/') + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  QString WriteBitmap(const QString& name, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::cyan);
    const std::vector<std::uint8_t> bytes =
        EncodeBmp32(reinterpret_cast<const std::uint32_t*>(image.constBits()), width, height,
                    static_cast<int>(image.bytesPerLine() / 4));
    return Write(name, QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
  }

  void Open(std::optional<QString> answer) {
    dialogs_.pictureAnswers.push_back(std::move(answer));
    OpenButtonClick(dialogs_, Folder(), viewer_);
  }

  QTemporaryDir dir_;
  test::ScriptedDialogs dialogs_;
  TEditForm viewer_;
};

TEST_F(OpenTest, DialogOpensInTheCreatedFolderWithThePictureFilters) {
  Open(std::nullopt);
  ASSERT_EQ(dialogs_.pictureCalls.size(), 1u);
  EXPECT_EQ(dialogs_.pictureCalls[0].folder, Images());
  EXPECT_TRUE(QFileInfo(Images()).isDir());
  EXPECT_EQ(dialogs_.pictureCalls[0].filters, QtNameFilters(PictureDialogFilter));
  EXPECT_FALSE(viewer_.isVisible()) << "cancel shows nothing";
  EXPECT_TRUE(dialogs_.errors.isEmpty());
}

TEST_F(OpenTest, ViewerShowsThePictureSizedToIt) {
  Open(WriteBitmap(QStringLiteral("a.bmp"), 120, 70));
  EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(viewer_.isVisible());
  EXPECT_EQ(viewer_.Picture().size(), QSize(120, 70));
  EXPECT_EQ(viewer_.Picture().pixelColor(5, 5), QColor(Qt::cyan));
  EXPECT_EQ(OuterSize(viewer_), QSize(140, 120));
}

// A second picture while the viewer is shown replaces the picture without a
// resize; once hidden and shown anew, the size follows the picture again.
TEST_F(OpenTest, SecondPictureWhileShownDoesNotResize) {
  Open(WriteBitmap(QStringLiteral("a.bmp"), 120, 70));
  Open(Write(QStringLiteral("scene.emf"), test::SceneEmf()));
  EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(viewer_.Picture().size(), QSize(test::SceneWidth, test::SceneHeight));
  EXPECT_EQ(OuterSize(viewer_), QSize(140, 120));

  viewer_.Exit1Click();
  Open(Write(QStringLiteral("scene.wmf"), test::SceneWmf()));
  EXPECT_TRUE(viewer_.isVisible());
  EXPECT_EQ(OuterSize(viewer_), QSize(test::SceneWidth + 20, test::SceneHeight + 50));
}

// A refused or unreadable file shows the error box; the viewer keeps its
// picture and stays as it was, shown or hidden.
TEST_F(OpenTest, FailedLoadKeepsThePreviousPicture) {
  const QByteArray damaged = test::SceneBmp32().left(100);
  const QString dib = Write(QStringLiteral("scene.dib"), test::SceneBmp32());
  const QString cut = Write(QStringLiteral("cut.bmp"), damaged);
  Open(WriteBitmap(QStringLiteral("a.bmp"), 120, 70));
  struct Case {
    QString path;
    bool shownBefore;
    const char* reason;
  };
  const Case cases[] = {{dib, true, "unknown picture file extension (.dib)"},
                        {cut, true, "ends before"},
                        {dib, false, "unknown picture file extension (.dib)"},
                        {cut, false, "ends before"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    viewer_.setVisible(c.shownBefore);
    dialogs_.errors.clear();
    Open(c.path);
    ASSERT_EQ(dialogs_.errors.size(), 1);
    EXPECT_TRUE(dialogs_.errors[0].contains(c.path)) << dialogs_.errors[0].toStdString();
    EXPECT_TRUE(dialogs_.errors[0].contains(QString::fromLatin1(c.reason))) << dialogs_.errors[0].toStdString();
    EXPECT_EQ(viewer_.isVisible(), c.shownBefore);
    EXPECT_EQ(viewer_.Picture().size(), QSize(120, 70));
    EXPECT_EQ(viewer_.Picture().pixelColor(5, 5), QColor(Qt::cyan));
  }
}

}  // namespace
}  // namespace tavri
