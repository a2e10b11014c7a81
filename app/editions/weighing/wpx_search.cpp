#include "app/editions/weighing/wpx_search.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/editions/weighing/wpx_progress.h"
#include "app/mainwindow/calc_controller.h"
#include "app/mainwindow/tools/search_coat_filter.h"
#include "app/mainwindow/tools/search_rank.h"
#include "app/mainwindow/tools/set_search.h"
#include "calc/database_search_threads.h"
#include "calc/search_correction.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/delimited_text.h"
#include "core/data/records/output_files.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/database_set.h"
#include "core/data/state/record_wpx_state.h"
#include "core/data/state/weighing_window_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/local_text.h"
#include "core/data/tables/slot_classes.h"
#include "core/data/texture_values.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/effect_pair_code.h"
#include "instruments/model_traits.h"
#include "platform/fs/fs.h"
#include "platform/gfx/image.h"
#include "platform/text/text.h"

namespace app {

WpxRanking WpxRankSearchHits(database::DBHitTableRecord& hits, const std::function<WpxHitCheck(int hit)>& check) {
  WpxRanking r;
  const int count = std::clamp(hits.count, 0, database::kHitCapacity);
  for (int i = 0; i < count; ++i) {
    const WpxHitCheck c = check ? check(i) : WpxHitCheck::kKeep;
    if (c == WpxHitCheck::kKeep) continue;
    // A hit that cannot be checked is dropped like one that fails the check; the caller
    // reports the failed reads once.
    if (c == WpxHitCheck::kReadFailed) ++r.failed_reads;
    hits.score[i] = kWpxDroppedScore;
    hits.entry[i] = -1;
    hits.step[i] = 0;
    hits.set_code[i] = 0;
  }
  const int passes = std::min(count, kWpxSearchOutputs);
  if (count >= 2) SortHitsByScore(hits, count, passes);
  int kept = 0;
  while (kept < passes && hits.score[kept] < kWpxScoreCut) ++kept;
  r.kept = kept;
  return r;
}

}  // namespace app

