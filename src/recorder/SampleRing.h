#pragma once
// The latest samples up to a capacity: older ones are dropped as new ones
// come.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavri {

class SampleRing {
 public:
  // Drops every sample held and keeps at most `capacity` from now on.
  void Reset(std::size_t capacity);
  void Push(const std::int16_t* samples, std::size_t count);
  // The samples held, oldest first.
  std::vector<std::int16_t> Samples() const;
  std::size_t Size() const { return count_; }
  std::size_t Capacity() const { return ring_.size(); }

 private:
  std::vector<std::int16_t> ring_;
  std::size_t next_ = 0;   // where the next sample goes
  std::size_t count_ = 0;  // samples held, up to the capacity
};

}  // namespace tavri
