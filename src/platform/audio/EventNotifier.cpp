#include "platform/audio/EventNotifier.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace tavri {

EventNotifier::EventNotifier() : fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  if (fd_ < 0) {
    throw std::system_error(errno, std::generic_category(), "eventfd");
  }
}

EventNotifier::~EventNotifier() {
  close(fd_);
}

void EventNotifier::Signal() {
  const std::uint64_t one = 1;
  // The only possible failure is a counter at its maximum, which is still a
  // pending signal: nothing is lost by ignoring it.
  [[maybe_unused]] const ssize_t written = write(fd_, &one, sizeof one);
}

bool EventNotifier::Clear() {
  std::uint64_t count = 0;
  // An empty counter fails the read (EAGAIN) and leaves count 0.
  const ssize_t got = read(fd_, &count, sizeof count);
  return got == static_cast<ssize_t>(sizeof count) && count > 0;
}

}  // namespace tavri
