#include "tools/demo_data/demo_data.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/editions/weighing/wpx_click_areas.h"
#include "core/colour/colour_rendering.h"
#include "core/colour/delta_e.h"
#include "core/colour/illuminant_file.h"
#include "core/colour/munsell_tables.h"
#include "core/colour/tristimulus.h"
#include "core/colour/visual_pairs.h"
#include "core/data/measure_geometry.h"
#include "core/data/records/cost_files.h"
#include "core/data/records/data_folder_tree.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/history_files.h"
#include "core/data/records/master_files.h"
#include "core/data/records/measure_record_codec.h"
#include "core/data/records/measurement_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/parameter_file.h"
#include "core/data/records/primary_data.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/settings_file.h"
#include "core/data/records/target_files.h"
#include "core/data/records/trace_log.h"
#include "core/data/records/work_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/command_loop.h"
#include "core/data/state/gonio_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/paint_line.h"
#include "core/data/touch_state.h"
#include "core/data/trial_marks.h"
#include "core/data/work_tables.h"
#include "database/evaluation/reference_entries.h"
#include "database/store/db_records.h"
#include "database/store/entry_registration.h"
#include "database/store/search_types.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/conditioned_readings.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/models/solid_model.h"
#include "engine/recipe/job_fields.h"
#include "gui/appearance/simulation_dialog.h"
#include "gui/graphs/surface_map.h"
#include "gui/tolerance/simulation_chart.h"
#include "instruments/gonio/gonio_files.h"
#include "platform/fs/fs.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/text/text.h"
#include "tools/munsell_pages/munsell_pages.h"

