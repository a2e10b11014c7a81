/*
 * Builds what the five-language windows show and carries out their work: formula and summary
 * views, key lists, trial steps, measuring, re-entry, simulation and accuracy scoring. The state
 * lies in core's global tables, addressed by CurrentWork, CurrentOutput and CurrentHistoryStep,
 * where step -1 means that a candidate is shown and 0 upwards a trial. PrepareStep fills a step
 * from the candidate or from the step before, MeasureTrial puts a reading into it and sets
 * TrialKind to 2, and NextTrialCase tests that mark before a further step is made. Tables are
 * changed in memory first and then written to the job's files.
 */
#include "app/mainwindow/tools/five_language_work.h"

#include <algorithm>
#include <cstring>

#include "app/mainwindow/calc_controller.h"
#include "app/mainwindow/calc_preparation.h"
#include "app/mainwindow/tools/match_search.h"
#include "app/mainwindow/tools/measure_take.h"
#include "app/mainwindow/work_context.h"
#include "core/colour/delta_e.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/history_files.h"
#include "core/data/records/master_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/reinput_exchange.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/language_table.h"
#include "core/data/tables/measure_types.h"
#include "core/data/trial_marks.h"
#include "database/evaluation/formula_evaluation.h"
#include "database/exchange/formula_csv_export.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/recipe/job_fields.h"
#include "engine/texture/image_band_prediction.h"
#include "gui/panels/progress_panel.h"
#include "gui/readings/open.h"
#include "gui/reinput/open.h"
#include "gui/simulation/open.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/styles.h"

namespace app {

namespace gfx = platform::gfx;
using core::kFlopSlot0;
using core::kGroupedSlots;
using core::kMetallicSlot0;
using core::kPearlSlot0;
using platform::text::Format;
using platform::text::FromField;

namespace {

// Slots and directions of Exchange: kPut hands a record's values to the measuring window, kTake
// brings the result back into the record.
constexpr int kTargetSlot = 0, kTrialSlot = 1;
constexpr int kPut = 0, kTake = 1;
constexpr std::size_t kKeyText = 13;
constexpr int kFirstKeyGroups = 300;
constexpr int kThirdKeyItems = 1998;

// Relies on the slot order absorption, metallic, pearl, flop control. Everything from kFlopSlot0
// up counts as flop control, so the caller keeps s below kGroupedSlots or picks the category
// itself, as ViewOfShown does for additives.
int Category(int slot) {
  return slot < kMetallicSlot0 ? core::kAbsorption
         : slot < kPearlSlot0  ? core::kMetallic
         : slot < kFlopSlot0   ? core::kPearl
                               : core::kFlopControl;
}

// The count comes from the measuring conditions and limits loops over blocks of ten geometries, so
// it is held in range: 12 gives 10 and -1 gives 0.
int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }

// The colorant's spectra the formula panel's bars show (the solid set for a solid work's
// absorption colorants); a pearl's by `pearl_block` of its first group.
const core::AngleSpectra* ColorantSpectra(int category, int id, bool solid, int pearl_block) {
  // An empty slot carries -1. It gets no spectra, and BarColours turns the null into default
  // colours.
  if (id < 0 || id >= core::kColorantSlots) return nullptr;
  switch (category) {
    case core::kAbsorption:
      return solid ? &core::ClStepSpectraW[id][2] : &core::ClLevelSpectraW[id][0];
    case core::kMetallic:
      return &core::EmLevelSpectraW[id][0];
    case core::kPearl:
      return &core::EpLevelSpectraW[id][pearl_block];
    default:
      return &core::FfLevelSpectraW[id][0];
  }
}

std::array<gfx::Color, 5> BarColours(const core::AngleSpectra* s) {
  std::array<gfx::Color, 5> c{};
  if (s == nullptr) return c;
  // There are five bars at most. With three geometries the last two keep their default colour.
  for (int g = 0; g < std::min(Geometries(), 5); ++g) {
    int rgb[3] = {};
    core::SpectrumToDisplayRGB((*s)[static_cast<std::size_t>(g)].data(), rgb);
    c[static_cast<std::size_t>(g)] = gfx::RGB(rgb[0], rgb[1], rgb[2]);
  }
  return c;
}

void CopyFormula(gui::panels::QfFormulaView& v, const core::GroupedFormula& f, const std::int16_t* extra_ids,
                 const float* extra_amounts) {
  // An empty slot may still hold an old amount, so -1 forces 0.0. The additives follow the groups
  // in the same arrays, from index kGroupedSlots on.
  for (int i = 0; i < kGroupedSlots; ++i) {
    v.ids[i] = f.Ids[i];
    v.amounts[i] = f.Ids[i] == -1 ? 0.0 : f.Amounts[i];
  }
  for (int k = 0; k < core::kExtraMaterials && k < 10; ++k) {
    v.ids[kGroupedSlots + k] = extra_ids[k];
    v.amounts[kGroupedSlots + k] = extra_ids[k] == -1 ? 0.0 : extra_amounts[k];
  }
}

// Uses the slot layout of CopyFormula, so that two formulas can be compared index by index. The
// additives' ids aren't passed in, so their amounts are taken as stored.
std::array<double, gui::panels::kQfFormulaSlots> Amounts(const core::GroupedFormula& f, const float* extra) {
  std::array<double, gui::panels::kQfFormulaSlots> a{};
  for (int i = 0; i < kGroupedSlots; ++i) a[i] = f.Ids[i] == -1 ? 0.0 : f.Amounts[i];
  for (int k = 0; k < 10; ++k) a[kGroupedSlots + k] = extra[k];
  return a;
}

template <std::size_t N>
std::string Cut(const char (&field)[N], std::size_t n) {
  return FromField(field).substr(0, n);
}

// The keys of a master record lie one after the other, 13 bytes each and counted from 1: key 1
// starts at offset 0, key 3 at 26. Neither index is checked here; MasterKeyText does that for
// callers outside.
const char* MasterKey(int record, int n) {
  return reinterpret_cast<const char*>(core::DbMasterTable[record] + static_cast<std::size_t>(n - 1) * kKeyText);
}
// One filled key of the five is enough, so a record with an empty first key still counts as used
// when another key has text.
bool MasterRecordUsed(int record) {
  for (int k = 1; k <= 5; ++k)
    if (MasterKey(record, k)[0] != 0) return true;
  return false;
}
// The span covers the 12 characters and leaves out the thirteenth byte, so reading can't run on
// into the next key.
std::string KeyText(int record, int n) { return FromField(std::span<const char>(MasterKey(record, n), 12)); }

void Exchange(int slot, core::AngleSpectra& spectra, core::ImageStatFields& stats, float (&image_values)[6],
              float (&texture)[10], char (&name)[64], int direction) {
  // The texture values pass through a local array of the type the exchange expects. They are
  // copied back on kTake alone, so handing values over leaves the record's texture as it was.
  // Spectra, statistics and image values go by reference, and a take writes straight into the
  // record.
  core::TextureValues t{};
  std::copy(std::begin(texture), std::end(texture), t.begin());
  core::ExchangeMeasurementDataEx(slot, spectra, stats.Histogram, stats.HistogramRanges, stats.BandStats, stats.Rows,
                                  image_values, t, name, direction);
  if (direction == kTake) std::copy(t.begin(), t.end(), texture);
}

int RunMeasurement() { return gui::readings::RunCompactMeasureFiveLanguage(); }

// A step holds the whole formula it is mixed from: with the colorant groups go the additives
// and the slot form, which the correction and the panels of the step read, and which a step
// given the groups alone would leave at another formula's values.
void CandidateIntoStep(core::HistoryRecord& h, const core::OutputRecord& o) {
  // Weights and the source candidate are not set here; PrepareStep and TakeFirstBatch do that
  // after the call.
  h.Formula = o.Formula;
  h.Slots = o.Slots;
  std::copy(std::begin(o.ExtraIds), std::end(o.ExtraIds), h.ExtraIds);
  std::copy(std::begin(o.ExtraAmounts), std::end(o.ExtraAmounts), h.ExtraAmounts);
}

gui::panels::QfFormulaView ViewOfShown(const ReferenceAmounts& reference, int pearl_block) {
  // The current work and candidate are clamped before they index the tables, so a value of -1
  // falls back to the first record.
  const int work = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  const core::WorkRecord& w = core::WorkTable[work];
  const int candidate = std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1);
  // Not const, because the tail of the note is cleared in the table itself. A note that fills the
  // field without a zero is left as it is.
  core::OutputRecord& out = core::OutputTable[candidate];
  // A candidate's note ends at its first zero; whatever follows it is left over from an older one.
  // Cleared whatever the coat type: no panel shows those bytes, and an output table stored later
  // then carries no tail of another note.
  if (char* end = static_cast<char*>(std::memchr(out.Comment, 0, sizeof out.Comment)))
    std::fill(end, std::end(out.Comment), '\0');

