#pragma once
// Rejects a single outlying reading: a reading (a few values read together,
// e.g. mark and space) that lies more than a tolerance from the last one
// accepted, or a missing reading, is held back once; the same departure on
// the next reading is a real change and is accepted.

#include <array>
#include <cstddef>
#include <span>

namespace tavri {

class OutlierGate {
 public:
  static constexpr std::size_t Capacity = 4;  // values per reading, at most

  // The next reading (empty: missing) and how far each value may move
  // (same unit). true: accept it; false: a single outlier, keep showing the
  // last accepted one.
  bool Pass(std::span<const double> values, double tolerance);
  void Reset() { *this = OutlierGate{}; }
  // Rejected readings since the last reset.
  long Rejected() const { return rejected_; }

 private:
  std::array<double, Capacity> accepted_{};
  std::size_t size_ = 0;   // 0: nothing accepted (or the last accepted was missing)
  bool heldBack_ = false;  // the previous reading was rejected
  long rejected_ = 0;
};

}  // namespace tavri
