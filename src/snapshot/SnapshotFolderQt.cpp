/*
 * Finds the snapshot folder for this process and creates folders. Qt supplies the program folder,
 * the pictures location and the home folder, which go to SnapshotFolder as local 8-bit encoded
 * paths. A folder is created together with its parents, and any failure is ignored.
 */
#include "snapshot/SnapshotFolderQt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <system_error>

#include "platform/files/FolderWritable.h"
#include "snapshot/SnapshotText.h"

namespace tavri {
namespace {

// QFile::encodeName gives the path's bytes in the local file-name encoding rather than as UTF-16
// text.
std::filesystem::path LocalPath(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

}  // namespace

std::filesystem::path SnapshotFolderForThisProcess() {
  const std::filesystem::path programDir = LocalPath(QCoreApplication::applicationDirPath());
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  return SnapshotFolder(programDir, FolderWritable(programDir), QFile::encodeName(pictures).toStdString(),
                        QFile::encodeName(QDir::homePath()).toStdString());
}

void CreateSnapshotFolder(const std::filesystem::path& folder) {
  // The error_code overload stops create_directories from throwing; the result it reports is
  // dropped.
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
}

}  // namespace tavri