  gui::panels::QfFormulaView v;
  v.coat_type = w.CoatType;
  v.language = core::CurrentLanguage;
  v.candidate = candidate;
  v.target_volume = engine::BatchSize(core::WorkTable[work]);
  const int system = core::CurrentPaintSystem;
  // System 1 takes code 1, system 2 and above code 2, anything else code 0.
  v.rest_name = std::string(database::kBalanceComponentCodes[system == 1 ? 1 : system >= 2 ? 2 : 0]);
  const int step = core::CurrentHistoryStep;
  v.reference = reference;
  if (step >= 0 && step < core::kHistorySteps) {
    core::HistoryRecord& h = core::HistoryTable[step];
    v.shown_step = step;
    CopyFormula(v, h.Formula, h.ExtraIds, h.ExtraAmounts);
    v.batch = engine::FinalWeight(h);
    // Each formula is compared with the one it came after: step 2 with step 1, step 0 with the
    // candidate now selected. A shown candidate has no step before it and is compared with the
    // caller's reference amounts.
    v.previous = step == 0 ? Amounts(out.Formula, out.ExtraAmounts)
                           : Amounts(core::HistoryTable[step - 1].Formula, core::HistoryTable[step - 1].ExtraAmounts);
  } else {
    CopyFormula(v, out.Formula, out.ExtraIds, out.ExtraAmounts);
    v.batch = v.target_volume;
    v.previous = reference;
  }
  for (int s = 0; s < gui::panels::kQfFormulaSlots; ++s) {
    const int id = v.ids[s];
    // Empty slots and ids beyond the colorant tables are passed over; their name stays empty and
    // their bars keep the default colours.
    if (id < 0 || id >= core::kColorantSlots) continue;
    // Slots behind the groups are additives. They take their names from the flop-control table and
    // get no bars.
    const int category = s < kGroupedSlots ? Category(s) : core::kFlopControl;
    v.names[s] = FromField(core::ColorantName[category][id]);
    if (s < kGroupedSlots)
      v.bar_colours[s] = BarColours(ColorantSpectra(category, id, core::IsSolid(w.CoatType), pearl_block));
  }
  // A work without candidates shows its own identification.
  if (step == -1 && core::OutputTable[0].PredictedSpectra[0][0] == 0.0) {
    // A first predicted value of 0.0 in candidate 0 stands for "no candidates". The test applies
    // at step -1; a trial step takes the candidate's texts below in either case.
    v.car_maker = Cut(w.HeaderText1, 24);
    v.colour_code = Cut(w.HeaderText3, 24);
    v.cb_code = Cut(w.HeaderText4, 24);
    v.note = FromField(w.LongText);
  } else {
    // The header fields are laid out differently in the two records: the colour code is
    // HeaderText2 of a candidate but HeaderText3 of a work here, so the lines of the two branches
    // can't be swapped.
    v.car_maker = Cut(out.HeaderText3, 24);
    v.colour_code = Cut(out.HeaderText2, 24);
    v.cb_code = Cut(out.HeaderText4, 24);
    v.note = FromField(out.Comment);
  }
  return v;
}

}  // namespace

