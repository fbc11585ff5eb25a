// TForm1: the choice of the sound input and what happens when it goes away.
// A lost input does not end the program: the capture lifecycle shuts the
// device down, the caption says " - no input", and a timer asks the inputs
// once a second whether the input (or else the default input) is back; then
// capture reopens at the rate chosen by then, every setting kept.

#include <QCoreApplication>
#include <QFile>

#include <algorithm>

#include "core/SampleRates.h"
#include "platform/qt/RadioButton.h"
#include "settings/OptionsFile.h"
#include "settings/OptionsLocation.h"
#include "settings/SettingsWindow.h"
#include "shell/MainWindow.h"

namespace tavri {

namespace {

const QString NoInputCaption = QStringLiteral(" - no input");
const QString RememberedGoneCaption = QStringLiteral(" - default input (remembered input not found)");
const QString ChosenGoneCaption = QStringLiteral(" - default input (chosen input not found)");

}  // namespace

void TForm1::AttachInputs(SoundInputs& inputs) { AttachInputs(soundInputsPorts_.emplace(inputs)); }

ResolvedInput TForm1::SelectInput(std::string_view id) {
  ResolvedInput chosen;
  if (inputs_ == nullptr) {
    chosen = ResolveInput({}, id);
  } else if (inputs_->Select(id, chosen) != MMSYSERR_NOERROR) {
    chosen = ResolvedInput{std::string(DefaultInputId), id != DefaultInputId};
  }
  return chosen;
}

std::string TForm1::RememberedInput() const {
  const std::filesystem::path folder =
      programFolder_.empty()
          ? std::filesystem::path(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString())
          : programFolder_;
  return ReadOptions(ResolveOptionsPathsForThisProcess(folder).readPath).input;
}

void TForm1::ApplyRememberedInput(const std::string& id) {
  if (SelectInput(id).fellBack) {
    ShowFallbackNotice(RememberedGoneCaption);
  }
}

void TForm1::ChooseInput(const std::string& id) {
  if (state_.Closing) {
    return;
  }
  // Before start-up's open there is nothing to close; FormCreate probes and
  // opens the chosen input.
  const bool started = lifecycle_.Suspended() || waveDev_.WaveInHandle != 0;
  lifecycle_.SuspendCapture();
  const ResolvedInput chosen = SelectInput(id);
  fallbackNotice_.clear();
  if (chosen.fellBack) {
    ShowFallbackNotice(RememberedGoneCaption);
  }
  if (!started) {
    UpdateInputCaption();
    return;
  }
  lifecycle_.DriverGetSampleRate();
  // The rate buttons, highest first: the checked rate stays if the input
  // accepts it, else the lowest one it accepts is checked.
  const auto buttons = form2_->RateButtons();
  const auto accepts = [&](std::uint32_t rate) {
    return std::any_of(buttons.begin(), buttons.end(),
                       [rate](const RadioButton* b) { return static_cast<std::uint32_t>(b->Tag) == rate && b->isEnabled(); });
  };
  if (!accepts(state_.SampleRate)) {
    const auto lowest = std::find_if(SampleRateTable.begin(), SampleRateTable.end(), accepts);
    if (lowest != SampleRateTable.end()) {
      form2_->CheckRate(static_cast<std::uint16_t>(*lowest));  // its SampleClick takes the rate over
    }
  }
  ShowInputLost(lifecycle_.ResumeCapture() != MMSYSERR_NOERROR);
}

std::vector<InputChoice> TForm1::AvailableInputs() {
  std::vector<InputChoice> choices;
  if (inputs_ == nullptr) {
    return choices;
  }
  for (InputDevice& input : inputs_->Inputs()) {
    if (input.id != DefaultInputId) {
      choices.push_back(InputChoice{std::move(input.id), std::move(input.name)});
    }
  }
  return choices;
}

void TForm1::ShowInputLost(bool lost) {
  inputMissing_ = lost;
  if (lost) {
    connect(&inputRecoveryTimer_, &QTimer::timeout, this, &TForm1::CheckInputRecovery, Qt::UniqueConnection);
    if (!inputRecoveryTimer_.isActive()) {
      inputRecoveryTimer_.start(InputRecoveryMs);
    }
  } else {
    inputRecoveryTimer_.stop();
  }
  UpdateInputCaption();
}

void TForm1::CheckInputRecovery() {
  if (!lifecycle_.Suspended() || state_.Closing) {
    inputRecoveryTimer_.stop();
    return;
  }
  if (inputs_ != nullptr) {
    switch (inputs_->CheckRecovery(state_.SampleRate)) {
      case SoundInputs::Recovery::Waiting:
        return;
      case SoundInputs::Recovery::Default:
        SelectInput(DefaultInputId);
        ShowFallbackNotice(ChosenGoneCaption);
        break;
      case SoundInputs::Recovery::Chosen:
        break;
    }
  }
  if (lifecycle_.ResumeCapture() == MMSYSERR_NOERROR) {
    ShowInputLost(false);
  }
}

void TForm1::ShowFallbackNotice(const QString& notice) {
  fallbackNotice_ = notice;
  fallbackNoticeTimer_.setSingleShot(true);
  connect(&fallbackNoticeTimer_, &QTimer::timeout, this, &TForm1::EndFallbackNotice, Qt::UniqueConnection);
  fallbackNoticeTimer_.start(FallbackNoticeMs);
  UpdateInputCaption();
}

void TForm1::EndFallbackNotice() {
  fallbackNotice_.clear();
  UpdateInputCaption();
}

void TForm1::UpdateInputCaption() {
  if (baseCaption_.isEmpty()) {
    baseCaption_ = windowTitle();
  }
  setWindowTitle(baseCaption_ + (inputMissing_ ? NoInputCaption : fallbackNotice_));
}

}  // namespace tavri
