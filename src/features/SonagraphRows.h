#pragma once
// SonagraphRowSource: how many rows the sonagraph's last refresh wrote, for
// features that date the rows (the time scale). As built a refresh writes
// one row; a feature that writes rows at a pace of its own (several
// buffers to a row, or several rows at once) writes none or several.

namespace tavri {

class SonagraphRowSource {
 public:
  virtual ~SonagraphRowSource() = default;
  // Rows the last sonagraph refresh wrote, oldest first, >= 0.
  virtual int RowsLastWritten() const = 0;
};

}  // namespace tavri