// The five-language panel's bars take every colorant's first block, a pearl's too.
gui::panels::QfFormulaView QfFormulaViewOfShown(const ReferenceAmounts& reference) { return ViewOfShown(reference, 0); }

// The view keeps pointers to the target and sample spectra in the global tables instead of copies.
// Loading another work or candidate into those tables changes what an existing view shows, so
// build the view again afterwards.
gui::panels::QfSummaryView QfSummaryViewOfShown(int solid_flag) {
  const int work = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  const core::WorkRecord& w = core::WorkTable[work];
  gui::panels::QfSummaryView v;
  v.work = work;
  v.language = core::CurrentLanguage;
  v.solid_flag = solid_flag;
  v.coat_type = w.CoatType;
  v.indicator_mode = core::CurrentIndicator;
  v.geometry_count = Geometries();
  v.target = &w.TargetSpectra;
  const int step = core::CurrentHistoryStep;
  const bool trial = step >= 0 && step < core::kHistorySteps;
  const core::OutputRecord& out = core::OutputTable[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)];
  // A step outside the history is reported as -1, and the spectra, differences and texture then
  // all come from the candidate, so the parts of the view belong together.
  v.shown_step = trial ? step : -1;
  v.sample = trial ? &core::HistoryTable[step].TrialSpectra : &out.PredictedSpectra;
  for (int g = 0; g < v.geometry_count; ++g)
    v.de[g] = trial ? core::HistoryTable[step].ColourValues[g][3] : out.ColourValues[g][3];
  // The sample's texture follows the same choice as its spectra. The first six values are compared
  // with the work's own.
  const float* sample_texture = trial ? core::HistoryTable[step].TextureValues : out.TextureValues;
  for (std::size_t k = 0; k < 6; ++k) {
    v.target_texture[k] = w.TextureValues[k];
    v.sample_texture[k] = sample_texture[k];
  }
  // The marks of the first three steps are passed on whichever step is shown.
  for (std::size_t k = 0; k < 3; ++k) v.trial_kinds[k] = core::HistoryTable[k].TrialKind;
  return v;
}

gui::panels::QfFormulaView VldFormulaViewOfShown(const ReferenceAmounts& reference, int paint_line) {
  // The command-folder window's pearl bars keep the block its other panels show.
  gui::panels::QfFormulaView v = ViewOfShown(reference, 1);
  const int code = paint_line == 1 ? 1 : paint_line == 2 || paint_line == 3 ? 2 : 0;
  v.rest_name = std::string(database::kBalanceComponentCodes[code]);
  v.rest_total_when_drawn = true;
  // The same test as in ViewOfShown. The work's identification is then read from other header
  // fields, car maker from HeaderText3 and colour code from HeaderText2, and overwrites what was
  // filled in there.
  if (core::CurrentHistoryStep == -1 && core::OutputTable[0].PredictedSpectra[0][0] == 0.0) {
    const core::WorkRecord& w = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)];
    v.car_maker = Cut(w.HeaderText3, 24);
    v.colour_code = Cut(w.HeaderText2, 24);
    v.cb_code = Cut(w.HeaderText4, 24);
    // For these coat types the note comes from the candidate's comment even though no candidate
    // was predicted; the others keep the work's LongText.
    if (core::IsSingleLayerGrouped(w.CoatType))
      v.note = FromField(core::OutputTable[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)].Comment);
  }
  return v;
}

// Looks up the database step a candidate came from and lays its amounts out in the slot order of
// the formula view. Failures aren't reported: what could not be read stays 0.0. `slots` may be
// null, and otherwise it is zeroed before the first early return, so the caller never sees old
// values in it.
ReferenceAmounts ReadReferenceFormula(int candidate, ReferenceSlotAmounts* slots) {
  ReferenceAmounts amounts{};
  if (slots) slots->fill(0.0);
  if (candidate < 0 || candidate >= core::kOutputCount) return amounts;
  const core::OutputRecord& o = core::OutputTable[candidate];
  // The two marks hold the database entry and its step. If either is negative the candidate refers
  // to no stored step, and the amounts stay zero.
  const int entry = o.OutputMark2, step = o.OutputMark3;
  if (entry < 0 || step < 0) return amounts;
  // The read fills shared buffers, which are unpacked straight away, before another read can
  // replace their contents.
  if (database::AccessDatabaseRecord(database::kDbRead, database::kPartStep, entry, step) != 0) return amounts;
  database::DBStepRecord r{};
  database::UnpackStepRecord(core::DBStepRecordBuffer, r);
  // Only a step of a slot code has its slot form read: another step's would be an earlier
  // read's.
  if (slots && database::LoadedStepCoatCode() >= database::kSlotViewCoatCodes) {
    database::DBSlotView view{};
    database::UnpackSlotView(core::DBStepRecordBuffer2, view);
    for (int i = 0; i < core::kSlotCount; ++i) (*slots)[static_cast<std::size_t>(i)] = view.slotAmounts[i];
  }
  // Six absorption amounts come first, then three each of metallic, pearl and flop control, every
  // group placed at its own first slot.
  for (int i = 0; i < 6; ++i) amounts[i] = r.absorptionAmounts[i];
  for (int i = 0; i < 3; ++i) {
    amounts[kMetallicSlot0 + i] = r.metallicAmounts[i];
    amounts[kPearlSlot0 + i] = r.pearlAmounts[i];
    amounts[kFlopSlot0 + i] = r.flopAmounts[i];
  }
  // The additives are kept with the step's comment record, which the step read leaves as the
  // last read had it.
  if (database::AccessDatabaseRecord(database::kDbRead, database::kPartComment, entry, step) != 0) return amounts;
  // When the comment could not be read, the groups have already been returned with their additives
  // at zero.
  database::DBCommentRecord c{};
  database::UnpackCommentRecord(core::DBCommentRecordBuffer, c);
  for (int i = 0; i < database::kDBAuxMaterials; ++i) amounts[kGroupedSlots + i] = c.auxMaterialAmounts[i];
  return amounts;
}