namespace app {

namespace {

using database::DBHitTable;

// Steps whose formula has an amount and whose status is neither 0 nor 9.
constexpr int kStepsWithAmounts = 1;

int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }

// The search's messages are in English and Japanese only: another language shows no box.
void Say(const WpxSearchWindow& window, const core::LocalText& text) {
  if (const std::string_view spoken = text.Spoken(); window.message && !spoken.empty()) window.message(spoken);
}

// A pattern from a text, with a wildcard when the text leaves room for it and its terminator.
template <std::size_t N>
void Pattern(std::string_view text, char (&field)[N]) {
  std::fill(std::begin(field), std::end(field), '\0');
  if (text.empty()) return;
  std::string p(text.substr(0, platform::text::FitOnBoundary(text, N - 1)));
  if (p.size() <= N - 2) p += '*';
  platform::text::CopyToField(p, field);
}

bool NegativeCost(int category, int id) {
  if (id < 0 || id >= core::kCostEntries[category]) return false;
  return core::ColorantCost[category][id] < 0.0f;
}

void CopyImage(int kind, int entry, int step, int work, int row) {
  const std::string from = core::BuildSampleImagePath(core::kImageSourceDatabase, 1, entry, step, 0, kind);
  const std::string to = core::BuildSampleImagePath(core::kImageSourceWork, 1, work, row, 0, kind);
  if (from.empty() || to.empty()) return;
  platform::gfx::Image image;
  if (image.Load(platform::fs::HostPath(from))) image.Save(platform::fs::HostPath(to));
}

constexpr core::LocalText kNoHits{"Nothing Data.     ", "該当データがありません。"};
constexpr core::LocalText kReadError{"Database read error.", "データベースの読み込みに失敗しました。"};
constexpr core::LocalText kNoTarget{"Target Color not Measure.", "ターゲットが測定されていません。"};
constexpr core::LocalText kNotDuringCorrection{"Search Function can not use during correction work.",
                                               "修正調色中は検索機能は使用できません。"};
constexpr core::LocalText kUnreadLeftOut{"Some database formulas could not be read and were left out.",
                                         "読み込めない配合があったため、検索結果から除外しました。"};

// The effect level code an entry carries: the number at the start of its first extra item.
std::int16_t LevelCodeOf(const database::DBHeader3Record& items) {
  return static_cast<std::int16_t>(std::atoi(platform::text::FromField(items.item16[0]).c_str()));
}
// An output keeps it in the first word of its level-code block, where the toner addition and
// the correction read it.
void SetLevelCode(core::OutputRecord& o, std::int16_t level) {
  o.ComplexValue848[0] = static_cast<std::uint8_t>(level & 0xff);
  o.ComplexValue848[1] = static_cast<std::uint8_t>((level >> 8) & 0xff);
}

// The target's L*a*b* under the current illuminant and observer, per geometry.
void TargetLab(const core::WorkRecord& w, core::ColourTriple (&lab)[10]) {
  for (int g = 0; g < Geometries(); ++g) lab[g] = core::SpectrumToLab(w.TargetSpectra[g]);
}

// Hits 0..count-1 as outputs without gaps; the number filled, -2 when one could not be read.
int FillOutputs(int count, const core::WorkRecord& w) {
  core::ColourTriple target_lab[10] = {};
  TargetLab(w, target_lab);
  int filled = 0;
  for (int i = 0; i < count; ++i) {
    const int r = WpxFillOutputFromHit(i, filled, target_lab);
    if (r == -2) return -2;
    filled += r;
  }
  return filled;
}

constexpr std::string_view kRadarJapanese =
    "ミリ波レーダー対応の配合は安全のため\r\n調色機能を制限しています。\r\n配合通りに計量し塗装を行って下さい。";
constexpr core::LocalText kRadar{
    "Because of safety, it is color matching function is disable\r\n"
    "to access by each millimeter-wave radar corresponding formula.\r\n"
    "Please weigh by formula without any adjustment.",
    kRadarJapanese};
// The search and correction, which corrects nothing of a radar formula, says so in its own words.
constexpr core::LocalText kRadarUncorrected{
    "Formulations for Millimeter-wave radar have limited\r\n"
    "color correction functions to keep safe.\r\n"
    "Please make paint according to the non corrected formula.",
    kRadarJapanese};

// The summary panel's structures and the coat types they stand for; `taken`: a double-effect
// work searched while the panel shows the structure becomes a work of that coat type.
constexpr int kSolidStructure = 1, kMonoCoatSolid = 2, kDoubleCoatSolid = 3, kDoubleEffect = 6;
struct WpxStructure {
  int structure;
  int coat_type;
  bool taken;
};
constexpr WpxStructure kWpxStructures[] = {
    {0, 0, true},
    {kSolidStructure, 3, true},
    {kMonoCoatSolid, 3, true},
    {kDoubleCoatSolid, 3, true},
    {4, 4, false},
    {4, 109, false},
    {5, 6, true},
    {kDoubleEffect, 108, false},
};

// A slot-form hit of these coat codes is kept for a work of the coat type only when its
// slots make the structure the work asks for.
struct WpxStructureCheck {
  int coat_code;
  int coat_type;
  int structure;
};
constexpr WpxStructureCheck kWpxStructureChecks[] = {{104, 6, 4}, {104, 108, 5}, {105, 109, 3}};

}  // namespace

int WpxPaintStructureKind(int coat_type, int coat_variant, int previous) {
  for (const WpxStructure& row : kWpxStructures) {
    if (row.coat_type != coat_type) continue;
    if (!core::IsSolid(coat_type)) return row.structure;
    return coat_variant == 1 ? kMonoCoatSolid : coat_variant == 2 ? kDoubleCoatSolid : kSolidStructure;
  }
  return previous;
}

