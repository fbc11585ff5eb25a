#pragma once
// When each row of the sonagraph picture was written, for its time axis and
// the reading under the pointer. Times are seconds since 1970 (UTC, as the
// system clock gives them); a row not written since the picture was last
// cleared holds NaN.

#include <vector>

namespace tavri {

class RowTimes {
 public:
  // Forgets every row and sizes the picture to `height` rows (>= 0).
  void Clear(int height);
  // Makes the picture `height` rows tall: rows kept where they stand, new
  // rows unwritten, rows below the new bottom dropped.
  void Resize(int height);
  // A flow refresh at `now`: the picture moves down two rows and the new
  // row stands in rows 0 and 1.
  void Flowed(double now);
  // A sweep refresh at `now` that wrote row `row`; a row outside the
  // picture changes nothing.
  void Swept(int row, double now);

  int Height() const { return static_cast<int>(times_.size()); }
  // The time of row `row`; NaN for a row not written or outside the picture.
  double At(int row) const;
  const std::vector<double>& All() const { return times_; }

 private:
  std::vector<double> times_;
};

}  // namespace tavri
