#pragma once
// ModernViewPart: a feature's share of the "modern view", the one choice
// that turns on a readable, present-day look at once (a dB trace, colour
// sonagraph rows, scales, the Hann window and 4096 points). Each feature
// with such options implements it over its own options, sets them as the
// user would in its section of "Tavri Options" (so they are stored with
// its other keys), and the modern-view choice (access/ModernViewFeature)
// asks every part in turn. WireFeatures connects the parts.

namespace tavri {

class ModernViewPart {
 public:
  virtual ~ModernViewPart() = default;
  // Whether this part's options are those of the modern view now.
  virtual bool IsModern() const = 0;
  // true: this part's options of the modern view; false: the plain display
  // as built. Other options of the part stay as they are.
  virtual void SetModern(bool modern) = 0;
};

}  // namespace tavri
