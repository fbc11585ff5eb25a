/*
 * Keeps the latest samples in a fixed vector used circularly: next_ is the write position and
 * count_ is how many slots hold data.
 */
#include "recorder/SampleRing.h"

#include <algorithm>

namespace tavri {

void SampleRing::Reset(std::size_t capacity) {
  ring_.assign(capacity, 0);
  next_ = 0;
  count_ = 0;
}

void SampleRing::Push(const std::int16_t* samples, std::size_t count) {
  const std::size_t size = ring_.size();
  if (size == 0) return;
  if (count > size) {  // only the last `size` can stay
    samples += count - size;
    count = size;
  }
  // The copy wraps: with size 8, next_ 6 and 5 samples, 2 go to slots 6..7 and 3 to slots 0..2,
  // and next_ becomes 3.
  const std::size_t straight = std::min(count, size - next_);
  std::copy_n(samples, straight, ring_.begin() + static_cast<std::ptrdiff_t>(next_));
  std::copy_n(samples + straight, count - straight, ring_.begin());
  next_ = (next_ + count) % size;
  count_ = std::min(size, count_ + count);
}

std::vector<std::int16_t> SampleRing::Samples() const {
  std::vector<std::int16_t> out;
  out.reserve(count_);
  const std::size_t size = ring_.size();
  // The oldest sample sits count_ slots behind next_; the max guards the modulo when the capacity
  // is 0.
  const std::size_t first = (next_ + size - count_) % std::max<std::size_t>(size, 1);
  for (std::size_t n = 0; n < count_; ++n) out.push_back(ring_[(first + n) % size]);
  return out;
}

}  // namespace tavri
