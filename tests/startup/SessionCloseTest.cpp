// A signal closes the program even while one of its modal windows is open:
// raised for real and carried by SignalBridge, it dismisses the error box,
// the snapshot dialogs and a question box as their close or cancel button
// would; the code that opened the window returns before the close runs, and
// the close runs once. A box shown after the request (one of the shutdown
// itself) is dismissed as well. During start-up the close waits for its end.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/SessionClose.h"
#include "shell/SignalBridge.h"
#include "snapshot/SnapshotDialogs.h"

namespace tavri {
namespace {

void HandleEvents() {
  for (int turn = 0; turn < 4; ++turn) {
    QCoreApplication::processEvents();
  }
}

// A signal raised from the event loop that runs next (a modal window's).
void RaiseSoon(int signal) {
  QTimer::singleShot(0, [signal] { std::raise(signal); });
}

// Bounds every modal loop of a test: a window still open after 5 s was not
// dismissed; it is rejected so that the test goes on and fails.
class ModalGuard {
 public:
  ModalGuard() {
    timer_.setInterval(5000);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        ++leftOpen_;
        dialog->reject();
      }
    });
    timer_.start();
  }
  int LeftOpen() const { return leftOpen_; }

 private:
  QTimer timer_;
  int leftOpen_ = 0;
};

// The program's wiring in small: the bridge asks SessionClose, whose close
// is counted.
struct Session {
  explicit Session(std::function<void()> onClose = {})
      : close([this, onClose] {
          ++closes;
          if (onClose) onClose();
        }) {
    bridge.Arm([this] { close.Request(); });
  }
  int closes = 0;
  SignalBridge bridge;
  SessionClose close;
};

struct ModalCase {
  std::string name;
  // Runs the window modally and says whether it ended as its close or
  // cancel button ends it.
  std::function<bool()> run;
};

std::vector<ModalCase> ModalCases(QtSnapshotDialogs& dialogs, const QString& folder) {
  return {
      {"device error box",
       [] {
         QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), QStringLiteral("No driver"), QMessageBox::Ok);
         return box.exec() == QMessageBox::Ok;  // its only button is its close button
       }},
      {"snapshot error box",
       [&dialogs] {
         dialogs.ShowError(QStringLiteral("Cannot write"));
         return true;  // returning is all it can do
       }},
      {"save dialog",
       [&dialogs, folder] {
         return !dialogs.AskSaveName(folder, QStringLiteral("trace"), SaveDialogFilter).has_value();
       }},
      {"picture dialog",
       [&dialogs, folder] { return !dialogs.AskPictureName(folder, QtNameFilters(PictureDialogFilter)).has_value(); }},
      {"question box without a close button",
       [] {
         QMessageBox box(QMessageBox::Question, QStringLiteral("Tavri"), QStringLiteral("Go on?"),
                         QMessageBox::Yes | QMessageBox::No);
         return box.exec() != QMessageBox::Yes;
       }},
  };
}

TEST(SessionClose, EachSignalDismissesAnOpenModalWindowAndThenClosesOnce) {
  QTemporaryDir folder;
  QtSnapshotDialogs dialogs(nullptr);
  for (const ModalCase& modal : ModalCases(dialogs, folder.path())) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
      SCOPED_TRACE(modal.name + ", signal " + std::to_string(signal));
      Session session;
      EXPECT_FALSE(session.close.StartUpDone());
      ModalGuard guard;
      RaiseSoon(signal);
      EXPECT_TRUE(modal.run()) << "not ended as by its close or cancel button";
      EXPECT_EQ(guard.LeftOpen(), 0) << "the signal left the window open";
      EXPECT_EQ(session.closes, 0) << "closed before the window's caller went on";
      HandleEvents();
      EXPECT_EQ(session.closes, 1);
      std::raise(signal);
      HandleEvents();
      EXPECT_EQ(session.closes, 1) << "a second signal closed again";
    }
  }
}

TEST(SessionClose, ABoxShownByTheCloseItselfIsDismissed) {
  bool boxReturned = false;
  Session session([&boxReturned] {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), QStringLiteral("Unprepare failed"),
                    QMessageBox::Ok);
    box.exec();
    boxReturned = true;
  });
  session.close.StartUpDone();
  ModalGuard guard;
  std::raise(SIGTERM);
  HandleEvents();
  EXPECT_EQ(session.closes, 1);
  EXPECT_TRUE(boxReturned);
  EXPECT_EQ(guard.LeftOpen(), 0) << "the shutdown's box stayed open";
}

TEST(SessionClose, DuringStartUpBoxesAreDismissedAndTheCloseWaitsForItsEnd) {
  Session session;
  ModalGuard guard;
  RaiseSoon(SIGTERM);
  QMessageBox during(QMessageBox::Critical, QStringLiteral("Error"), QStringLiteral("No driver"), QMessageBox::Ok);
  during.exec();
  // A second box of start-up, shown after the request.
  QMessageBox after(QMessageBox::Critical, QStringLiteral("Error"), QStringLiteral("Unprepare failed"),
                    QMessageBox::Ok);
  after.exec();
  HandleEvents();
  EXPECT_EQ(guard.LeftOpen(), 0);
  EXPECT_EQ(session.closes, 0) << "closed before start-up was done";
  EXPECT_TRUE(session.close.StartUpDone());
  EXPECT_EQ(session.closes, 1);
  HandleEvents();
  EXPECT_EQ(session.closes, 1);
}

TEST(SessionClose, WithoutASignalNothingIsDismissedOrClosed) {
  Session session;
  EXPECT_FALSE(session.close.StartUpDone());
  ModalGuard guard;
  bool accepted = false;
  QTimer::singleShot(100, [&accepted] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      accepted = true;
      box->button(QMessageBox::Yes)->click();
    }
  });
  QMessageBox box(QMessageBox::Question, QStringLiteral("Tavri"), QStringLiteral("Go on?"),
                  QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(box.exec(), QMessageBox::Yes);
  EXPECT_TRUE(accepted);
  HandleEvents();
  EXPECT_EQ(session.closes, 0);
}

}  // namespace
}  // namespace tavri
