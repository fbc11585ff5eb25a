#pragma once
// Both windows as the program builds them, over a simulated sound device and
// a wave-input layer whose calls the test can count and fail, with the
// configuration file in a temporary program folder, the device error box
// answered at once (its texts are kept in errorBoxes), and the inputs the
// input choice offers simulated (inputs: only the default until a test
// offers more).
//
// UnstartedWindows stops before start-up, so that a test can write a
// configuration file or set up the device first; Windows runs FormCreate,
// which without a file applies the first-run settings: spectrum mode at
// 8000 Hz, bandwidth 4000, cursors at 50 and 100.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "SimulatedInputs.h"
#include "platform/audio/SimulatedBackend.h"
#include "platform/qt/CheckBox.h"
#include "platform/qt/ImageView.h"
#include "platform/qt/Label.h"
#include "platform/qt/Panel.h"
#include "platform/qt/RadioButton.h"
#include "platform/qt/SpeedButton.h"
#include "platform/qt/Timer.h"
#include "platform/qt/TrackBar.h"
#include "settings/SettingsWindow.h"
#include "shell/Features.h"
#include "shell/MainWindow.h"
#include "support/FaultyWaveIn.h"

namespace tavri {

// What the event loop does meanwhile: the device's wake-ups are pumped and
// the notifications they post are handled, until none is left.
inline void HandleEvents() {
  for (int turn = 0; turn < 4; ++turn) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
  }
}

class UnstartedWindows : public ::testing::Test {
 protected:
  UnstartedWindows() : form2(form1) {
    form1.AttachSettingsWindow(&form2);
    form1.SetProgramFolder(ProgramFolder());
    form1.DeviceErrorBox = [this](const QString& text) { errorBoxes.push_back(text); };
    features = WireFeatures(form1, form2, inputs);
  }
  ~UnstartedWindows() override { features.reset(); }

  std::filesystem::path ProgramFolder() const { return std::filesystem::path(folder.path().toStdString()); }
  std::filesystem::path ConfigFile() const { return ProgramFolder() / "tavri.cfg"; }

  AnalyserState& State() { return form1.State(); }
  TrackBar& Bandwidth() { return *form2.AudioBandwidth; }

  // Start-up as the program runs it, the main window then shown and active,
  // so that its shortcuts take the keys a test types.
  void StartShown() {
    form1.FormCreate();
    form1.show();
    form1.activateWindow();
    QApplication::setActiveWindow(&form1);
    HandleEvents();
  }

  // The simulated device records for `ms` in steps of `stepMs`, the events
  // being handled after each step, as a device delivering in real time.
  void Record(std::uint32_t ms, std::uint32_t stepMs = 8) {
    for (std::uint32_t done = 0; done < ms; done += stepMs) {
      backend.Advance(stepMs);
      HandleEvents();
    }
  }

  // A user's drag of a slider to a position.
  static void Drag(TrackBar& slider, int position) {
    slider.setSliderDown(true);
    slider.setSliderPosition(position);
    slider.setSliderDown(false);
  }

  static void MoveMouse(QWidget& target, QPoint at) {
    QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(target.mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
  }

  static void Click(QWidget& target, QPoint at) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
      QMouseEvent event(type, QPointF(at), QPointF(target.mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
      QApplication::sendEvent(&target, &event);
    }
  }

  SimulatedBackend backend;
  FaultyWaveIn waveIn{backend};  // counts and fails the layer's calls
  QTemporaryDir folder;
  std::vector<QString> errorBoxes;
  SimulatedInputs inputs{backend};
  TForm1 form1{waveIn};
  TForm2 form2;
  std::unique_ptr<Features> features;  // wired as the program wires them
};

class Windows : public UnstartedWindows {
 protected:
  Windows() { form1.FormCreate(); }
};

}  // namespace tavri
