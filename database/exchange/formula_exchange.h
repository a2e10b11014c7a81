#pragma once
// The eight-language window's formula exchange with the outside: the shown formulation as the
// tab-separated print text "PrintOut.txt" (grams per line, a binder line per layer), and the
// comma-separated formula file that an outside formulation system reads and writes (two header
// texts, an empty line, one "name,amount" line a material). A file this module exports imports
// back unchanged.
//
// Both work on the shared work tables of one work; user-interface thread only.

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace database {

inline constexpr std::string_view kFormulationTextPath = "C:\\Corvane\\TL_RDM\\PrintOut.txt";
inline constexpr std::string_view kFormulaCsvInFolder = "C:\\XKP\\formula\\in\\";
inline constexpr std::string_view kFormulaCsvOutFolder = "C:\\XKP\\formula\\out\\";

inline constexpr std::string_view kFormulationTextOpenFailed = "Can't Open Csv Export!!";
inline constexpr std::string_view kFormulaCsvOpenFailed = "Can't Open Target !!";
inline constexpr std::string_view kFormulaCsvIllegal = "Illigal Data.";
inline constexpr std::string_view kFormulaCsvUnknown = "Included Unknown material.";
inline constexpr std::string_view kFormulaCsvNoTrial = "Histry position is wrong.";
inline constexpr std::string_view kFormulaCsvExportFailed = "Can't Open Export File !!";

// The formulation `work` shows: candidate `candidate` of the OutputTable when `step` is -1,
// else history step `step` (grams on its batch total); the text as the print writes it, its
// first line the local time of `now`.
std::string FormulationText(int work, int candidate, int step, std::time_t now);

// FormulationText of the current work, candidate and step written to kFormulationTextPath.
// The message to show when it could not be written, else empty.
std::string WriteFormulationText(std::time_t now);

// The formula file of trial `trial` of `work`: its two header texts, an empty line, and
// "name,percent" for every used slot. Names and headers lose CR, LF and commas, which the
// layout cannot carry.
std::string FormulaCsvText(int work, int trial);
// kFormulaCsvOutFolder + "<work name> CCM.csv", the name reduced to file-name characters.
std::string FormulaCsvExportPath(int work);
// Writes FormulaCsvText of the current trial of `work`; the messages to show, empty when written.
std::vector<std::string> ExportFormulaCsvFile(int work);

// The import of a formula file into trial 0 of `work`. On success the trial holds the known
// materials in percent of the file's total and is stored with the outputs and the target;
// otherwise the messages to show in order (the refusal, then each unknown name) and trial 0
// stays as it was. The work's name and header texts take the file's headers either way.
struct FormulaCsvImportResult {
  bool imported = false;
  std::vector<std::string> messages;
};
FormulaCsvImportResult ImportFormulaCsvText(int work, std::string_view bytes);
FormulaCsvImportResult ImportFormulaCsvFile(int work, std::string_view path);

}  // namespace database
