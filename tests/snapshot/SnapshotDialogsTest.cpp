// The real dialogs behind the seam, driven from a timer while they run
// modally: the save dialog opens on the proposed name and replaces a file
// without a question, the picture dialog shows the picture filters, and the
// error box is the error kind with one OK button.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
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

}  // namespace
}  // namespace tavri
