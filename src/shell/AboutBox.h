#pragma once
// TAboutBox: the About box, shown once, modally, as the start-up splash. Its
// timer ends the modal display with result 1 after the splash time; the box
// has no close box and nothing else of the program runs meanwhile.

#include <QDialog>

class QLabel;
class QPushButton;

namespace tavri {

class Panel;
class Timer;

class TAboutBox : public QDialog {
 public:
  // How long the splash stands, in milliseconds.
  static constexpr int SplashMs = 4000;

  // `splashMs` is the timer's interval; the program uses SplashMs, tests a
  // shorter one. The timer runs from creation.
  explicit TAboutBox(int splashMs = SplashMs);

  // The About box at the user's request, at any time: the same face over
  // `owner`, without the timer, with a close box and an "OK" button under
  // the panel (Escape closes it too). Shown without blocking; deleted when
  // closed; its object name is RequestName. Returns the box shown.
  static TAboutBox* OnRequest(QWidget& owner);
  static inline const QString RequestName = QStringLiteral("aboutBox");

  // Hides the box and ends its modal display with result 1.
  void Timer1Timer();

  Panel* Panel1;
  QPushButton* OkButton = nullptr;  // only on request
  QLabel* ProgramIcon;
  QLabel* ProductName;
  Timer* Timer1;

 private:
  TAboutBox(QWidget* owner, Qt::WindowFlags flags);
};

}  // namespace tavri
