#pragma once
// How the spectrum trace and the sonagraph rows are drawn, as one feature
// (the display options) chooses it, for another that draws the picture in
// its own geometry; and the way the first learns that the picture is taken
// over. WireFeatures connects the two.
#include <cstdint>

#include "core/DbScale.h"

namespace tavri {

struct TraceStyle {
  bool db = false;                 // spectrum trace in dB instead of linear
  int dbRange = DefaultDbRange;    // dB shown top to bottom, for the dB trace and colour rows
  bool colourRows = false;         // sonagraph rows in colour instead of grey
  bool peakHold = false;           // held peaks drawn under the live trace
  std::uint32_t peaksCleared = 0;  // counts the requests to forget the held peaks
};

class TraceStyleSource {
 public:
  virtual ~TraceStyleSource() = default;
  virtual TraceStyle Style() const = 0;
};

// A feature that draws the whole picture (trace, held peaks, sonagraph rows)
// in place of the 512-bin ones while PictureTaken() is true; the others
// then leave those alone.
class PictureTaker {
 public:
  virtual ~PictureTaker() = default;
  virtual bool PictureTaken() const = 0;
};

}  // namespace tavri
