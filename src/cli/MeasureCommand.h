#pragma once
// `tavri measure`: each file streamed through FileMeasurement in buffers of
// 512 samples, a row of figures after every IntervalSeconds of the file and
// one for the rest at its end. A trailing part shorter than a buffer is not
// measured. A file that cannot be read is reported on `err` and the others
// are still measured.

#include <ostream>

#include "cli/CommandOptions.h"

namespace tavri {

// ExitDone, or ExitUnreadable when any file could not be read to its end.
int RunMeasure(const CommandOptions& options, std::ostream& out, std::ostream& err);

}  // namespace tavri
