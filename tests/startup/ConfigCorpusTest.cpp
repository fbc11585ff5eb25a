// Damaged configuration files: random bytes, cut records and records with
// random fields, each started through FormCreate with a tone recorded for a
// moment. None may crash or hang the start, the recording or the close, and
// every close writes exactly one record.

#include <QTemporaryDir>

#include <random>
#include <string>

#include "ConfigFiles.h"
#include "windows/WindowsFixture.h"

namespace tavri {
namespace {

constexpr int CorpusSize = 300;

Bytes DamagedFile(std::mt19937& random, int index) {
  auto below = [&](int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); };
  Bytes file = RecordBytes(SonagraphRecord());
  switch (index % 3) {
    case 0:  // noise of any length up to two records
      file.resize(static_cast<std::size_t>(below(2 * SpecDataSize + 1)));
      for (std::uint8_t& byte : file) {
        byte = static_cast<std::uint8_t>(below(256));
      }
      break;
    case 1:  // a record cut short or followed by noise
      file.resize(static_cast<std::size_t>(below(2 * SpecDataSize + 1)), static_cast<std::uint8_t>(below(256)));
      break;
    default:  // a whole record with a few bytes replaced, often by extremes
      for (int n = 1 + below(8); n > 0; --n) {
        const int extremes[] = {0x00, 0xFF, 0x80, 0x7F};
        file[static_cast<std::size_t>(below(SpecDataSize))] =
            static_cast<std::uint8_t>(below(2) == 0 ? extremes[below(4)] : below(256));
      }
      break;
  }
  return file;
}

std::string Hex(const Bytes& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t byte : bytes) {
    text += digits[byte >> 4];
    text += digits[byte & 15];
  }
  return text;
}

TEST(ConfigCorpus, AnyFileStartsRecordsAndClosesWritingOneRecord) {
  std::mt19937 random(20240611);
  QTemporaryDir folder;
  const std::filesystem::path programFolder(folder.path().toStdString());
  const std::filesystem::path config = programFolder / "tavri.cfg";

  for (int index = 0; index < CorpusSize; ++index) {
    const Bytes file = DamagedFile(random, index);
    SCOPED_TRACE("file " + std::to_string(index) + ": " + Hex(file));
    WriteBytes(config, file);
    {
      SimulatedBackend backend;
      backend.SetSignal(SimulatedSignal::Tone(1000, 12000));
      WaveIn waveIn(backend);
      TForm1 form1(waveIn);
      TForm2 form2(form1);
      form1.AttachSettingsWindow(&form2);
      form1.SetProgramFolder(programFolder);
      form1.DeviceErrorBox = [](const QString&) {};
      form1.FormCreate();
      for (int step = 0; step < 10; ++step) {
        backend.Advance(16);
        HandleEvents();
      }
      form1.close();
      ASSERT_TRUE(form1.HasClosed());
    }
    ASSERT_EQ(ReadBytes(config).size(), SpecDataSize);
  }
}

}  // namespace
}  // namespace tavri
