#pragma once
// The program's features (features/Feature.h), created and connected to the
// windows, to capture and to each other by WireFeatures, in one function
// read top to bottom (Features.cpp). The program and the window tests wire
// the same features.

#include <memory>
#include <vector>

#include "features/Feature.h"
#include "input/InputPorts.h"
#include "shell/FeatureHostPorts.h"

namespace tavri {

class CursorKeysFeature;
class DisplayOptionsFeature;
class FreeSizeFeature;
class InputFeature;
class ModernViewFeature;
class KeepFeature;
class MeasureFeature;
class OptionsWindow;
class PlayerFeature;
class PicturesFeature;
class RecordFeature;
class ResolutionFeature;
class ScalesFeature;
class TForm1;
class TForm2;

class Features {
 public:
  Features(TForm1& form1, TForm2& form2) : host(form1, form2) {}
  Features(const Features&) = delete;
  Features& operator=(const Features&) = delete;

  FeatureHostPorts host;
  std::vector<std::unique_ptr<Feature>> owned;

  // "Tavri Options", to which features add their sections (owned by the
  // main window, as a Qt child).
  OptionsWindow* optionsWindow = nullptr;
  DisplayOptionsFeature* displayOptions = nullptr;
  MeasureFeature* measure = nullptr;
  InputFeature* input = nullptr;            // the input choice
  ResolutionFeature* resolution = nullptr;  // transform length, window and span
  FreeSizeFeature* freeSize = nullptr;      // a main window of any size
  KeepFeature* keep = nullptr;              // the last seconds of input
  RecordFeature* record = nullptr;          // recording the input
  PlayerFeature* player = nullptr;          // an audio file played in place of the input

  CursorKeysFeature* cursorKeys = nullptr;  // the display's focus and cursor keys
  ModernViewFeature* modernView = nullptr;  // the View menu's "Modern view"

  ScalesFeature* scales = nullptr;  // scales, grid and the pointer's reading

  PicturesFeature* pictures = nullptr;  // the snapshot's file format
};

// Creates every feature and adds it to the main window, after both windows
// are built and before the main window's start-up (FormCreate). `inputs` are
// the inputs the input choice offers and chooses (the program's SoundInputs
// through SoundInputsPorts, or a test's). The result must outlive neither
// window nor the inputs: destroy it first.
std::unique_ptr<Features> WireFeatures(TForm1& form1, TForm2& form2, InputPorts& inputs);

}  // namespace tavri
