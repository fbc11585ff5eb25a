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
};

}  // namespace tavri
