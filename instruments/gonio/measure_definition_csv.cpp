/*
 * Turns the measurement definition held in core::MeasureDefineEditor into CSV text and reads such
 * a file back into it. The format goes by position: six range lines, a heading line, then one line
 * per geometry, with a word on the sixth line telling which of the two angle tables is meant.
 * Reading checks the syntax, the length and the wavelength ranges before it changes anything, so a
 * refused file leaves the definition untouched.
 */
#include "instruments/gonio/measure_definition_csv.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/data/settings_block.h"
#include "core/data/state/measure_define_state.h"
#include "instruments/gonio/gonio_bands.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace instruments::gonio {

namespace {

using platform::text::AppendFormat;

// A field the line does not have reads as empty text and so becomes 0 in atoi and atof; short
// lines are accepted.
const char* FieldAt(const std::vector<std::string>& f, std::size_t i) { return i < f.size() ? f[i].c_str() : ""; }

// A range of whole positive steps with at most `max_bands` bands.
bool RangeIsSound(int start, int end, int interval, int max_bands) {
  // The test for a positive interval comes first because it guards the division. 380 to 720 in
  // steps of 10 gives 35 bands and passes a limit of 35; 380 to 730 gives 36 and fails.
  return interval > 0 && start < end && (end - start) % interval == 0 && (end - start) / interval + 1 <= max_bands;
}

}  // namespace

std::string FormatDefinitionCsv() {
  const auto& e = core::MeasureDefineEditor;
  const bool rudu = e.InputCoordinateSystem == 1;
  std::string out;
  AppendFormat(out, "Meas Start,%3d,nm\r\n", e.Ranges[0]);
  AppendFormat(out, "Meas End,%3d,nm\r\n", e.Ranges[1]);
  AppendFormat(out, "Meas ITV,%3d,nm\r\n", e.Ranges[2]);
  AppendFormat(out, "CCM Start,%3d,nm\r\n", e.Ranges[3]);
  AppendFormat(out, "CCM End,%3d,nm\r\n", e.Ranges[4]);
  // The empty field after "nm" puts the coordinate word at index 4, where the reader looks for it.
  AppendFormat(out, "CCM ITV,%3d,nm,,%s\r\n", e.Ranges[5], rudu ? "RUDU" : "NORMAL");
  out += rudu ? "ILMNT,RCV,TILT,ROT,Measure,CCM,REF Graph,LAB Graph\r\n"
              : "Theta-in,Phai-in,Theta-out,Phai-out,Measure,CCM,REF Graph,LAB Graph\r\n";
  const auto& table = rudu ? e.RuduTable : e.NormTable;
  for (int i = 0; i < core::kEditorRows; ++i) {
    // Four zero angles mark the end of the table, as cleared rows hold them; nothing from such a
    // row onwards is written.
    if (table[0][i] == 0 && table[1][i] == 0 && table[2][i] == 0 && table[3][i] == 0) break;
    const auto f = UsageFlags(e.Usage[i]);
    // One decimal is kept, so 12.34 comes back as 12.3.
    AppendFormat(out, "%5.1f,%5.1f,%5.1f,%5.1f,%1d,%1d,%1d,%1d\r\n", table[0][i], table[1][i], table[2][i], table[3][i],
                 f[0], f[1], f[2], f[3]);
  }
  return out;
}

void ReadWriteDefinitionCsv(int direction, std::string_view path, const std::function<void()>& coordinates_changed) {
  // 1 writes the file, 0 reads it, and any other value does nothing.
  if (direction == 1) {
    if (!platform::fs::WriteFileAtomically(path, FormatDefinitionCsv())) {
      platform::prompt::MessageBox("Can't Open Result !!");
    }
    return;
  }
  if (direction != 0) return;
  const auto bytes = platform::fs::ReadWholeFile(path);
  if (!bytes) {
    platform::prompt::MessageBox("Can't Open Target !!");
    return;
  }
  // First pass: split and check the whole file; the definition stays as it is until then.
  std::string refusal;
  const auto lines =
      SplitGonioCsv(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), refusal);
  if (!refusal.empty()) return (void)platform::prompt::MessageBox(refusal);
  // Seven leading lines plus one for each table row; this bound keeps the row index of the loading
  // loop inside the tables.
  if (lines.size() > 7 + static_cast<std::size_t>(core::kEditorRows)) {
    return (void)platform::prompt::MessageBox("The file holds more than 5000 geometries.");
  }
  int ranges[6];
  // Starting from the present ranges lets a file with fewer than six lines keep the remaining
  // ones. The mixture is then checked as a whole.
  std::memcpy(ranges, core::MeasureDefineEditor.Ranges, sizeof ranges);
  for (int n = 0; n < 6 && n < static_cast<int>(lines.size()); ++n) ranges[n] = std::atoi(FieldAt(lines[n], 1));
  // The same bounds as the editor's OK: a range it would refuse is not taken in either.
  if (!RangeIsSound(ranges[0], ranges[1], ranges[2], 35) || !RangeIsSound(ranges[3], ranges[4], ranges[5], 35)) {
    return (void)platform::prompt::MessageBox("The file's wavelength ranges are not valid.");
  }

  // Accepted: replace the definition.
  auto& e = core::MeasureDefineEditor;
  std::memset(e.NormTable, 0, sizeof e.NormTable);
  std::memset(e.RuduTable, 0, sizeof e.RuduTable);
  std::memset(e.Usage, 0, sizeof e.Usage);
  std::memcpy(e.Ranges, ranges, sizeof ranges);
  const bool rudu = lines.size() > 5 && std::strncmp(FieldAt(lines[5], 4), "RUDU", 4) == 0;
  core::CurrentGeometryCoordinates = rudu ? 1 : 0;
  e.InputCoordinateSystem = rudu ? 1 : 0;
  // Called when the new coordinate system is set but the tables are still empty; the rows are
  // filled in afterwards.
  if (coordinates_changed) coordinates_changed();
  auto& table = rudu ? e.RuduTable : e.NormTable;
  for (std::size_t n = 7; n < lines.size(); ++n) {
    const auto& f = lines[n];
    // The eighth line of the file fills row 0.
    const int r = static_cast<int>(n - 7);
    for (int k = 0; k < 4; ++k) table[k][r] = static_cast<float>(std::atof(FieldAt(f, k)));
    int flags[4];
    for (int k = 0; k < 4; ++k) flags[k] = std::atoi(FieldAt(f, 4 + k));
    e.Usage[r] = std::max(UsageCode(flags), 0);
  }
}

}  // namespace instruments::gonio