namespace demo_data {

namespace {

using engine::synthetic::AbsorptionColorant;
using engine::synthetic::ColorantSet;
using engine::synthetic::EffectColorant;
using engine::synthetic::FlopControlColorant;

constexpr int kBands = 31;
constexpr int kGeometries = static_cast<int>(kAspecularAngles.size());
// The instrument model of the BYK-mac geometry that a command-file target assumes.
constexpr std::int16_t kInstrumentModel = 33;
// The command-file window loads the primary data with this measure type.
constexpr std::int32_t kMeasureType = 3;

bool WriteSimulationPictures(std::string& error);
bool WriteDiagramBackground(std::string& error);
// A fixed update time, Thursday 1 January 2026 at midnight, keeps the folder's bytes
// independent of the clock.
std::tm UpdateTime() {
  std::tm t{};
  t.tm_year = 126, t.tm_mon = 0, t.tm_mday = 1, t.tm_wday = 4;
  return t;
}

// The paint line and its data folder; a line outside 0..4 takes the first folder and paint
// system 0, as the start-up does.
int PaintLineIndex() { return core::PaintLine >= 0 && core::PaintLine < 5 ? core::PaintLine : 0; }
std::string PaintLineFolder() {
  return std::string(core::PaintLineFolders[static_cast<std::size_t>(PaintLineIndex())]);
}

double Wavelength(int b) { return 400.0 + 10.0 * b; }
double Ramp(int b) { return b / 30.0; }
double Bell(double lambda, double centre, double width) {
  const double u = (lambda - centre) / width;
  return std::exp(-u * u);
}
// 1 below `edge` nm, falling smoothly to 0 above it: the absorption edge of a yellow or orange.
double Edge(double lambda, double edge, double width) { return 1.0 / (1.0 + std::exp((lambda - edge) / width)); }

// The colorant's share of the seven panels of its series with the white, percent. Every
// panel holds some colorant, the first the least, and the mixtures with the black are given
// as shares of 100: that is the form in which the primary-data files carry them.
constexpr double kSeriesShares[7] = {1.0, 2.0, 5.0, 10.0, 20.0, 40.0, 60.0};

// One absorption colorant of the set: the absorption curve of its hue, a scattering that
// falls with the wavelength, three calibration levels, a series with the white and the
// mixtures with the black and the standard metallic.
AbsorptionColorant Chromatic(int id) {
  AbsorptionColorant a;
  a.id = id;
  // Hues walk around the spectrum: edge absorbers (yellows, oranges), band absorbers (reds,
  // magentas, blues) and two-band greens, each with its own strength.
  const int kind = id % 3;
  const double position = std::fmod(id * 37.0, 250.0);
  const double strength = 36.0 + 10.0 * (id % 5);
  for (int b = 0; b < kBands; ++b) {
    const double l = Wavelength(b);
    double k = 0.0;
    if (kind == 0) {
      k = strength * Edge(l, 450.0 + 0.6 * position, 18.0);
    } else if (kind == 1) {
      k = strength * Bell(l, 470.0 + 0.8 * position, 45.0 + 0.08 * position);
    } else {
      k = strength * (Bell(l, 420.0 + 0.2 * position, 35.0) + Bell(l, 620.0 + 0.2 * position, 50.0));
    }
    a.absorb[b] = 0.3 + k;
    a.scatter[b] = 0.35 + 0.25 * (1.0 - Ramp(b)) + 0.02 * (id % 4);
  }
  // Masstone films thin enough that the substrates still show through.
  a.levels[0] = 1.0, a.levels[1] = 2.5, a.levels[2] = 5.0;
  a.three_levels = true;
  std::copy(std::begin(kSeriesShares), std::end(kSeriesShares), a.series_shares);
  a.mix_with_black[0] = 90.0, a.mix_with_black[1] = 10.0;
  a.mix_with_metallic[0] = 5.0, a.mix_with_metallic[1] = 5.0;
  return a;
}

// Carbon black: a flat, strong absorption with little scattering.
AbsorptionColorant Black() {
  AbsorptionColorant a;
  a.id = kBlack;
  for (int b = 0; b < kBands; ++b) {
    a.absorb[b] = 60.0 + 4.0 * Ramp(b);
    a.scatter[b] = 0.3;
  }
  a.levels[0] = 0.1, a.levels[1] = 0.25, a.levels[2] = 0.5;
  a.three_levels = true;
  for (int l = 0; l < 7; ++l) a.series_shares[l] = kSeriesShares[l] / 10.0;
  return a;
}

// Aluminium flake: a nearly neutral film whose brightness falls steeply away from the
// specular direction; a pearl: a weaker flop with an interference hue.
EffectColorant Effect(int category) {
  static constexpr double kMetallicFlop[kGeometries] = {1.10, 0.95, 0.70, 0.35, 0.15, 0.08};
  static constexpr double kPearlFlop[kGeometries] = {0.66, 0.60, 0.48, 0.32, 0.20, 0.14};
  EffectColorant e;
  e.category = category;
  e.id = 0;
  const bool metallic = category == core::kMetallic;
  for (int g = 0; g < engine::kMaxGeometries; ++g) {
    const int row = std::min(g, kGeometries - 1);
    const double flop = (metallic ? kMetallicFlop : kPearlFlop)[row];
    for (int b = 0; b < kBands; ++b) {
      const double tint = metallic ? 0.92 + 0.06 * Ramp(b) : 0.55 + 0.45 * Bell(Wavelength(b), 560.0, 90.0);
      e.film[g][b] = std::min(0.98, flop * tint);
      e.transmission[0][g][b] = 0.56 + 0.08 * Ramp(b) - 0.02 * row;
      e.transmission[1][g][b] = 0.36 + 0.06 * Ramp(b) - 0.015 * row;
    }
  }
  for (int b = 0; b < kBands; ++b) e.density[b] = (metallic ? 12.0 : 8.0) * (1.0 + 0.05 * Ramp(b));
  e.levels[0] = 2.0, e.levels[1] = 5.0, e.levels[2] = 10.0;
  e.transmission_amounts[0][0] = 3.0, e.transmission_amounts[0][1] = 0.5;
  e.transmission_amounts[1][0] = 6.0, e.transmission_amounts[1][1] = 0.5;
  return e;
}

// Rutile TiO2: strong scattering with the absorption edge below 420 nm.
FlopControlColorant White() {
  FlopControlColorant f;
  f.id = kWhite;
  f.kind = 4;
  for (int b = 0; b < kBands; ++b) {
    f.scatter[b] = 12.0 - 3.0 * Ramp(b);
    f.absorb[b] = 0.02 + 0.06 * Bell(Wavelength(b), 400.0, 30.0);
  }
  f.levels[0] = 10.0, f.levels[1] = 25.0, f.levels[2] = 50.0;
  return f;
}

// A binder or clear of the touch edition's paint lines, whose additive rules put fixed shares
// of these materials into every formula: nearly clear, without flop effect, and marked for no
// usage place, so that no formulation offers them as colorants.
FlopControlColorant AdditiveMaterial(int id) {
  FlopControlColorant f;
  f.id = id;
  f.kind = 0;  // no layer role: as the binder it would price the rest of every formula
  for (int b = 0; b < kBands; ++b) {
    f.scatter[b] = 0.002;
    f.absorb[b] = 0.004;
  }
  f.levels[0] = 10.0, f.levels[1] = 25.0, f.levels[2] = 50.0;
  return f;
}

// A flop control: a weakly absorbing scatterer that darkens the flat geometries of a
// metallic the more of it there is.
FlopControlColorant FlopControl(int id) {
  FlopControlColorant f;
  f.id = id;
  f.kind = 1;
  for (int b = 0; b < kBands; ++b) {
    f.scatter[b] = 0.8 + 0.1 * id;
    f.absorb[b] = 0.05;
  }
  f.levels[0] = 10.0, f.levels[1] = 25.0, f.levels[2] = 50.0;
  const double steps[7] = {0.0, 0.5, 1.0, 2.0, 4.0, 0.0, 0.0};
  for (int l = 0; l < 7; ++l) {
    f.step_concentrations[l] = steps[l];
    f.step_metallic[l] = l <= 4 ? 5.0 : 0.0;
    for (int g = 0; g < engine::kMaxGeometries; ++g)
      for (int b = 0; b < kBands; ++b)
        f.coefficients[l][g][b] =
            l == 0 ? 0.0 : 0.04 * l * (std::min(g, kGeometries - 1) - 2.0) * (1.0 + 0.2 * Ramp(b));
  }
  return f;
}

// A file of `records` zero records, for the writers that write only into existing files.
bool Sized(const std::string& path, std::size_t record_size, std::uint64_t records, std::string& error) {
  const auto host = platform::fs::HostPath(path);
  std::error_code ec;
  std::filesystem::create_directories(host.parent_path(), ec);
  platform::fs::RecordFile f;
  if (!f.Open(path, record_size, platform::fs::RecordFile::Access::ReadWriteCreate) || !f.SetLength(records)) {
    error = "cannot create " + host.string();
    return false;
  }
  return true;
}

bool Check(bool ok, const char* what, std::string& error) {
  if (!ok && error.empty()) error = what;
  return ok;
}

void FillSettings() {
  static const core::SettingsRecord kEmpty{};
  core::SettingsBlock = kEmpty;
  core::SettingsRecord& s = core::SettingsBlock;
  const std::string folder = PaintLineFolder();
  platform::text::CopyToField(folder, s.DataFolderSetting);
  platform::text::CopyToField(folder, s.PrimaryDataFolderSetting);
  s.PaintSystemSetting = static_cast<std::int16_t>(PaintLineIndex());
  s.MeasureTypeSetting = kMeasureType;
  // D65 and the 10-degree observer: no user illuminant is named.
  s.IlluminantIndexSetting = -1;
  s.ObserverSetting = 1;
  s.TestIlluminant1Setting = s.TestIlluminant2Setting = -1;
  s.DefaultQuantity = 1000.0f;
  s.WeightDecimalsSetting = 1;
  core::CurrentPaintSystem = static_cast<std::int16_t>(PaintLineIndex());
  core::CurrentWeightDecimals = 1;
  core::DataFolder = folder;
  core::PrimaryDataFolder = folder;
  SetSixGeometryInstrument();
}

bool WriteSettings(std::string& error) {
  const std::string system = "C:\\Corvane\\RiVodi\\WorkData\\OCdata.dat";
  const std::string data = core::DataFolder + "\\WorkData\\OCdata.dat";
  if (!Sized(system, core::kSettingsBlockSize, 1, error) || !Sized(data, core::kSettingsBlockSize, 1, error))
    return false;
  return Check(core::AccessSettingsFile(core::kSettingsWriteSystem) == 0, "the system settings", error) &&
         Check(core::AccessSettingsFile(core::kSettingsWriteData) == 0, "the data-folder settings", error);
}

// Prices per kilogram, by category and id: any plausible, fixed values.
void FillCosts() {
  for (int cat = 0; cat < core::kColorantCategories; ++cat)
    for (int id = 0; id < 106; ++id) core::ColorantCost[cat][id] = static_cast<float>(20 + 5 * cat + (id % 7));
}

bool WriteCosts(std::string& error) {
  const auto& t = core::DataPathTable;
  return Sized(t.clcostPath, 4, 106, error) && Sized(t.emcostPath, 4, 103, error) &&
         Sized(t.epcostPath, 4, 103, error) && Sized(t.ffcostPath, 4, 103, error) &&
         Check(core::AccessCostData(core::kCostWrite) == 0, "the cost files", error);
}

bool WriteParameters(std::string& error) {
  const auto& t = core::DataPathTable;
  return Sized(t.prdataPath, core::kParameterFileSize, 1, error) &&
         Sized(t.prdataImgPath, core::kParameterImageFileSize, 1, error) &&
         Check(core::AccessParameterData(core::kParameterWrite) == 0, "the parameter file", error);
}

bool WritePrimary(const ColorantSet& set, std::string& error) {
  if (!Check(core::CreateEmptyPrimaryDataFiles(), "the empty primary-data files", error)) return false;
  engine::synthetic::WritePrimaryData(set);
  // The tables of the set's colorants as a fresh primary-data entry leaves them. Each has its
  // second name too: the editions that show those (outside Japanese) would list no colorant.
  auto fresh = [](int cat, int id) {
    core::ColorantParent[cat][id] = -1;
    std::memcpy(core::ColorantAltName[cat][id], core::ColorantName[cat][id], sizeof core::ColorantAltName[cat][id]);
  };
  for (const AbsorptionColorant& a : set.absorption) fresh(core::kAbsorption, a.id);
  for (const EffectColorant& e : set.effects) fresh(e.category, e.id);
  for (const FlopControlColorant& f : set.flop_controls) fresh(core::kFlopControl, f.id);
  // A few toners the weighing edition's automatic addition may add to a solid (usage place 1)
  // or a two-coat formula (place 2); the one linked to colorant 14 stays out of a formula that
  // holds 14.
  for (int id : {9, 17, 21, 24}) {
    char* usage = core::ColorantInfo[core::kAbsorption][id];
    std::memset(usage, '0', 31);
    usage[1] = usage[2] = '1';
  }
  core::ColorantParent[core::kAbsorption][17] = 14;
  // The weighing edition's solid formulation offers the colorants its CCM lines mark ("SOLID
  // CCM" at usage places 0 and 9, "HG WHITE CCM" at 11 and 12): a few, the first demo work's
  // three among them, with the white as the one flop-control colorant.
  for (int id : {kBlack, 5, 12, 21, 28}) {
    char* usage = core::ColorantInfo[core::kAbsorption][id];
    if (usage[0] == '\0') std::memset(usage, '0', 31);
    usage[0] = usage[9] = usage[11] = usage[12] = '1';
  }
  char* white = core::ColorantInfo[core::kFlopControl][kWhite];
  std::memset(white, '0', 31);
  white[0] = white[9] = white[11] = white[12] = '1';
  FillCosts();
  auto write = [&](int cat, int id) {
    core::PackNewPrimaryRecord(cat, id);
    return Check(core::WritePrimaryData(core::kPrimaryWriteCreate + cat, id) == 0, "a primary-data record", error);
  };
  for (const AbsorptionColorant& a : set.absorption)
    if (!write(core::kAbsorption, a.id)) return false;
  for (const EffectColorant& e : set.effects)
    if (!write(e.category, e.id)) return false;
  for (const FlopControlColorant& f : set.flop_controls)
    if (!write(core::kFlopControl, f.id)) return false;
  return true;
}

bool WriteMasters(std::string& error) {
  const auto& t = core::DataPathTable;
  for (const std::string* p : {&t.CL_mPath, &t.EM_mPath, &t.EP_mPath, &t.FF_mPath})
    if (!Sized(*p, core::kColorantMasterRecordSize, core::kColorantSlots, error)) return false;
  core::RebuildColorantMasterFiles();
  // A few named light sources for the light-source list; none is chosen, so every colour is
  // computed under the built-in D65 as before.
  if (!Sized(t.IlluminantPath, core::kIlluminantRecordSize, core::kUserIlluminantCount, error)) return false;
  struct Light {
    const char* name;
    double kelvin;
    int kind;
  };
  static constexpr Light kLights[] = {{"D65", 6504.0, core::kReferenceDaylight},
                                      {"D50", 5003.0, core::kReferenceDaylight},
                                      {"D75", 7504.0, core::kReferenceDaylight},
                                      {"A", 2856.0, core::kReferencePlanckian}};
  for (int n = 0; n < static_cast<int>(std::size(kLights)); ++n) {
    double spd[core::kSpdPoints] = {};
    core::ReferenceIlluminantSPD(spd, kLights[n].kelvin, kLights[n].kind);
    core::SetIlluminantRecord(kLights[n].name, spd, 0.0);
    if (!Check(core::AccessIlluminantRecord(n, 1) == 0, "the light-source file", error)) return false;
  }
  std::memset(core::DbMasterTable, 0, sizeof core::DbMasterTable);
  return Sized(t.DB_mPath, core::kDbMasterTableSize, 1, error) &&
         Check(core::AccessDbMasterFile(core::kDbMasterWrite) == 0, "the database master file", error);
}

// The car-maker master the touch screens list: code, Japanese name and other name, and the
// five fields a line carries beyond them.
bool WriteCarMakerMaster(std::string& error) {
  static constexpr const char* kMakers[][3] = {{"T01", "\xE3\x83\x88\xE3\x83\xA8\xE3\x82\xBF", "TOYOTA"},
                                               {"N02", "\xE6\x97\xA5\xE7\x94\xA3", "NISSAN"},
                                               {"H03", "\xE3\x83\x9B\xE3\x83\xB3\xE3\x83\x80", "HONDA"}};
  const std::filesystem::path host = platform::fs::HostPath(core::DataFolder + "\\DATA\\cz001v.tsv");
  std::error_code ec;
  std::filesystem::create_directories(host.parent_path(), ec);
  std::ofstream out(host, std::ios::binary | std::ios::trunc);
  for (const auto& m : kMakers) out << m[0] << '\t' << m[1] << '\t' << m[2] << "\t0\t0\t0\t0\t0\r\n";
  return Check(static_cast<bool>(out), "the car-maker master", error);
}

// The three database sets hold no entry: their files exist and are empty.
bool WriteDatabases(std::string& error) {
  const auto& t = core::DataPathTable;
  for (const std::string* p :
       {&t.DBHPath,  &t.DBH2Path,  &t.DBH3Path,  &t.DBTPath,  &t.DBT2Path,  &t.DBCMPath,  &t.DBSMPath,
        &t.DBHPathP, &t.DBH2PathP, &t.DBH3PathP, &t.DBTPathP, &t.DBT2PathP, &t.DBCMPathP, &t.DBSMPathP,
        &t.DBHPathU, &t.DBH2PathU, &t.DBH3PathU, &t.DBTPathU, &t.DBT2PathU, &t.DBCMPathU, &t.DBSMPathU})
    if (!Sized(*p, 1, 0, error)) return false;
  return Check(core::WriteDbUpdateTime(UpdateTime()), "the database information file", error);
}

}  // namespace

const SolidFormula& TargetFormula() {
  // Ids 3 (black), 21 (a yellow) and 28 (a red) are in the formulation command's first
  // colorant set: an orange-red.
  static const SolidFormula formula{{{kBlack, 0.3}, {21, 8.0}, {28, 12.0}}, 79.7};
  return formula;
}

void SetSixGeometryInstrument() {
  core::SettingsRecord& s = core::SettingsBlock;
  std::memset(&s.WorkingGeometry, 0, sizeof s.WorkingGeometry);
  std::fill(std::begin(s.GeometryKinds), std::end(s.GeometryKinds), 0);
  for (int g = 0; g < kGeometries; ++g) {
    s.WorkingGeometry.IncidenceTheta[g] = -45.0f;
    s.WorkingGeometry.DetectionTheta[g] = static_cast<float>(45.0 - kAspecularAngles[static_cast<std::size_t>(g)]);
    s.GeometryKinds[g] =
        1 + core::kGeometryFlagMatching + core::kGeometryFlagReflectanceGraph + core::kGeometryFlagLabGraph;
  }
  for (std::int32_t(*range)[3] : {&s.WavelengthRange, &s.DataWavelengthRange})
    (*range)[0] = 400, (*range)[1] = 700, (*range)[2] = 10;
  s.InstrumentModelSetting = kInstrumentModel;
  core::CurrentInstrumentModel = kInstrumentModel;
  core::MeasureConditions.MeasureType = kMeasureType;
  core::UpdateMeasureGeometry();
}

ColorantSet DemoColorantSet() {
  ColorantSet set;
  for (int b = 0; b < kBands; ++b) {
    set.white_substrate[b] = 0.86 + 0.02 * Ramp(b);
    set.black_substrate[b] = 0.03;
    set.clear_scatter[b] = 0.002;
    set.clear_absorb[b] = 0.004 + 0.004 * (1.0 - Ramp(b));
  }
  for (int id = 0; id < kAbsorptionColorants; ++id) set.absorption.push_back(id == kBlack ? Black() : Chromatic(id));
  set.effects.push_back(Effect(core::kMetallic));
  set.effects.push_back(Effect(core::kPearl));
  for (int id = 0; id < kFlopControlColorants; ++id)
    set.flop_controls.push_back(id == kWhite ? White() : FlopControl(id));
  for (int id = kFirstAdditiveMaterial; id < kFirstAdditiveMaterial + kAdditiveMaterials; ++id)
    set.flop_controls.push_back(AdditiveMaterial(id));
  set.standard_black = kBlack;
  set.standard_metallic = 0;
  set.standard_white = kWhite;
  return set;
}

const std::vector<DemoWork>& DemoWorks() {
  // Each target is the prediction of a known formula, and its may-use colorants hold that
  // formula's, so a first calculation finds it among a few dozen combinations.
  static const std::vector<DemoWork> works = {
      {"Demo beige", "Orange red solid", "DEMO-001", TargetFormula(), {0, kBlack, 5, 12, 21, 24, 28, 30}},
      {"Demo blue",
       "Blue grey solid",
       "DEMO-002",
       {{{kBlack, 0.8}, {7, 5.0}, {14, 2.5}}, 91.7},
       {kBlack, 7, 9, 14, 17, 21}},
  };
  return works;
}

namespace {

// The fields every demo work and database entry share: its name and coat type, the D65/10°
// colorimetry, a 100 % formula of `batch` grams and the command file's angle weights.
void StartDemoWork(core::WorkRecord& w, const char* name, int coat_type, double batch) {
  platform::text::CopyToField(name, w.Name);
  w.CoatType = coat_type;
  w.CorrectionType = 0;
  w.Illuminant = 2;
  w.Observer = 1;
  engine::BatchSize(w) = batch;
  engine::BaseBatchSize(w) = batch;
  core::FormulaTotal(w) = 100.0;
  // The command file's CCM weighs the geometries so; the standard window uses the work's.
  static constexpr std::int16_t kAngleWeights[6] = {0, 20, 0, 100, 0, 20};
  std::copy(std::begin(kAngleWeights), std::end(kAngleWeights), w.AngleWeights);
}

// Registers work `job` with history step 0 as a new entry of the general set under the header
// texts `headers` (patterns 1, 2, 3 and 5), and rebuilds the search index.
bool RegisterDemoEntry(int job, const std::array<const char*, 4>& headers) {
  core::CurrentHistoryStep = 0;
  std::memset(&database::DBSearchCriteria, 0, sizeof database::DBSearchCriteria);
  platform::text::CopyToField(headers[0], database::DBSearchCriteria.header_pattern1);
  platform::text::CopyToField(headers[1], database::DBSearchCriteria.header_pattern2);
  platform::text::CopyToField(headers[2], database::DBSearchCriteria.header_pattern3);
  platform::text::CopyToField(headers[3], database::DBSearchCriteria.header_pattern5);
  const std::int16_t set = core::DBSetSelector;
  core::DBSetSelector = database::kGeneralSet;
  const bool stored = database::ManageDatabaseEntry(1, 0, job) == 0 && database::ManageDatabaseEntry(4, 0, 0) == 0;
  core::DBSetSelector = set;
  core::CurrentHistoryStep = -1;
  std::memset(&database::DBSearchCriteria, 0, sizeof database::DBSearchCriteria);
  return stored;
}

}  // namespace

bool WriteDemoWorks(std::string& error) {
  const std::vector<DemoWork>& works = DemoWorks();
  for (std::size_t i = 0; i < works.size(); ++i) {
    const int n = static_cast<int>(i);
    const DemoWork& d = works[i];
    core::ClearTargetData(n);
    core::ClearOutputData(n);
    core::ClearHistoryData(n);
    core::WorkRecord& w = core::WorkTable[n];
    StartDemoWork(w, d.name, 3, 1000.0);
    platform::text::CopyToField(d.header1, w.HeaderText1);
    platform::text::CopyToField(d.header3, w.HeaderText3);
    w.TargetSpectra = PredictSolid(d.formula);
    w.ColorantCounts[core::kAbsorption] = static_cast<std::int32_t>(d.formula.absorption.size());
    for (int id : d.may) w.SelectionStates[core::kAbsorption][id] = 1;
    // The white is in every solid formula: essential, and counted in the Combination, as the
    // colorant selection requires.
    w.SelectionStates[core::kFlopControl][kWhite] = 2;
    w.ColorantCounts[core::kFlopControl] = 1;
    if (!Check(core::AccessTargetData(n, core::kTargetWrite) == 0, "the demo works", error)) return false;
    core::ClearTargetData(n);
  }
  return true;
}

// The weighing edition's reference colours: the demo works' targets as measured colours, and
// the measured-colour maker (key 65) in the database master table that lists them.
bool WriteReferenceColours(std::string& error) {
  const std::string path = core::DataFolder + "\\Measure\\JVQ\\JVQ.mdat";
  if (!platform::fs::CreateFolder(core::DataFolder + "\\Measure\\JVQ")) {
    error = "cannot create the reference colour folder";
    return false;
  }
  const std::vector<DemoWork>& works = DemoWorks();
  if (!Check(core::AccessMdFile(path, core::kMdCountOrCreate, 0) >= 0 &&
                 core::AccessMdFile(path, core::kMdSetLength, static_cast<std::int64_t>(works.size())) == 0,
             "the reference colour file", error))
    return false;
  static core::measure_codec::MeasureSetRecord record;
  for (std::size_t i = 0; i < works.size(); ++i) {
    record = {};
    record.id = works[i].name;
    const core::AngleSpectra spectra = PredictSolid(works[i].formula);
    for (int g = 0; g < 10; ++g)
      for (int b = 0; b < 31; ++b) record.spectra[g][b] = static_cast<float>(spectra[g][b]);
    std::fill(std::begin(core::MeasureDataSetRecordBuffer), std::end(core::MeasureDataSetRecordBuffer), 0);
    core::measure_codec::Pack(record, core::MeasureDataSetRecordBuffer);
    if (!Check(core::AccessMdFile(path, core::kMdWrite, static_cast<std::int64_t>(i)) == 0, "the reference colour file",
               error))
      return false;
  }
  std::memset(core::DbMasterTable, 0, sizeof core::DbMasterTable);
  std::memcpy(core::DbMasterTable[0], "065", 3);
  // Code, Japanese name and English name; the start-up keeps the code and the English name.
  static constexpr char kMakerText[] = "65:\xE6\xB8\xAC\xE8\x89\xB2:MEASURED COLOURS";
  std::memcpy(core::DbMasterTable[0] + 65, kMakerText, sizeof kMakerText - 1);
  return Check(core::AccessDbMasterFile(core::kDbMasterWrite) == 0, "the database master file", error);
}

// A goniometer's machine parameters and white calibration that change no reading (unity
// corrections, nominal filters and tilts), so that the goniometer windows run on the
// simulator (ORBANTH_GONIOMETER=simulator) as they would on a calibrated instrument.
bool WriteGonioCalibration(std::string& error) {
  auto& p = core::RuduMachineParams;
  p = core::RuduMachineParamRecord{};
  for (int i = 0; i < 15; ++i) p.TiltCompensation[i] = static_cast<float>(10 * i - 70);
  const double nd[4] = {0.333333, 0.1, 0.033333, 0.01};
  for (int i = 0; i < 4; ++i) p.SampleNdFactor[i] = p.ReferenceNdFactor[i] = nd[i];
  p.G1Factor = 0.01;
  const auto ones = [](auto& table) {
    double* v = reinterpret_cast<double*>(&table);
    std::fill(v, v + sizeof table / sizeof(double), 1.0);
  };
  ones(p.McCorrection);
  ones(p.PtbCorrection);
  ones(p.PtbTransferFactors);
  ones(core::ClbBlock);
  if (!Sized(instruments::gonio::MachineParamPath(), core::kMachineParamFileSize, 1, error)) return false;
  if (!Sized(core::DataPathTable.CalibPath, core::kClbFileSize, 1, error)) return false;
  return Check(instruments::gonio::RUDU_Read_Write_MachineParam(1) == 0, "the goniometer machine parameters", error) &&
         Check(instruments::gonio::ReadWriteClbFile(1) == 0, "the goniometer calibration", error);
}

bool GenerateDemoData(const std::filesystem::path& drive_root, std::string& error) {
  error.clear();
  std::error_code ec;
  std::filesystem::create_directories(drive_root, ec);
  platform::fs::SetDriveRoot(drive_root);
  FillSettings();
  // A fresh folder each time: nothing of an earlier run stays behind, and the work files
  // are laid out as on a first run.
  if (platform::fs::FolderExists(core::DataFolder) && !platform::fs::DeleteTree(core::DataFolder).ok) {
    error = "cannot remove the old " + platform::fs::HostPath(core::DataFolder).string();
    return false;
  }
  core::BuildDataPaths();
  if (!WriteSettings(error)) return false;
  // The folders of a new data folder (the exports' Csv among them) with its empty work files,
  // and the installation's information folder the hand-over files go to.
  const std::vector<std::string> not_built = core::BuildDataFolderTree(core::DataFolder);
  if (!not_built.empty()) {
    error = "cannot make " + platform::fs::HostPath(not_built.front()).string();
    return false;
  }
  if (!platform::fs::CreateFolder("C:\\Corvane\\Information")) {
    error = "cannot make " + platform::fs::HostPath("C:\\Corvane\\Information").string();
    return false;
  }
  if (!WritePrimary(DemoColorantSet(), error)) return false;
  if (!WriteParameters(error) || !WriteCosts(error) || !WriteMasters(error) || !WriteCarMakerMaster(error) ||
      !WriteDatabases(error))
    return false;
  // The marker by which the program recognises a data folder.
  if (!Sized(core::DataFolder + "\\A.pit", 1, 0, error)) return false;
  if (!Check(engine::CalculateBaseData(engine::BaseDataStopCheck{}), "the optical constants", error)) return false;
  if (!WriteDemoWorks(error) || !WriteReferenceColours(error) || !WriteGonioCalibration(error) ||
      !WriteSimulationPictures(error) || !WriteDiagramBackground(error))
    return false;
  // The judged pairs of the tolerance editor's Option charts, as a laboratory would supply
  // its own.
  if (!platform::fs::CreateFolder(core::kVisualPairFolder) ||
      !platform::fs::WriteFileAtomically(core::kColourPairFile, core::ColourPairFileText(core::ExampleColourPairs())) ||
      !platform::fs::WriteFileAtomically(
          core::kTexturePairFile,
          core::TexturePairFileText(core::ExampleTexturePairs(0), core::ExampleTexturePairs(1)))) {
    error = "cannot write " + platform::fs::HostPath(core::kVisualPairFolder).string();
    return false;
  }
  // The renotation pages the Munsell viewer and the colour conversions read.
  return tools::WritePublishedMunsellPages(core::kMunsellFolder, &error);
}

namespace {

// The record files are mostly unwritten image records: the copy keeps their holes.
bool CopyTreeSparse(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  std::filesystem::create_directories(to, ec);
  if (ec) return false;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(from, ec)) {
    const std::filesystem::path target = to / std::filesystem::relative(entry.path(), from);
    if (entry.is_directory()) {
      std::filesystem::create_directories(target, ec);
      if (ec) return false;
    } else if (entry.is_regular_file() && !platform::fs::CopyHostFile(entry.path(), target)) {
      return false;
    }
  }
  return !ec;
}

// The touch edition's manual: a page per screen, which the menu's manual button opens.
bool WriteTouchManual(std::string& error) {
  static constexpr const char* kScreens[] = {
      "Work data select: choose the work, its coat type and its person in charge.",
      "Search: search the colour database and start the solid CCM.",
      "Calculation and simulation: calculate, correct and weigh the formula of the work.",
      "Colour management: compare the measured works and their appearance.",
      "User database: store and recall the user's own formulas.",
      "Data update: take new colour data into the data folder.",
      "Configuration: language, paint type, area, instrument and scale."};
  for (int screen = 1; screen <= 7; ++screen) {
    const std::filesystem::path host = platform::fs::HostPath(core::TouchManualPage(screen));
    std::error_code ec;
    std::filesystem::create_directories(host.parent_path(), ec);
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Screen " << screen
        << "</title></head>\n<body><h1>Screen " << screen << "</h1>\n<p>" << kScreens[screen - 1]
        << "</p>\n<p>Demo manual of the touch edition.</p></body></html>\n";
    if (!out) {
      error = "cannot write " + host.string();
      return false;
    }
  }
  return true;
}

// The tolerance editor's reference pictures of each formula's weighting term, A1 to F4:
// the term against the CIE 1976 one (all 1) over the a*-b* plane at L* 50, in the chart's
// own colour ramp, as a laboratory's prepared picture would show it. Audi 2000 carries the
// plane along a metallic's fall of lightness and chroma over the geometries.
// Saves a picture under its system path, making the folders it needs; false with `error`
// naming what it is for.
bool SavePicture(const platform::gfx::Image& picture, const std::string& system_path, const char* what,
                 std::string& error) {
  const std::filesystem::path path = platform::fs::HostPath(system_path);
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (picture.Save(path)) return true;
  error = std::string("cannot write ") + what + " " + path.string();
  return false;
}

bool WriteSimulationPictures(std::string& error) {
  namespace gfx = platform::gfx;
  core::ColourTriple profile[10]{};
  for (int g = 0; g < kGeometries && g < 10; ++g) {
    const double fall = 1.0 - 0.12 * g;
    profile[g] = {95 * fall, -20 * fall, 35 * fall};
  }
  constexpr int kCell = 5;
  for (int formula = 0; formula <= core::kDeltaEAudi2000; ++formula)
    for (int term = 0; term < 4; ++term) {
      gui::tolerance::SimulationChartInput in;
      in.ref_formula = core::kDeltaEab;
      in.cmp_formula = formula;
      in.term = term;
      in.target_lab = profile;
      in.geometry_count = std::min(kGeometries, 10);
      gui::graphs::SurfaceGrid grid{};
      double target_values[10]{};
      gui::tolerance::ComputeSimulationGrid(in, grid, target_values);
      constexpr int kSide = gui::graphs::kSurfaceGridSize * kCell;
      gfx::Image picture = gfx::Image::Create(kSide, kSide);
      {
        gfx::Canvas dc(picture);
        for (int j = 0; j < gui::graphs::kSurfaceGridSize; ++j)
          for (int i = 0; i < gui::graphs::kSurfaceGridSize; ++i) {
            const int q = std::max(0, static_cast<int>(30 * grid[j][i]) * 10);
            // b* upwards, as in the chart's map.
            const int top = (gui::graphs::kSurfaceGridSize - 1 - j) * kCell;
            dc.FillSolidRect(gfx::Rect{i * kCell, top, (i + 1) * kCell, top + kCell},
                             gui::graphs::DifferenceColourRamp(q));
          }
      }
      if (!SavePicture(picture, gui::tolerance::SimulationPicturePath(formula, term), "the tolerance editor's picture",
                       error))
        return false;
    }
  return true;
}

// The appearance simulation's CIELAB diagram is drawn over the installation's picture: a black
// field wider and higher than the panel, so the diagrams stand on black as the panels do.
bool WriteDiagramBackground(std::string& error) {
  platform::gfx::Image picture = platform::gfx::Image::Create(1100, 480);
  picture.Fill(platform::gfx::RGB(0, 0, 0));
  return SavePicture(picture, gui::appear::kCielabDiagramBitmap, "the CIELAB diagram's picture", error);
}

// The weighing edition's face: its click areas drawn as buttons with their captions, and the
// names of the fields beside the edits. The window draws its panels over it.
bool WriteWpxFace(std::string& error) {
  namespace gfx = platform::gfx;
  gfx::Image face = gfx::Image::Create(1270, 732);
  {
    gfx::Canvas dc(face);
    dc.FillSolidRect(gfx::Rect{0, 0, 1270, 732}, gfx::RGB(34, 40, 52));
    dc.FillSolidRect(gfx::Rect{0, 0, 1270, 70}, gfx::RGB(46, 54, 70));
    dc.SetBkMode(gfx::TRANSPARENT);
    dc.SelectFont(gfx::Font::Create(-14, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::DEFAULT_CHARSET, "Arial"));
    dc.SetTextColor(gfx::RGB(200, 208, 220));
    static constexpr struct {
      int x, y;
      const char* text;
    } kLabels[] = {{20, 86, "Car maker"},
                   {20, 132, "Colour"},
                   {20, 228, "Quantity (g)"},
                   {20, 273, "2nd coat (g)"},
                   {422, 64, "Colour difference"},
                   {422, 386, "Correction history"},
                   {820, 54, "Formula"}};
    for (const auto& l : kLabels) dc.TextOut(l.x, l.y, l.text);
    const auto font = [](int height) {
      return gfx::Font::Create(height, 0, 0, 0, gfx::FW_BOLD, false, false, false, gfx::DEFAULT_CHARSET, "Arial");
    };
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(140, 170, 205)});
    dc.SelectBrush(gfx::Brush::Solid(gfx::RGB(62, 88, 122)));
    dc.SetTextColor(gfx::RGB(240, 244, 250));
    std::vector<int> drawn;
    for (const gui::ClickArea& a : app::kWpxClickAreas) {
      // The second "Solid" area lies under the first: one button shows both. The version panel
      // names the amount display over its own area.
      if (a.caption.empty() || a.action == app::wpx_ids::kAmountMode ||
          std::find(drawn.begin(), drawn.end(), a.action) != drawn.end())
        continue;
      drawn.push_back(a.action);
      // The summary panel names the work's coat kind on a grey box up to x 246, over the left
      // part of the Type area: the button stands right of it.
      const int left = a.action == app::wpx_ids::kType ? kWpxTypeButtonLeft : a.rect.left;
      dc.SelectFont(font(a.rect.right - left < 70 ? -11 : -15));
      dc.RoundRect(left, a.rect.top, a.rect.right + 1, a.rect.bottom + 1, 10, 10);
      gfx::Rect r{left, a.rect.top, a.rect.right + 1, a.rect.bottom + 1};
      dc.DrawText(a.caption, r, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
    }
  }
  for (const char* name : {"C:\\Corvane\\TL_WPX\\WPX_MAIN_ENG.bmp", "C:\\Corvane\\TL_WPX\\WPX_MAIN.bmp"}) {
    if (!SavePicture(face, name, "the weighing edition's picture", error)) return false;
  }
  return true;
}

