// TForm1: the points at which the main window calls its features, and the
// ports the features reach the windows and capture through.

#include <QAction>
#include <QMenu>

#include <algorithm>

#include "core/DataHandler.h"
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
#include "shell/MainMenu.h"
#include "shell/MainWindow.h"

namespace tavri {

// Each feature is told, in list order, that the settings were restored.
void TForm1::FeatureSettingsRestored() {
  for (Feature* feature : features_) feature->SettingsRestored();
}

void TForm1::LoadFeatureOptions() {
  // The options file at the read path is read once, and the same store goes to every feature.
  const OptionsStore store = ReadOptionsStore(optionsPaths_.readPath);
  for (Feature* feature : features_) feature->LoadOptions(store);
}

// Only the keys the features set are written; the rest of the file stays.
void TForm1::StoreFeatureOptions() {
  OptionsStore store;
  for (const Feature* feature : features_) feature->StoreOptions(store);
  // Nothing is written when no feature set a key or when there is no write path, so the file is
  // only touched with something to add.
  if (!store.All().empty() && !optionsPaths_.writePath.empty()) {
    WriteOptionsStore(store, optionsPaths_.writePath);
  }
}

// The first feature in list order that offers a tap wins, and later features are not asked. The
// result is nullptr when no feature offers one.
BufferTap* TForm1::FeatureTap() {
  for (Feature* feature : features_) {
    if (BufferTap* tap = feature->Tap()) return tap;
  }
  return nullptr;
}

// Same first-wins rule. With no feature map, FrequencyMap falls back to the analyser's own pixel
// scale.
std::optional<PixelHzMap> TForm1::FeatureCursorMap() const {
  for (const Feature* feature : features_) {
    if (auto map = feature->CursorMap()) return map;
  }
  return std::nullopt;
}

// A feature's transform bin width takes precedence over the analyser's HzPerBin.
double TForm1::ShownBinHz() const {
  for (const Feature* feature : features_) {
    if (auto hz = feature->TransformBinHz()) return *hz;
  }
  return state_.HzPerBin;
}

void TForm1::FeatureFileSaved(const std::filesystem::path& path) {
  for (Feature* feature : features_) feature->FileSaved(path);
}

// As MMWimData: no feature takes in bins of the old rate while a rate change
// is pending.
void TForm1::FeedBlock(const std::int16_t* samples) {
  // The flag is read before HandleBlock runs, so its value on entry, not after the block is
  // handled, decides whether the features hear of the data.
  const bool restarting = state_.Restarting;
  HandleBlock(state_, ports_, reinterpret_cast<const char*>(samples));
  if (!restarting) {
    for (Feature* feature : features_) feature->DataHandled();
  }
}

// First-wins again: the first feature with a snapshot writer supplies it.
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
  // The context-menu policy makes every action added here appear on a right-click of the toolbar.
  form1_.Panel3->addAction(&action);
  form1_.Panel3->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void FeatureHostPorts::ShowHelperWindow(const QString& name, QWidget& window) {
  form1_.helperPlaces_.Show(name, window);
}

void FeatureHostPorts::SetCaptionPart(const QString& key, const QString& text) {
  // The base caption is taken from the current title on first use. Parts are kept per key, and
  // empty text removes a key. The title is the base plus every part in the map's order; e.g. base
  // "A" with one part " - x" gives "A - x".
  if (form1_.baseCaption_.isEmpty()) form1_.baseCaption_ = form1_.windowTitle();
  if (text.isEmpty()) {
    form1_.captionParts_.erase(key);
  } else {
    form1_.captionParts_[key] = text;
  }
  QString caption = form1_.baseCaption_;
  for (const auto& [owner, part] : form1_.captionParts_) caption += part;
  form1_.setWindowTitle(caption);
}

void FeatureHostPorts::AddMenuEntry(const QString& menu, QAction& action) {
  if (QMenu* part = MainMenuPart(form1_, menu)) part->addAction(&action);
}

std::vector<QWidget*> FeatureHostPorts::DisplayWidgets() {
  // The cursor strip comes first, then the drawing image.
  return {form1_.SpecDisplay, form1_.CursorDisplay};
}

void FeatureHostPorts::SetFreeWindowSize(bool free) {
  form1_.SetFreeSize(free);
}

void FeatureHostPorts::ShowInToolbar(QWidget* widget) {
  form1_.ShowInToolbar(widget);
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
  // When both tracking buttons read down, FSK is reported.
  if (form1_.fskbutton->Down()) return TrackFSK;
  if (form1_.cwbutton->Down()) return TrackCW;
  return TrackNone;
}

bool FeatureHostPorts::Frozen() const {
  return form1_.Onbutton->Down();
}

void FeatureHostPorts::SetFrozen(bool frozen) {
  // The toggle goes through click() so that OnbuttonClick runs as for a user's click. Nothing
  // happens when the button is already in the asked state.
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
  // The high end's text is the waveform form unless the spectrum or sonagraph button is down.
  const bool waveformLabel = !(form1_.Specbutton->Down() || form1_.SonaButton->Down());
  form1_.MaxAudioFreq->SetCaption(QString::fromStdString(MaxAudioFreqText(form1_.state_, waveformLabel)));
}

std::uint16_t& FeatureHostPorts::SonaRow() {
  return form1_.state_.SonaRow;
}

std::optional<PixelHzMap> FeatureHostPorts::FrequencyMap() const {
  if (auto map = form1_.FeatureCursorMap()) return map;
  // The test is written as !(x > 0) so that zero, negative and NaN all give nullopt. For example,
  // 10 Hz per bin at 2 pixels per bin gives a map built from 0 and 5 Hz per pixel.
  if (!(form1_.state_.PixelsPerBin > 0)) return std::nullopt;
  return PixelHzMap{0, form1_.state_.HzPerBin / form1_.state_.PixelsPerBin};
}

double FeatureHostPorts::BinHz() const {
  return form1_.ShownBinHz();
}

SonaLayout FeatureHostPorts::SonagraphLayout() const {
  if (form2_.FlowOn()) return SonaLayout::Flow;
  if (form2_.SweepOn()) return SonaLayout::Sweep;
  return SonaLayout::None;
}

bool FeatureHostPorts::TriggerChecked() const {
  return form2_.TriggerOn();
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
  // A suspended capture counts as started as well as an open handle, the same test ChooseInput
  // uses.
  return form1_.lifecycle_.Suspended() || form1_.waveDev_.WaveInHandle != 0;
}

bool FeatureHostPorts::CaptureSuspended() const {
  return form1_.lifecycle_.Suspended();
}

void FeatureHostPorts::SuspendCapture() {
  form1_.lifecycle_.SuspendCapture();
}

MMRESULT FeatureHostPorts::ResumeCapture() {
  // While a source rate is set the device is not reopened, and MMSYSERR_ALLOCATED is returned
  // instead.
  if (form1_.sourceRate_) return MMSYSERR_ALLOCATED;
  return form1_.lifecycle_.ResumeCapture();
}

void FeatureHostPorts::ProbeRates() {
  // With a source rate set, the device's rates are not probed.
  if (form1_.sourceRate_) return;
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
  // Nothing changes with a source rate set or while the current rate still has an enabled button.
  // Otherwise the first rate in SampleRateTable that an enabled button carries is checked.
  if (form1_.sourceRate_ || accepts(form1_.state_.SampleRate)) return;
  const auto lowest = std::find_if(SampleRateTable.begin(), SampleRateTable.end(), accepts);
  if (lowest != SampleRateTable.end()) form2_.CheckRate(static_cast<std::uint16_t>(*lowest));
}

std::uint32_t FeatureHostPorts::SampleRate() const {
  return form1_.state_.SampleRate;
}

void FeatureHostPorts::FeedBlock(const std::int16_t* samples) {
  form1_.FeedBlock(samples);
}

void FeatureHostPorts::SetSourceRate(std::uint32_t rate, const QString& note) {
  // sourceRate_ is set before GetValues, the read-outs and the throughput reset run, so they all
  // see the new rate. Every rate button is disabled, so the rate cannot be picked meanwhile.
  form1_.sourceRate_ = rate;
  for (RadioButton* button : form2_.RateButtons()) button->setEnabled(false);
  form2_.SetRateNote(note);
  form1_.GetValues();
  form1_.DisplayCursorValue();
  form1_.ports_.PerformanceReset();
}

void FeatureHostPorts::ClearSourceRate() {
  // The source rate and its note are dropped, then values, read-outs and throughput are refreshed
  // in the same order as SetSourceRate.
  form1_.sourceRate_.reset();
  form2_.SetRateNote({});
  form1_.GetValues();
  form1_.DisplayCursorValue();
  form1_.ports_.PerformanceReset();
}

void FeatureHostPorts::RestartThroughput() {
  // Only the throughput measurement is restarted; rates and read-outs stay as they are.
  form1_.ports_.PerformanceReset();
}

}  // namespace tavri
