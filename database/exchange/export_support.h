#pragma once
// What the text exports and imports share: cells formatted in the C locale, user text
// reduced to file-name characters, the whole-file write through a temporary file, the
// colorant id range and the refusal of a malformed import.

#include <string>
#include <string_view>

#include "core/data/spectra.h"

namespace database {

// Appends printf-formatted text (C locale) to `out`.
void AppendFormat(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// User text (a work name, a header text) reduced to characters a file name may hold: path
// separators, ':', '*', '?', '"', '<', '>', '|' and a leading '.' become '_', so the text
// can never leave the folder it is placed in.
std::string FileNameText(std::string_view text);

// Writes `bytes` as the whole file through a temporary file and a rename. When that
// fails, shows "Can't Open Result !!" and returns false; the old file stays as it was.
bool WriteExportFile(std::string_view path, std::string_view bytes);

// A colorant id read from or written to a file indexes 100-entry name tables: only 0..99
// names a colorant; anything else is an empty slot.
constexpr bool IsColorantId(long long id) { return id >= 0 && id <= 99; }
constexpr int ColorantIdOrNone(int id) { return IsColorantId(id) ? id : -1; }

// The refusal of a malformed import: `message` in a box and a log line naming the file, the
// line (from 1; 0 for the whole file) and why.
void RefuseImport(std::string_view message, std::string_view path, int line, std::string_view reason);

// The flake picture of a sample: the template picture (a BMP) with its rows 0 to 299 painted
// across its width in the colours of the sample's flake image, one colour a row (a template
// of fewer rows is extended to 300), saved as `path` + ".bmp". False when the template cannot
// be read or the picture cannot be written.
// The bitmap export name of list entry `index` without its extension: "%s\Bmp\BMP%05d" under
// the data folder, then "_" and header text t for each bitmap term t (A..E) that is on, each
// text reduced to file-name characters, without "..", and cut to 32 bytes, so no header text
// can move the file out of the Bmp folder.
std::string ListBitmapName(int index, const std::string (&texts_by_term)[5], const int (&bitmap_terms)[5]);

bool WriteFlakeBitmap(const core::AngleSpectra& spectra, const std::string& template_path, const std::string& path);

}  // namespace database