std::string_view WpxStructureName(int structure_kind) {
  static constexpr std::string_view kNames[] = {"Metallic-Pearl", "Solid", "Mono Coat Solid", "Double Coat Solid",
                                                "3 Coatings",     "Candy", "Double Effect"};
  if (structure_kind < 0 || structure_kind >= static_cast<int>(std::size(kNames))) return {};
  return kNames[structure_kind];
}

database::DBCoatTypeFilter WpxSearchFilter(int coat_type, int coat_variant, int structure_kind, bool correction) {
  CoatFilterColumn column{.two_coat = 2, .solid = 3, .three_coat = 4, .candy = 5, .multi_layer = 6};
  if (correction && coat_variant == 0) {
    // The correction searches a double-effect work as the structure its summary panel shows.
    static constexpr int kSelector[7] = {2, 3, 3, 3, 0, 5, 6};
    column.multi_layer = structure_kind >= 0 && structure_kind < 7 ? kSelector[structure_kind] : 0;
    column.multi_layer_admits_two_coat = true;
  }
  return CoatTypeFilter(coat_type, column);
}

void WpxTakeShownStructure(core::WorkRecord& w, int structure_kind) {
  if (!core::IsMultiLayer(w.CoatType) || w.SolidCoatKind != 0) return;
  if (structure_kind == kDoubleEffect) {
    w.SolidCoatKind = 1;
    return;
  }
  for (const WpxStructure& row : kWpxStructures)
    if (row.structure == structure_kind && row.taken) {
      w.CoatType = row.coat_type;
      return;
    }
}

int WpxSetSearchPatterns(const core::WorkRecord& w, int texture_kind, bool& car_maker) {
  using platform::text::FromField;
  database::DBSearchCriteriaRecord& c = database::DBSearchCriteria;
  const std::string texts[5] = {FromField(w.HeaderText1), FromField(w.HeaderText2), FromField(w.HeaderText3),
                                FromField(w.HeaderText4), FromField(w.HeaderText5)};
  const bool with_texts =
      std::any_of(std::begin(texts), std::end(texts), [](const std::string& t) { return !t.empty(); });
  std::fill(std::begin(c.comment_pattern), std::end(c.comment_pattern), '\0');
  Pattern(texts[2], c.header_pattern3);
  Pattern(texts[0], c.header_pattern1);
  Pattern(texts[1], c.header_pattern2);
  Pattern(std::string_view(texts[3]).substr(0, 2), c.header_pattern4);
  Pattern(texts[4], c.header_pattern5);
  car_maker = c.header_pattern4[0] != '\0';
  int mode = with_texts ? 1 : 0;
  if (texture_kind == 3) mode += 2;
  if (core::IsSolid(w.CoatType)) {
    mode = 1;
    if (w.SolidCoatKind == 1 || w.SolidCoatKind == 2)
      platform::text::CopyToField(w.SolidCoatKind == 1 ? "1S" : "2S", c.header_pattern5);
  }
  static constexpr int kType[4] = {1, 2, 7, 8};
  return kType[mode];
}

void WpxSelectCoatParameters(int work, int mode) {
  if (work < 0 || work >= core::kWorkCount) return;
  core::WorkRecord& w = core::WorkTable[work];
  const bool sparkle = instruments::IsTriEffect(core::CurrentInstrumentModel);
  core::TextureKind = !core::IsSolid(w.CoatType) && sparkle && w.TextureValues[core::kTextureSg15] != 0.0f ? 3 : 0;
  auto row = [](int table) -> const float* {
    const core::InitConditionTable& t = core::InitConditionTables[table];
    return core::TextureKind == 3 ? t.Second : t.First;
  };
  for (int g = 0; g < 6; ++g) {
    const auto weight = static_cast<std::int16_t>(row(0)[g]);
    w.Tolerance.GravFactor[g] = weight;
    w.AngleWeights[g] = weight;
  }
  for (int k = 0; k < 10; ++k) w.TextureWeights[k] = static_cast<std::uint8_t>(row(1)[k]);
  for (int k : {0, 8, 9}) w.PriorityIntensities[k] = static_cast<std::uint8_t>(row(2)[k]);
  if (mode == 1 && core::TextureKind == 3) w.PriorityIntensities[0] = 100;
  // The colour-difference switch: the work record holds one such byte ("priority on"), which
  // the objectives read as the criterion byte and which makes them take the work's own formula.
  w.PriorityOn = 1;
}

