#include "snapshot/SnapshotDialogs.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>

namespace tavri {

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
  QFileDialog dialog(parent_);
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
  QFileDialog dialog(parent_);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QString());
  dialog.setNameFilters(nameFilters);
  dialog.setDirectory(folder);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

void QtSnapshotDialogs::ShowError(const QString& text) {
  // The box of unexpected errors carries the application's title, as the
  // toolkit's own handler of failed picture operations shows it.
  QMessageBox::critical(parent_, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok);
}

}  // namespace tavri
