#pragma once
// The figures of the measurement view for one refresh; an empty optional
// shows as "-". Frequencies in Hz.

#include <optional>

#include "measure/Distortion.h"
#include "measure/FskFigures.h"
#include "measure/InputLevels.h"

namespace tavri {

struct MeasurementFigures {
  enum class Kind { None, Fsk, Cw } Tracking = Kind::None;
  // Why the tone figures (or the keying speed) are missing, for the view
  // to say; Nothing while they are shown.
  enum class Missing {
    Nothing,
    NoTracking,     // neither FSK nor CW tracking is on
    NoTone,         // no tone stands out of the noise near the cursors
    TonesTooClose,  // the FSK tones lie closer than two bins
    NoPair,         // no pair of tones with the shift sought
    NoKeying,       // no keying found (keying speed only)
    Settling,       // too little signal seen yet since the start
  };
  FskFigures Fsk;                          // Tracking == Fsk
  std::optional<double> Baud;              // Tracking == Fsk
  std::optional<double> PitchHz;           // Tracking == Cw
  std::optional<double> DriftHzPerMinute;  // Tracking == Cw
  std::optional<double> SnrDb;             // in ReferenceBandwidthHz
  std::optional<double> OffsetHz;          // measured minus target centre
  double SecondsInTune = 0;                // within InTuneHz of the target

  InputLevels Levels;                           // the input's, whatever the tracking
  std::optional<double> NoiseDbfsPerHz;         // away from the tracked tones
  std::optional<DistortionFigures> Distortion;  // Tracking == Cw: of the tone
  double ClockPpm = 0;                          // the correction the frequencies carry; 0: none

  Missing Why = Missing::Nothing;      // of the tone figures
  Missing BaudWhy = Missing::Nothing;  // of Baud (Tracking == Fsk)

  // The standard uncertainty (one standard deviation, in the figure's own
  // unit) of each figure above; empty where none is known.
  struct Uncertainty {
    std::optional<double> MarkHz, SpaceHz, CentreHz, ShiftHz;  // Fsk
    std::optional<double> Baud;
    std::optional<double> PitchHz;
    std::optional<double> DriftHzPerMinute;
    std::optional<double> SnrDb;
    std::optional<double> OffsetHz;
    std::optional<double> PeakDbfs, RmsDbfs;  // Levels
    std::optional<double> NoiseDbfsPerHz;
  } Sigma;
};

}  // namespace tavri