// The three-coat top: a pearl within the levels it is calibrated at (the search holds a pearl
// to a little above its highest level, so a correction cannot start from more) and a little
// red; the clear additive fills the top can to 100.
constexpr double kTopPearl = 8.0, kTopRed = 0.3;
constexpr int kTopClearAdditive = core::CoatLayoutOf(kThreeCoatJobType).layer[1].additives.from;
constexpr std::int16_t kClearId = 1;  // a flop-control material weighed as the top's clear
constexpr float kTopClear = static_cast<float>(100.0 - kTopPearl - kTopRed);

// A three-coat pearl of the grouped form: the base's absorption colorants and the white, the
// top's pearl toner tinted with a red; `yellow` sets the base's tint. The base can's amounts
// add up to 100, and the top's with the clear additive, as the work screen weighs them.
core::GroupedFormula ThreeCoatFormula(double yellow) {
  core::GroupedFormula f;
  std::fill(std::begin(f.Ids), std::end(f.Ids), -1);
  std::fill(std::begin(f.Amounts), std::end(f.Amounts), 0.0);
  f.Ids[0] = kBlack, f.Amounts[0] = 0.2;
  f.Ids[1] = 21, f.Amounts[1] = yellow;
  f.Ids[core::kFlopSlot0] = kWhite, f.Amounts[core::kFlopSlot0] = 100.0 - 0.2 - yellow;
  f.Ids[4] = 28, f.Amounts[4] = kTopRed;
  f.Ids[core::kPearlSlot0] = 0, f.Amounts[core::kPearlSlot0] = kTopPearl;
  return f;
}

