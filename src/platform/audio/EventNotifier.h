#pragma once
// A wake-up signal from any thread to the user-interface thread, carried by a
// Linux eventfd so that an event loop can watch it (QSocketNotifier, poll).
// Signal() is one non-blocking write; it neither allocates nor waits.

namespace tavri {

class EventNotifier {
 public:
  EventNotifier();
  ~EventNotifier();
  EventNotifier(const EventNotifier&) = delete;
  EventNotifier& operator=(const EventNotifier&) = delete;

  // The descriptor that becomes readable after Signal(); valid for the
  // notifier's whole life.
  int Fd() const { return fd_; }

  // Any thread.
  void Signal();

  // Makes the descriptor unreadable again until the next Signal(); whether
  // any Signal() came since the last Clear().
  bool Clear();

 private:
  int fd_;
};

}  // namespace tavri
