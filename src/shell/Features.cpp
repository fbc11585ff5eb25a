#include "shell/Features.h"

#include <QAction>
#include <QKeySequence>
#include <QShortcut>

#include "access/CursorKeysFeature.h"
#include "access/ModernViewFeature.h"
#include "displayoptions/DisplayOptionsFeature.h"
#include "input/InputFeature.h"
#include "input/InputSection.h"
#include "measure/MeasureFeature.h"
#include "pictures/PicturesFeature.h"
#include "player/PlayerFeature.h"
#include "recorder/KeepFeature.h"
#include "recorder/RecordFeature.h"
#include "recorder/RecorderSection.h"
#include "resolution/FreeSizeFeature.h"
#include "resolution/ResolutionFeature.h"
#include "scales/ScalesFeature.h"
#include "settings/OptionsWindow.h"
#include "shell/MainWindow.h"

namespace tavri {

namespace {

// The feature made, owned by `features` and called by the main window.
template <typename Made, typename... Arguments>
Made& Add(Features& features, TForm1& form1, Arguments&&... arguments) {
  auto made = std::make_unique<Made>(std::forward<Arguments>(arguments)...);
  Made& feature = *made;
  features.owned.push_back(std::move(made));
  form1.AddFeature(feature);
  return feature;
}

// "Tavri Options": created once, hidden; shown beside the main window, or
// where the user last had it. F3 on the
// main and the settings window and "Options..." in the toolbar's right-click
// menu show and raise it.
OptionsWindow& BuildOptionsWindow(FeatureHost& host) {
  auto* window = new OptionsWindow(&host.MainWindow());
  window->setWindowFlag(Qt::Tool);
  const auto show = [&host, window] {
    host.ShowHelperWindow(QStringLiteral("Options"), *window);
    window->activateWindow();
  };
  auto* open = new QAction(QStringLiteral("Options..."), window);
  open->setToolTip(QStringLiteral("Display and input options (F3)"));
  QObject::connect(open, &QAction::triggered, window, show);
  host.AddMenuAction(*open);
  open->setShortcut(QKeySequence(Qt::Key_F3));  // shown in the menus; the window-wide keys below act
  open->setShortcutContext(Qt::WidgetShortcut);
  host.AddMenuEntry(QStringLiteral("Options"), *open);
  for (QWidget* on : {&host.MainWindow(), &host.SettingsWindow()}) {
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_F3), on), &QShortcut::activated, window, show);
  }
  return *window;
}

}  // namespace

std::unique_ptr<Features> WireFeatures(TForm1& form1, TForm2& form2, InputPorts& inputs) {
  auto features = std::make_unique<Features>(form1, form2);
  FeatureHost& host = features->host;

  OptionsWindow& options = BuildOptionsWindow(host);
  features->optionsWindow = &options;
  features->displayOptions = &Add<DisplayOptionsFeature>(*features, form1, host, options);
  features->measure = &Add<MeasureFeature>(*features, form1, host);

  // Transform length, window and span: it draws the picture in the display
  // options' style and takes the picture from them while active.
  features->resolution = &Add<ResolutionFeature>(*features, form1, host, options);
  features->resolution->SetTraceStyle(features->displayOptions);
  features->displayOptions->SetPictureTaker(features->resolution);
  features->measure->SetSpectrumSource(features->resolution);

  // A main window of any size: its section in the options window, F11.
  features->freeSize = &Add<FreeSizeFeature>(*features, form1, host, options);

  // Recording: the last seconds kept beside every saved file, and the
  // input recorded on request (Ctrl+R); one section for both.
  auto* recording = new RecorderSection;
  options.AddSection(QStringLiteral("Recording"), recording);
  features->keep = &Add<KeepFeature>(*features, form1, host, *recording);
  features->record = &Add<RecordFeature>(*features, form1, host, *recording);

  // Scales over the display and the pointer's reading, in the display
  // options' level scale.
  features->scales = &Add<ScalesFeature>(*features, form1, host, options);
  features->scales->SetTraceStyle(features->displayOptions);
  features->scales->SetRowSource(features->resolution);

  // An audio file played into the analyser in place of the input: its menu
  // entry, Ctrl+Shift+O, drops on the main window and the Player window.
  features->player = &Add<PlayerFeature>(*features, form1, host);

  // The display as a control: its focus, its name and the cursor keys.
  features->cursorKeys = &Add<CursorKeysFeature>(*features, form1, host);

  // "Modern view": the display options' dB trace and colour rows and the
  // resolution's Hann window at 4096 points and the scales, set together.
  features->modernView = &Add<ModernViewFeature>(*features, form1, host);
  features->modernView->AddPart(*features->displayOptions);
  features->modernView->AddPart(*features->resolution);
  features->modernView->AddPart(*features->scales);
  // Saved pictures: the snapshot's format; a PNG states the transform the
  // resolution feature draws with.
  features->pictures = &Add<PicturesFeature>(*features, form1, host, options);
  features->pictures->SetSpectrumSource(features->resolution);

  // The input choice: its section, the last of the options window; capture's
  // loss and resumption reach it through its InputLost point.
  features->input = &Add<InputFeature>(*features, form1, host, inputs);
  options.AddSection(QStringLiteral("Sound input"), &features->input->Section());

  return features;
}

}  // namespace tavri
