#pragma once
// A receiver for tests: keeps posted notifications in order, as the main
// window's event queue would, until the test takes them.

#include <deque>

#include "platform/audio/WaveIn.h"

namespace tavri::test {

class MessageQueue : public WaveMessageSink {
 public:
  void PostWaveMessage(const WaveMessage& message) override { messages_.push_back(message); }

  bool Empty() const { return messages_.empty(); }
  std::size_t Size() const { return messages_.size(); }
  const WaveMessage& operator[](std::size_t i) const { return messages_[i]; }

  WaveMessage Take() {
    const WaveMessage front = messages_.front();
    messages_.pop_front();
    return front;
  }
  void Clear() { messages_.clear(); }

 private:
  std::deque<WaveMessage> messages_;
};

}  // namespace tavri::test
