// The clock calibration's arithmetic and the measurement log's rows and file.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "measure/ClockCalibration.h"
#include "measure/MeasurementLog.h"

namespace tavri {
namespace {

// getline drops a trailing empty field, so one is appended when the line ends with the separator:
// "a,b," splits into "a", "b" and "", three fields to match three columns, while an empty line
// gives none.
std::vector<std::string> Split(const std::string& line, char by = ',') {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, by);) fields.push_back(field);
  if (!line.empty() && line.back() == by) fields.emplace_back();
  return fields;
}

// The expected values fit (measured / known − 1) × 1e6: 1000.05 / 1000 gives 50 ppm, and 999.9 /
// 1000 gives -100.
TEST(ClockCalibration, PpmFromAKnownToneAndItsCorrection) {
  // A 1000 Hz carrier read as 1000.05 Hz: the card makes tones read 50 ppm high.
  EXPECT_NEAR(ClockPpm(1000.05, 1000), 50, 1e-9);
  EXPECT_NEAR(ClockPpm(999.9, 1000), -100, 1e-9);
  EXPECT_DOUBLE_EQ(ClockPpm(1234.5, 1234.5), 0);
  // The correction gives the known tone back, and scales every other one alike.
  for (const double ppm : {50.0, -100.0, 2500.0}) {
    // CalibratedHz undoes the factor 1 + ppm × 1e-6, so with ppm = 50 the value 1000.05 returns to
    // 1000 and 3000.15 to 3000.
    const double measured = 1000 * (1 + ppm * 1e-6);
    EXPECT_NEAR(CalibratedHz(measured, ClockPpm(measured, 1000)), 1000, 1e-9) << ppm;
    EXPECT_NEAR(CalibratedHz(3000 * (1 + ppm * 1e-6), ppm), 3000, 1e-9) << ppm;
  }
  EXPECT_DOUBLE_EQ(CalibratedHz(1234.5, 0), 1234.5);
}

TEST(ClockCalibration, EveryFrequencyOfTheFiguresIsCorrected) {
  MeasurementFigures f;
  f.Tracking = MeasurementFigures::Kind::Cw;
  f.PitchHz = 700.07;
  f.DriftHzPerMinute = 1.0001;
  f.OffsetHz = 0.07;  // from a target of 700
  f.SnrDb = 30;
  f.Fsk = {.Valid = true,
           .Resolved = true,
           .MarkHz = 2125.2125,
           .SpaceHz = 2295.2295,
           .CentreHz = 2210.221,
           .ShiftHz = 170.017,
           .LevelDifferenceDb = 1.5};
  f.Sigma.PitchHz = 0.1;
  f.Sigma.ShiftHz = 2;
  f.Sigma.OffsetHz = 0.2;
  f.Sigma.SnrDb = 1;
  // 100 ppm is a factor of 1.0001, so 700.07 becomes 700 and 2125.2125 becomes 2125. The offset
  // must come to 0, which dividing 0.07 alone would not give (about 0.069993); it has to be
  // corrected as (700 + 0.07) / 1.0001 − 700 against the target passed in.
  const MeasurementFigures c = CalibratedFigures(f, 100, 700);
  // The frequencies' uncertainties scale with them; the SNR's stays.
  EXPECT_NEAR(*c.Sigma.PitchHz, 0.1 / 1.0001, 1e-12);
  EXPECT_NEAR(*c.Sigma.ShiftHz, 2 / 1.0001, 1e-12);
  EXPECT_NEAR(*c.Sigma.OffsetHz, 0.2 / 1.0001, 1e-12);
  EXPECT_EQ(c.Sigma.SnrDb, 1);
  EXPECT_FALSE(c.Sigma.MarkHz);
  EXPECT_NEAR(*c.PitchHz, 700, 1e-9);
  EXPECT_NEAR(*c.OffsetHz, 0, 1e-9);
  EXPECT_NEAR(*c.DriftHzPerMinute, 1, 1e-9);
  EXPECT_NEAR(c.Fsk.MarkHz, 2125, 1e-9);
  EXPECT_NEAR(c.Fsk.SpaceHz, 2295, 1e-9);
  EXPECT_NEAR(c.Fsk.CentreHz, 2210, 1e-9);
  EXPECT_NEAR(c.Fsk.ShiftHz, 170, 1e-9);
  // Levels and ratios are no frequencies.
  EXPECT_EQ(c.Fsk.LevelDifferenceDb, 1.5);
  EXPECT_EQ(c.SnrDb, 30);
  // Uncalibrated: nothing changes, an absent figure stays absent.
  const MeasurementFigures same = CalibratedFigures(f, 0, 700);
  EXPECT_EQ(same.PitchHz, f.PitchHz);
  EXPECT_EQ(same.OffsetHz, f.OffsetHz);
  // An absent optional figure stays absent rather than becoming a calibrated zero.
  EXPECT_FALSE(CalibratedFigures(MeasurementFigures{}, 100, 700).PitchHz);
}

