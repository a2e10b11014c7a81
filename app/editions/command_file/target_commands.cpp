// SET_TARGET, SET_TRIAL and SET_HISTORY_DATA: measured colours and mixed formulas brought
// into a work by command files. A command whose rows are missing or garbled, or whose
// formula cannot be taken as given, answers -1 and leaves the work's files as they were:
// a trial never ends up with new reflectances next to an old formula.

#include "app/editions/command_file/target_commands.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "app/editions/command_file/command_window.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/history_files.h"
#include "core/data/records/operation_log.h"
#include "core/data/records/settings_file.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/command_loop.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/store/trial_fields.h"
#include "platform/text/text.h"

namespace app::commandfile {

namespace {

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> SplitTabs(std::string_view row) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = row.find('\t', start);
    fields.push_back(row.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  return fields;
}

// n numbers from the first n tab-separated fields of `text`; further fields are not read.
template <std::size_t N>
std::optional<std::array<double, N>> Numbers(std::string_view text) {
  const std::vector<std::string_view> fields = SplitTabs(text);
  if (fields.size() < N) return std::nullopt;
  std::array<double, N> values{};
  for (std::size_t i = 0; i < N; ++i) {
    const auto v = ParseNumber(fields[i]);
    if (!v) return std::nullopt;
    values[i] = *v;
  }
  return values;
}

double Density(double r) { return r > 0.0 ? -std::log10(r) : 10.0; }

}  // namespace

std::optional<double> ParseNumber(std::string_view text) {
  text = TrimBlanks(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string CommandRow(int row, std::size_t width) {
  if (row < 0 || row >= core::kCommandRows) return {};
  const char* text = core::CommandTable[row];
  return std::string(text, ::strnlen(text, std::min<std::size_t>(width, core::kCommandColumns)));
}

std::array<double, kCommandGeometries> ExpandThreeAngles(double r1, double r3, double r5) {
  const double d1 = Density(r1), d3 = Density(r3), d5 = Density(r5);
  const double d2 = d1 + (d3 - d1) / 30.0 * 10.0;
  const double d4 = d3 + (d5 - d3) / 65.0 * 46.5;
  const double d0 = d1 + (d1 - d3) * 0.05;
  return {std::pow(0.1, d0), r1, std::pow(0.1, d2), r3, std::pow(0.1, d4), r5};
}

std::optional<CommandSample> ReadCommandSample(int first, std::size_t width) {
  CommandSample sample;
  for (int b = 0; b < kCommandBands; ++b) {
    const auto r = Numbers<3>(CommandRow(first + b, width));
    if (!r) return std::nullopt;
    const auto g = ExpandThreeAngles((*r)[0] / 100.0, (*r)[1] / 100.0, (*r)[2] / 100.0);
    for (int k = 0; k < kCommandGeometries; ++k)
      sample.spectra[static_cast<std::size_t>(k)][static_cast<std::size_t>(b)] = g[static_cast<std::size_t>(k)];
  }
  sample.rows = kCommandBands;
  const int texture_row = first + kCommandBands;
  if (CommandRow(texture_row, width).rfind('I', 0) != 0) return sample;
  // Intensity, area, then grade, each at 15 and 45 degrees. Only the first row's letter is
  // looked at; the others are read from their second character on.
  const int pairs[3][2] = {{core::kTextureSi15, core::kTextureSi45},
                           {core::kTextureSa15, core::kTextureSa45},
                           {core::kTextureSg15, core::kTextureSg45}};
  for (int t = 0; t < 3; ++t) {
    const std::string row = CommandRow(texture_row + t, width);
    if (row.empty()) return std::nullopt;
    std::string_view values(row);
    values.remove_prefix(1);
    while (!values.empty() && (values.front() == ' ' || values.front() == '\t')) values.remove_prefix(1);
    const auto v = Numbers<2>(values);
    if (!v) return std::nullopt;
    sample.texture[static_cast<std::size_t>(pairs[t][0])] = static_cast<float>((*v)[0]);
    sample.texture[static_cast<std::size_t>(pairs[t][1])] = static_cast<float>((*v)[1]);
  }
  sample.has_texture = true;
  sample.rows += 3;
  return sample;
}

int CoatTypeOfKindCode(std::string_view code) {
  static const struct {
    const char* code;
    int coat_type;
  } kCodes[] = {{"1CS", 201}, {"2CS", 201},   {"3CS", 205}, {"2CM/P", 200},
                {"3CP", 202}, {"3CM/P", 203}, {"3CC", 203}, {"3CWE", 204}};
  for (const auto& c : kCodes)
    if (code == c.code) return c.coat_type;
  return -1;
}

bool Material::additive() const {
  return category == core::kFlopControl && id >= 0 && id < core::kColorantSlots &&
         (core::FfLayerRole[id] == 3 || core::FfLayerRole[id] == 5);
}

std::optional<Material> MatchMaterial(std::string_view name, std::initializer_list<int> categories) {
  if (name.empty()) return std::nullopt;
  const std::string key(name.substr(0, std::min<std::size_t>(name.size(), 8)));
  for (int category : categories) {
    for (int id = 0; id < core::kColorantSlots; ++id) {
      const char* colorant = core::ColorantName[category][id];
      if (colorant[0] != 0 && std::strncmp(key.c_str(), colorant, 8) == 0) return Material{category, id};
    }
  }
  return std::nullopt;
}

std::optional<std::vector<FormulaRow>> ReadFormulaRows(int first, int max_rows, std::size_t name_width) {
  std::vector<FormulaRow> rows;
  for (int r = first; r < core::kCommandRows; ++r) {
    const std::string text = CommandRow(r);
    if (text.empty()) break;
    // Rows past the last the formula holds refuse it: dropping them would store a formula
    // without materials that were mixed.
    if (static_cast<int>(rows.size()) == max_rows) return std::nullopt;
    const std::vector<std::string_view> fields = SplitTabs(text);
    if (fields.size() < 3) return std::nullopt;
    const auto amount = ParseNumber(fields[2]);
    if (!amount || *amount < 0.0) return std::nullopt;
    FormulaRow row;
    row.layer = std::string(TrimBlanks(fields[0]));
    const std::string_view name = TrimBlanks(fields[1]);
    row.name = std::string(name.substr(0, platform::text::FitOnBoundary(name, name_width)));
    row.amount = *amount;
    rows.push_back(std::move(row));
  }
  return rows;
}

// --- the formula of a trial step

namespace {

using core::kAbsorption, core::kMetallic, core::kPearl, core::kFlopControl;

constexpr int kGroupFirst[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
constexpr int kMaxTrialFormulaRows = 15;

enum class FormulaForm { kNone, kGrouped, kSlots };

FormulaForm FormOf(int coat_type) {
  if (core::IsGroupedCoatType(coat_type)) return FormulaForm::kGrouped;
  if (core::IsSlotCoatType(coat_type)) return FormulaForm::kSlots;
  return FormulaForm::kNone;
}

// The formula as the rows give it: identifiers, amounts as given, and the layer of each
// position (0 base, 1 top) for the percentages.
struct TrialFormula {
  core::GroupedFormula grouped;
  int grouped_layer[core::kGroupedSlots] = {};
  core::SlotFormula slots;
  std::int16_t additive_ids[core::kExtraMaterials];
  double additive_amounts[core::kExtraMaterials] = {};
  int slot_count = 0;
  int base_additives = 0, top_additives = 0;

  // The imported layered types whose empty slots start in the top layer.
  static constexpr int kTopLayerFirst[] = {202, 203, 204};

  explicit TrialFormula(int coat_type) {
    std::fill(std::begin(grouped.Ids), std::end(grouped.Ids), -1);
    std::fill(std::begin(grouped.Amounts), std::end(grouped.Amounts), 0.0);
    std::fill(std::begin(slots.Ids), std::end(slots.Ids), std::int16_t{-1});
    const bool top_first =
        std::find(std::begin(kTopLayerFirst), std::end(kTopLayerFirst), coat_type) != std::end(kTopLayerFirst);
    const std::uint8_t empty_layer = top_first ? 1 : 0;
    std::fill(std::begin(slots.Layers), std::end(slots.Layers), empty_layer);
    std::fill(std::begin(slots.Classes), std::end(slots.Classes), std::uint8_t{0});
    std::fill(std::begin(slots.Amounts), std::end(slots.Amounts), 0.0);
    std::fill(std::begin(additive_ids), std::end(additive_ids), std::int16_t{-1});
  }
};

// One pass over the rows of a layer of a grouped formula.
struct GroupedPass {
  const char* skipped_letter;  // rows marked so belong to the other layer; null: one pass
  std::initializer_list<int> categories;
  int first[4];  // first position of each category within its group
  int room[4];   // positions of each category
  int additive_first, additive_room;
  int layer;
  const char* what;  // for the log
};

constexpr std::initializer_list<int> kAllKinds = {kAbsorption, kMetallic, kPearl, kFlopControl};
constexpr std::initializer_list<int> kAbsorptionFlop = {kAbsorption, kFlopControl};

// The pass over one paint layer: a layer without effect colorants takes absorption and
// flop-control materials only.
GroupedPass PassOfLayer(const core::CoatLayer& layer, const char* skipped_letter, int index, const char* what) {
  const bool effects = !layer.kinds[kMetallic].Empty() || !layer.kinds[kPearl].Empty();
  GroupedPass pass{};
  pass.skipped_letter = skipped_letter;
  pass.categories = effects ? kAllKinds : kAbsorptionFlop;
  pass.additive_first = layer.additives.from;
  pass.additive_room = layer.additives.to - layer.additives.from;
  pass.layer = index;
  pass.what = what;
  for (int c = 0; c < 4; ++c) {
    pass.first[c] = layer.kinds[c].from;
    pass.room[c] = layer.kinds[c].to - layer.kinds[c].from;
  }
  return pass;
}

bool Skipped(const FormulaRow& row, const char* letter) { return letter != nullptr && row.layer == letter; }

bool RunGroupedPass(const std::vector<FormulaRow>& rows, const GroupedPass& pass, TrialFormula& f,
                    std::string& reason) {
  int count[4] = {0, 0, 0, 0};
  int additives = 0;
  for (const FormulaRow& row : rows) {
    if (Skipped(row, pass.skipped_letter)) continue;
    const auto m = MatchMaterial(row.name, pass.categories);
    // Any unknown material refuses the formula, not only the last row's: skipping one would
    // store the others as the whole formula, each at a higher percentage than was mixed.
    if (!m) {
      reason = std::string(pass.what) + ": material missing: " + row.name;
      return false;
    }
    if (m->additive()) {
      if (additives == pass.additive_room) {
        reason = std::string(pass.what) + ": too many additives";
        return false;
      }
      const int k = pass.additive_first + additives++;
      f.additive_ids[k] = static_cast<std::int16_t>(m->id);
      f.additive_amounts[k] = row.amount;
      continue;
    }
    const int c = m->category;
    if (count[c] == pass.room[c]) {
      static const char* const kNames[4] = {"absorption colorants", "metallic colorants", "pearl colorants",
                                            "flop-control colorants"};
      reason = std::string(pass.what) + ": too many " + kNames[c];
      return false;
    }
    const int k = kGroupFirst[c] + pass.first[c] + count[c]++;
    f.grouped.Ids[k] = m->id;
    f.grouped.Amounts[k] = row.amount;
    f.grouped_layer[k] = pass.layer;
  }
  return true;
}

bool RunSlotPass(const std::vector<FormulaRow>& rows, const char* skipped_letter, int layer, TrialFormula& f,
                 std::string& reason) {
  const char* what = layer == 0 ? "base" : "top";
  for (const FormulaRow& row : rows) {
    if (Skipped(row, skipped_letter)) continue;
    const auto m = MatchMaterial(row.name, {kAbsorption, kMetallic, kPearl, kFlopControl});
    if (!m) {
      reason = std::string(what) + ": material missing: " + row.name;
      return false;
    }
    if (m->additive()) {
      // Base additives take positions 0 to 4, top additives 5 to 9.
      int& used = layer == 0 ? f.base_additives : f.top_additives;
      if (used == 5) {
        reason = layer == 0 ? "base: more than 5 additives" : "more than 10 additives";
        return false;
      }
      const int k = (layer == 0 ? 0 : 5) + used++;
      f.additive_ids[k] = static_cast<std::int16_t>(m->id);
      f.additive_amounts[k] = row.amount;
      continue;
    }
    if (f.slot_count == core::kSlotCount) {
      reason = "more than 15 materials";
      return false;
    }
    const int k = f.slot_count++;
    f.slots.Ids[k] = static_cast<std::int16_t>(m->id);
    f.slots.Classes[k] = static_cast<std::uint8_t>(m->category);
    f.slots.Layers[k] = static_cast<std::uint8_t>(layer);
    f.slots.Amounts[k] = row.amount;
  }
  return true;
}

// The rows as a formula of the work's coat type, in amounts as given; nullopt (with the
// reason) when the rows cannot be taken as they stand.
std::optional<TrialFormula> BuildTrialFormula(const std::vector<FormulaRow>& rows, int coat_type, std::string& reason) {
  TrialFormula f(coat_type);
  bool ok = true;
  if (core::IsSingleLayerGrouped(coat_type)) {
    ok = RunGroupedPass(rows, PassOfLayer(core::kWholeGroupedLayer, nullptr, 0, "2Coat"), f, reason);
  } else if (core::IsLayeredGrouped(coat_type)) {
    const core::CoatLayout& layout = core::CoatLayoutOf(coat_type);
    const bool three_coat = core::IsThreeCoat(coat_type);
    ok = RunGroupedPass(rows, PassOfLayer(layout.layer[0], "U", 0, three_coat ? "3Coat base" : "Candy base"), f,
                        reason) &&
         RunGroupedPass(rows, PassOfLayer(layout.layer[1], "L", 1, three_coat ? "3Coat top" : "Candy top"), f, reason);
  } else if (FormOf(coat_type) == FormulaForm::kSlots) {
    ok = RunSlotPass(rows, "U", 0, f, reason) && RunSlotPass(rows, "L", 1, f, reason);
  } else {
    reason = "the work has no coat type a formula can be read for";
    ok = false;
  }
  if (!ok) return std::nullopt;
  return f;
}

// Amounts as percentages of their layer's total (of the one total for two-coat and solid
// colours). A layer with materials but a total of 0 has no percentages: false, since its new
// identifiers over the step's old percentages would be a formula nobody mixed.
bool ToPercent(TrialFormula& f, int coat_type, std::string& reason) {
  const bool one_total = core::IsSingleLayerGrouped(coat_type);
  const auto layer_of_additive = [&](int k) { return one_total || k < 5 ? 0 : 1; };
  double total[2] = {0.0, 0.0};
  bool used[2] = {false, false};
  const auto add = [&](int layer, bool present, double amount) {
    if (!present) return;
    const int l = one_total ? 0 : layer;
    total[l] += amount;
    used[l] = true;
  };
  const bool slots = FormOf(coat_type) == FormulaForm::kSlots;
  for (int k = 0; k < core::kGroupedSlots; ++k)
    if (!slots) add(f.grouped_layer[k], f.grouped.Ids[k] != -1, f.grouped.Amounts[k]);
  for (int k = 0; k < core::kSlotCount; ++k)
    if (slots) add(f.slots.Layers[k], f.slots.Ids[k] != -1, f.slots.Amounts[k]);
  for (int k = 0; k < core::kExtraMaterials; ++k)
    add(layer_of_additive(k), f.additive_ids[k] != -1, f.additive_amounts[k]);
  for (int l = 0; l < 2; ++l) {
    if (used[l] && total[l] <= 0.0) {
      reason = l == 0 ? "the amounts add up to 0" : "the top amounts add up to 0";
      return false;
    }
  }
  const auto percent = [&](int layer, double amount) {
    const int l = one_total ? 0 : layer;
    return total[l] > 0.0 ? amount / total[l] * 100.0 : 0.0;
  };
  for (int k = 0; k < core::kGroupedSlots; ++k)
    f.grouped.Amounts[k] = f.grouped.Ids[k] != -1 ? percent(f.grouped_layer[k], f.grouped.Amounts[k]) : 0.0;
  for (int k = 0; k < core::kSlotCount; ++k)
    f.slots.Amounts[k] = f.slots.Ids[k] != -1 ? percent(f.slots.Layers[k], f.slots.Amounts[k]) : 0.0;
  for (int k = 0; k < core::kExtraMaterials; ++k)
    f.additive_amounts[k] = f.additive_ids[k] != -1 ? percent(layer_of_additive(k), f.additive_amounts[k]) : 0.0;
  return true;
}

// The first formula row of SET_TRIAL (mode 0) or SET_HISTORY_DATA (mode 1): after the
// reflectance rows and, when given, the texture rows. Only the row after the reflectances is
// tested for the texture mark: a formula row whose code begins with "I" would otherwise move
// the formula's start past its own first three rows.
int FirstFormulaRow(int mode) {
  if (mode == 1) return 2;
  return CommandRow(2 + kCommandBands).rfind('I', 0) == 0 ? 2 + kCommandBands + 3 : 2 + kCommandBands;
}

// The formula of the command for the current work, in percent; nullopt after a logged
// rejection. An empty optional formula inside means the command gives no formula rows.
struct CommandFormula {
  bool given = false;
  std::optional<TrialFormula> formula;
};

std::optional<CommandFormula> ReadTrialFormula(int mode, const char* command) {
  const int coat_type = core::WorkTable[core::CurrentWork].CoatType;
  const auto rows = ReadFormulaRows(FirstFormulaRow(mode), kMaxTrialFormulaRows, 31);
  std::string reason;
  if (!rows) {
    reason = "formula rows missing fields, not numeric or more than 15";
  } else if (rows->empty()) {
    return CommandFormula{};
  } else if (auto f = BuildTrialFormula(*rows, coat_type, reason); f && ToPercent(*f, coat_type, reason)) {
    return CommandFormula{true, std::move(f)};
  }
  core::WriteUserOperationLog("%s rejected the formula of work %d step %d: %s", command, core::CurrentWork + 1,
                              core::CurrentHistoryStep, reason.c_str());
  return std::nullopt;
}

void StoreFormula(const TrialFormula& f, core::HistoryRecord& h) {
  h.Formula = f.grouped;
  h.Slots = f.slots;
  for (int k = 0; k < core::kExtraMaterials; ++k) {
    h.ExtraIds[k] = f.additive_ids[k];
    h.ExtraAmounts[k] = static_cast<float>(f.additive_amounts[k]);
  }
}

bool ValidStep() { return core::CurrentHistoryStep >= 0 && core::CurrentHistoryStep < core::kHistorySteps; }
bool ValidWork() { return core::CurrentWork >= 0 && core::CurrentWork < core::kWorkCount; }

}  // namespace

}  // namespace app::commandfile

namespace app {

using commandfile::CommandRow;

int COrbanthDlgTMB::SetSampleFromCommand(int mode) {
  const char* command = mode == 0 ? "SET_TARGET" : "SET_TRIAL";
  if (!commandfile::ValidWork() || (mode == 1 && !commandfile::ValidStep())) return -1;
  const auto sample = commandfile::ReadCommandSample(mode == 0 ? 5 : 2, 64);
  if (!sample) {
    core::WriteUserOperationLog("%s: reflectance or texture rows missing or not numeric", command);
    return -1;
  }
  // The trial's formula is stored by the next step of the command; a formula that will be
  // refused refuses the reflectances with it.
  if (mode == 1 && !commandfile::ReadTrialFormula(0, command)) return -1;

  core::WorkRecord& work = core::WorkTable[core::CurrentWork];
  core::HistoryRecord& step = core::HistoryTable[mode == 0 ? 0 : core::CurrentHistoryStep];
  if (mode == 0) {
    platform::text::CopyToField(CommandRow(1), work.HeaderText5);
    platform::text::CopyToField(CommandRow(2), work.HeaderText2);
    platform::text::CopyToField(CommandRow(3), work.HeaderText3);
    platform::text::CopyToField(CommandRow(4), work.HeaderText1);
    work.CoatType = commandfile::CoatTypeOfKindCode(CommandRow(4));
  }
  core::AngleSpectra& spectra = mode == 0 ? work.TargetSpectra : step.TrialSpectra;
  for (std::size_t g = 0; g < commandfile::kCommandGeometries; ++g) spectra[g] = sample->spectra[g];
  if (mode == 1) {
    for (int g = 0; g < commandfile::kCommandGeometries; ++g) {
      const auto at = static_cast<std::size_t>(g);
      const core::ColourTriple trial = core::SpectrumToLab(step.TrialSpectra[at]);
      const core::ColourTriple target = core::SpectrumToLab(work.TargetSpectra[at]);
      core::ColourTriple weights{};
      for (std::size_t c = 0; c < 3; ++c) step.ColourValues[g][c] = trial[c] - target[c];
      step.ColourValues[g][3] = core::JobColourDifference(trial, target, weights, g);
    }
  }
  if (sample->has_texture)
    std::copy(sample->texture.begin(), sample->texture.end(), mode == 0 ? work.TextureValues : step.TextureValues);
  core::MeasureConditions.MeasureType = sample->has_texture ? 1 : 0;
  core::CurrentInstrumentModel =
      sample->has_texture ? commandfile::kTriAngleTextureInstrument : commandfile::kTriAngleInstrument;
  core::SettingsBlock.InstrumentModelSetting = static_cast<std::int16_t>(core::CurrentInstrumentModel);
  // The instrument is kept for the next start; what the command stores does not depend on it.
  core::AccessSettingsFile(core::kSettingsWriteData);

  if (mode == 0) return core::AccessTargetData(core::CurrentWork, core::kTargetWrite) == 0 ? 0 : -1;
  step.TrialKind = 2;
  database::TrialSelfLearningFlag(step) = 1;  // measured
  return core::AccessHistoryData(core::CurrentWork, core::CurrentHistoryStep, core::kHistoryWrite) == 0 ? 0 : -1;
}

int COrbanthDlgTMB::SetTrialFormulaFromCommand(int mode) {
  const char* command = mode == 0 ? "SET_TRIAL" : "SET_HISTORY_DATA";
  if (!commandfile::ValidWork() || !commandfile::ValidStep()) return -1;
  const int work = core::CurrentWork, step = core::CurrentHistoryStep;
  if (core::AccessHistoryData(work, step, core::kHistoryRead) != 0) return -1;
  const auto formula = commandfile::ReadTrialFormula(mode, command);
  if (!formula) return -1;
  if (formula->given) commandfile::StoreFormula(*formula->formula, core::HistoryTable[step]);
  return core::AccessHistoryData(work, step, core::kHistoryWrite) == 0 ? 0 : -1;
}

}  // namespace app
