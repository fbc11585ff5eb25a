#include "settings/OptionsFile.h"

#include <QLocale>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <QStringDecoder>

#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace tavri {
namespace {

constexpr auto kDbSpectrum = "Display/DbSpectrum";
constexpr auto kDbRange = "Display/DbRange";
constexpr auto kColourSonagraph = "Display/ColourSonagraph";
constexpr auto kPeakHold = "Display/PeakHold";
constexpr auto kDevice = "Input/Device";
constexpr auto kMeasureVisible = "Measure/Visible";
constexpr auto kCwTargetHz = "Measure/CwTargetHz";
constexpr auto kFskCentreHz = "Measure/FskCentreHz";
constexpr auto kFskShiftHz = "Measure/FskShiftHz";

QString PathText(const std::filesystem::path& file) { return QString::fromStdString(file.string()); }

// A key's text. An unquoted value with commas reads as a list, which is
// joined back as written.
QString Text(const QSettings& settings, const char* key) {
  const QVariant value = settings.value(key);
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(',');
  return value.toString();
}

bool Flag(const QSettings& settings, const char* key, bool fallback) {
  const QString text = Text(settings, key).trimmed().toLower();
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  return fallback;
}

int Integer(const QSettings& settings, const char* key, int fallback) {
  bool ok = false;
  const int value = Text(settings, key).trimmed().toInt(&ok);
  return ok ? value : fallback;
}

double Real(const QSettings& settings, const char* key, double fallback) {
  bool ok = false;  // QString::toDouble always reads the C locale
  const double value = Text(settings, key).trimmed().toDouble(&ok);
  return ok ? value : fallback;
}

// True when `file` reads as an INI file that was written or edited as
// text: UTF-8 without NUL bytes, every line blank, a comment (";" or "#"),
// a [group] or a key=value pair. QSettings alone skips lines it cannot
// read and keeps the rest, which would take the remains of a damaged file
// for the user's choice.
bool ReadsAsIniText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (bytes.find('\0') != std::string::npos) return false;
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8(QByteArray::fromStdString(bytes));
  if (utf8.hasError()) return false;
  for (const QString& raw : text.split('\n')) {
    const QString line = raw.trimmed();
    const bool fine = line.isEmpty() || line.startsWith(';') || line.startsWith('#') ||
                      (line.startsWith('[') && line.endsWith(']')) || line.contains('=');
    if (!fine) return false;
  }
  return true;
}

}  // namespace

Options ReadOptions(const std::filesystem::path& file) {
  const Options defaults;
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return defaults;
  if (!ReadsAsIniText(file)) return defaults;
  const QSettings settings(PathText(file), QSettings::IniFormat);
  if (settings.status() != QSettings::NoError) return defaults;

  Options o;
  o.dbSpectrum = Flag(settings, kDbSpectrum, defaults.dbSpectrum);
  o.dbRange = Integer(settings, kDbRange, defaults.dbRange);
  o.colourSonagraph = Flag(settings, kColourSonagraph, defaults.colourSonagraph);
  o.peakHold = Flag(settings, kPeakHold, defaults.peakHold);
  o.input = Text(settings, kDevice).toStdString();
  o.measure.visible = Flag(settings, kMeasureVisible, defaults.measure.visible);
  o.measure.cwTargetHz = Real(settings, kCwTargetHz, defaults.measure.cwTargetHz);
  o.measure.fskCentreHz = Real(settings, kFskCentreHz, defaults.measure.fskCentreHz);
  o.measure.fskShiftHz = Real(settings, kFskShiftHz, defaults.measure.fskShiftHz);
  return ValidOptions(o);
}

bool WriteOptions(const Options& options, const std::filesystem::path& file) {
  std::error_code error;
  if (std::filesystem::is_regular_file(file, error)) {
    const QSettings existing(PathText(file), QSettings::IniFormat);
    if (!ReadsAsIniText(file) || existing.status() != QSettings::NoError) {
      std::filesystem::remove(file, error);
    }
  }
  QSettings settings(PathText(file), QSettings::IniFormat);
  const auto flag = [](bool on) { return QString(on ? "true" : "false"); };
  const auto real = [](double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); };
  settings.setValue(kDbSpectrum, flag(options.dbSpectrum));
  settings.setValue(kDbRange, options.dbRange);
  settings.setValue(kColourSonagraph, flag(options.colourSonagraph));
  settings.setValue(kPeakHold, flag(options.peakHold));
  settings.setValue(kDevice, QString::fromStdString(options.input));
  settings.setValue(kMeasureVisible, flag(options.measure.visible));
  settings.setValue(kCwTargetHz, real(options.measure.cwTargetHz));
  settings.setValue(kFskCentreHz, real(options.measure.fskCentreHz));
  settings.setValue(kFskShiftHz, real(options.measure.fskShiftHz));
  settings.sync();
  return settings.status() == QSettings::NoError;
}

}  // namespace tavri