// The touch folder's paint line puts a third of each can into its own additive (5 in the base,
// 6 in the top) and weighs the rest of the can in the formula's proportions: its entry and job
// are stored so, and a correction starts from a formula the line's rules leave as it is.
constexpr int kBaseLineAdditive = core::CoatLayoutOf(kThreeCoatJobType).layer[0].additives.from;
constexpr float kLineAdditiveShare = 100.0f / 3.0f;
core::GroupedFormula AsTheLineWeighs(core::GroupedFormula f) {
  for (double& a : f.Amounts) a *= (100.0 - kLineAdditiveShare) / 100.0;
  return f;
}
void LineAdditives(std::int16_t (&ids)[core::kExtraMaterials], float (&amounts)[core::kExtraMaterials]) {
  ids[kBaseLineAdditive] = 5, amounts[kBaseLineAdditive] = kLineAdditiveShare;
  ids[kTopClearAdditive] = kClearId, amounts[kTopClearAdditive] = kTopClear * (100.0f - kLineAdditiveShare) / 100.0f;
  ids[kTopClearAdditive + 1] = 6, amounts[kTopClearAdditive + 1] = kLineAdditiveShare;
}

core::AngleSpectra PredictThreeCoat(const core::GroupedFormula& f) {
  const database::ScopedUncorrectedPredictions uncorrected;  // the demo colours are the model's own
  core::SlotFormula no_slots{};
  std::fill(std::begin(no_slots.Ids), std::end(no_slots.Ids), -1);
  core::AngleSpectra result{};
  engine::SimulateStoredFormulaReflectance(kThreeCoatJobType, f, no_slots, result,
                                           engine::ConditionedStdSubstrateSpectraW());
  return result;
}

}  // namespace

