/*
 * Streams each named file through a FileMeasurement one full buffer at a time and prints a row of
 * figures each time the file position passes the next multiple of the interval. It adds one
 * closing row when buffers have been measured since the last row. The header is written once
 * before any file, and each file is opened, read and checked for a read error in turn.
 */
#include "cli/MeasureCommand.h"

#include <array>
#include <cmath>

#include "cli/CommandLine.h"
#include "cli/FileMeasurement.h"
#include "recording/AudioFileReader.h"

namespace tavri {

namespace {

// False (with the reason on `err`) when the file could not be read to its end.
bool MeasureFile(const std::string& path, const CommandOptions& options, std::ostream& out, std::ostream& err) {
  AudioFileError error;
  const auto reader = AudioFileReader::Open(path, options.Channel, error);
  if (!reader) {
    err << "tavri: " << error.Message << "\n";
    return false;
  }
  const int rate = reader->Info().SampleRate;
  FileMeasurement measurement(rate, options.Length, options.Window, options.Tracking);
  // The interval in frames is rounded and never below 1, so the stepping loop below always
  // advances. For example, 0.5 s at 8000 Hz is 4000 frames: after 8 buffers the position is 4096,
  // a row is printed for 0.512 s, and nextRow moves to 8000.
  const auto interval = std::max<std::int64_t>(1, std::llround(options.IntervalSeconds * rate));
  std::int64_t nextRow = interval;
  std::int64_t lastRow = 0;
  auto row = [&] {
    lastRow = measurement.Frames();
    out << FigureRow(options.Format, path, static_cast<double>(lastRow) / rate, measurement.Figures());
  };
  std::array<std::int16_t, BufferSamples> buffer{};
  while (reader->Read(buffer) == buffer.size()) {
    measurement.Buffer(buffer.data());
    if (measurement.Frames() >= nextRow) {
      row();
      while (nextRow <= measurement.Frames()) nextRow += interval;
    }
  }
  // This row covers frames measured after the last row. It is skipped when the last buffer already
  // produced a row or when no full buffer was read.
  if (measurement.Frames() > lastRow) row();
  out.flush();
  if (reader->Error()) {
    err << "tavri: " << reader->Error()->Message << "\n";
    return false;
  }
  return true;
}

}  // namespace

int RunMeasure(const CommandOptions& options, std::ostream& out, std::ostream& err) {
  out << FigureHeader(options.Format);
  bool allRead = true;
  // MeasureFile is called before the &&, so a file that fails does not stop the later files from
  // being measured.
  for (const std::string& path : options.Files) allRead = MeasureFile(path, options, out, err) && allRead;
  return allRead ? ExitDone : ExitUnreadable;
}

}  // namespace tavri
