/*
 * Builds the tab-separated record sheet of the result held in core::ResultExportRecord and appends
 * it to the caller's string. WriteRecordSheet lays out a grid of text cells, with the column
 * titles in row 0, and fills blocks of columns independently: sample texts and coat code, formula,
 * colour values, spectrum and texture. A row therefore joins a component and a geometry only by
 * position, not because they belong together. The export record must be filled before either
 * public function is called, since both read it directly.
 */
#include "database/exchange/record_sheet_export.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/colour/cielab.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/result_export_record.h"
#include "core/data/tables/colorant_tables.h"
#include "database/exchange/export_support.h"
#include "database/exchange/result_text_export.h"
#include "platform/text/text.h"

namespace database {

namespace {

using platform::text::Format;
using platform::text::FromField;

using Row = std::vector<std::string>;

// Replaces the cell's content, cut to the length FitOnBoundary returns for the cell limit. The
// index is not checked, so it must lie within the row.
void Put(Row& row, int cell, std::string_view text) {
  row[static_cast<std::size_t>(cell)] =
      std::string(text.substr(0, platform::text::FitOnBoundary(text, kRecordSheetCellLength)));
}

Row HeaderRow() {
  Row row(kRecordSheetCells);
  static constexpr const char* kFixed[] = {"Unique Code:",
                                           "Color Name:",
                                           "Color Code:",
                                           "Car Maker:",
                                           "ID:",
                                           "COMMENT:",
                                           "Coat Type",
                                           "Component",
                                           "NAME",
                                           "FORMULATION",
                                           "ITEM",
                                           "L*",
                                           "a*",
                                           "b*",
                                           "X",
                                           "Y",
                                           "Z",
                                           "R",
                                           "G",
                                           "B"};
  for (int i = 0; i < 20; ++i) Put(row, i, kFixed[i]);
  // The 31 bands take cells 20 to 50, 400 nm to 700 nm; WriteRecordSheet uses the same offset for
  // the values.
  for (int b = 0; b < 31; ++b) Put(row, 20 + b, Format("%3dnm", 400 + 10 * b));
  Put(row, 51, "S_G");
  Put(row, 52, "S_a");
  Put(row, 53, "S_i");
  Put(row, 54, "G");
  return row;
}

bool HasEffectColorant(const core::ResultExportBlock& r) {
  for (int i = 0; i < 3; ++i)
    if (IsColorantId(r.AbsorptionMetallicIds[6 + i]) || IsColorantId(r.PearlFlopIds[i])) return true;
  return false;
}

// The last additive whose name starts with a binder code decides: codes 0 and 1 mean one stage, 2
// and 3 do not. A match on code 0 followed by one on code 3 gives false; no match gives false as
// well.
bool OneStageSolid(const core::ResultExportBlock& r) {
  bool one_stage = false;
  for (int i = 0; i < 10; ++i) {
    if (!IsColorantId(r.AdditiveIds[i])) continue;
    const std::string name = FromField(core::ColorantName[core::kFlopControl][r.AdditiveIds[i]]);
    for (int c = 0; c < 4; ++c) {
      const std::string code = FromField(core::SolidBinderCodes[c]);
      if (!code.empty() && name.substr(0, core::kBinderCodeLength) == code) one_stage = c < 2;
    }
  }
  return one_stage;
}

// The component number of entry `index` in the sheet's numbering.
std::vector<std::string> ComponentNumbers(const std::vector<FormulationEntry>& entries, int coat_kind) {
  std::vector<std::string> numbers;
  int lower = 0, upper = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const FormulationEntry& e = entries[i];
    // Coat kinds 0 and 1 are numbered straight through. For the others, two lower entries, an
    // upper colorant and an upper additive give L1, L2, U1, U4: an additive takes its position in
    // the whole list and does not advance the upper counter.
    if (coat_kind < 2) {
      numbers.push_back(Format("%d", static_cast<int>(i) + 1));
    } else if (e.layer == 0) {
      numbers.push_back(Format("L%d", ++lower));
    } else if (e.category == kAdditiveCategory) {
      numbers.push_back(Format("U%d", static_cast<int>(i) + 1));
    } else {
      numbers.push_back(Format("U%d", ++upper));
    }
  }
  return numbers;
}

// Texture cells by meaning: per angle S_G, S_a, S_i.
constexpr int kTextureByAngle[3][3] = {{core::kTextureSg15, core::kTextureSa15, core::kTextureSi15},
                                       {core::kTextureSg45, core::kTextureSa45, core::kTextureSi45},
                                       {core::kTextureSg75, core::kTextureSa75, core::kTextureSi75}};

// Fills three rows from first_row, one per angle, so the grid must reach first_row + 2. G is a
// single value per sample and goes on the first of them.
void PutTexture(std::vector<Row>& grid, int first_row, const core::TextureValues& values) {
  for (int angle = 0; angle < 3; ++angle)
    for (int k = 0; k < 3; ++k)
      Put(grid[static_cast<std::size_t>(first_row + angle)], 51 + k,
          Format("%8.2f", static_cast<double>(values[static_cast<std::size_t>(kTextureByAngle[angle][k])])));
  Put(grid[static_cast<std::size_t>(first_row)], 54,
      Format("%8.2f", static_cast<double>(values[static_cast<std::size_t>(core::kTextureG)])));
}

}  // namespace

