#pragma once
// The snapshot dialogs driven by a script: each dialog takes the next
// prepared answer (a path, or nothing for Cancel; Yes or No for the replace
// question) and records how it was opened; error boxes are recorded.

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <stdexcept>
#include <vector>

#include "snapshot/SnapshotDialogs.h"

namespace tavri::test {

class ScriptedDialogs : public SnapshotDialogs {
 public:
  struct SaveCall {
    QString folder;
    QString proposed;
    QString filter;
  };
  struct PictureCall {
    QString folder;
    QStringList filters;
  };

  std::deque<std::optional<QString>> saveAnswers;
  std::deque<std::optional<QString>> pictureAnswers;
  std::deque<bool> replaceAnswers;  // Yes or No to "... already exists."
  QStringList replaceQuestions;     // the paths asked about
  std::vector<SaveCall> saveCalls;
  std::vector<PictureCall> pictureCalls;
  QStringList errors;

  std::optional<QString> AskSaveName(const QString& folder, const QString& proposed, const QString& filter) override {
    saveCalls.push_back({folder, proposed, filter});
    return Next(saveAnswers);
  }
  std::optional<QString> AskPictureName(const QString& folder, const QStringList& nameFilters) override {
    pictureCalls.push_back({folder, nameFilters});
    return Next(pictureAnswers);
  }
  bool AskReplace(const QString& path) override {
    replaceQuestions << path;
    if (replaceAnswers.empty()) throw std::logic_error("a replace question came that the test did not expect");
    const bool yes = replaceAnswers.front();
    replaceAnswers.pop_front();
    return yes;
  }
  void ShowError(const QString& text) override { errors << text; }

 private:
  static std::optional<QString> Next(std::deque<std::optional<QString>>& answers) {
    if (answers.empty()) throw std::logic_error("a dialog opened that the test did not expect");
    std::optional<QString> answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

}  // namespace tavri::test
