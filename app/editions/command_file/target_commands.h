#pragma once
// Reading the measured colours and formulas of command files: reflectance rows of a
// three-angle instrument expanded to six geometries, texture rows, formula rows and the
// colorants they name. Shared by the target, trial and database commands; everything reads
// the CommandTable and the colorant name tables and writes nothing.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/spectra.h"
#include "core/data/texture_values.h"

namespace app::commandfile {

inline constexpr int kCommandBands = 31;
inline constexpr int kCommandGeometries = 6;

// The instruments a command sample comes from.
inline constexpr int kTriAngleInstrument = 33;         // reflectance only
inline constexpr int kTriAngleTextureInstrument = 41;  // reflectance and texture values

// A whole decimal number with a point and nothing else but blanks around it; nullopt for
// anything else (empty, trailing text, not finite).
std::optional<double> ParseNumber(std::string_view text);

// The text of row `row`, cut to `width` characters.
std::string CommandRow(int row, std::size_t width = 127);

// Geometries 0 to 5 of one band from the reflectances (fractions) of geometries 1, 3 and 5,
// interpolated on densities; a reflectance of 0 or less counts as density 10.
std::array<double, kCommandGeometries> ExpandThreeAngles(double r1, double r3, double r5);

struct CommandSample {
  core::AngleSpectra spectra{};  // geometries 0..5; the others 0
  bool has_texture = false;
  core::TextureValues texture{};  // entries the rows do not give are 0
  int rows = 0;                   // rows used: 31, or 34 with texture
};

// The 31 reflectance rows from `first` on (three fields in percent: the instrument's first,
// second and third angle) and, when the row after them begins with "I", the three texture
// rows. Each row is scanned up to `width` characters. nullopt when a row is missing, has
// fewer than the fields it needs or a field is not a number.
std::optional<CommandSample> ReadCommandSample(int first, std::size_t width);

// The CoatType of a coat kind code (the whole text, compared exactly); -1 for any other.
int CoatTypeOfKindCode(std::string_view code);

// A colorant of the name tables.
struct Material {
  int category = -1;  // ColorantCategory
  int id = -1;
  bool additive() const;  // a flop-control colorant of layer role 3 or 5
};

// The first colorant of `categories` (in that order, ids upwards) whose name agrees with
// `name` in the first 8 characters; an empty name matches nothing.
std::optional<Material> MatchMaterial(std::string_view name, std::initializer_list<int> categories);

struct FormulaRow {
  std::string layer;  // "L" base, "U" top, anything else both
  std::string name;
  double amount = 0.0;
};

// Formula rows from `first` up to the first empty row: three tab-separated fields, the
// name cut to `name_width` characters. nullopt when more than `max_rows` rows are given or
// a row lacks a field or its amount is not a number of 0 or more.
std::optional<std::vector<FormulaRow>> ReadFormulaRows(int first, int max_rows, std::size_t name_width);

}  // namespace app::commandfile