// Gives one entry for each run of equal first keys. Entry 0 is the blank choice with record -1,
// and `records` has one element more than `texts`, so group i covers records[i] up to but not
// including records[i + 1]. With key A in records 0 to 2 and B in 3 and 4, the texts are "", A, B
// and the records -1, 0, 3, kDbMasterEntries. Equal keys must lie next to each other, because each
// is compared with the last run alone.
QfIdentificationList FirstKeyGroups() {
  QfIdentificationList l{{""}, {-1}};
  int last = -1;
  for (int j = 0; j < core::kDbMasterEntries; ++j) {
    // An unused record is passed over without touching `last`, so a gap between two equal keys
    // doesn't split their group.
    if (!MasterRecordUsed(j)) continue;
    if (last != -1 && std::strncmp(MasterKey(j, 1), MasterKey(last, 1), 12) == 0) continue;
    // The list keeps 300 groups; the last one then ends where the next would begin.
    if (static_cast<int>(l.texts.size()) > kFirstKeyGroups) {
      // The blank entry counts in the size, so 301 texts mean 300 groups. The record that would
      // open group 301 becomes the end of the last one.
      l.records.push_back(j);
      return l;
    }
    l.texts.push_back(KeyText(j, 1));
    l.records.push_back(j);
    last = j;
  }
  l.records.push_back(core::kDbMasterEntries);
  return l;
}

// `starts` is the records list of FirstKeyGroups and `selected` an index into it. With starts -1,
// 0, 3, end, a selection of 1 scans records 0 to 2. Runs of equal third keys become one item each,
// compared as in the group list.
QfIdentificationList ThirdKeyItems(const std::vector<int>& starts, int selected) {
  QfIdentificationList l{{""}, {-1}};
  // Selection 0 is the blank choice, and the closing element begins no group; both give a list
  // with the blank entry alone.
  if (selected < 1 || selected + 1 >= static_cast<int>(starts.size())) return l;
  const int from = starts[static_cast<std::size_t>(selected)], to = starts[static_cast<std::size_t>(selected) + 1];
  // `j` is declared outside the loop because its final value closes the list. It equals `to` after
  // a full scan, or an earlier record when 1998 items were reached.
  int last = -1, j = from;
  for (; j < to && static_cast<int>(l.texts.size()) <= kThirdKeyItems; ++j) {
    if (last != -1 && std::strncmp(MasterKey(j, 3), MasterKey(last, 3), 12) == 0) continue;
    l.texts.push_back(KeyText(j, 3));
    l.records.push_back(j);
    last = j;
  }
  // Like the group list, the item list ends with the record where its scan stopped.
  l.records.push_back(j);
  return l;
}

std::string MasterKeyText(int record, int n) {
  if (record < 0 || record >= core::kDbMasterEntries || n < 1 || n > 5) return {};
  return KeyText(record, n);
}

// Record -1, the blank choice of the lists, yields an empty text and so clears the field. Key 5
// can be read by MasterKeyText but has no header field here, so n = 5 changes nothing.
void SetIdentificationText(core::WorkRecord& w, int n, int record) {
  const std::string text = MasterKeyText(record, n);
  switch (n) {
    case 1:
      platform::text::CopyToField(text, w.HeaderText1);
      break;
    case 2:
      platform::text::CopyToField(text, w.HeaderText2);
      break;
    case 3:
      platform::text::CopyToField(text, w.HeaderText3);
      break;
    case 4:
      platform::text::CopyToField(text, w.HeaderText4);
      break;
    default:
      break;
  }
}

// A later step is calculated from the step before it, so that one must have been measured
// (TrialKind 2). Step 0 needs its own measurement. With a candidate shown the work's mode decides,
// and modes from 1000 up are not calculated. `job` isn't checked, so the caller must pass a valid
// work.
bool QfCalculationWanted(int job) {
  const int t = core::CurrentHistoryStep;
  if (t >= 1 && t < core::kHistorySteps && core::HistoryTable[t - 1].TrialKind == 2) return true;
  if (t == 0 && core::HistoryTable[0].TrialKind == 2) return true;
  return t == -1 && core::WorkTable[job].CalculationMode < 1000;
}

void PrepareFiveLanguageJob(int job, const MatchSearchPolicy& presets) {
  core::WorkRecord& w = core::WorkTable[job];
  // Runs before the 15-degree value is tested below, so that the test sees the grades as this call
  // leaves them.
  CompleteSparkleGrades(job);
  // Texture counts when the target has a sparkle grade at 15 degrees.
  ApplyMatchConditions(w, presets, w.TextureValues[core::kTextureSg15] != 0.0f);
}