bool WriteTouchThreeCoatJob(const std::string& folder, std::string& error) {
  const std::string kept = core::DataFolder;
  core::DataFolder = folder;
  core::BuildDataPaths();
  const int job = kThreeCoatJob;
  core::WorkRecord& w = core::WorkTable[job];
  const auto start = [&](const char* name) {
    core::ClearTargetData(0);
    core::ClearTargetData(1);
    core::ClearOutputData(0);
    core::ClearHistoryData(0);
    StartDemoWork(w, name, kThreeCoatJobType, 500.0);
  };
  // The entry: its target and its one measured step are the prediction of its formula.
  start("Demo pearl entry");
  const core::GroupedFormula entry_formula = AsTheLineWeighs(ThreeCoatFormula(4.0));
  w.TargetSpectra = PredictThreeCoat(entry_formula);
  core::HistoryRecord& step = core::HistoryTable[0];
  core::ClearHistoryStep(step);
  step.Formula = entry_formula;
  LineAdditives(step.ExtraIds, step.ExtraAmounts);
  step.TrialSpectra = w.TargetSpectra;
  step.TrialKind = 2;
  step.StepInt16 = 1;  // a step the colour search offers
  const bool stored = RegisterDemoEntry(job, {"DEMO PEARL WHITE", "DEMO-3C-001", "DEMO-3C", "DEMO"});
  // The job: a target with a little more yellow in the base, nothing searched yet.
  start("Demo pearl");
  w.TargetSpectra = PredictThreeCoat(AsTheLineWeighs(ThreeCoatFormula(4.6)));
  const bool written = core::AccessTargetData(job, core::kTargetWrite) == 0;
  core::ClearTargetData(0);
  core::ClearHistoryData(0);
  core::DataFolder = kept;
  core::BuildDataPaths();
  return Check(stored, "the three-coat database entry", error) && Check(written, "the three-coat job", error);
}