// Kinds 2 and 3 share "CM" when the formula has no metallic or pearl colorant. An unknown kind
// gives an empty coat cell.
std::string RecordSheetCoatCode() {
  const core::ResultExportBlock& r = core::ResultExportRecord;
  switch (r.CoatKind) {
    case 0:
      return "2M";
    case 1:
      return OneStageSolid(r) ? "1S" : "2S";
    case 2:
      return HasEffectColorant(r) ? "3C" : "CM";
    case 3:
      return HasEffectColorant(r) ? "CD" : "CM";
    case 4:
      return "3D";
    case 5:
      return "3L";
    default:
      return "";
  }
}

void WriteRecordSheet(std::string& file, int header_flag) {
  const core::ResultExportBlock& r = core::ResultExportRecord;
  const std::vector<FormulationEntry> entries = FormulationEntries(r);
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  // The trial's texture rows are 7 to 9 whatever the geometry count.
  const int data_rows = std::max({kRecordSheetDataRows, static_cast<int>(entries.size()), 3 * geometries});

  // One row more than the data, for the titles, so data row n is grid[n] and entry or curve index
  // i lands on row i + 1.
  std::vector<Row> grid(static_cast<std::size_t>(data_rows) + 1, Row(kRecordSheetCells));
  grid[0] = HeaderRow();
  const std::string coat = RecordSheetCoatCode();
  // The sample texts and coat code repeat on every data row, including rows with no component or
  // geometry. The HeaderText numbers do not follow the column order.
  for (int row = 1; row <= data_rows; ++row) {
    Row& cells = grid[static_cast<std::size_t>(row)];
    Put(cells, 0, FromField(r.HeaderText3));
    Put(cells, 1, FromField(r.HeaderText2));
    Put(cells, 2, FromField(r.HeaderText1));
    Put(cells, 3, FromField(r.HeaderText5));
    Put(cells, 4, FromField(r.HeaderText4));
    Put(cells, 5, FromField(r.Comment));
    Put(cells, 6, coat);
  }

  const std::vector<std::string> numbers = ComponentNumbers(entries, r.CoatKind);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    Row& cells = grid[i + 1];
    Put(cells, 7, numbers[i]);
    Put(cells, 8, entries[i].name);
    Put(cells, 9, Format("%7.2f(g)", entries[i].amount));
  }

  // With 5 geometries, k 0 to 4 is the target, 5 to 9 the trial and 10 to 14 the substrate; k = 7
  // gives g = 2, label TRIAL3, on row 8. With no geometries the loop body never runs, so the
  // modulo cannot divide by zero.
  for (int k = 0; k < 3 * geometries; ++k) {
    const int g = k % geometries;
    const core::Spectrum31& curve = k < geometries       ? r.TargetSpectra[static_cast<std::size_t>(g)]
                                    : k < 2 * geometries ? r.TrialSpectra[static_cast<std::size_t>(g)]
                                                         : r.SubstrateSpectra[static_cast<std::size_t>(g)];
    const char* label = k < geometries ? "TARGET%d" : k < 2 * geometries ? "TRIAL%d" : "SUB.%d";
    Row& cells = grid[static_cast<std::size_t>(k) + 1];
    Put(cells, 10, Format(label, g + 1));
    core::ColourTriple xyz{}, lab{};
    // Must come before XYZToLab, which takes the xyz computed here.
    core::SpectrumToXYZ(curve, xyz, core::kIlluminantCurrent, core::kObserverCurrent);
    core::XYZToLab(xyz, lab, core::kIlluminantCurrent, core::kObserverCurrent);
    for (int c = 0; c < 3; ++c) {
      Put(cells, 11 + c, Format("%8.2f", lab[static_cast<std::size_t>(c)]));
      Put(cells, 14 + c, Format("%8.2f", xyz[static_cast<std::size_t>(c)]));
    }
    int rgb[3] = {};
    core::SpectrumToDisplayRGB(curve.data(), rgb);
    for (int c = 0; c < 3; ++c) Put(cells, 17 + c, Format("%d", rgb[c]));
    // Fractions are written as percent. Bands beyond the calculation range stay blank under their
    // titles.
    for (int b = 0; b < bands; ++b) Put(cells, 20 + b, Format("%8.2f", curve[static_cast<std::size_t>(b)] * 100.0));
  }

  PutTexture(grid, 1, r.TargetTexture);
  // This position is fixed and not tied to the labels: with 5 geometries TRIAL1 is on row 6, while
  // the first trial angle's texture is on row 7.
  PutTexture(grid, 7, r.TrialTexture);

  // Text is appended without clearing the string, so a caller can add further sheets with a zero
  // flag and keep one title row.
  for (std::size_t row = header_flag != 0 ? 0 : 1; row < grid.size(); ++row) {
    for (const std::string& cell : grid[row]) {
      file += cell;
      // The last cell gets a tab too, so each line ends with a tab before its CR LF.
      file += '\t';
    }
    file += "\r\n";
  }
}

}  // namespace database
