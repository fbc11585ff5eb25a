#include "settings/OptionsStore.h"

#include <QLocale>
#include <QSettings>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QVariant>

#include <fstream>
#include <iterator>
#include <system_error>

namespace tavri {
namespace {

QString PathText(const std::filesystem::path& file) {
  return QString::fromStdString(file.string());
}

QString Trimmed(const OptionsStore::Values& values, std::string_view key, bool& found) {
  const auto at = values.find(key);
  found = at != values.end();
  return found ? QString::fromStdString(at->second).trimmed() : QString();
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

// A key's text. An unquoted value with commas reads as a list, which is
// joined back as written.
std::string ValueText(const QVariant& value) {
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(',').toStdString();
  return value.toString().toStdString();
}

}  // namespace

bool OptionsStore::Flag(std::string_view key, bool fallback) const {
  bool found = false;
  const QString text = Trimmed(values_, key, found).toLower();
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  return fallback;
}

int OptionsStore::Integer(std::string_view key, int fallback) const {
  bool found = false;
  bool ok = false;
  const int value = Trimmed(values_, key, found).toInt(&ok);
  return ok ? value : fallback;
}

double OptionsStore::Real(std::string_view key, double fallback) const {
  bool found = false;
  bool ok = false;  // QString::toDouble always reads the C locale
  const double value = Trimmed(values_, key, found).toDouble(&ok);
  return ok ? value : fallback;
}

std::string OptionsStore::Text(std::string_view key, std::string_view fallback) const {
  const auto at = values_.find(key);
  return at != values_.end() ? at->second : std::string(fallback);
}

void OptionsStore::SetFlag(std::string_view key, bool value) {
  SetText(key, value ? "true" : "false");
}

void OptionsStore::SetInteger(std::string_view key, int value) {
  SetText(key, std::to_string(value));
}

void OptionsStore::SetReal(std::string_view key, double value) {
  SetText(key, QString::number(value, 'g', QLocale::FloatingPointShortest).toStdString());
}

void OptionsStore::SetText(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), std::string(value));
}

OptionsStore ReadOptionsStore(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return {};
  if (!ReadsAsIniText(file)) return {};
  const QSettings settings(PathText(file), QSettings::IniFormat);
  if (settings.status() != QSettings::NoError) return {};
  OptionsStore::Values values;
  for (const QString& key : settings.allKeys()) {
    values.emplace(key.toStdString(), ValueText(settings.value(key)));
  }
  return OptionsStore(std::move(values));
}

bool WriteOptionsStore(const OptionsStore& store, const std::filesystem::path& file) {
  std::error_code error;
  if (std::filesystem::is_regular_file(file, error)) {
    const QSettings existing(PathText(file), QSettings::IniFormat);
    if (!ReadsAsIniText(file) || existing.status() != QSettings::NoError) {
      std::filesystem::remove(file, error);
    }
  }
  QSettings settings(PathText(file), QSettings::IniFormat);
  for (const auto& [key, value] : store.All()) {
    settings.setValue(QString::fromStdString(key), QString::fromStdString(value));
  }
  settings.sync();
  return settings.status() == QSettings::NoError;
}

}  // namespace tavri
