// TForm1: the points at which the main window calls its features, and the
// ports the features reach the windows and capture through.

#include <QAction>

#include <algorithm>

#include "core/SampleRates.h"
#include "core/Scales.h"
#include "platform/qt/ImageView.h"
#include "platform/qt/Label.h"
#include "platform/qt/Panel.h"
#include "platform/qt/RadioButton.h"
#include "platform/qt/SpeedButton.h"
#include "settings/OptionsStore.h"
#include "settings/SettingsWindow.h"
#include "shell/FeatureHostPorts.h"
#include "shell/MainWindow.h"

namespace tavri {

void TForm1::FeatureSettingsRestored() {
  for (Feature* feature : features_) feature->SettingsRestored();
}

void TForm1::LoadFeatureOptions() {
  const OptionsStore store = ReadOptionsStore(optionsPaths_.readPath);
  for (Feature* feature : features_) feature->LoadOptions(store);
}

// Only the keys the features set are written; the rest of the file stays.
void TForm1::StoreFeatureOptions() {
  OptionsStore store;
  for (const Feature* feature : features_) feature->StoreOptions(store);
  if (!store.All().empty() && !optionsPaths_.writePath.empty()) {
    WriteOptionsStore(store, optionsPaths_.writePath);
  }
}

BufferTap* TForm1::FeatureTap() {
  for (Feature* feature : features_) {
    if (BufferTap* tap = feature->Tap()) return tap;
  }
  return nullptr;
}

std::optional<PixelHzMap> TForm1::FeatureCursorMap() const {
  for (const Feature* feature : features_) {
    if (auto map = feature->CursorMap()) return map;
  }
  return std::nullopt;
}

void TForm1::FeatureFileSaved(const std::filesystem::path& path) {
  for (Feature* feature : features_) feature->FileSaved(path);
}

SnapshotWriter* TForm1::FeatureSnapshotWriter() const {
  for (Feature* feature : features_) {
    if (SnapshotWriter* writer = feature->Snapshots()) return writer;
  }
  return nullptr;
}

QWidget& FeatureHostPorts::MainWindow() {
  return form1_;
}

QWidget& FeatureHostPorts::SettingsWindow() {
  return form2_;
}

void FeatureHostPorts::AddMenuAction(QAction& action) {
  form1_.Panel3->addAction(&action);
  form1_.Panel3->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void FeatureHostPorts::ShowHelperWindow(const QString& name, QWidget& window) {
  form1_.helperPlaces_.Show(name, window);
}

void FeatureHostPorts::SetCaptionSuffix(const QString& suffix) {
  if (form1_.baseCaption_.isEmpty()) form1_.baseCaption_ = form1_.windowTitle();
  form1_.setWindowTitle(form1_.baseCaption_ + suffix);
}

std::vector<QWidget*> FeatureHostPorts::DisplayWidgets() {
  return {form1_.SpecDisplay, form1_.CursorDisplay};
}

void FeatureHostPorts::SetFreeWindowSize(bool free) {
  form1_.SetFreeSize(free);
}

void FeatureHostPorts::SetScreenPaced(bool paced) {
  form1_.SetScreenPaced(paced);
}

const AnalyserState& FeatureHostPorts::State() const {
  return form1_.state_;
}

ShownMode FeatureHostPorts::Shown() const {
  return form1_.Shown();
}

std::int16_t FeatureHostPorts::Tracking() const {
  if (form1_.fskbutton->Down()) return TrackFSK;
  if (form1_.cwbutton->Down()) return TrackCW;
  return TrackNone;
}

bool FeatureHostPorts::Frozen() const {
  return form1_.Onbutton->Down();
}

void FeatureHostPorts::SetFrozen(bool frozen) {
  if (form1_.Onbutton->Down() != frozen) form1_.Onbutton->click();
}

bool FeatureHostPorts::Closing() const {
  return form1_.state_.Closing;
}

int FeatureHostPorts::DisplayWidth() const {
  return form1_.SpecDisplay->Bitmap().width();
}

int FeatureHostPorts::DisplayHeight() const {
  return form1_.SpecDisplay->Bitmap().height();
}

void FeatureHostPorts::SetCursors(std::uint16_t mark, std::uint16_t space) {
  form1_.state_.MarkPos = mark;
  form1_.state_.SpacePos = space;
}

void FeatureHostPorts::CursorsMoved() {
  form1_.CursorsMoved();
}

void FeatureHostPorts::SetScaleEnds(const QString& low, const QString& high) {
  form1_.Label4->SetCaption(low);
  form1_.MaxAudioFreq->SetCaption(high);
}

void FeatureHostPorts::ResetScaleEnds() {
  form1_.Label4->SetCaption(QStringLiteral("0"));
  const bool waveformLabel = !(form1_.Specbutton->Down() || form1_.SonaButton->Down());
  form1_.MaxAudioFreq->SetCaption(QString::fromStdString(MaxAudioFreqText(form1_.state_, waveformLabel)));
}

std::uint16_t& FeatureHostPorts::SonaRow() {
  return form1_.state_.SonaRow;
}

SnapshotDialogs& FeatureHostPorts::Dialogs() {
  return *form1_.snapshotDialogs_;
}

std::filesystem::path FeatureHostPorts::SnapshotFolder() const {
  return form1_.SnapshotFolder();
}

void FeatureHostPorts::FileSaved(const std::filesystem::path& path) {
  form1_.FeatureFileSaved(path);
}

bool FeatureHostPorts::CaptureStarted() const {
  return form1_.lifecycle_.Suspended() || form1_.waveDev_.WaveInHandle != 0;
}

bool FeatureHostPorts::CaptureSuspended() const {
  return form1_.lifecycle_.Suspended();
}

void FeatureHostPorts::SuspendCapture() {
  form1_.lifecycle_.SuspendCapture();
}

MMRESULT FeatureHostPorts::ResumeCapture() {
  return form1_.lifecycle_.ResumeCapture();
}

void FeatureHostPorts::ProbeRates() {
  form1_.lifecycle_.DriverGetSampleRate();
}

// The rate buttons, highest first: a newly checked one's SampleClick takes
// the rate over.
void FeatureHostPorts::KeepAcceptedRate() {
  const auto buttons = form2_.RateButtons();
  const auto accepts = [&](std::uint32_t rate) {
    return std::any_of(buttons.begin(), buttons.end(), [rate](const RadioButton* b) {
      return static_cast<std::uint32_t>(b->Tag) == rate && b->isEnabled();
    });
  };
  if (accepts(form1_.state_.SampleRate)) return;
  const auto lowest = std::find_if(SampleRateTable.begin(), SampleRateTable.end(), accepts);
  if (lowest != SampleRateTable.end()) form2_.CheckRate(static_cast<std::uint16_t>(*lowest));
}

std::uint32_t FeatureHostPorts::SampleRate() const {
  return form1_.state_.SampleRate;
}

}  // namespace tavri
