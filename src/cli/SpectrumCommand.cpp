/*
 * Reads one file's chosen range in buffer-sized pieces into a LongSpectrum and writes the averaged
 * magnitudes as spectrum CSV to the output path. It transforms once the ring first fills and then
 * after every hop. The reader skips to the range start first. A read error, an empty range or a
 * failed write each print a message on err and return ExitUnreadable.
 */
#include "cli/SpectrumCommand.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <fstream>

#include "cli/CommandLine.h"
#include "core/LongSpectrum.h"
#include "core/Modes.h"
#include "measure/SpectrumCsv.h"
#include "recording/AudioFileReader.h"

namespace tavri {

namespace {

// Now in UTC, ISO 8601 ("2026-12-17T13:45:00Z").
std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  std::array<char, 32> text{};
  // strftime returns 0 when the text does not fit in 32 bytes, which gives an empty string rather
  // than a partial one.
  const std::size_t size = std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%SZ", &parts);
  return std::string(text.data(), size);
}

}  // namespace

int RunSpectrum(const CommandOptions& options, std::ostream& err) {
  const std::string& path = options.Files.front();
  AudioFileError error;
  const auto reader = AudioFileReader::Open(path, options.Channel, error);
  if (!reader) {
    err << "tavri: " << error.Message << "\n";
    return ExitUnreadable;
  }
  const int rate = reader->Info().SampleRate;
  const std::int64_t from = std::llround(options.FromSeconds * rate);
  // Without ToSeconds, the range runs to the frame count the reader reports for the file.
  const std::int64_t to = options.ToSeconds ? std::llround(*options.ToSeconds * rate) : reader->Info().Frames;
  // Fails when the skip came up short or when the start lies at or past the file's end. A reader
  // error is reported in preference to the message about the range.
  if (reader->Skip(from) < from || from >= reader->Info().Frames) {
    err << "tavri: "
        << (reader->Error() ? reader->Error()->Message
                            : path + ": no samples from " + std::to_string(options.FromSeconds) + " s on")
        << "\n";
    return ExitUnreadable;
  }

  LongSpectrum spectrum(options.Length, options.Window, static_cast<std::uint32_t>(rate));
  // The hop is half the transform length but at least one buffer. For example, length 4096 gives
  // 2048 frames, four buffers; length 512 gives 512.
  const std::int64_t hop = std::max(BufferSamples, options.Length / 2);
  std::array<std::int16_t, BufferSamples> buffer{};
  std::int64_t position = from;     // frames read
  std::int64_t sinceTransform = 0;  // frames pushed since the last transform
  int transforms = 0;
  while (position < to) {
    // The last read is cut down to the frames left before `to`, so no sample past the range is
    // pushed.
    const auto want = static_cast<std::size_t>(std::min<std::int64_t>(BufferSamples, to - position));
    const std::size_t got = reader->Read(std::span(buffer.data(), want));
    spectrum.Push(buffer.data(), static_cast<int>(got));
    position += static_cast<std::int64_t>(got);
    sinceTransform += static_cast<std::int64_t>(got);
    // The first transform once the ring is full; then one every hop.
    const bool full = position - from >= options.Length;
    if (full && (transforms == 0 || sinceTransform >= hop)) {
      // The running count of transforms is passed with each transform and is reset only by the hop
      // logic, not by reads.
      spectrum.Compute(++transforms);
      sinceTransform = 0;
    }
    // A short read means the file ended before `to`. The loop stops, and the reader's error state
    // then separates a failure from a plain end.
    if (got < want) break;
  }
  if (reader->Error()) {
    err << "tavri: " << reader->Error()->Message << "\n";
    return ExitUnreadable;
  }
  // A range shorter than the length never fills the ring, so one transform is taken of whatever
  // was pushed.
  if (transforms == 0) spectrum.Compute(++transforms);

  SpectrumCsvHeader header;
  header.SampleRate = rate;
  // The bandwidth is the whole half rate, since no zoom applies here.
  header.Bandwidth = rate / 2;
  header.Averaging = transforms;
  header.TrackMode = TrackNone;
  header.Time = UtcNow();
  header.Length = options.Length;
  header.Window = options.Window;
  const std::string text = SpectrumCsv(header, spectrum.Averaged());
  std::ofstream file(options.Output, std::ios::binary | std::ios::trunc);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  file.close();
  if (!file) {
    err << "tavri: " << options.Output << ": cannot write\n";
    return ExitUnreadable;
  }
  return ExitDone;
}

}  // namespace tavri
