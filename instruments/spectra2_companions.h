#pragma once
// The BYK Spectra2Guide (model 43) and Spectra2Profiler (44) are measured by companion
// programs of the installation ("Brisko" and "Tandor"): each reading starts one, waits for
// it, reads its exit code and the data files it left beside the image data, and fills
// slot core::CurrentSlot. User-interface thread; blocks while the program runs.

#include <atomic>
#include <cstdint>
#include <string>

namespace instruments {

// The programs' paths (the installation's), and how long one may run.
inline constexpr const char* kSpectra2GuideProgram = "C:\\Corvane\\Tessaline10\\Brisko";
inline constexpr const char* kSpectra2ProfilerProgram = "C:\\Corvane\\Tessaline10\\Tandor";
inline std::atomic<int> Spectra2ProgramLimitMs{20000};

// Exit code 0 -> 0, 1 -> -11 ("NG. No instrument found"), 2 -> -12, 3 -> -13, other -> -14,
// each after its message (in every edition).
int Spectra2ExitResult(int exit_code);

// `mode`: three characters, each one argument ("31M" measures, "310" loads). 0; -1 the data
// file did not appear (or no slot 0..6 is current); -2 the program could not start or ran
// past the limit; -3 no exit code; -11..-14 the program's failure.
int MeasureWithSpectra2Guide(const std::string& mode);
// `mode`: "A", "C", "F" or "L" by its first letter, or a non-negative number. The same
// results, and -1 for any other mode (nothing is started then).
int MeasureWithSpectra2Profiler(const std::string& mode);

}  // namespace instruments
