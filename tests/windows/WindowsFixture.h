#pragma once
// Both windows as the program builds them, with the first-run settings
// applied: spectrum mode at 8000 Hz, bandwidth 4000, cursors at 50 and 100.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "platform/qt/CheckBox.h"
#include "platform/qt/ImageView.h"
#include "platform/qt/Label.h"
#include "platform/qt/Panel.h"
#include "platform/qt/RadioButton.h"
#include "platform/qt/SpeedButton.h"
#include "platform/qt/Timer.h"
#include "platform/qt/TrackBar.h"
#include "settings/SettingsWindow.h"
#include "shell/DefaultSettings.h"
#include "shell/MainWindow.h"

namespace tavri {

class Windows : public ::testing::Test {
 protected:
  Windows() : form2(form1) {
    form1.AttachSettingsWindow(&form2);
    ApplyDefaultSettings(form1, form2);
  }

  AnalyserState& State() { return form1.State(); }
  TrackBar& Bandwidth() { return *form2.AudioBandwidth; }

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

  TForm1 form1;
  TForm2 form2;
};

}  // namespace tavri
