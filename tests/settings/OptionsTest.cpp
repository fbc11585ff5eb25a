/*
 * Tests for the options' defaults, for ValidOptions, which puts each out-of-range field back to
 * its default and leaves the others alone, and for where the options file is read and written.
 */
#include "settings/Options.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <limits>

#include "settings/OptionsLocation.h"

namespace tavri {
namespace {

TEST(OptionsTest, DefaultsAreThePlainDisplay) {
  const Options o;
  EXPECT_TRUE(o.input.empty());
  EXPECT_FALSE(o.measure.visible);
  EXPECT_EQ(ValidOptions(o), o);
}

TEST(OptionsTest, EachValueOutOfRangeFallsBackAlone) {
  Options kept;  // every field off its default but valid
  kept.input = "alsa_input.usb-0d8c_USB_Sound_Device-00.mono-fallback";
  // The values sit on the edge of the ranges the cases below cross: 24000 against 24000.5, 0
  // against -0.1, 1 against 0.5.
  kept.measure = {true, 24000, 0, 1};
  EXPECT_EQ(ValidOptions(kept), kept);

  // Each case spoils one field; only that field returns to its default.
  const Options d;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  using Setter = void (*)(Options&, double);
  const Setter cw = [](Options& o, double v) { o.measure.cwTargetHz = v; };
  const Setter centre = [](Options& o, double v) { o.measure.fskCentreHz = v; };
  const Setter shift = [](Options& o, double v) { o.measure.fskShiftHz = v; };
  struct Case { const char* what; Setter set; double bad; double fallback; };
  const Case cases[] = {
      {"CW target negative", cw, -1, d.measure.cwTargetHz},
      {"CW target above 24 kHz", cw, 24000.5, d.measure.cwTargetHz},
      {"CW target NaN", cw, nan, d.measure.cwTargetHz},
      {"FSK centre infinite", centre, inf, d.measure.fskCentreHz},
      {"FSK centre negative", centre, -0.1, d.measure.fskCentreHz},
      {"FSK shift 0", shift, 0, d.measure.fskShiftHz},
      {"FSK shift 0.5", shift, 0.5, d.measure.fskShiftHz},
      {"FSK shift above 24 kHz", shift, 30000, d.measure.fskShiftHz},
  };
  for (const Case& c : cases) {
    Options spoilt = kept;
    c.set(spoilt, c.bad);
    Options expected = kept;
    // The same setter applied with the default makes the expected options differ from kept in that
    // one field only.
    c.set(expected, c.fallback);
    EXPECT_EQ(ValidOptions(spoilt), expected) << c.what;
  }
}

TEST(OptionsTest, OptionsFileSitsWhereTheConfigurationFileWould) {
  struct Row {
    const char* what;
    bool programDirWritable;
    bool userFileExists;
    const char* readPath;
    const char* writePath;
  };
  // With a writable program folder, both paths are there. Otherwise writing goes to the per-user
  // folder, and reading goes there only once that file exists.
  const Row rows[] = {
      {"writable program folder", true, true, "/opt/tavri/tavri.ini", "/opt/tavri/tavri.ini"},
      {"installed, first run", false, false, "/opt/tavri/tavri.ini", "/home/u/.config/tavri/tavri.ini"},
      {"installed, per-user file exists", false, true, "/home/u/.config/tavri/tavri.ini",
       "/home/u/.config/tavri/tavri.ini"},
  };
  for (const Row& row : rows) {
    const ConfigPaths paths = ResolveOptionsPaths("/opt/tavri", row.programDirWritable, "", "/home/u", row.userFileExists);
    EXPECT_EQ(paths.readPath, std::filesystem::path(row.readPath)) << row.what;
    EXPECT_EQ(paths.writePath, std::filesystem::path(row.writePath)) << row.what;
  }
}

TEST(OptionsTest, ThisProcessWithAWritableProgramFolderKeepsTheFileBesideIt) {
  // The temporary folder is taken as writable, so the file sits beside it.
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  const ConfigPaths paths = ResolveOptionsPathsForThisProcess(dir);
  EXPECT_EQ(paths.readPath, dir / "tavri.ini");
  EXPECT_EQ(paths.writePath, dir / "tavri.ini");
}

}  // namespace
}  // namespace tavri
