#pragma once
// The "Measure Define" editor's definition as a CSV file: six range lines (the sixth naming
// the coordinate system), a column line and one line per geometry row with four angles and
// four usage flags, in the editor's input coordinate system.

#include <functional>
#include <string_view>

namespace instruments::gonio {

// The file's text for the editor's current definition.
std::string FormatDefinitionCsv();

// Direction 1 writes the editor's definition to `path`, direction 0 reads it. A read checks
// the whole file first (at most 5000 rows, lines of at most 1000 characters and 100 fields,
// wavelength ranges of whole positive steps, at most 35 measuring bands) and replaces the
// definition only when the file is accepted; `coordinates_changed` then runs once the
// coordinate system is known. Failures are reported in a message box.
void ReadWriteDefinitionCsv(int direction, std::string_view path,
                            const std::function<void()>& coordinates_changed = {});

}  // namespace instruments::gonio
