#pragma once
// The demo data folder: a data folder for the command-file edition with a six-geometry
// instrument, empty work files and databases, and a synthetic colorant set made from chosen
// absorption and scattering curves through the engine's optics. Everything is written
// through the system's own file routines, so the program's start-up loads it as it loads a
// real installation. The same drive root gives the same bytes every time.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data/spectra.h"
#include "engine/optics/synthetic_colorants.h"

namespace demo_data {

// The geometries of the instrument: illumination at -45 degrees, aspecular -15 to 110.
inline constexpr std::array<double, 6> kAspecularAngles = {-15.0, 15.0, 25.0, 45.0, 75.0, 110.0};
// The absorption colorant that is the standard black and the flop-control colorant that is
// the standard TiO2 white, chosen so that the formulation command's paint system uses them.
inline constexpr int kBlack = 3;
inline constexpr int kWhite = 2;
// Every absorption id the formulation command's colorant lists name: 0 to 34.
inline constexpr int kAbsorptionColorants = 35;
inline constexpr int kFlopControlColorants = 3;
// The additive materials after them (flop-control ids 4 to 7), which the touch edition's
// additive rules weigh into its formulas.
inline constexpr int kFirstAdditiveMaterial = 4;
inline constexpr int kAdditiveMaterials = 4;

// A solid formula: absorption colorants with their amounts, and the white's amount.
struct SolidFormula {
  std::vector<std::pair<int, double>> absorption;
  double white = 0.0;
};

// The formula of the demo target: the black, a yellow and a red from the formulation
// command's first colorant set, lightened with the white.
const SolidFormula& TargetFormula();

// A work of the demo folder that the standard window opens ready to calculate: a solid
// target predicted from `formula`, the colorants that may be used (absorption ids; the white
// is must-use) and as many absorption colorants per formula as the formula holds.
struct DemoWork {
  const char* name;
  const char* header1;
  const char* header3;
  SolidFormula formula;
  std::vector<int> may;
};

// Works 1, 2, ... of the demo folder (indexes 0, 1, ... of the work table).
const std::vector<DemoWork>& DemoWorks();

// The settings' geometry rows, wavelength ranges and instrument model, and the measuring
// conditions derived from them.
void SetSixGeometryInstrument();

// The colorant set: curves chosen per colorant, panels computed from them.
engine::synthetic::ColorantSet DemoColorantSet();

// Writes the data folder core::PaintLineFolders[core::PaintLine] and the system settings
// under `drive_root`, which becomes the drive root, with the works of DemoWorks(). Leaves the
// colorant tables and their optical constants loaded. False with `error` set when a writer
// failed.
bool GenerateDemoData(const std::filesystem::path& drive_root, std::string& error);

// Copies the data folder GenerateDemoData wrote to the folders the other editions start on
// for the demo's paint line (the weighing, five-language and eight-language editions' and the
// touch edition's paint-line folder), files with holes kept sparse, and writes the touch
// edition's manual pages. False with `error` set.
bool CopyToEditionFolders(std::string& error);
// Where the weighing edition's face draws its Type button: right of the coat-kind label that
// the window's summary panel stands over the left part of the Type area.
inline constexpr int kWpxTypeButtonLeft = 250;

// The touch edition's work screen runs two-can jobs, whose candidates come from the database.
// Writes into `folder` a three-coat job (work `kThreeCoatJob`, the third) and, in the general database set, one
// measured three-coat entry near its target that a colour search on screen 2 finds;
// CopyToEditionFolders does it for the touch folder. False with `error` set.
inline constexpr int kThreeCoatJob = 2;
inline constexpr int kThreeCoatJobType = 4;
bool WriteTouchThreeCoatJob(const std::string& folder, std::string& error);

// The formula's reflectance by the solid model over the standard white substrate, from the
// optical constants in memory (after GenerateDemoData, or after a start-up load).
core::AngleSpectra PredictSolid(const SolidFormula& formula);

// The 31 reflectance rows of a command-file target for `spectra`: per band from 400 nm,
// the reflectance in percent at geometries 1, 3 and 5, tab-separated.
std::vector<std::string> TargetRows(const core::AngleSpectra& spectra);

// The demo target's rows: TargetRows of the target formula's prediction.
std::vector<std::string> DemoTargetRows();

// The demo target as a SET_TARGET command file: identification texts, the solid coat kind
// "1CS" and the 31 reflectance rows, each line ending in CR LF.
std::string TargetCommandText();

// The CCM answer of work `work` (1..200) made readable: each candidate of `result_text` (a
// DATAnnn.txt) with its colour differences to the target at the measured geometries 1, 3 and
// 5, read from the work's output file under `drive_root` (the program's own values), and its
// formula lines. `first_delta_e` receives candidate 1's largest ΔE*ab of those geometries
// (a negative value when there is no candidate). False when the output file cannot be read.
bool FormatCcmResult(const std::filesystem::path& drive_root, int work, const std::string& result_text,
                     std::string& report, double& first_delta_e);

}  // namespace demo_data