WpxHitCheck WpxCheckHitCosts(int hit) {
  core::DBSetSelector = DBHitTable.set_code[hit];
  if (database::AccessDatabaseRecord(database::kDbRead, database::kPartStep, DBHitTable.entry[hit],
                                     DBHitTable.step[hit]) != 0)
    return WpxHitCheck::kReadFailed;
  database::DBStepRecord step{};
  database::UnpackStepRecord(core::DBStepRecordBuffer, step);
  if (!core::IsSlotCoatType(core::CoatTypeFromCoatCode(step.coatCode))) {
    for (int k = 0; k < 6; ++k)
      if (NegativeCost(0, step.absorptionIds[k])) return WpxHitCheck::kNegativeCost;
    for (int k = 0; k < 3; ++k)
      if (NegativeCost(1, step.metallicIds[k]) || NegativeCost(2, step.pearlIds[k]) || NegativeCost(3, step.flopIds[k]))
        return WpxHitCheck::kNegativeCost;
    return WpxHitCheck::kKeep;
  }
  database::DBSlotView slots{};
  database::UnpackSlotView(core::DBStepRecordBuffer2, slots);
  for (int s = 0; s < core::kSlotCount; ++s)
    if (slots.slotIds[s] != -1 && slots.slotClass[s] < 4 && NegativeCost(slots.slotClass[s], slots.slotIds[s]))
      return WpxHitCheck::kNegativeCost;
  return WpxHitCheck::kKeep;
}

int WpxFillOutputFromHit(int hit, int row, const core::ColourTriple (&target_lab)[10]) {
  if (row < 0 || row >= core::kOutputCount) return -2;
  const int entry = DBHitTable.entry[hit], step = DBHitTable.step[hit], set = DBHitTable.set_code[hit];
  core::DBSetSelector = static_cast<std::int16_t>(set);
  if (database::AccessDatabaseRecord(database::kDbRead, database::kPartAll, entry, step) != 0) return -2;
  database::DBStepRecord stored{};
  database::UnpackStepRecord(core::DBStepRecordBuffer, stored);
  int kinds[2] = {};
  const int structure = core::CountSlotsByClass(core::kSlotSourceDatabaseStep, 0, kinds);
  const int coat = core::WorkTable[core::CurrentWork].CoatType;
  for (const WpxStructureCheck& check : kWpxStructureChecks)
    if (stored.coatCode == check.coat_code && coat == check.coat_type && structure != check.structure) return 0;
  core::OutputRecord& out = core::OutputTable[row];
  const std::int16_t cleared = database::OutputCoatType(out);
  const core::GroupedFormula cleared_formula = out.Formula;
  const core::SlotFormula cleared_slots = out.Slots;
  const int code = calc::WriteHitCandidate(hit, row, target_lab);
  if (code == -2) return -2;
  const int coat_type = core::StepCoatType(code, -1);
  if (coat_type == -1) {
    // A step of a coat this window does not know gives neither a coat type nor a formula:
    // its slots would be read as a formula of the coat the output keeps.
    out.Formula = cleared_formula;
    out.Slots = cleared_slots;
  }
  database::OutputCoatType(out) = coat_type == -1 ? cleared : static_cast<std::int16_t>(coat_type);
  database::DBHeader3Record items{};
  database::UnpackHeader3Record(core::DBHeader3RecordBuffer, items);
  std::memcpy(out.ComplexBlock444, items.item64[9], 64);
  core::CandidateKindWord[row] = LevelCodeOf(items);
  SetLevelCode(out, core::CandidateKindWord[row]);
  out.OutputMark2 = entry;
  out.OutputMark3 = static_cast<std::int16_t>(step);
  out.OutputMark4 = static_cast<std::int16_t>(set);
  // 1 as for every hit the candidate panels show: they read it as "from the database" and name
  // the hit's set; 0 would show a radar formula as calculated.
  out.OutputMark5 = 1;
  if (set == database::kPrivateSet && instruments::IsTriEffect(core::CurrentInstrumentModel))
    for (int kind : {1, 3}) CopyImage(kind, entry, step, core::CurrentWork, row);
  return 1;
}

