#pragma once
// OptionsStore: the keys and values of the options file (tavri.ini), as
// text by "Group/Key". Each part of the program reads its own keys with a
// fallback and sets them before the file is written; the file itself is a
// human-readable INI file (QSettings' IniFormat, UTF-8).
//
// Flags read "true"/"false" (or 1/0, any case) and are written as
// "true"/"false"; numbers read and write a point as the decimal sign,
// whatever the locale, reals in their shortest exact form.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace tavri {

class OptionsStore {
 public:
  using Values = std::map<std::string, std::string, std::less<>>;

  OptionsStore() = default;
  explicit OptionsStore(Values values) : values_(std::move(values)) {}

  // The key's value; `fallback` when the key is missing or its text is not
  // a value of that kind (surrounding blanks are ignored).
  [[nodiscard]] bool Flag(std::string_view key, bool fallback) const;
  [[nodiscard]] int Integer(std::string_view key, int fallback) const;
  [[nodiscard]] double Real(std::string_view key, double fallback) const;
  [[nodiscard]] std::string Text(std::string_view key, std::string_view fallback = {}) const;
  [[nodiscard]] bool Has(std::string_view key) const { return values_.find(key) != values_.end(); }

  void SetFlag(std::string_view key, bool value);
  void SetInteger(std::string_view key, int value);
  void SetReal(std::string_view key, double value);
  void SetText(std::string_view key, std::string_view value);

  [[nodiscard]] const Values& All() const { return values_; }

 private:
  Values values_;
};

// Every key of the file. A missing, unreadable or damaged file gives an
// empty store; damaged is anything QSettings cannot parse, and text that is
// not UTF-8, holds NUL bytes or has a line that is neither blank, a comment
// (";" or "#"), a [group] nor a key=value pair.
[[nodiscard]] OptionsStore ReadOptionsStore(const std::filesystem::path& file);

// Writes the store's keys into `file`, creating its folder when missing and
// keeping every other key already there; a damaged file is replaced whole.
// QSettings writes through a temporary file renamed over the old one.
// Returns false when the write failed.
bool WriteOptionsStore(const OptionsStore& store, const std::filesystem::path& file);

}  // namespace tavri
