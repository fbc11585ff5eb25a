#pragma once
// InputFeature: the choice of the sound input, and what happens when the
// input goes away.
//
// The choice: the options window's section (InputSection) lists "System
// default" and the inputs the sound source offers, refreshed whenever the
// section is shown and whenever the source reports a change of its inputs.
// A user's choice there closes capture, chooses the input, probes the five
// rates for it (the checked rate moves to the lowest one it accepts if it
// refuses the checked one) and reopens capture on it, every other setting
// kept. The choice is kept as [Input] Device in the options file
// (identifiers of platform/audio/InputDevices.h; empty: the default) and
// chosen again at the next start, before the rates are probed; one that is
// gone then gives the default input, and the caption says so for
// FallbackNoticeMs.
//
// A lost input does not end the program: capture is shut down (by the
// capture lifecycle), the caption ends in " - no input", and a timer asks
// the inputs every InputRecoveryMs whether the input, or else the default
// input, is back; capture then reopens at the rate chosen by then. A chosen
// input that cannot be opened is looked for in the same way.

#include <QString>
#include <QTimer>

#include <string>
#include <string_view>

#include "features/Feature.h"
#include "platform/audio/InputDevices.h"

namespace tavri {

class FeatureHost;
class InputPorts;
class InputSection;

class InputFeature final : public Feature {
 public:
  // How often a lost input is looked for.
  static constexpr int InputRecoveryMs = 1000;
  // How long the caption says that the default input replaced another.
  static constexpr int FallbackNoticeMs = 10000;

  // Both must outlive the feature. Builds the options window's section
  // (Section()), which the caller hands to that window.
  InputFeature(FeatureHost& host, InputPorts& inputs);
  ~InputFeature() override;
  InputFeature(const InputFeature&) = delete;
  InputFeature& operator=(const InputFeature&) = delete;

  // The section of the options window; whoever places it owns it.
  InputSection& Section() { return *section_; }

  // [Input] Device: read before the rates are probed, so the remembered
  // input is chosen here; written as chosen by the user (a remembered
  // input that was gone is kept until another is chosen).
  void LoadOptions(const OptionsStore& store) override;
  void StoreOptions(OptionsStore& store) const override;
  void InputLost(bool lost) override;

  // A choice of input by the user (see above). Does nothing while the main
  // window closes; before start-up has opened capture it only chooses.
  void ChooseInput(const std::string& id);
  // The input chosen last, by the user or the options file.
  const std::string& Wanted() const { return wanted_; }
  // True while there is no input: the device went away, or a chosen one
  // cannot be opened, and capture waits for it.
  bool InputMissing() const { return missing_; }
  // The recovery timer's handler: reopens capture when the input, or else
  // the default input, is there again.
  void CheckInputRecovery();
  // Lists the inputs offered now in the section.
  void RefreshInputs();

 private:
  // Chooses `id` through the inputs; one that cannot be chosen gives the
  // default.
  ResolvedInput Select(std::string_view id);
  void ShowInputLost(bool lost);
  void ShowFallbackNotice(const QString& notice);
  void UpdateCaption();

  FeatureHost& host_;
  InputPorts& inputs_;
  InputSection* section_;
  std::string wanted_{DefaultInputId};
  QTimer recoveryTimer_;
  QTimer noticeTimer_;
  QString notice_;  // caption suffix while the fallback notice lasts
  bool missing_ = false;
};

}  // namespace tavri
