// The real dialogs behind the seam, driven from a timer while they run
// modally: the save dialog opens on the proposed name and replaces a file
// without a question, the picture dialog shows the picture filters, and the
// error box is the error kind with one OK button.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include "snapshot/SnapshotDialogs.h"

namespace tavri {
namespace {

// Runs `act` on the modal widget that is shown next.
void OnNextModal(std::function<void(QWidget*)> act) {
  QTimer::singleShot(0, [act = std::move(act)] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) {
      ADD_FAILURE() << "no modal dialog is shown";
      return;
    }
    act(modal);
  });
}

TEST(QtSnapshotDialogs, SaveDialogReplacesAnExistingFileWithoutAQuestion) {
  QTemporaryDir dir;
  const QString existing = dir.filePath(QStringLiteral("old.Spec.bmp"));
  QFile file(existing);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();

  QtSnapshotDialogs dialogs(nullptr);
  bool asked = false;
  QStringList shownFilters;
  OnNextModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    shownFilters = dialog->nameFilters();
    static_cast<QDialog*>(dialog)->accept();
    // Still open: the question was answered "No" below.
    if (dialog->isVisible()) dialog->reject();
  });
  // A question box would run its own loop inside accept(); this timer then
  // fires in that loop and answers it.
  QTimer::singleShot(0, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      asked = true;
      box->reject();
    }
  });
  const std::optional<QString> chosen = dialogs.AskSaveName(dir.path(), existing, SaveDialogFilter);
  EXPECT_FALSE(asked);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, existing);
  EXPECT_EQ(shownFilters, QStringList{SaveDialogFilter});
}

TEST(QtSnapshotDialogs, PictureDialogOpensInTheFolderWithTheFilters) {
  QTemporaryDir dir;
  QtSnapshotDialogs dialogs(nullptr);
  QString folder;
  QStringList shownFilters;
  OnNextModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    folder = dialog->directory().absolutePath();
    shownFilters = dialog->nameFilters();
    dialog->reject();
  });
  const QStringList filters = QtNameFilters(PictureDialogFilter);
  EXPECT_FALSE(dialogs.AskPictureName(dir.path(), filters).has_value());
  EXPECT_EQ(folder, QDir(dir.path()).absolutePath());
  EXPECT_EQ(shownFilters, filters);
}

// Both dialogs type their files by name: a file without an extension whose
// bytes are a PNG picture is not called one, because its bytes are never
// read (reading a special file such as /proc/kmsg could block for good).
TEST(QtSnapshotDialogs, DialogsTypeFilesByNameWithoutReadingThem) {
  QTemporaryDir dir;
  QFile file(dir.filePath(QStringLiteral("picture")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  file.close();
  QFile plain(dir.filePath(QStringLiteral("noted.f.txt")));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  QtSnapshotDialogs dialogs(nullptr);
  for (const bool save : {true, false}) {
    QString sniffed;
    QString named;
    OnNextModal([&](QWidget* modal) {
      auto* model = modal->findChild<QFileSystemModel*>();
      ASSERT_NE(model, nullptr);
      auto typeOf = [&](const QString& name) {
        return model->data(model->index(dir.filePath(name)).siblingAtColumn(2)).toString();
      };
      const bool typed = QTest::qWaitFor(
          [&] {
            return !typeOf(QStringLiteral("picture")).isEmpty() && !typeOf(QStringLiteral("noted.f.txt")).isEmpty();
          },
          10000);
      EXPECT_TRUE(typed);
      sniffed = typeOf(QStringLiteral("picture"));
      named = typeOf(QStringLiteral("noted.f.txt"));
      static_cast<QDialog*>(modal)->reject();
    });
    if (save) {
      dialogs.AskSaveName(dir.path(), QStringLiteral("Untitled"), QStringLiteral("All (*)"));
    } else {
      dialogs.AskPictureName(dir.path(), {QStringLiteral("All (*)")});
    }
    EXPECT_FALSE(sniffed.isEmpty()) << "save dialog: " << save;
    EXPECT_FALSE(sniffed.contains(QStringLiteral("PNG"))) << sniffed.toStdString();
    EXPECT_EQ(named, QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).comment())
        << "save dialog: " << save;
  }
}

TEST(QtSnapshotDialogs, ErrorBoxIsTheErrorKindWithOneOkButton) {
  QtSnapshotDialogs dialogs(nullptr);
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString text;
  QMessageBox::StandardButtons buttons;
  OnNextModal([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    icon = box->icon();
    text = box->text();
    buttons = box->standardButtons();
    box->accept();
  });
  dialogs.ShowError(QStringLiteral("Cannot create x.Spec.bmp: Is a directory"));
  EXPECT_EQ(icon, QMessageBox::Critical);
  EXPECT_EQ(text, QStringLiteral("Cannot create x.Spec.bmp: Is a directory"));
  EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

// Yes and No, No the default (Enter answers it), and Escape is No too.
TEST(QtSnapshotDialogs, ReplaceQuestionIsYesOrNoWithNoAsTheDefault) {
  QtSnapshotDialogs dialogs(nullptr);
  struct Answer {
    Qt::Key key;  // typed into the box; Key_unknown: click Yes
    bool expected;
  };
  for (const Answer answer :
       {Answer{Qt::Key_Return, false}, Answer{Qt::Key_Escape, false}, Answer{Qt::Key_unknown, true}}) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    OnNextModal([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(box, nullptr);
      icon = box->icon();
      text = box->text();
      buttons = box->standardButtons();
      defaultButton = box->standardButton(box->defaultButton());
      if (answer.key == Qt::Key_unknown) {
        box->button(QMessageBox::Yes)->click();
      } else {
        QTest::keyClick(box, answer.key);
      }
    });
    EXPECT_EQ(dialogs.AskReplace(QStringLiteral("/somewhere/Images/shot.Spec.bmp")), answer.expected);
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(text, QStringLiteral("shot.Spec.bmp already exists.\nDo you want to replace it?"));
    EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No));
    EXPECT_EQ(defaultButton, QMessageBox::No);
  }
}

}  // namespace
}  // namespace tavri
