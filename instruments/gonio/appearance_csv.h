#pragma once
// The appearance measurement CSV files of a side: the main file (header, column line, one
// line per geometry row with angles, usage flags, filter, twelve colour values and the
// spectrum) and the companion "_ER.csv" file (the same rows with the two arm readings), each
// with header version 2 (data page) or 1 (measurement run), and the reader of a main file.
//
// Spectra of the sides are the goniometer's bands, band i at 390 + 10 i nm; a file's
// wavelength columns map onto them, so the measuring range must lie on that grid.

#include <string>
#include <string_view>

namespace instruments::gonio {

enum class CsvKind { kMain, kCompanion };

// Header lines 2..6 (date, wavelength range, option unit) of a side's file.
std::string AppearanceCsvSettingsLines(int version, int side);

// The file's whole text, or empty when the measuring range does not fit the bands.
std::string FormatAppearanceCsv(int version, CsvKind kind, int side);

// Mode 0 reads a main file into the side, mode 1 writes it with header version 2.
void AccessAppearanceCsv(int mode, int side, std::string_view path);
void WriteAppearanceEncoderCsv(int side, std::string_view path);
// Mode 1 writes the main file with header version 1 (the measurement run's).
void AccessSequenceCsv(int mode, int side, std::string_view path);
void WriteSequenceEncoderCsv(int side, std::string_view path);

// The measurement run's file names: the main file, its companion and the further copy
// under the execute path (empty when that path is not set).
std::string SequenceCsvPath();
std::string SequenceEncoderCsvPath();
std::string ExecuteCopyPath(std::string_view saved_path);

}  // namespace instruments::gonio