// Answers -1 when there is no such work or its target is unmeasured, which a first spectral value
// of 0.0 marks. A solid work gives 0 whatever its texture fields hold; any other gives 3 with a
// sparkle grade at 15 degrees and 0 without.
int FiveLanguageTargetDataKind(int job) {
  if (job < 0 || job >= core::kWorkCount) return -1;
  const core::WorkRecord& w = core::WorkTable[job];
  if (w.TargetSpectra[0][0] == 0.0) return -1;
  if (core::IsSolid(w.CoatType)) return 0;
  return w.TextureValues[core::kTextureSg15] != 0.0f ? 3 : 0;
}

NextTrialAnswer NextTrialCase() {
  const int t = core::CurrentHistoryStep;
  // Step 3 is the last that can be reached, from step 2.
  if (t >= 3) return NextTrialAnswer::kNone;
  if (t == -1) {
    // Moving on from the candidate leads to step 0. If that step came from another candidate,
    // going on would replace it, so the user is asked; a source of -1 means there is nothing to
    // replace.
    const int source = StepSourceCandidate(core::HistoryTable[0]);
    return source == -1 || source == core::CurrentOutput ? NextTrialAnswer::kProceed : NextTrialAnswer::kAsk;
  }
  // A trial can be followed by another once it has been measured. At step 1 with TrialKind 1,
  // where a simulation has replaced the reading, the answer is kNone.
  return t >= 0 && core::HistoryTable[t].TrialKind == 2 ? NextTrialAnswer::kProceed : NextTrialAnswer::kNone;
}

// Makes step t ready for weighing and stores it. Step 0 starts from the candidate, a later one
// from the step before. `t` must lie within the history, and for t above 0 the earlier step must
// hold its final formula and weight, because both are copied.
void PrepareStep(int job, int t) {
  core::HistoryRecord& h = core::HistoryTable[t];
  if (t == 0) {
    // A first batch made from the shown candidate and measured since is only shown: making it
    // again would throw away its measurement and what was weighed for it. Any other first
    // batch is made again from the candidate shown, and one of another candidate only on the
    // user's word.
    if (h.TrialKind == 2 && StepSourceCandidate(h) == core::CurrentOutput) return;
    CandidateIntoStep(h, core::OutputTable[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)]);
    // The weight accessors return references into the record, which is why they can stand on the
    // left. The first batch begins with the full batch size of the job.
    engine::WeightBeforeAdding(h) = engine::BatchSize(core::WorkTable[job]);
    StepSourceCandidate(h) = core::CurrentOutput;
  } else {
    if (h.TrialKind != 0) return;  // a step made before keeps what it holds
    const core::HistoryRecord& before = core::HistoryTable[t - 1];
    // The whole formula of the step before, additives and slot form too (see CandidateIntoStep).
    h.Formula = before.Formula;
    h.Slots = before.Slots;
    std::copy(std::begin(before.ExtraIds), std::end(before.ExtraIds), h.ExtraIds);
    std::copy(std::begin(before.ExtraAmounts), std::end(before.ExtraAmounts), h.ExtraAmounts);
    // The new step goes on with the paint already mixed: if the step before ended at 1050, this
    // one begins at 1050.
    engine::WeightBeforeAdding(h) = engine::FinalWeight(core::HistoryTable[t - 1]);
  }
  // Nothing has been added yet, so the final weight equals the starting weight. It has to be set
  // after the branches above, which supply that starting weight.
  engine::OtherMaterialsWeight(h) = 0.0;
  engine::FinalWeight(h) = engine::WeightBeforeAdding(h);
  // -1 marks a step that is made but not measured. It isn't 0, so coming back to a later step
  // leaves it alone, and it isn't 2, so NextTrialCase won't go past it.
  h.TrialKind = -1;
  core::AccessHistoryData(job, t, core::kHistoryWrite);
}

// The step is moved on before it is prepared, so from -1 this makes step 0. There is no range
// check here; the caller goes by NextTrialCase first, which stops at step 3.
void AdvanceTrial(int job) { PrepareStep(job, ++core::CurrentHistoryStep); }

// Blanks the job in memory and in its files and deletes its pictures. The output and history
// tables hold one work at a time, so the job should be the one now loaded.
void ClearWorkData(int job) {
  // All clearing comes before the first write, since the writes store the tables as they stand and
  // would otherwise put the old data back.
  core::ClearWorkSlot(job);
  core::ClearTargetData(1);
  core::ClearOutputData(0);
  core::ClearOutputData(1);
  core::ClearHistoryData(0);
  core::ClearHistoryData(1);
  core::AccessTargetData(job, core::kTargetWrite);
  const std::vector<int> views = core::MeasureTypeKinds(core::MeasureConditions.MeasureType);
  // `part` selects the owner of the pictures, 0 for the target, 1 for a candidate and 2 for a
  // trial step, and `index` its number. There is one picture for each view of the current measure
  // type, and an empty path is skipped.
  auto remove_images = [&](int part, int index) {
    for (int view : views) {
      const std::string path = core::BuildSampleImagePath(core::kImageSourceWork, part, job, index, 0, view);
      if (!path.empty()) platform::fs::DeleteFile(path);
    }
  };
  remove_images(0, 0);
  // One call stores all the candidates, whereas the history below is written step by step.
  core::AccessOutputData(job, core::kOutputWriteAll, 0);
  for (int k = 0; k < core::kOutputCount; ++k) remove_images(1, k);
  for (int step = 0; step < core::kHistorySteps; ++step) {
    core::AccessHistoryData(job, step, core::kHistoryWrite);
    remove_images(2, step);
  }
  // With the trials gone, no step may stay selected; the windows go back to the first candidate.
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 0;
}

