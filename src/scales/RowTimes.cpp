/*
 * Keeps one time per picture row in times_, NaN until written. A flow refresh shifts everything
 * down, and a sweep writes a single row. Clear or Resize must follow each change of picture height
 * so the indices match the rows.
 */
#include "scales/RowTimes.h"

#include <algorithm>
#include <limits>

namespace tavri {
namespace {

constexpr double Unwritten = std::numeric_limits<double>::quiet_NaN();

}  // namespace

void RowTimes::Clear(int height) {
  times_.assign(static_cast<std::size_t>(std::max(height, 0)), Unwritten);
}

void RowTimes::Resize(int height) {
  times_.resize(static_cast<std::size_t>(std::max(height, 0)), Unwritten);
}

void RowTimes::Flowed(double now) {
  // With height 5, rows 0..2 move to 2..4 and old rows 3 and 4 are lost; height 1 moves nothing
  // and fills row 0.
  const std::size_t moved = std::min<std::size_t>(2, times_.size());
  std::move_backward(times_.begin(), times_.end() - static_cast<std::ptrdiff_t>(moved), times_.end());
  std::fill_n(times_.begin(), moved, now);
}

void RowTimes::Swept(int row, double now) {
  if (row >= 0 && row < Height()) times_[static_cast<std::size_t>(row)] = now;
}

double RowTimes::At(int row) const {
  if (row < 0 || row >= Height()) return Unwritten;
  return times_[static_cast<std::size_t>(row)];
}

}  // namespace tavri