namespace {

// A solid entry near the first demo work's colour, so the edition windows' database search
// and search-and-correction find a formula in the demo data. `headers` are the entry's first
// three header texts: the windows match the work's texts against them in different orders.
bool WriteSolidDatabaseEntry(const std::string& folder, const std::array<const char*, 3>& headers, double yellow,
                             std::string& error) {
  const std::string kept = core::DataFolder;
  core::DataFolder = folder;
  core::BuildDataPaths();
  const int job = kThreeCoatJob;  // a slot the demo works leave free
  core::ClearTargetData(job);
  core::ClearOutputData(0);
  core::ClearHistoryData(0);
  core::WorkRecord& w = core::WorkTable[job];
  StartDemoWork(w, "Demo orange red entry", 3, 1000.0);
  const SolidFormula entry{{{kBlack, 0.3}, {21, yellow}, {28, 11.6}}, 100.0 - 0.3 - 11.6 - yellow};
  w.TargetSpectra = PredictSolid(entry);
  core::HistoryRecord& step = core::HistoryTable[0];
  core::ClearHistoryStep(step);
  std::fill(std::begin(step.Formula.Ids), std::end(step.Formula.Ids), -1);
  std::fill(std::begin(step.Formula.Amounts), std::end(step.Formula.Amounts), 0.0);
  for (std::size_t i = 0; i < entry.absorption.size(); ++i)
    step.Formula.Ids[i] = entry.absorption[i].first, step.Formula.Amounts[i] = entry.absorption[i].second;
  step.Formula.Ids[core::kFlopSlot0] = kWhite, step.Formula.Amounts[core::kFlopSlot0] = entry.white;
  step.TrialSpectra = w.TargetSpectra;
  step.TrialKind = 2;
  step.StepInt16 = 1;  // a step the colour search offers
  const bool stored = RegisterDemoEntry(job, {headers[0], headers[1], headers[2], "DEMO"});
  core::ClearTargetData(job);
  core::ClearHistoryData(0);
  core::DataFolder = kept;
  core::BuildDataPaths();
  return Check(stored, "the solid database entry", error);
}

// A three-coat pearl of the slot form: a solid base of the black, a yellow and the white under
// a top of the pearl tinted with a red, the clear filling the top can. `yellow` sets the
// base's tint.
core::SlotFormula SlotPearlFormula(double yellow) {
  core::SlotFormula f{};
  std::fill(std::begin(f.Ids), std::end(f.Ids), -1);
  struct Slot {
    int id, layer, kind;
    double amount;
  };
  const Slot slots[] = {{kBlack, 0, 0, 0.2},
                        {21, 0, 0, yellow},
                        {kWhite, 0, 3, 100.0 - 0.2 - yellow},
                        {28, 1, 0, kTopRed},
                        {0, 1, 2, kTopPearl}};
  for (std::size_t i = 0; i < std::size(slots); ++i) {
    f.Ids[i] = static_cast<std::int16_t>(slots[i].id);
    f.Layers[i] = static_cast<std::uint8_t>(slots[i].layer);
    f.Classes[i] = static_cast<std::uint8_t>(slots[i].kind);
    f.Amounts[i] = slots[i].amount;
  }
  return f;
}

core::AngleSpectra PredictSlotPearl(int coat_type, const core::SlotFormula& f) {
  const database::ScopedUncorrectedPredictions uncorrected;
  core::GroupedFormula no_groups{};
  std::fill(std::begin(no_groups.Ids), std::end(no_groups.Ids), -1);
  core::AngleSpectra result{};
  engine::SimulateStoredFormulaReflectance(coat_type, no_groups, f, result, engine::ConditionedStdSubstrateSpectraW());
  return result;
}

// Work 3 of `folder`: a pearl of the slot form with its first trial measured, a little short of
// yellow in the base, as the colourist weighed it from the first formula; `coat_type` is the
// slot type the folder's window offers (109, the three-coat variant, in the standard window;
// 108, the multi-layer type, in the eight-language one). With `register_entry` that trial is
// also the general set's entry "DEMO PEARL SLOT".
bool WriteSlotPearlWork(const std::string& folder, int coat_type, bool register_entry, std::string& error) {
  const std::string kept = core::DataFolder;
  core::DataFolder = folder;
  core::BuildDataPaths();
  const int job = kThreeCoatJob;
  core::ClearWorkSlot(job);  // nothing of the entries made in this place before stays
  core::ClearTargetData(2);
  core::ClearOutputData(0);
  core::ClearHistoryData(0);
  core::WorkRecord& w = core::WorkTable[job];
  StartDemoWork(w, "Demo pearl slot", coat_type, 500.0);
  platform::text::CopyToField("Pearl white slot", w.HeaderText1);
  platform::text::CopyToField("DEMO-003", w.HeaderText3);
  w.TargetSpectra = PredictSlotPearl(coat_type, SlotPearlFormula(4.6));
  w.ColorantCounts[core::kAbsorption] = 3;
  for (int id : {kBlack, 21, 24, 28}) w.SelectionStates[core::kAbsorption][id] = 1;
  w.SelectionStates[core::kFlopControl][kWhite] = 2;
  w.ColorantCounts[core::kFlopControl] = 1;
  w.SelectionStates[core::kPearl][0] = 2;
  w.ColorantCounts[core::kPearl] = 1;
  core::HistoryRecord& step = core::HistoryTable[0];
  core::ClearHistoryStep(step);
  std::fill(std::begin(step.Formula.Ids), std::end(step.Formula.Ids), -1);
  step.Slots = SlotPearlFormula(4.0);
  step.TrialSpectra = PredictSlotPearl(coat_type, step.Slots);
  for (int g = 0; g < kGeometries; ++g) {
    const core::ColourTriple trial = core::SpectrumToLab(step.TrialSpectra[g]);
    const core::ColourTriple target = core::SpectrumToLab(w.TargetSpectra[g]);
    for (int c = 0; c < 3; ++c) step.ColourValues[g][c] = trial[c] - target[c];
    step.ColourValues[g][3] = core::DeltaEab(trial, target);
  }
  // Both cans weighed at the work's batch.
  for (int layer = 0; layer < 2; ++layer) {
    double* totals = core::TrialLayerTotals(step, coat_type, layer);
    totals[0] = totals[2] = 500.0;
  }
  step.TrialKind = 2;  // the next trial corrects it
  core::TrialMeasuredMark(step) = 1;
  bool ok =
      core::AccessHistoryData(job, 0, core::kHistoryWrite) == 0 && core::AccessTargetData(job, core::kTargetWrite) == 0;
  if (ok && register_entry) ok = RegisterDemoEntry(job, {"DEMO PEARL SLOT", "DEMO-003", "Pearl white slot", "DEMO"});
  core::ClearWorkSlot(job);
  core::ClearHistoryData(0);
  core::DataFolder = kept;
  core::BuildDataPaths();
  return Check(ok, "the slot-form pearl work", error);
}

}  // namespace