int WpxRadarFormula(int set, int entry, int step) {
  core::DBSetSelector = static_cast<std::int16_t>(set);
  if (database::AccessDatabaseRecord(database::kDbRead, database::kPartAll, entry, step) != 0) return -1;
  database::DBHeader3Record items{};
  database::UnpackHeader3Record(core::DBHeader3RecordBuffer, items);
  return platform::text::FromField(items.item64[0]) == "77/1" ? 1 : 0;
}

std::uint8_t* WpxSprayInstructions(core::WorkRecord& w) { return w.ComplexBlock33592; }

std::array<std::string, 7> WpxSprayFields(const core::WorkRecord& w) {
  static constexpr int kAt[7] = {0, 2, 6, 10, 11, 12, 13};
  static constexpr int kWidth[7] = {2, 4, 4, 1, 1, 1, 1};
  std::array<std::string, 7> f;
  const auto* bytes = reinterpret_cast<const char*>(w.ComplexBlock33592);
  for (std::size_t i = 0; i < f.size(); ++i) {
    const char* at = bytes + kAt[i];
    f[i].assign(at, strnlen(at, static_cast<std::size_t>(kWidth[i])));
  }
  return f;
}

void WpxTakeSprayInstructions(const database::DBHeader3Record& items, std::uint8_t (&spray)[kWpxSprayBytes]) {
  std::memset(spray, 0, sizeof spray);
  const auto put = [&](int at, int item, int width) {
    const char* text = items.item16[item];
    std::memcpy(spray + at, text, strnlen(text, static_cast<std::size_t>(width)));
  };
  put(0, 1, 2);
  put(2, 2, 4);
  put(6, 3, 4);
  for (int k = 0; k < 4; ++k) put(10 + k, 4 + k, 1);
}

bool WpxSprayFromOutputEntry(core::WorkRecord& w, int output) {
  if (output < 0 || output >= core::kOutputCount) return false;
  const core::OutputRecord& o = core::OutputTable[output];
  core::DBSetSelector = static_cast<std::int16_t>(o.OutputMark4);
  if (database::AccessDatabaseRecord(database::kDbRead, database::kPartHeader, o.OutputMark2, o.OutputMark3) != 0) {
    // A formula that did not come from the database carries no instructions.
    std::memset(w.ComplexBlock33592, 0, sizeof w.ComplexBlock33592);
    return false;
  }
  database::DBHeader3Record items{};
  database::UnpackHeader3Record(core::DBHeader3RecordBuffer, items);
  WpxTakeSprayInstructions(items, w.ComplexBlock33592);
  return true;
}