// Measures the target of a job and stores it; false means the window was left without OK. The
// record's present values are handed over first, and results are fetched only after OK, so a
// cancel leaves target and trials as they were.
bool MeasureTarget(int job) {
  core::WorkRecord& w = core::WorkTable[job];
  char name[64];
  // A copy is passed because the exchange takes a writable name; the work's own name stays
  // untouched.
  std::memcpy(name, w.Name, sizeof name);
  Exchange(kTargetSlot, w.TargetSpectra, w.ImageStats, w.ImageValues, w.TextureValues, name, kPut);
  if (RunMeasurement() != platform::ui::IDOK) return false;
  if (w.CorrectionType == 2) {  // the measured sample is the first trial as well
    core::CurrentHistoryStep = 0;
    core::HistoryRecord& first = core::HistoryTable[0];
    char step_name[64] = {};
    Exchange(kTrialSlot, first.TrialSpectra, first.ImageStats, first.ImageValues, first.TextureValues, step_name,
             kTake);
    // The block may hold differences of an earlier trial that don't fit this reading. It is
    // emptied here, where MeasureTrial would calculate it.
    for (auto& block : first.ColourValues) std::fill(std::begin(block), std::end(block), 0.0);
    first.TrialKind = 2;
    core::AccessHistoryData(job, 0, core::kHistoryWrite);
  }
  // Takes up the name that comes back with the result. It is not used further, so the work keeps
  // its own.
  char measured[64] = {};
  Exchange(kTargetSlot, w.TargetSpectra, w.ImageStats, w.ImageValues, w.TextureValues, measured, kTake);
  core::AccessTargetData(job, core::kTargetWrite);
  return true;
}

// Moves from a shown candidate to step 0 for a reading just taken. An unused step (TrialKind 0)
// receives the candidate's formula and a used one keeps its own, but the weights are set to the
// batch size in both cases. Nothing is written here: MeasureTrial, the caller, stores the step
// once the reading is in it.
void TakeFirstBatch(int job) {
  core::CurrentHistoryStep = 0;
  core::HistoryRecord& first = core::HistoryTable[0];
  if (first.TrialKind == 0) {
    CandidateIntoStep(first, core::OutputTable[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)]);
    StepSourceCandidate(first) = core::CurrentOutput;
  }
  engine::WeightBeforeAdding(first) = engine::FinalWeight(first) = engine::BatchSize(core::WorkTable[job]);
}

// Measures what is shown, a trial step or a candidate, and stores the reading in the history. A
// reading of a candidate doesn't overwrite its prediction but goes into step 0.
bool MeasureTrial(int job) {
  core::WorkRecord& w = core::WorkTable[job];
  // Must come before the exchange below, so that nothing of an earlier measurement can be taken
  // for the new one.
  core::ClearMeasurementResult();
  // The measuring window names its pictures after the sample it replaces.
  char name[64] = {};
  platform::text::CopyToField(ShownSamplePicturePath(job), name);
  const int shown = core::CurrentHistoryStep;
  const bool step_shown = shown >= 0 && shown < core::kHistorySteps;
  core::OutputRecord& candidate = core::OutputTable[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)];
  if (step_shown) {
    core::HistoryRecord& h = core::HistoryTable[shown];
    Exchange(kTrialSlot, h.TrialSpectra, h.ImageStats, h.ImageValues, h.TextureValues, name, kPut);
  } else {
    Exchange(kTrialSlot, candidate.PredictedSpectra, candidate.ImageStats, candidate.ImageValues,
             candidate.TextureValues, name, kPut);
  }
  // Left without OK, the function returns before TakeFirstBatch, so a shown candidate stays shown
  // and step 0 keeps its contents.
  if (RunMeasurement() != platform::ui::IDOK) return false;
  if (!step_shown) TakeFirstBatch(job);
  // The index is read again because TakeFirstBatch may just have set it to 0, while `shown` would
  // still be -1.
  core::HistoryRecord& h = core::HistoryTable[core::CurrentHistoryStep];
  char measured[64] = {};
  Exchange(kTrialSlot, h.TrialSpectra, h.ImageStats, h.ImageValues, h.TextureValues, measured, kTake);
  // Needs the spectra just taken, so it follows the exchange. The differences are against the
  // work's target.
  FillColourBlock(h.TrialSpectra, w.TargetSpectra, h.ColourValues);
  h.TrialKind = 2;
  // Kept apart from TrialKind: a later simulation lowers TrialKind from 2 to 1 but doesn't touch
  // this mark.
  core::TrialMeasuredMark(h) = 1;
  core::AccessHistoryData(job, core::CurrentHistoryStep, core::kHistoryWrite);
  return true;
}

namespace {

// The coat type is accepted to fit the dialog table and ignored, as one dialog serves the grouped
// formulas.
int FiveLanguageGroupedReinput(int /*coat_type*/) { return gui::reinput::RunReinput(); }
int FiveLanguageSlotReinput() { return platform::ui::IDCANCEL; }  // the editions have no multi-layer entry

}  // namespace

