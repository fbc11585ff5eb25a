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
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "ScriptedDialogs.h"
#include "TestPictures.h"
#include "platform/qt/OuterSize.h"
#include "snapshot/BmpWriter.h"
#include "snapshot/ImageViewer.h"
#include "snapshot/PictureOpener.h"
#include "snapshot/SnapshotDialogs.h"

namespace tavri {
namespace {

QSize OuterSize(const QWidget& w) {
  return {OuterWidth(w), OuterHeight(w)};
}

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
  EXPECT_EQ(menus[0]->text(), QStringLiteral("&File"));
  ASSERT_EQ(menus[0]->menu()->actions().size(), 1);
  EXPECT_EQ(menus[0]->menu()->actions()[0], viewer.Exit1);
  EXPECT_EQ(viewer.Exit1->text(), QStringLiteral("&Close"));
  EXPECT_EQ(viewer.Exit1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_W));
}

// The keys close the viewer as the menu item does: Escape, Ctrl+W, and
// the menu's mnemonics Alt+F, C. Sent as key events to the active window.
TEST(TEditForm, KeysCloseTheViewer) {
  TEditForm viewer;
  viewer.SetPicture(QImage(40, 30, QImage::Format_RGB32));
  struct Keys {
    const char* name;
    std::function<void()> press;
  };
  const Keys keys[] = {
      {"Escape", [&] { QTest::keyClick(&viewer, Qt::Key_Escape); }},
      {"Ctrl+W", [&] { QTest::keyClick(&viewer, Qt::Key_W, Qt::ControlModifier); }},
      {"Alt+F, C",
       [&] {
         QTest::keyClick(&viewer, Qt::Key_F, Qt::AltModifier);
         ASSERT_TRUE(QTest::qWaitFor([&] { return viewer.FileMenu->isVisible(); }, 2000)) << "the menu opens";
         QTest::keyClick(viewer.FileMenu, Qt::Key_C);
       }},
  };
  for (const Keys& k : keys) {
    viewer.show();
    viewer.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer)) << k.name;
    k.press();
    EXPECT_FALSE(viewer.isVisible()) << k.name;
    EXPECT_EQ(viewer.Picture().size(), QSize(40, 30)) << k.name;
  }
}

// A picture larger than the screen: the window keeps the size rule up to
// the screen's available area, and the picture scrolls to its far corner.
TEST(TEditForm, PictureLargerThanTheScreenScrolls) {
  TEditForm viewer;
  const QSize room = viewer.screen()->availableGeometry().size();
  QImage picture(room.width() + 700, room.height() + 400, QImage::Format_RGB32);
  picture.fill(Qt::white);
  picture.setPixelColor(picture.width() - 1, picture.height() - 1, Qt::red);
  viewer.SetPicture(picture);
  viewer.show();
  EXPECT_EQ(OuterSize(viewer), room);
  QScrollBar* across = viewer.Scroller->horizontalScrollBar();
  QScrollBar* down = viewer.Scroller->verticalScrollBar();
  ASSERT_GT(across->maximum(), 0);
  ASSERT_GT(down->maximum(), 0);
  across->setValue(across->maximum());
  down->setValue(down->maximum());
  const QImage seen = viewer.Scroller->viewport()->grab().toImage();
  EXPECT_EQ(seen.pixelColor(seen.width() - 1, seen.height() - 1), QColor(Qt::red));

  // A picture that fits gets the window of the size rule, 20 pixels wider
  // and 50 higher than the picture, and needs no scrolling.
  viewer.hide();
  viewer.SetPicture(QImage(120, 70, QImage::Format_RGB32));
  viewer.show();
  EXPECT_EQ(OuterSize(viewer), QSize(140, 120));
  EXPECT_EQ(across->maximum(), 0);
  EXPECT_EQ(down->maximum(), 0);
}

// A picture thin one way and longer than the screen the other: the side
// cut to the screen scrolls, and the thin side gets the scroll bar's
// thickness on top of the size rule, so that the picture is not hidden
// behind the bar.
TEST(TEditForm, ThinPictureStaysInViewBesideItsScrollBar) {
  const QSize room = TEditForm().screen()->availableGeometry().size();
  struct Case {
    QSize size;
    bool across;  // scrolls across, else down
  };
  for (const Case& c : {Case{{room.width() + 2000, 2}, true}, Case{{2, room.height() + 2000}, false}}) {
    SCOPED_TRACE(c.across ? "wide" : "tall");
    TEditForm viewer;
    QImage picture(c.size, QImage::Format_RGB32);
    picture.fill(Qt::red);
    viewer.SetPicture(picture);
    viewer.show();
    QScrollBar* bar = c.across ? viewer.Scroller->horizontalScrollBar() : viewer.Scroller->verticalScrollBar();
    QScrollBar* other = c.across ? viewer.Scroller->verticalScrollBar() : viewer.Scroller->horizontalScrollBar();
    const int thickness = viewer.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, viewer.Scroller);
    if (c.across) {
      EXPECT_EQ(OuterSize(viewer), QSize(room.width(), 2 + 50 + thickness));
    } else {
      EXPECT_EQ(OuterSize(viewer), QSize(2 + 20 + thickness, room.height()));
    }
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_FALSE(other->isVisible()) << "the thin side needs no scrolling";
    const QImage seen = viewer.Scroller->viewport()->grab().toImage();
    ASSERT_FALSE(seen.isNull());
    // Both of the thin side's pixels are in view.
    for (int i = 0; i < 2; ++i) {
      const QPoint at = c.across ? QPoint(10, i) : QPoint(i, 10);
      EXPECT_EQ(seen.pixelColor(at), QColor(Qt::red)) << "pixel " << i;
    }
  }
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
    const std::vector<std::uint8_t> bytes = EncodeBmp32(reinterpret_cast<const std::uint32_t*>(image.constBits()),
                                                        width, height, static_cast<int>(image.bytesPerLine() / 4));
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
