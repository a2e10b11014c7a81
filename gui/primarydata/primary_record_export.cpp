/*
 * Turns the measured rows of one colorant into blocks of the measurement CSV. A row index is
 * tested for presence through its concentrations, resolved to pointers into the colorant tables,
 * and then made into a header plus the contents of measurement side A. The header reaches the
 * writer as an argument, while spectra, colour values and texture values travel through the global
 * side A arrays. A block therefore has to be written before the next one is built, and an export
 * replaces what side A held. The writer is opened first and closed last, with the blocks in
 * between.
 */
#include "gui/primarydata/primary_record_export.h"

#include <algorithm>

#include "core/colour/cielab.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/measure_sides.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/texture_values.h"
#include "instruments/instrument_models.h"
#include "platform/text/text.h"

namespace gui::primarydata {

using platform::text::Format;

namespace {

constexpr const char* kDash = "----------";
constexpr int kSide = 0;

// Rows without data point at these zero values, so the block builder can dereference its pointers
// without a null test.
const core::AngleSpectra kNoSpectra{};
const core::TextureValues kNoTexture{};

// One row resolved to its sources: index 0 of `spectra` and `texture` is white, index 1 black. The
// pointers borrow from the global tables and nothing is copied.
struct RowData {
  const core::AngleSpectra* spectra[2] = {&kNoSpectra, &kNoSpectra};
  const core::TextureValues* texture[2] = {&kNoTexture, &kNoTexture};
  // Formulation positions 1 and 2: colorant category and number (-1 none), concentration.
  int kind[2] = {-1, -1}, colorant[2] = {-1, -1};
  double conc[2] = {0, 0};
};

// The concentrations a row's presence test reads: the level's, EB1's "Conq. 1", or the
// series' two.
struct RowTest {
  double first = 0, second = 0;
};

// Indexes the tables unchecked, so `kind`, `n` and `row` must already be in range. EffectTables is
// entered with kind - 1, which is why absorption and flop control have to return before it in each
// group of rows.
RowTest TestOf(int kind, int n, int row) {
  if (row < 3) {
    if (kind == core::kAbsorption) return {core::ClLevelConc[n][row]};
    if (kind == core::kFlopControl) return {core::FfLevelConc[n][row]};
    return {core::EffectTables[kind - 1].LevelConc[n][row]};
  }
  if (row < 5) {
    // Both EB rows are tested on EB1's "Conq. 1" of their slot.
    if (kind == core::kAbsorption) return {core::ClEbShare1[n][row - 3]};
    // Flop control has no EB rows; the zero test makes them count as empty.
    if (kind == core::kFlopControl) return {};
    // EbConc keeps two concentrations per EB row, so row 3 reads entry 0 and row 4 entry 2; the
    // odd entries belong to the black partner.
    return {core::EffectTables[kind - 1].EbConc[n][2 * (row - 3)]};
  }
  const int c = row - 5;
  // Both concentrations are needed here: a step of 0 and 100 contains none of the colorant itself
  // but is still a measured row.
  if (kind == core::kAbsorption) return {core::ClStepShare1[n][c], core::ClStepShare2[n][c]};
  if (kind == core::kFlopControl) return {core::FfStepConc[n][c], core::FfStepConc2[n][c]};
  // Effect colorants have three steps, so C04 to C07 come out empty instead of reading past
  // StepConc.
  return c < 3 ? RowTest{core::EffectTables[kind - 1].StepConc[n][c]} : RowTest{};
}

bool Filled(int kind, int n, int row) {
  const RowTest t = TestOf(kind, n, row);
  return t.first != 0 || t.second != 0;
}

// Collects what the header and side A need for one row. A combination without a branch, such as
// flop control with row 3, keeps the defaults: zero spectra, zero texture and no formulation.
RowData DataOf(int kind, int n, int row) {
  RowData d;
  const auto own = [&](int p, double c) { d.kind[p] = kind, d.colorant[p] = n, d.conc[p] = c; };
  const auto other = [&](int p, int k, int colorant, double c) {
    d.kind[p] = k, d.colorant[p] = colorant, d.conc[p] = c;
  };
  if (kind == core::kAbsorption) {
    // No absorption rows carry texture values: no primary-data file holds any for this kind,
    // so even EB2's stay 0.
    if (row < 3) {
      d.spectra[0] = &core::ClLevelSpectraW[n][row], d.spectra[1] = &core::ClLevelSpectraB[n][row];
      own(0, core::ClLevelConc[n][row]);
    } else if (row < 5) {
      const int e = row - 3;
      d.spectra[0] = &core::ClEbSpectraW[n][e], d.spectra[1] = &core::ClEbSpectraB[n][e];
      own(0, core::ClEbShare1[n][e]);
      // The partner's category matters as much as its number, because NameOf looks the name up by
      // both: EB1 is mixed with the standard black, EB2 with the standard metallic.
      if (e == 0) other(1, core::kAbsorption, core::StdBlackIndex, core::ClEbShare2[n][e]);
      if (e == 1) other(1, core::kMetallic, core::StdMetallicIndex, core::ClEbShare2[n][e]);
    } else {
      const int c = row - 5;
      d.spectra[0] = &core::ClStepSpectraW[n][c], d.spectra[1] = &core::ClStepSpectraB[n][c];
      // C01 is the white partner alone. It moves up to position 1, and position 2 stays at -1 so
      // that its header cells keep their dashes.
      if (c == 0) {
        other(0, core::kFlopControl, core::StdTiO2Index, core::ClStepShare2[n][0]);
      } else {
        own(0, core::ClStepShare1[n][c]);
        other(1, core::kFlopControl, core::StdTiO2Index, core::ClStepShare2[n][c]);
      }
    }
  } else if (kind == core::kFlopControl) {
    if (row < 3) {
      d.spectra[0] = &core::FfLevelSpectraW[n][row], d.spectra[1] = &core::FfLevelSpectraB[n][row];
      own(0, core::FfLevelConc[n][row]);
    } else if (row >= 5) {
      const int c = row - 5;
      d.spectra[0] = &core::FfStepSpectraW[n][c], d.spectra[1] = &core::FfStepSpectraB[n][c];
      d.texture[0] = &core::FfStepTextureW[n][c], d.texture[1] = &core::FfStepTextureB[n][c];
      own(0, core::FfStepConc[n][c]);
      other(1, core::kMetallic, core::StdMetallicIndex, core::FfStepConc2[n][c]);
    }
  } else if (kind == core::kMetallic || kind == core::kPearl) {
    const core::EffectColorantTables& t = core::EffectTables[kind - 1];
    if (row < 3) {
      d.spectra[0] = &t.LevelSpectraW[n][row], d.spectra[1] = &t.LevelSpectraB[n][row];
      d.texture[0] = &t.LevelTextureW[n][row], d.texture[1] = &t.LevelTextureB[n][row];
      own(0, t.LevelConc[n][row]);
    } else if (row < 5) {
      const int e = row - 3;
      d.spectra[0] = &t.EbSpectraW[n][e], d.spectra[1] = &t.EbSpectraB[n][e];
      d.texture[0] = &t.EbTextureW[n][e], d.texture[1] = &t.EbTextureB[n][e];
      own(0, t.EbConc[n][2 * e]);
      other(1, core::kAbsorption, core::StdBlackIndex, t.EbConc[n][2 * e + 1]);
    } else if (row < 8) {
      const int c = row - 5;
      d.spectra[0] = &t.StepSpectraW[n][c], d.spectra[1] = &t.StepSpectraB[n][c];
      d.texture[0] = &t.StepTextureW[n][c], d.texture[1] = &t.StepTextureB[n][c];
      own(0, t.StepConc[n][c]);
    }
  }
  return d;
}

std::string NameOf(int kind, int colorant) {
  // A standard colorant that is not marked (-1) has no name.
  if (kind < 0 || kind >= core::kColorantCategories || colorant < 0 || colorant >= core::kColorantSlots) return "";
  return platform::text::FromField(core::ColorantName[kind][colorant]);
}

std::string Cell(std::string text) {
  if (text.size() > 127) text.resize(127);
  return text;
}

}  // namespace

// Level and step rows stop at the first gap, while the two EB rows are tested independently. With
// levels 1 and 3 filled but level 2 empty, only row 0 is listed from the levels; with EB1 empty,
// EB2 is still listed. Arguments out of range give an empty list, which also protects the
// unchecked indexing in TestOf.
std::vector<int> PrimaryExportRows(int kind, int number, int mode) {
  std::vector<int> rows;
  if (kind < 0 || kind > 3 || number < 0 || number >= core::kColorantSlots || (mode != 0 && mode != 1)) return rows;
  const auto run = [&](int first, int last) {
    for (int r = first; r <= last && Filled(kind, number, r); ++r) rows.push_back(r);
  };
  const auto eb = [&] {
    for (int r : {3, 4})
      if (Filled(kind, number, r)) rows.push_back(r);
  };
  const bool effect = kind == core::kMetallic || kind == core::kPearl;
  // Flop control has one row set for both modes: levels, then steps.
  if (kind == core::kFlopControl) {
    run(0, 2);
    run(5, 11);
  } else if (mode == 0) {
    run(0, 2);
    if (effect) eb();
  } else if (kind == core::kAbsorption) {
    eb();
    run(5, 11);
  } else {
    run(5, 7);
  }
  return rows;
}

// A backslash restarts the name and the first dot ends the scan, so "C:\out\red.csv" gives "red".
// At most 256 bytes of the path are looked at.
std::string ExportCodeName(const std::string& path) {
  std::string name;
  for (std::size_t i = 0; i < path.size() && i < 256; ++i) {
    if (path[i] == '.') break;
    if (path[i] == '\\')
      name.clear();
    else
      name += path[i];
  }
  return name;
}

// Besides returning the header this overwrites side A, so the caller has to write the block before
// building another. `kind`, `number` and `row` must come from PrimaryExportRows or be equally in
// range.
database::GonioHeaderTable BuildExportBlock(int kind, int number, int row, int substrate, const std::string& path) {
  database::GonioHeaderTable h;
  const RowData d = DataOf(kind, number, row);
  const std::string own = NameOf(kind, number);
  const std::int32_t* range = core::SettingsBlock.WavelengthRange;
  static constexpr const char* kKinds[4] = {"Absoption", "Metallic", "Pearl", "Flop C.A."};
  const std::string labels[7][7] = {
      {"CODE NAME:", Cell(ExportCodeName(path)), "PIGMENT:", own, "Kind of dialog:", "Primary Data", ""},
      {"OPERATOR:", kDash, "COMMENT:", kDash, "Toner name:", own, "Formulation Pos.  1"},
      {"DATE:", kDash, "SPECTRO DEVICE:", std::string(instruments::InstrumentModelName(core::CurrentInstrumentModel)),
       "Thickness Base:", kDash, "Formulation Pos.  2"},
      {"WAVE LENGTH FROM:", Format("%3dnm", range[0]), "APERTURE SIZE:", kDash, "Thickness Top:", kDash,
       "Formulation Pos.  3"},
      {"WAVE LENGTH TO:", Format("%3dnm", range[1]), "CALIBRATION MODE:", kDash, "Coating Type:", kDash,
       "Formulation Pos.  4"},
      {"WAVE LENGTH INTERVAL:", Format("%3dnm", range[2]), "", "", "Primary Data",
       kind >= 0 && kind < 4 ? kKinds[kind] : "", "Formulation Pos.  5"},
      {"OPTION UNIT:", kDash, "MODE:", kDash, "Substrate", substrate == 0 ? "White" : "Black", "Formulation Pos.  6"}};
  for (int l = 0; l < 7; ++l)
    for (int c = 0; c < 7; ++c) h[l][c] = labels[l][c];
  const char* first[11] = {"Ccoat Layer", "Description", "Concentration", "",
                           "Ccoat Layer", "Description", "Concentration", "",
                           "Ccoat Layer", "Description", "Concentration"};
  for (int c = 0; c < 11; ++c) h[0][7 + c] = first[c];
  for (int l = 1; l < 7; ++l) {
    for (int c : {7, 8, 9, 11, 12, 13, 15, 16, 17}) h[l][c] = kDash;
    h[l][10] = Format("Formulation Pos. %2d", l + 6);
    h[l][14] = Format("Formulation Pos. %2d", l + 12);
  }
  // Has to follow the dash loop, since it replaces the dashes of positions 1 and 2 where the row
  // has a component.
  for (int p = 0; p < 2; ++p) {
    if (d.kind[p] < 0) continue;
    h[1 + p][7] = "Base";
    h[1 + p][8] = Cell(NameOf(d.kind[p], d.colorant[p]));
    h[1 + p][9] = Format("%6.2f", d.conc[p]);
  }

  const int s = substrate == 1 ? 1 : 0;
  // The clamps keep the loops inside the 10 geometries and 31 bands whatever the measuring
  // conditions say.
  const int geometries = std::clamp<int>(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp<int>(core::MeasureConditions.BandCount, 0, 31);
  for (int g = 0; g < geometries; ++g) {
    const core::Spectrum31& src = (*d.spectra[s])[g];
    for (int b = 0; b < bands; ++b) {
      // Side A has its own band grid, so a band is placed by wavelength and not by index: with a
      // start of 400 and an interval of 10, b = 3 is looked up as 430. Wavelengths outside that
      // grid are dropped.
      const int band = core::SideBandOf(range[0] + b * range[2]);
      if (band >= 0) core::SideSpectra[kSide][g][band] = src[b];
    }
    core::ColourTriple xyz{}, lab{}, lch{}, luv{};
    core::SpectrumToXYZ(src, xyz, 99, 99);
    core::XYZToLab(xyz, lab, 99, 99);
    core::LabToLCh(lab, lch);
    core::XYZToLuv(xyz, luv, 99, 99);
    double* c = core::SideColourValues[kSide][g];
    c[core::kSideX] = xyz[0], c[core::kSideY] = xyz[1], c[core::kSideZ] = xyz[2];
    c[core::kSideL] = lab[0], c[core::kSideA] = lab[1], c[core::kSideB] = lab[2];
    // The first components of lch and luv are left out because they repeat the lightness already
    // stored from lab.
    c[core::kSideC] = lch[1], c[core::kSideH] = lch[2];
    c[core::kSideU] = luv[1], c[core::kSideV] = luv[2];
    // A spectrum of zeros has the sum 0; its chromaticity is set to 0 instead of dividing by it.
    const double sum = xyz[0] + xyz[1] + xyz[2];
    c[core::kSideSmallX] = sum != 0 ? xyz[0] / sum : 0;
    c[core::kSideSmallY] = sum != 0 ? xyz[1] / sum : 0;
  }
  // Side B's texture is left alone: it belongs to the other sample of the appearance window,
  // whose spectra the export does not touch either.
  std::copy(d.texture[s]->begin(), d.texture[s]->end(), core::SideEffectValues[kSide].texture_values);
  return h;
}

// A colorant without filled rows still produces a file, without blocks, and returns true. After a
// failed block the remaining ones are built but no longer written, because `ok` is tested before
// the writer is called.
bool ExportPrimaryRecord(const std::string& path, int kind, int number, int mode) {
  using database::GonioCsvResult;
  // Opening and closing take no header; a named empty table rather than a braced temporary,
  // which clang 14 cannot compile for this type.
  const database::GonioHeaderTable no_header;
  if (database::GonioMeasurementCsv(database::kGonioCsvOpenWrite, kSide, no_header, path) != GonioCsvResult::kDone)
    return false;
  bool ok = true;
  for (int row : PrimaryExportRows(kind, number, mode))
    for (int substrate : {0, 1}) {
      const database::GonioHeaderTable header = BuildExportBlock(kind, number, row, substrate, path);
      if (ok &&
          database::GonioMeasurementCsv(database::kGonioCsvWriteBlock, kSide, header, path) != GonioCsvResult::kDone)
        ok = false;
    }
  // Reached after a failed block as well, since a failure merely clears `ok`; a failed open has
  // already returned.
  database::GonioMeasurementCsv(database::kGonioCsvClose, kSide, no_header, path);
  return ok;
}

}  // namespace gui::primarydata
