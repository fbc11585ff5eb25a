#pragma once
// WaveEvent: a wave-input notification (MM_WIM_OPEN, MM_WIM_DATA or
// MM_WIM_CLOSE) posted to the main window's event queue. The main window's
// event() hands it to the matching handler; like a posted window message it
// is handled only after the handler that caused it has returned.
//
// Type() is registered with Qt once per process, so an event filter (a test
// harness timing the delivery, for instance) can recognise it.

#include <QEvent>

#include "platform/audio/WaveTypes.h"

namespace tavri {

class WaveEvent : public QEvent {
 public:
  explicit WaveEvent(const WaveMessage& message) : QEvent(Type()), message_(message) {}

  static QEvent::Type Type();
  const WaveMessage& Message() const { return message_; }

 private:
  WaveMessage message_;
};

}  // namespace tavri