// Lets the user enter a formula again and stores its total as the job's ratio. `ratio_text` and
// the stored ratio change only when the entry succeeds; an invalid work gives a default outcome.
ReinputOutcome FiveLanguageReInput(int work, std::string& ratio_text, int appending, bool outputs_first_image) {
  if (work < 0 || work >= core::kWorkCount) return {};
  // Both exchange blocks are emptied before either path, so that ids of an earlier entry can't be
  // added to the total below.
  core::ClearReinputExchange();
  core::ClearReinputSlotExchange();
  core::WorkRecord& w = core::WorkTable[work];
  ReinputOutcome out;
  double total = 0.0;
  // A convert-mode or hiding-power work enters its own formula until a trial exists; that formula
  // belongs to no step or candidate, so both marks stay 0.
  if ((w.CalculationMode >= 1000 || w.CalculationMode == 2) && core::CurrentHistoryStep == -1) {
    out.ok = ReInputWorkFormula(work, gui::reinput::RunReinputConvert, total, true);
  } else {
    // Tells the dialog which step and candidate the entry belongs to. Step -1 stands for the
    // candidate itself.
    core::ReinputExchange.mark = core::CurrentHistoryStep;
    core::ReinputExchange.candidate = core::CurrentOutput;
    const ReinputDialogs dialogs{FiveLanguageGroupedReinput, FiveLanguageSlotReinput, nullptr, true, appending,
                                 outputs_first_image};
    out = ReInputShown(work, dialogs);
    // The entered formula's total, also when Data Clear has moved the shown step back.
    for (int k = 0; k < core::kGroupedSlots; ++k)
      if (core::ReinputExchange.ids[k] != -1) total += core::ReinputExchange.amounts[k];
  }
  if (!out.ok) return out;
  // The ratio is read back from the text, so the stored number is the one displayed: a total of
  // 99.96 becomes " 100.0" and is stored as 100.0.
  ratio_text = platform::text::Format("%6.1f", total);
  engine::JobRatioPercent(w) = platform::text::LeadingDouble(ratio_text);
  core::AccessTargetData(work, core::kTargetWrite);
  return out;
}

std::string QfBackgroundPath(int paint_type, int language) {
  // A language outside 0 to 4 is clamped to the nearest letter. Paint type 1 with language 2 gives
  // VLD_MAINm_F.bmp in the picture folder.
  const char letter = "EIFGS"[std::clamp(language, 0, 4)];
  return Format("%sVLD_MAIN%s_%c.bmp", kFiveLanguagePictureFolder, paint_type == 1 ? "m" : "", letter);
}

std::string_view DunmarkWaitText(int language) {
  static constexpr const char* kWaits[] = {
      "Wait, Data Transmission to Dunmark...", "Attendere, invio Dati a Dunmark...",
      "Attendre, Envoi des Donnees a Dunmark...", "Warten, Datenubertragung zu Dunmark...",
      "Esperar, Envio de Datos a Dunmark..."};
  // The texts stand in the order of the language codes, the same as the letters in
  // QfBackgroundPath, so a new language has to be added at the same place in both. The returned
  // view refers to literals and stays valid.
  return core::IsFiveLanguageCode(language) ? kWaits[language] : "";
}

// Describes the shown formula for the CSV writer, which gets its source as a table and an index
// and not as a copy. The time comes from the caller.
bool HandOverShown(const std::string& base, std::string_view balance_code, std::time_t now) {
  const int step = core::CurrentHistoryStep;
  database::FormulaCsvHandOver h;
  // The notes come from the current candidate even when a trial step is handed over.
  h.notes_output = core::CurrentOutput;
  h.balance_code = std::string(balance_code);
  h.base = base;
  h.english_headings = false;
  if (step >= 0 && step < core::kHistorySteps) {
    h.source = database::kFormulaCsvHistory;
    h.a = step;
    h.batch_weight = engine::FinalWeight(core::HistoryTable[step]);
  } else {
    h.source = database::kFormulaCsvOutput;
    h.a = core::CurrentOutput;
    h.batch_weight = engine::BatchSize(core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)]);
  }
  return database::WriteFormulaCsvHandOver(h, now);
}

// Runs one of three simulation dialogs, chosen by `which`, and on OK predicts the shown formula
// again and stores the prediction in place of its spectra, differences and image bands. Any other
// value of `which` opens no dialog and answers IDCANCEL.
int RunFiveLanguageSimulation(platform::ui::Window window, int job, int which) {
  if (job < 0 || job >= core::kWorkCount) return platform::ui::IDCANCEL;
  core::WorkRecord& w = core::WorkTable[job];
  // The base data are calculated once and the flag is set after they are complete.
  // ComputeAccuracySummary shares the flag, so whichever runs first does the work.
  if (core::BaseDataReady.load() == 0) {
    engine::CalculateBaseData();
    core::BaseDataReady.store(1);
  }
  const int t = core::CurrentHistoryStep;
  const bool trial = t >= 0 && t < core::kHistorySteps;
  // Starts from "off", so that the switch depends on this job's evaluation and not on an earlier
  // call.
  core::ReferenceCorrectionSwitch.store(0);
  // A step after the first counts as measured without a look at its TrialKind; step 0 has to carry
  // the mark 2. Otherwise the evaluation is asked for with 1 instead of 0.
  const bool measured = t > 0 || (t == 0 && core::HistoryTable[0].TrialKind == 2);
  if (database::EvaluateSlot(job, measured ? 0 : 1) != 0) core::ReferenceCorrectionSwitch.store(1);
  const bool hide = which == 3;
  // The rectangle has to be read before the window shrinks to nothing for the appearance
  // simulation; afterwards its place and size would be lost. It is put back whatever the answer
  // was.
  const gfx::Rect placed = window.GetWindowRect();
  if (hide) window.MoveWindow(0, 0, 0, 0);
  int answer = platform::ui::IDCANCEL;
  if (which == 1)
    answer = gui::simulation::RunSimulateGraph(w.CoatType, w.CoatType);
  else if (which == 2)
    answer = gui::simulation::RunSimulateManual();
  else if (which == 3)
    answer = gui::simulation::RunSimulateAppearance();
  if (answer == platform::ui::IDOK) {
    auto predict = [&w](const core::GroupedFormula& f, const core::SlotFormula& slots, core::AngleSpectra& spectra,
                        double(&block)[10][4], core::ImageStatFields& stats) {
      engine::SimulateStoredFormulaReflectance(w.CoatType, f, slots, spectra, w.SubstrateSpectra);
      // Uses the spectra predicted on the line before, so the differences agree with them.
      FillColourBlock(spectra, w.TargetSpectra, block);
      engine::ImageBandValues bands{};
      engine::PredictImageBands(engine::GroupsOf(f), bands, w.SubstrateSpectra[2].data());
      // The predicted bands go into row 3 of each angle; the other rows keep their values.
      for (int a = 0; a < engine::kImageAngleCount; ++a)
        for (int b = 0; b < engine::kImageBandCount; ++b) stats.Rows[a][3][b] = bands[a][b];
    };
    if (trial) {
      core::HistoryRecord& h = core::HistoryTable[t];
      predict(h.Formula, h.Slots, h.TrialSpectra, h.ColourValues, h.ImageStats);
      if (h.TrialKind == 2) h.TrialKind = 1;  // the measurement no longer belongs to the formula
      core::AccessHistoryData(job, t, core::kHistoryWrite);
      core::ReferenceCorrectionSwitch.store(0);
    } else {
      core::OutputRecord& o = core::OutputTable[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)];
      predict(o.Formula, o.Slots, o.PredictedSpectra, o.ColourValues, o.ImageStats);
      core::AccessOutputData(job, core::kOutputWriteAll, 0);
    }
  }
  if (hide) window.MoveWindow(placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top);
  return answer;
}

