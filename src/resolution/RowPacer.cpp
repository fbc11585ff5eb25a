/*
 * Converts the row combination to and from its text, and keeps the count that spreads buffers over
 * sonagraph rows. Configure sets the buffers per row and clears. Add folds each buffer into sums_
 * and counts due_ down, Finish turns the sums into a ready row, and Take hands over the ready
 * rows.
 */
#include "resolution/RowPacer.h"

#include <algorithm>
#include <cmath>

#include "core/Numeric.h"

namespace tavri {

std::string_view RowCombineName(RowCombine combine) {
  return combine == RowCombine::Average ? "average" : "max";
}

bool ParseRowCombine(std::string_view text, RowCombine& combine) {
  if (text == "max") {
    combine = RowCombine::Maximum;
    return true;
  }
  if (text == "average") {
    combine = RowCombine::Average;
    return true;
  }
  return false;
}

void RowPacer::Configure(double rowsPerSecond, double buffersPerSecond, RowCombine combine) {
  const bool usable =
      rowsPerSecond > 0 && buffersPerSecond > 0 && std::isfinite(rowsPerSecond) && std::isfinite(buffersPerSecond);
  // For example, 93.75 buffers a second at 2 rows a second gives 46.875 buffers a row. A row rate
  // faster than the buffers' rate gives 1, and a rate that is zero, negative or not finite also
  // gives 1.
  buffersPerRow_ =
      usable ? std::max(1.0, static_cast<double>(static_cast<Extended>(buffersPerSecond) / rowsPerSecond)) : 1.0;
  combine_ = combine;
  Clear();
}

void RowPacer::Clear() {
  due_ = buffersPerRow_;
  gathered_ = 0;
  sums_.clear();
  ready_.clear();
}

void RowPacer::Add(std::span<const std::int32_t> columns) {
  // A change of width drops the partial row, because the old sums no longer line up with the new
  // columns.
  if (gathered_ > 0 && columns.size() != sums_.size()) {
    gathered_ = 0;
    due_ = buffersPerRow_;
  }
  if (gathered_ == 0) {
    sums_.assign(columns.begin(), columns.end());
  } else {
    for (std::size_t x = 0; x < columns.size(); ++x) {
      sums_[x] = combine_ == RowCombine::Average ? sums_[x] + columns[x] : std::max<std::int64_t>(sums_[x], columns[x]);
    }
  }
  ++gathered_;
  due_ -= 1;
  // A row ends with the buffer that reaches its time; a part of a buffer
  // short of it (less than half) is carried rather than waited for.
  if (due_ < 0.5) Finish();
}

void RowPacer::Finish() {
  std::vector<std::int32_t> row(sums_.size());
  for (std::size_t x = 0; x < sums_.size(); ++x) {
    // Average divides the 64-bit sum by the buffers gathered and rounds; Maximum already holds the
    // largest value.
    row[x] = combine_ == RowCombine::Average
                 ? static_cast<std::int32_t>(Round(static_cast<Extended>(sums_[x]) / gathered_))
                 : static_cast<std::int32_t>(sums_[x]);
  }
  ready_.push_back(std::move(row));
  gathered_ = 0;
  // Carrying the remainder keeps the average: at 46.875 the rows take 47 buffers at first, and a
  // 46-buffer row comes once the carried remainder falls below 0.5.
  due_ += buffersPerRow_;
}

std::vector<std::vector<std::int32_t>> RowPacer::Take() {
  std::vector<std::vector<std::int32_t>> rows;
  // The swap leaves ready_ empty, so each row is handed over only once.
  rows.swap(ready_);
  return rows;
}

}  // namespace tavri
