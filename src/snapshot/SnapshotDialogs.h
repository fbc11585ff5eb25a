#pragma once
// The dialogs of the snapshot handlers behind one small interface, so that
// the handlers can be driven by a script in tests: the save dialog, the
// picture dialog and the error box.

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace tavri {

// The save dialog's filter: names with an extension starting with "f".
inline const QString SaveDialogFilter = QStringLiteral("*.f*");

// The picture dialog's filter in the Windows form "text|patterns|text|...",
// patterns separated by ";".
inline const QString PictureDialogFilter = QStringLiteral(
    "All (*.dib;*.bmp;*.ico;*.emf;*.wmf)|*.dib;*.bmp;*.ico;*.emf;*.wmf|Device Independent Bitmap "
    "(*.dib)|*.dib|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico|Enhanced Metafiles (*.emf)|*.emf|Metafiles "
    "(*.wmf)|*.wmf");

// The same with PNG and JPEG pictures added, for a program that saves its
// snapshots as PNG.
inline const QString PngJpegPictureFilter = QStringLiteral(
    "All (*.dib;*.bmp;*.ico;*.emf;*.wmf;*.png;*.jpg;*.jpeg)|*.dib;*.bmp;*.ico;*.emf;*.wmf;*.png;*.jpg;*.jpeg|Device "
    "Independent Bitmap (*.dib)|*.dib|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico|Enhanced Metafiles "
    "(*.emf)|*.emf|Metafiles (*.wmf)|*.wmf|PNG pictures (*.png)|*.png|JPEG pictures (*.jpg;*.jpeg)|*.jpg;*.jpeg");

// Converts a filter of the form "text|patterns|..." to Qt's name filters,
// one a pair: the text is kept, and its pattern list in parentheses (which
// Qt reads the patterns from) gets the pair's patterns separated by spaces;
// a text without such a list gets one appended. A trailing text without
// patterns is dropped.
QStringList QtNameFilters(const QString& windowsFilter);

class SnapshotDialogs {
 public:
  virtual ~SnapshotDialogs() = default;

  // The save dialog, opened in `folder` with `proposed` as the file name (a
  // bare name, or a full path whose folder then takes precedence, as a
  // remembered name does). No default extension; the dialog itself does not
  // ask about an existing file (its caller adds a suffix to the chosen name
  // and asks about the file it will really write, AskReplace). The chosen
  // path, or nothing when the user cancels.
  virtual std::optional<QString> AskSaveName(const QString& folder, const QString& proposed, const QString& filter) = 0;

  // The picture dialog, opened in `folder`, with Qt name filters. The chosen
  // path, or nothing when the user cancels.
  virtual std::optional<QString> AskPictureName(const QString& folder, const QStringList& nameFilters) = 0;

  // The question before a file is replaced: a modal message box with the
  // question icon, the application's title, the text "<file name> already
  // exists.\nDo you want to replace it?" and the buttons Yes and No (No the
  // default, as Enter and Escape answer). True for Yes.
  virtual bool AskReplace(const QString& path) = 0;

  // The error box: a modal message box with the error icon, one OK button
  // and the application's title.
  virtual void ShowError(const QString& text) = 0;
};

// The question's text for the file at `path`: its name and "already exists.".
QString ReplaceQuestion(const QString& path);

// The real dialogs, owned by (and centred on) `parent`.
class QtSnapshotDialogs : public SnapshotDialogs {
 public:
  explicit QtSnapshotDialogs(QWidget* parent) : parent_(parent) {}

  std::optional<QString> AskSaveName(const QString& folder, const QString& proposed, const QString& filter) override;
  std::optional<QString> AskPictureName(const QString& folder, const QStringList& nameFilters) override;
  bool AskReplace(const QString& path) override;
  void ShowError(const QString& text) override;

 private:
  QWidget* parent_;
};

}  // namespace tavri