std::optional<double> TakeOneDecimal(std::string& text, const std::string& before,
                                     const platform::ui::NumberRange& kind) {
  return platform::ui::TakeTypedNumberShown(text, before, kind.Chars(15).Shown("%6.1f", 15));
}

// Scores the first candidate of each usable work against its target and averages the colour
// differences for each geometry. It works in two passes, because the output table holds one work
// at a time: the formulas are gathered first, then the table is given back to the current work,
// and the predictions run on the copies.
AccuracySummary ComputeAccuracySummary() {
  AccuracySummary s;
  if (core::BaseDataReady.load() == 0) {
    engine::CalculateBaseData();
    core::BaseDataReady.store(1);
  }
  std::vector<std::pair<int, core::GroupedFormula>> usable;
  for (int w = 0; w < core::kWorkCount; ++w) {
    // A work whose outputs cannot be read has no first candidate: the table still holds the
    // work read before it, whose candidate would be scored again.
    if (core::AccessOutputData(w, core::kOutputReadAll, 0) != 0) continue;
    // Refers into the shared output table, which the next turn of the loop overwrites;
    // emplace_back below makes the copy that lasts.
    const core::GroupedFormula& f = core::OutputTable[0].Formula;
    const bool any = std::any_of(std::begin(f.Ids), std::end(f.Ids), [](std::int32_t id) { return id != -1; });
    // A work of a coat type without a grouped formula's model has no prediction to score.
    if (core::WorkTable[w].TargetSpectra[0][0] != 0.0 && any && core::IsGroupedCoatType(core::WorkTable[w].CoatType))
      usable.emplace_back(w, f);
  }
  // Loads the current work's candidates again, since the scan has left another work's in the table
  // that the windows show.
  core::AccessOutputData(std::clamp(core::CurrentWork, 0, core::kWorkCount - 1), core::kOutputReadAll, 0);
  for (const auto& [w, formula] : usable) {
    // Each work is predicted by its own coat type, not by the current work's.
    core::AngleSpectra predicted{};
    engine::SimulateReflectanceByCoatType(engine::GroupsOf(formula), predicted, core::WorkTable[w].SubstrateSpectra,
                                          core::WorkTable[w].CoatType);
    // Adds up over the works; the sums become means after the loop. Two works with 1.0 and 3.0 at
    // a geometry give 2.0 there.
    for (int g = 0; g < Geometries(); ++g) {
      const auto at = static_cast<std::size_t>(g);
      const core::ColourTriple p = core::SpectrumToLab(predicted[at]);
      const core::ColourTriple t = core::SpectrumToLab(core::WorkTable[w].TargetSpectra[at]);
      core::ColourTriple weights{};
      s.mean[at] += core::JobColourDifference(p, t, weights, g);
    }
    ++s.works;
  }
  // Without a usable work the sums are left undivided, which avoids a division by zero.
  if (s.works != 0)
    for (int g = 0; g < Geometries(); ++g) s.mean[static_cast<std::size_t>(g)] /= s.works;
  s.total = (s.mean[0] + s.mean[1] + s.mean[2] + s.mean[3] + s.mean[4]) / 5.0;
  return s;
}

std::string AccuracySummaryText(const AccuracySummary& s) {
  return Format("TE:%5.2f V0:%5.2f V1:%5.2f V2:%5.2f V3:%5.2f V4:%5.2f", s.total, s.mean[0], s.mean[1], s.mean[2],
                s.mean[3], s.mean[4]);
}

void DrawQfManualStage(platform::ui::Window panel, std::string_view title, bool slot_form) {
  // Other stage titles and slot formulas draw nothing, so the caller can pass on each stage
  // without sorting them.
  if (slot_form || (title != kManualInitialStage && title != kManualFinalStage)) return;
  const core::CalcProgressRecord& b = core::CalcProgressBlock;
  std::array<std::int32_t, 6> absorption{};
  std::array<std::int32_t, 3> metallic{}, pearl{}, flop{};
  // The progress ids are atomics, each loaded once into plain arrays, so the drawing works from
  // fixed values. They are loaded one by one, so the set isn't a single snapshot of the block.
  for (std::size_t k = 0; k < absorption.size(); ++k) absorption[k] = b.absorptionIds[k].load();
  // One loop serves metallic, pearl and flop control because each has three slots; a change to one
  // size would need a loop of its own.
  for (std::size_t k = 0; k < metallic.size(); ++k) {
    metallic[k] = b.metallicIds[k].load();
    pearl[k] = b.pearlIds[k].load();
    flop[k] = b.flopIds[k].load();
  }
  gui::panels::DrawManualProgress(panel, absorption, metallic, pearl, flop, title, 1, 1);
}

}  // namespace app
