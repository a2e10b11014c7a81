#pragma once
// The answer files of the five-language edition's command folder: the work list, the
// measurement file M1, the search result M3, the correction result M4, and the colour
// picture of each reported sample. Tables of TAB-separated cells, each line ending in TAB CR
// LF, written whole through a temporary file. The writers read the global tables only.

#include <functional>
#include <string>
#include <string_view>

#include "app/editions/command_folder/command_folder.h"

namespace app::vld {

// The name of the balance line that fills a formula up to 100 % by paint line: "QZ 739",
// "R9 111", "37 465" for 2 and 3; paint line 0's for any other value.
std::string_view BalanceColorantCode(int paint_line);

// "WorkList.txt": two header lines and two lines per work, 402 lines. `load` makes the
// tables hold CurrentWork; the current work is loaded again at the end. 0, or -1 when the
// file cannot be written.
int WriteWorkList(const std::string& folder, const std::function<void()>& load);

// "M1_%03d.txt": readings 0..last of the memory table; status 999 "Ok", else "%d-%d" of
// last + 1 and the status. The picture names come from the reading number (source "A") or
// from the recognised sample code of field 3, never from the field's text itself.
int WriteM1File(const std::string& folder, const InstrumentMemoryTable& memory, const CommandFields& fields, int last,
                int status);
// "M3_%03d.txt": the work's target and outputs 0..2.
int WriteM3File(const std::string& folder, const CommandFields& fields, int paint_line);
// "M4_%03d_<code>.txt": the target and outputs 0..2, or history steps 0..2 while a step is
// shown; -1, with nothing written, when the shown sample is empty. `code` is the recognised
// correction kind ("C1", "C2" or "A").
int WriteM4File(const std::string& folder, const CommandFields& fields, int paint_line, std::string_view code);

// Sources of MakeColourImage.
inline constexpr int kImageTarget = 0;
inline constexpr int kImageOutput = 1;
inline constexpr int kImageHistory = 2;
inline constexpr int kImageMemory = 3;
// The flake colours of a sample over the folder's "BLANK.bmp", at least 300 rows high,
// stored as `base` + ".bmp". 0, or -1 for a missing template or a failed write.
int MakeColourImage(const std::string& folder, const core::AngleSpectra& spectra, const std::string& base);

}  // namespace app::vld
