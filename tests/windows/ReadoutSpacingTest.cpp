// No read-out or label runs into its neighbour, whatever the mode, rate,
// bandwidth and cursor places make them show: in the main window's cursor
// bar and toolbar and in every group of the settings window, each label
// (sized to its caption) keeps half a space clear of every other control
// beside it (so two labels stand a space apart, as words do), and each value
// panel's caption fits inside the panel.

#include <QFontMetrics>
#include <QGroupBox>

#include <string>
#include <vector>

#include "WindowsFixture.h"

namespace tavri {
namespace {

class ReadoutSpacing : public Windows {
 protected:
  // Every pair of visible controls directly in `area` that overlap, a
  // label counting half a space wider on each side; and every panel whose
  // caption is wider than its inside.
  static std::vector<std::string> Crowding(const QWidget& area) {
    std::vector<std::string> found;
    const auto children = area.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    auto reach = [](const QWidget* control) {
      const QRect at = control->geometry();
      if (qobject_cast<const QLabel*>(control) == nullptr) {
        return at;
      }
      const int half = (QFontMetrics(control->font()).horizontalAdvance(QLatin1Char(' ')) + 1) / 2;
      return at.adjusted(-half, 0, half, 0);
    };
    auto name = [](const QWidget* control) {
      if (const auto* label = qobject_cast<const QLabel*>(control)) {
        return "label '" + label->text().toStdString() + "'";
      }
      if (const auto* panel = dynamic_cast<const Panel*>(control)) {
        return "panel '" + panel->Caption().toStdString() + "'";
      }
      return std::string(control->metaObject()->className());
    };
    for (qsizetype i = 0; i < children.size(); ++i) {
      const QWidget* one = children[i];
      if (one->isHidden() || qobject_cast<const QGroupBox*>(one) != nullptr) {
        continue;
      }
      if (const auto* panel = dynamic_cast<const Panel*>(one)) {
        if (QFontMetrics(panel->font()).horizontalAdvance(panel->Caption()) > panel->width() - 4) {
          found.push_back(name(one) + " wider than its panel");
        }
      }
      for (qsizetype j = i + 1; j < children.size(); ++j) {
        const QWidget* other = children[j];
        if (other->isHidden() || qobject_cast<const QGroupBox*>(other) != nullptr) {
          continue;
        }
        if (reach(one).intersects(reach(other))) {
          found.push_back(name(one) + " touches " + name(other));
        }
      }
    }
    return found;
  }

  void ExpectRoomy(const std::string& where) {
    std::vector<const QWidget*> areas{form1.Panel6, form1.Panel3, form2.FrameGroup};
    for (const QGroupBox* group : form2.FrameGroup->findChildren<QGroupBox*>()) {
      areas.push_back(group);
    }
    for (const QWidget* area : areas) {
      for (const std::string& crowded : Crowding(*area)) {
        ADD_FAILURE() << where << ": " << crowded;
      }
    }
  }
};

// First as started (the unit labels keep their built "Hz" until a mode
// switch), then in each mode.
TEST_F(ReadoutSpacing, EveryModeRateBandwidthAndCursorPlace) {
  RadioButton* const rates[] = {form2.Sample8, form2.Sample11, form2.Sample22, form2.Sample44, form2.Sample48};
  auto sweep = [&](const std::string& mode) {
    for (RadioButton* rate : rates) {
      rate->click();
      for (const int bandwidth : {Bandwidth().Min(), Bandwidth().Max()}) {
        Drag(Bandwidth(), bandwidth);
        for (const int x : {0, 511}) {
          form1.dMouseDown(Qt::LeftButton, x);
          form1.dMouseUp(Qt::LeftButton);
          form1.dMouseDown(Qt::RightButton, 511 - x);
          form1.dMouseUp(Qt::RightButton);
          ExpectRoomy(mode + " at " + std::to_string(rate->Tag) + " Hz, bandwidth " + std::to_string(bandwidth) +
                      ", mark at " + std::to_string(x));
        }
      }
    }
  };
  sweep("as started");
  for (SpeedButton* mode : {form1.Specbutton, form1.WaveButton, form1.SonaButton}) {
    mode->click();
    sweep(mode->toolTip().toStdString());
  }
}

}  // namespace
}  // namespace tavri