int WpxBalanceOutputsByLevelCode(int paint_system) {
  constexpr int kEffectPairPaintSystem = 5;
  if (paint_system != kEffectPairPaintSystem) return 0;
  int balanced = 0;
  // Empty outputs between filled ones are passed over, not taken as the end of the list.
  for (int n = 0; n < core::kOutputCount; ++n) {
    core::OutputRecord& o = core::OutputTable[n];
    if (o.PredictedSpectra[0][0] == 0.0) continue;
    core::DBSetSelector = static_cast<std::int16_t>(o.OutputMark4);
    if (database::AccessDatabaseRecord(database::kDbRead, database::kPartHeader, o.OutputMark2, o.OutputMark3) != 0)
      continue;
    database::DBHeader3Record items{};
    database::UnpackHeader3Record(core::DBHeader3RecordBuffer, items);
    const std::int16_t level = LevelCodeOf(items);
    SetLevelCode(o, level);
    engine::ApplyEffectPairCode(engine::kEffectPairSourceOutput, level, database::OutputCoatType(o), n);
    ++balanced;
  }
  return balanced;
}

WpxSearchEnd WpxSearchTarget(int work, const WpxSearchWindow& window) {
  if (work < 0 || work >= core::kWorkCount) return WpxSearchEnd::kRefused;
  core::WorkRecord& w = core::WorkTable[work];
  auto stop = [&](WpxSearchEnd end) {
    core::CalcActivityState = 0;
    if (end == WpxSearchEnd::kRefused) {
      if (window.draw_formula_panel) window.draw_formula_panel();
    } else if (window.repaint) {
      window.repaint();
    }
    return end;
  };
  if (w.TargetSpectra[0][0] == 0.0) {
    Say(window, kNoTarget);
    return stop(WpxSearchEnd::kRefused);
  }
  if (core::CurrentHistoryStep != -1) {
    Say(window, kNotDuringCorrection);
    return stop(WpxSearchEnd::kRefused);
  }
  CompleteSparkleGrades(work);
  core::CalcActivityState = 2;
  if (window.draw_formula_panel) window.draw_formula_panel();
  const int structure = WpxPaintStructureKind(w.CoatType, w.SolidCoatKind, 0);
  WpxTakeShownStructure(w, structure);
  core::AccessTargetData(work, core::kTargetWrite);

  const database::DBCoatTypeFilter filter = WpxSearchFilter(w.CoatType, w.SolidCoatKind, structure, false);
  core::ClearOutputData(0);
  bool car_maker = false;
  const int type = WpxSetSearchPatterns(w, core::TextureKind, car_maker);
  WpxSelectCoatParameters(work, 1);
  if (SearchAllSets({type, filter, kStepsWithAmounts, -1}) == 0) {
    Say(window, kNoHits);
    return stop(WpxSearchEnd::kNothing);
  }
  WpxRanking ranking;
  {
    // Each step file is opened once; only the step records are read.
    const database::DatabaseReadSession session(true);
    ranking = WpxRankSearchHits(DBHitTable, WpxCheckHitCosts);
  }
  if (ranking.failed_reads > 0) Say(window, kUnreadLeftOut);
  if (ranking.kept == 0) {
    Say(window, kNoHits);
    return stop(WpxSearchEnd::kNothing);
  }

  const int filled = FillOutputs(ranking.kept, w);
  if (filled == -2) {
    // Nothing of a half-made list is stored; the store itself shows no box, so say it here.
    Say(window, kReadError);
    return stop(WpxSearchEnd::kReadFailed);
  }
  if (filled == 0) {
    Say(window, kNoHits);
    return stop(WpxSearchEnd::kNothing);
  }

  core::WorkTable[work].WorkEditionFlag = 0;
  const core::OutputRecord& best = core::OutputTable[0];
  if (car_maker && best.OutputMark4 == database::kGeneralSet) {
    const int radar = WpxRadarFormula(best.OutputMark4, best.OutputMark2, best.OutputMark3);
    if (radar == -1) {
      // Said, not silent: the search would otherwise end with cleared outputs and no word why.
      Say(window, kReadError);
      return stop(WpxSearchEnd::kReadFailed);
    }
    if (radar == 1) {
      core::WorkTable[work].WorkEditionFlag = 1;
      Say(window, kRadar);
    }
  }
  core::AccessTargetData(work, core::kTargetWrite);
  core::WriteOutputsFirstImageOnly(work);
  WpxSprayFromOutputEntry(w, 0);
  core::CurrentOutput = 0;
  w.SelectedOutput = 0;
  core::AccessTargetData(work, core::kTargetWrite);
  if (window.load_trial_pictures) window.load_trial_pictures();
  core::CurrentHistoryStep = -1;
  return stop(WpxSearchEnd::kStored);
}

