#pragma once
// RowPacer: the sonagraph's rows at a chosen rate instead of one a buffer.
// Each processed buffer's columns go in (Add); a row is ready once the
// buffers added since the last one cover a row's time, and it holds, column
// by column, the maximum or the average of those buffers. No buffer is left
// out and none counts twice: a buffer goes wholly into the row it completes
// (once less than half a buffer of the row's time is left), and the
// difference is carried into the next row's time, so the rows keep the
// chosen rate on average.
//
// Times are counted in buffers: a row lasts buffersPerSecond / rowsPerSecond
// buffers (a fraction is carried over), at least one. Rows come out in the
// order they were made; Take hands them over and forgets them.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tavri {

enum class RowCombine { Maximum, Average };

// "max" and "average", as the options file writes them. Parse sets
// `combine` and returns true for either text, and leaves it for anything
// else.
std::string_view RowCombineName(RowCombine combine);
bool ParseRowCombine(std::string_view text, RowCombine& combine);

// The slowest rate offered: one row every 10 s.
constexpr double MinRowsPerSecond = 0.1;

class RowPacer {
 public:
  // `rowsPerSecond` of `buffersPerSecond` (both > 0; a rate above the
  // buffers' is the buffers' own). Forgets what was gathered.
  void Configure(double rowsPerSecond, double buffersPerSecond, RowCombine combine);
  // One buffer's columns. A buffer of another width than the ones gathered
  // starts the row again from it (the span or the display changed).
  void Add(std::span<const std::int32_t> columns);
  // The rows made since the last Take, oldest first.
  std::vector<std::vector<std::int32_t>> Take();
  // Forgets what was gathered and the rows not taken.
  void Clear();

  double BuffersPerRow() const { return buffersPerRow_; }

 private:
  void Finish();

  double buffersPerRow_ = 1;
  RowCombine combine_ = RowCombine::Maximum;
  double due_ = 0;                  // buffers still to gather for the row under way
  int gathered_ = 0;                // buffers in the row under way
  std::vector<std::int64_t> sums_;  // the row under way: maxima or sums
  std::vector<std::vector<std::int32_t>> ready_;
};

}  // namespace tavri