TEST(MeasurementLog, HeaderAndRowsHaveTheSameColumns) {
  // The trailing newline is cut off before splitting, or the last column name would carry it.
  const std::vector<std::string> columns = Split(MeasurementLogHeader().substr(0, MeasurementLogHeader().size() - 1));
  ASSERT_EQ(columns.front(), "time_utc");
  ASSERT_EQ(MeasurementLogHeader().back(), '\n');

  MeasurementFigures cw;
  cw.Tracking = MeasurementFigures::Kind::Cw;
  cw.PitchHz = 1234.5;
  cw.SnrDb = 41.25;
  cw.OffsetHz = -5.5;
  cw.SecondsInTune = 0;
  cw.Levels = {.PeakDbfs = -6.02, .RmsDbfs = -9.03, .Clips = 3, .Clipping = true};
  cw.NoiseDbfsPerHz = -120.5;
  cw.Distortion = DistortionFigures{.ThdDb = -40, .ThdPercent = 1, .ThdNDb = -38, .ThdNPercent = 1.2589, .SinadDb = 38};
  cw.ClockPpm = 12.5;
  cw.Sigma.PitchHz = 0.0421;
  cw.Sigma.SnrDb = 0.84;
  cw.Sigma.MarkHz = 0.5;   // no mark shown: no uncertainty written
  cw.Sigma.RmsDbfs = 0.0;  // none known
  const std::string row = MeasurementLogRow("2026-12-17T16:34:36Z", cw);
  ASSERT_EQ(row.back(), '\n');
  const std::vector<std::string> fields = Split(row.substr(0, row.size() - 1));
  ASSERT_EQ(fields.size(), columns.size()) << row;
  // Fields are looked up by column name, so the test does not depend on column order; an unknown
  // name records a failure and yields an empty string.
  const auto at = [&](const std::string& name) {
    const auto i = std::find(columns.begin(), columns.end(), name);
    EXPECT_NE(i, columns.end()) << name;
    return i == columns.end() ? std::string() : fields[i - columns.begin()];
  };
  EXPECT_EQ(at("time_utc"), "2026-12-17T16:34:36Z");
  EXPECT_EQ(at("tracking"), "CW");
  // The formats differ by column: Hz with three decimals, dB with two, THD+N percent with four,
  // ppm with three. An uncertainty is rounded the same way, so 0.0421 is written as 0.042.
  EXPECT_EQ(at("pitch_hz"), "1234.500");
  EXPECT_EQ(at("mark_hz"), "");
  EXPECT_EQ(at("snr_db"), "41.25");
  EXPECT_EQ(at("offset_hz"), "-5.500");
  EXPECT_EQ(at("peak_dbfs"), "-6.02");
  EXPECT_EQ(at("rms_dbfs"), "-9.03");
  EXPECT_EQ(at("clips"), "3");
  EXPECT_EQ(at("clipping"), "1");
  EXPECT_EQ(at("noise_dbfs_per_hz"), "-120.50");
  EXPECT_EQ(at("thd_db"), "-40.00");
  EXPECT_EQ(at("thd_n_percent"), "1.2589");
  EXPECT_EQ(at("sinad_db"), "38.00");
  EXPECT_EQ(at("clock_ppm"), "12.500");
  EXPECT_EQ(at("pitch_hz_u"), "0.042");
  EXPECT_EQ(at("snr_db_u"), "0.84");
  EXPECT_EQ(at("mark_hz_u"), "");
  EXPECT_EQ(at("rms_dbfs_u"), "");
  // Sigma.OffsetHz was never set, so its column stays empty although an offset is written.
  EXPECT_EQ(at("offset_hz_u"), "");
  // Each uncertainty right after its figure, for every figure that has one.
  int uncertainties = 0;
  // Every "_u" column must follow the column of its figure; there are 12 such pairs.
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const std::string& name = columns[i];
    if (name.size() < 2 || name.substr(name.size() - 2) != "_u") continue;
    ++uncertainties;
    ASSERT_GT(i, 0U);
    EXPECT_EQ(columns[i - 1] + "_u", name);
  }
  EXPECT_EQ(uncertainties, 12);

  // Nothing tracked, silence: the figures the view shows as "-" are empty.
  MeasurementFigures none;
  none.Levels = {.PeakDbfs = -std::numeric_limits<double>::infinity(),
                 .RmsDbfs = -std::numeric_limits<double>::infinity()};
  const std::string empty = MeasurementLogRow("t", none);
  // With nothing tracked, the levels of minus infinity are written as empty fields, and the row
  // keeps one field per column, which the next line checks.
  EXPECT_EQ(empty, "t,none" + std::string(24, ',') + ",0,0" + std::string(7, ',') + ",0.000\n");
  EXPECT_EQ(Split(empty.substr(0, empty.size() - 1)).size(), columns.size());
}

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep the folders of concurrent runs and of different
    // tests apart.
    folder = std::filesystem::temp_directory_path() / ("tavri-log-test-" + std::to_string(::getpid()) + "-" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    // A test makes the folder read-only, so owner permissions are restored first; otherwise
    // remove_all could not delete what is inside.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder;
};