bool CopyToEditionFolders(std::string& error) {
  // The splashes pick the folder of the paint system the settings name (paint line 4, the
  // fourth entry) and the first one where an edition lists fewer; the touch edition reads its
  // own paint-line folder and the tablet edition its fixed one.
  static constexpr const char* kFolders[] = {"C:\\WPX_Plastic", "C:\\OSD_Plastic",  "C:\\TL_RDM",
                                             "C:\\TL_PX318",    "C:\\TL_HRW_DATA3", "C:\\Orlisk"};
  const std::filesystem::path source = platform::fs::HostPath(core::DataFolder);
  for (const char* folder : kFolders) {
    const std::filesystem::path target = platform::fs::HostPath(folder);
    std::error_code ec;
    std::filesystem::remove_all(target, ec);
    if (!CopyTreeSparse(source, target)) {
      error = "cannot copy the demo data folder to " + target.string();
      return false;
    }
    // The touch folder's database holds its three-coat entry alone.
    if (std::string_view(folder) == "C:\\TL_HRW_DATA3") continue;
    // The tablet window matches the work's texts in their own order; the five-language and
    // command-folder windows match the colour code second and the car maker third.
    const DemoWork& beige = DemoWorks().front();
    if (!WriteSolidDatabaseEntry(folder, {beige.header1, "", beige.header3}, 7.6, error) ||
        !WriteSolidDatabaseEntry(folder, {"DEMO ORANGE RED", beige.header3, beige.header1}, 8.6, error))
      return false;
  }
  // The standard window's own folder gets its entries after the copies, which stay as they
  // were: the orange red near the first work and the slot-form pearl of work 3, which the
  // eight-language folder holds too.
  const DemoWork& beige = DemoWorks().front();
  const std::string own = PaintLineFolder();
  if (!WriteSolidDatabaseEntry(own, {beige.header1, "", beige.header3}, 7.6, error) ||
      !WriteSolidDatabaseEntry(own, {"DEMO ORANGE RED", beige.header3, beige.header1}, 8.6, error) ||
      !WriteSlotPearlWork(own, 109, true, error) || !WriteSlotPearlWork("C:\\TL_RDM", 108, false, error))
    return false;
  // The eight-language program's folder, where its formulation print leaves its text.
  std::error_code ec;
  std::filesystem::create_directories(platform::fs::HostPath("C:\\Corvane\\TL_RDM"), ec);
  if (ec) {
    error = "cannot make the eight-language program folder: " + ec.message();
    return false;
  }
  return WriteTouchThreeCoatJob("C:\\TL_HRW_DATA3", error) && WriteTouchManual(error) && WriteWpxFace(error);
}