WpxSacEnd WpxPrepareSearchAndCorrection(int work, const WpxSearchWindow& window, int& hits) {
  hits = 0;
  if (work < 0 || work >= core::kWorkCount) return WpxSacEnd::kRefused;
  core::WorkRecord& w = core::WorkTable[work];
  if (core::WorkTable[work].WorkEditionFlag == 1) {
    Say(window, kWpxRadarRefusal);
    return WpxSacEnd::kRefused;
  }
  if (w.TargetSpectra[0][0] == 0.0) {
    Say(window, kNoTarget);
    return WpxSacEnd::kRefused;
  }
  CompleteSparkleGrades(work);
  core::FirstTickFlag = 0;
  core::ProgressPanelMode = kWpxProgressSearchCorrection;
  core::ClearCalcProgress();
  // No formula is worked on yet: the panel shows empty lines, not colorant 0.
  core::CalcProgressRecord& b = core::CalcProgressBlock;
  for (auto& id : b.absorptionIds) id.store(-1);
  for (auto& id : b.metallicIds) id.store(-1);
  for (auto& id : b.pearlIds) id.store(-1);
  for (auto& id : b.flopIds) id.store(-1);
  for (auto& id : b.slotIds) id.store(-1);
  if (window.progress) window.progress(WpxSacStartText(core::CurrentLanguage));

  const int structure = WpxPaintStructureKind(w.CoatType, w.SolidCoatKind, 0);
  const database::DBCoatTypeFilter filter = WpxSearchFilter(w.CoatType, w.SolidCoatKind, structure, true);
  core::ClearOutputData(0);
  bool car_maker = false;
  const int type = WpxSetSearchPatterns(w, core::TextureKind, car_maker);
  WpxSelectCoatParameters(work, 1);
  // Steps whose status is active.
  const int total = SearchAllSets({type, filter, 4, -1});
  if (total == 0) {
    Say(window, kNoHits);
    core::CalcActivityState = 0;
    if (window.repaint) window.repaint();
    return WpxSacEnd::kNothing;
  }
  const int n = std::min(total, kWpxSacHits);
  if (total >= 2) SortHitsByScore(DBHitTable, total, n);
  DBHitTable.count = n;

  core::WorkTable[work].WorkEditionFlag = 0;
  if (car_maker) {
    const int radar = WpxRadarFormula(DBHitTable.set_code[0], DBHitTable.entry[0], DBHitTable.step[0]);
    if (radar == -1) {
      // Said, not silent: the outputs are already cleared and the progress panel stays up, so
      // without a word the colourist could not tell a broken database from an empty result.
      Say(window, kReadError);
      return WpxSacEnd::kReadFailed;
    }
    if (radar == 1) {
      // A radar formula is mixed as stored: the hits become the outputs unchanged.
      core::WorkTable[work].WorkEditionFlag = 1;
      core::AccessTargetData(work, core::kTargetWrite);
      if (FillOutputs(n, w) == -2) {
        // Nothing is written of a half-filled list; said for the same reason as above.
        Say(window, kReadError);
        return WpxSacEnd::kReadFailed;
      }
      core::WriteOutputsFirstImageOnly(work);
      Say(window, kRadarUncorrected);
      return WpxSacEnd::kRadar;
    }
  }
  core::AccessTargetData(work, core::kTargetWrite);
  calc::SetSearchAndCorrectTotals(work, n);
  core::FirstTickFlag = -1;
  core::CurrentOutput = 0;
  w.SelectedOutput = 0;
  hits = n;
  return WpxSacEnd::kLaunch;
}

}  // namespace app