TEST_F(LogFileTest, EachLineIsOnDiskOnceWritten) {
  const std::filesystem::path path = folder / "log.csv";
  LogFile log;
  ASSERT_TRUE(log.Open(path.string()));
  ASSERT_TRUE(log.Write("a,b\n"));
  ASSERT_TRUE(log.Write("1,2\n"));
  // Read while the log is still open: flushed per line.
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "a,b\n1,2\n");
}

TEST_F(LogFileTest, AFolderThatCannotBeWrittenAndAFullDisk) {
  // Root ignores permission bits, so the read-only case runs only for other users.
  if (::geteuid() != 0) {
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    LogFile log;
    EXPECT_FALSE(log.Open((folder / "log.csv").string()));
    EXPECT_FALSE(log.Error().empty());
    EXPECT_FALSE(log.IsOpen());
  }
  // A folder that is a file (as root, whom permissions do not stop).
  std::ofstream(folder / "plain").put('x');
  LogFile notAFolder;
  // A path that runs through a regular file fails to open for any user, root included.
  EXPECT_FALSE(notAFolder.Open((folder / "plain" / "log.csv").string()));
  EXPECT_FALSE(notAFolder.Error().empty());
  LogFile missing;
  EXPECT_FALSE(missing.Open((folder / "no such folder" / "log.csv").string()));
  // Open fails because the folder is not created, and Write on a log that never opened returns
  // false.
  EXPECT_FALSE(missing.Write("x\n"));

  // /dev/full opens normally but rejects every write for lack of space; because each line is
  // flushed, the failure shows up in Write itself and its message must mention space.
  if (std::filesystem::exists("/dev/full")) {
    LogFile full;
    ASSERT_TRUE(full.Open("/dev/full"));
    EXPECT_FALSE(full.Write(MeasurementLogHeader()));
    EXPECT_NE(full.Error().find("space"), std::string::npos) << full.Error();
  }
}

}  // namespace
}  // namespace tavri