core::AngleSpectra PredictSolid(const SolidFormula& formula) {
  // The model's own colour, whatever reference correction the last job left switched on.
  const database::ScopedUncorrectedPredictions uncorrected;
  std::int32_t a_ids[6] = {-1, -1, -1, -1, -1, -1};
  double a_amounts[6] = {};
  std::int32_t none[3] = {-1, -1, -1};
  double zero[3] = {};
  std::int32_t f_ids[3] = {kWhite, -1, -1};
  double f_amounts[3] = {formula.white, 0.0, 0.0};
  for (std::size_t i = 0; i < formula.absorption.size() && i < 6; ++i)
    a_ids[i] = formula.absorption[i].first, a_amounts[i] = formula.absorption[i].second;
  const engine::GroupedFormula groups{{a_ids, a_amounts, 6}, {none, zero, 3}, {none, zero, 3}, {f_ids, f_amounts, 3}};
  core::AngleSpectra result{};
  engine::SimulateSolidReflectance(groups, result, engine::ConditionedStdSubstrateSpectraW());
  return result;
}

std::vector<std::string> TargetRows(const core::AngleSpectra& spectra) {
  std::vector<std::string> rows;
  for (int b = 0; b < kBands; ++b)
    rows.push_back(platform::text::Format("%.3f\t%.3f\t%.3f", 100.0 * spectra[1][b], 100.0 * spectra[3][b],
                                          100.0 * spectra[5][b]));
  return rows;
}

std::vector<std::string> DemoTargetRows() { return TargetRows(PredictSolid(TargetFormula())); }

std::string TargetCommandText() {
  std::string text = "SET_TARGET\r\nDEMO-01\r\nORANGE RED\r\nDEMO SOLID\r\n1CS\r\n";
  for (const std::string& row : DemoTargetRows()) text += row + "\r\n";
  return text;
}

bool FormatCcmResult(const std::filesystem::path& drive_root, int work, const std::string& result_text,
                     std::string& report, double& first_delta_e) {
  platform::fs::SetDriveRoot(drive_root);
  core::DataFolder = PaintLineFolder();
  core::BuildDataPaths();
  SetSixGeometryInstrument();
  first_delta_e = -1.0;
  report.clear();
  if (work < 1 || work > core::kWorkCount || core::AccessOutputData(work - 1, core::kOutputReadAll, 0) != 0)
    return false;
  // Records are blocks of CR LF lines ended by an empty line.
  std::vector<std::vector<std::string>> records(1);
  std::size_t at = 0;
  while (at < result_text.size()) {
    std::size_t end = result_text.find("\r\n", at);
    if (end == std::string::npos) end = result_text.size();
    const std::string line = result_text.substr(at, end - at);
    at = end + 2;
    if (line.empty()) {
      if (!records.back().empty()) records.emplace_back();
    } else {
      records.back().push_back(line);
    }
  }
  if (records.back().empty()) records.pop_back();
  if (records.empty() || records[0][0] != "CCM RESULT") {
    report = "No candidate: " + (records.empty() ? std::string("empty result") : records[0].back()) + "\n";
    return true;
  }
  const char* const kAngles[3] = {"15", "45", "110"};
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::vector<std::string>& r = records[i];
    if (r.size() < 5) continue;
    const core::OutputRecord& o = core::OutputTable[i];
    double worst = 0.0;
    std::string de;
    for (int k = 0; k < 3; ++k) {
      const double value = o.ColourValues[1 + 2 * k][3];
      worst = std::max(worst, value);
      de += platform::text::Format("  %s deg %5.2f", kAngles[k], value);
    }
    if (i == 0) first_delta_e = worst;
    report += platform::text::Format("Candidate %s   dE*ab%s\n", r[1].c_str(), de.c_str());
    for (int k = 0; k < 3; ++k) {
      std::string lab = r[2 + static_cast<std::size_t>(k)];
      std::replace(lab.begin(), lab.end(), '\t', ' ');
      report += platform::text::Format("  L*a*b* %-4s %s\n", kAngles[k], lab.c_str());
    }
    for (std::size_t l = 5; l < r.size(); ++l) {
      const std::size_t t1 = r[l].find('\t'), t2 = r[l].rfind('\t');
      if (t1 == std::string::npos || t2 == t1) continue;
      report += platform::text::Format("  %-16s %s %%\n", r[l].substr(t1 + 1, t2 - t1 - 1).c_str(),
                                       r[l].substr(t2 + 1).c_str());
    }
  }
  return true;
}

}  // namespace demo_data
