/*
 * Formats the numbers of the scales' tick labels and of the pointer reading. Tick texts pass
 * through FormatTrimmed with as many decimals as DecimalsFor finds in the tick step, so trailing
 * zeros drop. Readings use Decimal, whose decimals are fixed and whose zeros stay, so the text's
 * width stays steady as the pointer moves. Clock texts are UTC, from gmtime_r.
 */
#include "scales/ScaleTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace tavri {

int DecimalsFor(double resolution) {
  // NaN, zero and negative resolutions fail the test and get 0 decimals.
  if (!(resolution > 0) || resolution >= 1) return 0;
  // Example: 0.25 gives -log10 = 0.60, ceil 1. The tiny subtraction keeps a power of ten such as
  // 0.01 at 2 if log10 lands a hair above.
  const int decimals = static_cast<int>(std::ceil(-std::log10(resolution) - 1e-9));
  return std::clamp(decimals, 0, 6);
}

std::string FormatTrimmed(double value, int decimals, char decimalSeparator) {
  // printf rounds the binary value to nearest; a value exactly halfway in
  // decimal is rare here (ticks are multiples of their step).
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(decimals, 0, 6), value);
  std::string text = buffer;
  const auto point = text.find('.');
  if (point != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.')
      text.pop_back();
    else
      text[point] = decimalSeparator;
  }
  // A small negative rounded to nothing, such as -0.001 at 0 decimals, prints "-0".
  if (text == "-0") text = "0";
  return text;
}

std::string FrequencyTickText(double hz, double stepHz, char decimalSeparator) {
  // Example: 1500 Hz with a 500 Hz step gives 1.5 at DecimalsFor(0.5) = 1, so "1.5 kHz".
  if (std::fabs(hz) >= 1000) return FormatTrimmed(hz / 1000, DecimalsFor(stepHz / 1000), decimalSeparator) + " kHz";
  return FormatTrimmed(hz, DecimalsFor(stepHz), decimalSeparator) + " Hz";
}

std::string DbTickText(double db, double stepDb, char decimalSeparator) {
  return FormatTrimmed(db, DecimalsFor(stepDb), decimalSeparator) + " dB";
}

std::string RelativeTickText(double value, double step, char decimalSeparator) {
  return FormatTrimmed(value, DecimalsFor(step), decimalSeparator);
}

std::string MsTickText(double ms, double stepMs, char decimalSeparator) {
  return FormatTrimmed(ms, DecimalsFor(stepMs), decimalSeparator) + " ms";
}

std::string AgeTickText(double seconds, double stepSeconds, char decimalSeparator) {
  // Negated so that 5 s before the newest row reads "-5 s".
  return FormatTrimmed(-seconds, DecimalsFor(stepSeconds), decimalSeparator) + " s";
}

std::string ClockText(double secondsSinceEpoch, bool withSeconds) {
  // Floor keeps the second the time lies in: 14:05:14.9 reads 14:05:14.
  const auto whole = static_cast<std::time_t>(std::floor(secondsSinceEpoch));
  std::tm parts{};
  gmtime_r(&whole, &parts);
  char buffer[16];
  if (withSeconds || parts.tm_sec != 0) {
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", parts.tm_hour, parts.tm_min, parts.tm_sec);
  } else {
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", parts.tm_hour, parts.tm_min);
  }
  return buffer;
}

namespace {

// `value` with `decimals` decimals, its point written `decimalSeparator`.
std::string Decimal(double value, int decimals, char decimalSeparator) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string text = buffer;
  // With 0 decimals printf writes no point, so there is nothing to replace.
  if (decimals > 0) text[text.find('.')] = decimalSeparator;
  return text;
}

}  // namespace

std::string FrequencyReading(double hz, double resolutionHz, char decimalSeparator) {
  return Decimal(hz, resolutionHz < 1 ? 1 : 0, decimalSeparator) + " Hz";
}

std::string DbReading(double db, char decimalSeparator) {
  std::string text = Decimal(db, 1, decimalSeparator);
  // -0.04 prints "-0.0"; its sign is dropped.
  if (text == "-0" + std::string(1, decimalSeparator) + "0") text.erase(0, 1);
  return text + " dB";
}

std::string RelativeReading(double value, char decimalSeparator) {
  return Decimal(value, 2, decimalSeparator);
}

}  // namespace tavri
