/*
 * Registers the event type with Qt on the first call; later calls return it.
 */
#include "shell/WaveEvent.h"

namespace tavri {

QEvent::Type WaveEvent::Type() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

}  // namespace tavri
