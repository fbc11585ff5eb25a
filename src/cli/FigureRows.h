#pragma once
// The measurement figures as rows of text, independent of the locale
// (numbers by std::to_chars, decimal point '.'): CSV with one header line,
// or JSON Lines (one object per line). An empty figure is an empty CSV field
// or JSON null; every figure is written with three decimals.
//
// Columns and keys, in this order: file, time_s (the position in the file at
// the row's end, s), tracking (fsk or cw), mark_hz, space_hz, shift_hz,
// centre_hz, level_difference_db, baud (FSK), pitch_hz, drift_hz_per_minute
// (CW), snr_db, offset_hz, seconds_in_tune.

#include <string>

#include "measure/MeasurementFigures.h"

namespace tavri {

enum class RowFormat { Csv, Json };

// The CSV header line, with its newline; nothing for JSON.
std::string FigureHeader(RowFormat format);
// One row, with its newline.
std::string FigureRow(RowFormat format, const std::string& file, double seconds, const MeasurementFigures& figures);

}  // namespace tavri
