/*
 * Keeps the chosen input and the caption's input part in step with capture. A user's choice
 * suspends capture, selects the input through InputPorts, probes rates and resumes. A failed
 * resume or a reported loss starts a repeating recovery timer that polls the inputs until capture
 * reopens. A single-shot timer clears the fallback notice, and a missing input overrides that
 * notice in the caption.
 */
#include "input/InputFeature.h"

#include "features/FeatureHost.h"
#include "input/InputPorts.h"
#include "input/InputSection.h"
#include "settings/OptionsStore.h"

namespace tavri {
namespace {

constexpr std::string_view DeviceKey = "Input/Device";

const QString NoInputCaption = QStringLiteral(" - no input");
const QString RememberedGoneCaption = QStringLiteral(" - default input (remembered input not found)");
const QString ChosenGoneCaption = QStringLiteral(" - default input (chosen input not found)");

}  // namespace

InputFeature::InputFeature(FeatureHost& host, InputPorts& inputs)
    : host_(host), inputs_(inputs), section_(new InputSection) {
  section_->chosen = [this](const std::string& id) { ChooseInput(id); };
  section_->shown = [this] { RefreshInputs(); };
  // These callbacks capture this, so the destructor clears them before the feature is gone.
  inputs_.SetInputsChanged([this] { RefreshInputs(); });
  QObject::connect(&recoveryTimer_, &QTimer::timeout, [this] { CheckInputRecovery(); });
  noticeTimer_.setSingleShot(true);
  QObject::connect(&noticeTimer_, &QTimer::timeout, [this] {
    notice_.clear();
    UpdateCaption();
  });
}

// The section lives on in the options window (or is deleted here if it was
// never placed); it must not call a feature that is gone.
InputFeature::~InputFeature() {
  inputs_.SetInputsChanged({});
  if (section_->parent() == nullptr) {
    delete section_;
  } else {
    section_->chosen = nullptr;
    section_->shown = nullptr;
  }
}

void InputFeature::LoadOptions(const OptionsStore& store) {
  wanted_ = store.Text(DeviceKey);
  // Only a fallback from the remembered input shows the notice; capture is not touched here.
  if (Select(wanted_).fellBack) ShowFallbackNotice(RememberedGoneCaption);
}

void InputFeature::StoreOptions(OptionsStore& store) const {
  store.SetText(DeviceKey, wanted_);
}

void InputFeature::InputLost(bool lost) {
  ShowInputLost(lost);
}

ResolvedInput InputFeature::Select(std::string_view id) {
  ResolvedInput chosen;
  if (inputs_.Select(id, chosen) != MMSYSERR_NOERROR) {
    // A failed selection yields the default, marked as fallen back unless the default was what was
    // asked for.
    chosen = ResolvedInput{std::string(DefaultInputId), id != DefaultInputId};
  }
  return chosen;
}

void InputFeature::ChooseInput(const std::string& id) {
  if (host_.Closing()) return;
  wanted_ = id;
  // Whether capture was running decides below whether it is reopened; before start-up the input is
  // only chosen.
  const bool started = host_.CaptureStarted();
  host_.SuspendCapture();
  const ResolvedInput chosen = Select(id);
  // A new choice drops any earlier notice and its pending timeout.
  notice_.clear();
  noticeTimer_.stop();
  if (chosen.fellBack) ShowFallbackNotice(RememberedGoneCaption);
  if (!started) {
    UpdateCaption();
    return;
  }
  host_.ProbeRates();
  host_.KeepAcceptedRate();
  // While a file feeds the analyser the input chosen waits for it to end.
  const MMRESULT resumed = host_.ResumeCapture();
  // Any other failure marks the input missing and starts the recovery timer; success clears a
  // missing state.
  if (resumed != MMSYSERR_ALLOCATED) ShowInputLost(resumed != MMSYSERR_NOERROR);
}

void InputFeature::RefreshInputs() {
  section_->Fill(inputs_.Inputs(), wanted_);
}

void InputFeature::ShowInputLost(bool lost) {
  missing_ = lost;
  if (!lost) {
    recoveryTimer_.stop();
  } else if (!recoveryTimer_.isActive()) {
    recoveryTimer_.start(InputRecoveryMs);
  }
  UpdateCaption();
}

void InputFeature::CheckInputRecovery() {
  if (host_.Closing()) {
    recoveryTimer_.stop();
    return;
  }
  // Capture was resumed from elsewhere (a file played meanwhile ended).
  if (!host_.CaptureSuspended()) {
    ShowInputLost(false);
    return;
  }
  // Waiting keeps the timer running; Default selects the default input before resuming; Chosen
  // resumes on the chosen input. A failed resume leaves the timer running for the next tick.
  switch (inputs_.CheckRecovery(host_.SampleRate())) {
    case SoundInputs::Recovery::Waiting: return;
    case SoundInputs::Recovery::Default:
      Select(DefaultInputId);
      ShowFallbackNotice(ChosenGoneCaption);
      break;
    case SoundInputs::Recovery::Chosen: break;
  }
  if (host_.ResumeCapture() == MMSYSERR_NOERROR) ShowInputLost(false);
}

void InputFeature::ShowFallbackNotice(const QString& notice) {
  notice_ = notice;
  noticeTimer_.start(FallbackNoticeMs);
  UpdateCaption();
}

void InputFeature::UpdateCaption() {
  // A missing input outranks the fallback notice in the caption.
  host_.SetCaptionPart(QStringLiteral("Input"), missing_ ? NoInputCaption : notice_);
}

}  // namespace tavri
