#include "snapshot/SnapshotDialogs.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>
#include <QMimeDatabase>

namespace tavri {
namespace {

// Icons and types of the dialogs' files from their names alone. Qt's own
// provider guesses a type from a file's first bytes when its name does not
// tell it; reading a special file (/proc/kmsg) can then block the dialog's
// file-information thread for good, and the program with it when the
// dialog closes and waits for that thread.
class NameOnlyIconProvider : public QFileIconProvider {
 public:
  NameOnlyIconProvider() { setOptions(DontUseCustomDirectoryIcons); }

  QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }
  QIcon icon(const QFileInfo& info) const override {
    if (info.isDir()) return icon(Folder);
    const QIcon themed = QIcon::fromTheme(ByName(info).iconName());
    return themed.isNull() ? icon(File) : themed;
  }
  QString type(const QFileInfo& info) const override {
    if (!info.isFile()) return QFileIconProvider::type(info);
    const QMimeType mime = ByName(info);
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
  }

 private:
  static QMimeType ByName(const QFileInfo& info) {
    return QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
  }
};

}  // namespace

QStringList QtNameFilters(const QString& windowsFilter) {
  const QStringList parts = windowsFilter.split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& text = parts[i];
    const QString& patterns = parts[i + 1];
    const QString spaced = patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
    const QString listed = QLatin1Char('(') + patterns + QLatin1Char(')');
    if (text.endsWith(listed)) {
      filters << text.left(text.size() - listed.size()) + QLatin1Char('(') + spaced + QLatin1Char(')');
    } else {
      filters << text + QStringLiteral(" (") + spaced + QLatin1Char(')');
    }
  }
  return filters;
}

std::optional<QString> QtSnapshotDialogs::AskSaveName(const QString& folder, const QString& proposed,
                                                      const QString& filter) {
  NameOnlyIconProvider icons;
  QFileDialog dialog(parent_);
  dialog.setIconProvider(&icons);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setDefaultSuffix(QString());
  dialog.setNameFilter(filter);
  dialog.setDirectory(folder);
  dialog.selectFile(proposed);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtSnapshotDialogs::AskPictureName(const QString& folder, const QStringList& nameFilters) {
  NameOnlyIconProvider icons;
  QFileDialog dialog(parent_);
  dialog.setIconProvider(&icons);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QString());
  dialog.setNameFilters(nameFilters);
  dialog.setDirectory(folder);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

QString ReplaceQuestion(const QString& path) {
  return QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName());
}

bool QtSnapshotDialogs::AskReplace(const QString& path) {
  return QMessageBox::question(parent_, QGuiApplication::applicationDisplayName(), ReplaceQuestion(path),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void QtSnapshotDialogs::ShowError(const QString& text) {
  // The box of unexpected errors carries the application's title, as the
  // toolkit's own handler of failed picture operations shows it.
  QMessageBox::critical(parent_, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok);
}

}  // namespace tavri
