/*
 * Serves a folder of comma-separated request files: each request names a work, replaces its target
 * and trials, may start a search or calculation, and comes back as an answer file of the same
 * name. ProcessCommunicationFolder drives it: ParseRequest checks the whole file into a Request,
 * ImportRequest stores that in the current work, RunRequest calculates, and AppendResults adds
 * result columns to the request's own rows. The steps meet in the core tables and in CurrentWork
 * and CurrentHistoryStep, so they must run in that order. A request is renamed to a mark before
 * the work changes, and the mark goes after the answer is written.
 */
#include "app/editions/standard/communication_folder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>

#include "app/mainwindow/calc_controller.h"
#include "calc/calc_worker.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_launch_state.h"
#include "core/data/state/calc_progress.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/measure_types.h"
#include "core/data/texture_values.h"
#include "core/data/trial_marks.h"
#include "core/data/work_tables.h"
#include "database/store/trial_fields.h"
#include "platform/fs/fs.h"
#include "platform/fs/peer_folder.h"
#include "platform/text/text.h"
#include "platform/thread/thread.h"

namespace app {

namespace {

using core::DelimitedTable;
using platform::text::Format;

// The request's colour values are under illuminant code 2 and observer code 1.
constexpr int kRequestIlluminant = 2;
constexpr int kRequestObserver = 1;

// The upper limits keep geometry and band indices inside fixed arrays such as the ten-entry target
// in ImportRequest, whatever the settings hold.
int Geometries() { return std::clamp<int>(core::MeasureConditions.MeasuredGeometryCount, 0, 10); }
int Bands() { return std::clamp<int>(core::MeasureConditions.BandCount, 0, 31); }

// A row or field outside the table reads as empty text, so a short row behaves like one with blank
// fields at its end and callers need no bounds checks of their own.
std::string Field(const DelimitedTable& rows, int row, int field) {
  if (row < 0 || row >= static_cast<int>(rows.size())) return {};
  const core::FieldList& r = rows[row];
  if (field < 0 || field >= static_cast<int>(r.size())) return {};
  return core::TrimText(r[field]);
}

// A row past the end counts as empty. Field 0 is looked at too, so a row with a label but no value
// is not empty and its value is still checked. The row number must not be negative.
bool EmptyRow(const DelimitedTable& rows, int row) {
  if (row >= static_cast<int>(rows.size())) return true;
  for (const std::string& f : rows[row])
    if (!core::TrimText(f).empty()) return false;
  return true;
}

// One trial as the request gives it.
struct TrialImport {
  core::GroupedFormula formula{};
  std::int16_t additive_ids[core::kExtraMaterials];
  float additive_amounts[core::kExtraMaterials] = {};
  // Each count is also the next free place in its group, so entries are packed from the group's
  // start in row order.
  int counts[5] = {};  // absorption, metallic, pearl, flop control, additive
  // Unset means the request left the field blank; ImportRequest then stores 0 and AmountsToPercent
  // puts the sum of the amounts in its place.
  std::optional<double> totals[2];
  std::optional<double> batch;
  core::AngleSpectra spectra{};
  float texture[10] = {};
  // Unused slots must hold -1, because 0 is a valid colorant id.
  TrialImport() {
    std::fill(std::begin(formula.Ids), std::end(formula.Ids), -1);
    std::fill(std::begin(additive_ids), std::end(additive_ids), std::int16_t{-1});
  }
};

// Filled by ParseRequest and read by ImportRequest. Sample 0 of the file is the target, and sample
// s from 1 on becomes trials[s - 1], which goes to history step s - 1. The initial values stand
// for rows left blank.
struct Request {
  int kind = comm::kNoKind;
  int option = 0;
  int work = -1;               // 1..200
  int coat = core::kCoatFree;  // none given
  std::string header2, header3, header4;
  int samples = 0;
  core::AngleSpectra target{};
  float target_texture[10] = {};
  std::vector<TrialImport> trials;
  // Tells a blank totals row from one with content; when false, the layer totals keep what
  // clearing the work left in them.
  bool totals_row = false;
};

std::string RowError(int row, const char* what) { return Format("row %d: %s", row, what); }

// Reads field 1 of the row; both bounds are allowed values. An out-of-range number has already
// been put in value when this returns false, so the caller must drop the request.
bool ReadInteger(const DelimitedTable& rows, int row, int lo, int hi, int& value, std::string& error) {
  if (!core::ParseFieldInteger(Field(rows, row, 1), value) || value < lo || value > hi) {
    error = RowError(row, "value out of range");
    return false;
  }
  return true;
}

// An optional number: empty gives nothing, anything else must be a number.
bool ReadOptional(const DelimitedTable& rows, int row, int field, std::optional<double>& value, std::string& error) {
  const std::string text = Field(rows, row, field);
  // Reset first, so that an empty field cannot leave an earlier value behind.
  value.reset();
  if (text.empty()) return true;
  double v = 0.0;
  if (!core::ParseFieldNumber(text, v)) {
    error = RowError(row, "not a number");
    return false;
  }
  value = v;
  return true;
}

// The header text of a row, cut to the field's room.
std::string HeaderText(const DelimitedTable& rows, int row, std::size_t field_size) {
  const std::string text = Field(rows, row, 1);
  // One byte of the field is kept back for the terminator, and the cut falls on a character
  // boundary.
  return text.substr(0, platform::text::FitOnBoundary(text, field_size - 1));
}

// The first colorant of `category` whose name begins with the normalised code, -1 none.
int FindColorant(int category, const std::string& code) {
  // An empty code would match the first name, since comparing zero characters always succeeds.
  if (code.empty()) return -1;
  const int count = std::clamp<int>(core::ColorantCount[category], 0, core::kColorantSlots);
  for (int id = 0; id < count; ++id) {
    const char* name = core::ColorantName[category][id];
    // Only the length of the code is compared, so a short code fits several names and the lowest
    // id wins: "AB" finds "ABC" at id 4 before "ABD" at id 9.
    if (std::strncmp(name, code.c_str(), code.size()) == 0) return id;
  }
  return -1;
}

// Reads one colorant row across all trials. Each sample has a block of G fields after the label,
// and a trial's code and amount are the first two of its block. With G = 6 the target's block is
// fields 1 to 6, trial 0 has its code in field 7 and amount in field 8, and trial 1 uses 13 and
// 14.
bool ReadFormulaRow(const DelimitedTable& rows, int row, int category, Request& r, std::string& error) {
  const int G = Geometries();
  for (int m = 0; m < static_cast<int>(r.trials.size()); ++m) {
    const int first = (m + 1) * G + 1;
    const int id = FindColorant(category, NormaliseColorantCode(Field(rows, row, first)));
    // A blank or unknown code takes no slot and is not an error; the amount beside it is not read
    // either.
    if (id < 0) continue;
    std::optional<double> amount;
    if (!ReadOptional(rows, row, first + 1, amount, error)) return false;
    TrialImport& t = r.trials[m];
    const double value = amount.value_or(0.0);
    // Flop-control colorants with layer role 3 or 5 go to the separate additive list and do not
    // use up a flop slot of the formula.
    if (category == core::kFlopControl && (core::FfLayerRole[id] == 3 || core::FfLayerRole[id] == 5)) {
      int& n = t.counts[4];
      if (n >= core::kExtraMaterials) {
        error = RowError(row, "too many additives");
        return false;
      }
      t.additive_ids[n] = static_cast<std::int16_t>(id);
      t.additive_amounts[n++] = static_cast<float>(value);
      continue;
    }
    constexpr int kFirst[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
    // Both tables are indexed by category. The third pearl of a trial goes to kPearlSlot0 + 2; a
    // fourth is refused, as it would run past the pearl group's room.
    constexpr int kRoom[4] = {6, 3, 3, 3};
    int& n = t.counts[category];
    if (n >= kRoom[category]) {
      error = RowError(row, "more colorants than the formula has slots");
      return false;
    }
    t.formula.Ids[kFirst[category] + n] = id;
    t.formula.Amounts[kFirst[category] + n++] = value;
  }
  return true;
}

// Reads and checks the whole request; nothing of the work is touched.
bool ParseRequest(const DelimitedTable& rows, Request& r, std::string& error) {
  // Later steps, AppendResult among them, index rows directly by fixed row numbers and rely on
  // this count having been checked.
  if (static_cast<int>(rows.size()) < comm::kRequestRows) {
    error = "fewer than 72 rows";
    return false;
  }
  // Field 1 of this row is where WriteAnswer puts the result code.
  if (rows[comm::kResultRow].size() < 2) {
    error = RowError(comm::kResultRow, "no result field");
    return false;
  }
  const int G = Geometries();
  const int B = Bands();
  // G divides the field count below, so zero must be refused here.
  if (G < 1 || B < 1) {
    error = "no measured geometry";
    return false;
  }
  // A blank kind row keeps kNoKind, which stores the data and answers kDone without calculating. A
  // blank option row keeps 0, which ApplyJobOption ignores.
  if (!EmptyRow(rows, comm::kKindRow) && !ReadInteger(rows, comm::kKindRow, 0, 4, r.kind, error)) return false;
  if (!EmptyRow(rows, comm::kOptionRow) && !ReadInteger(rows, comm::kOptionRow, 1, 6, r.option, error)) return false;
  // Without a work number the data would go into whatever work is shown.
  if (!ReadInteger(rows, comm::kWorkRow, 1, core::kWorkCount, r.work, error)) return false;
  if (!EmptyRow(rows, comm::kCoatRow)) {
    r.coat = RequestCoatType(Field(rows, comm::kCoatRow, 1));
    // kCoatFree stands both for "no coat given" and for an unknown code. The unknown code has to
    // be refused here, because ImportRequest could not tell the two apart and would keep the
    // cleared work's coat type.
    if (core::IsCoatFree(r.coat)) {
      error = RowError(comm::kCoatRow, "unknown coat code");
      return false;
    }
  }
  r.header2 = HeaderText(rows, comm::kHeader2Row, sizeof(core::WorkRecord::HeaderText2));
  r.header3 = HeaderText(rows, comm::kHeader3Row, sizeof(core::WorkRecord::HeaderText3));
  r.header4 = HeaderText(rows, comm::kHeader4Row, sizeof(core::WorkRecord::HeaderText4));

  // The sample count; the trials are bounded by the history's steps, and a correction of the
  // next trial needs a next step.
  const int fields = static_cast<int>(rows[comm::kFirstSpectrumRow].size());
  // The first spectrum row alone sets the sample count. With G = 6, 19 fields give (19 - 1) / 6 =
  // 3 samples: the target and two trials. Fields that do not fill a whole block are ignored.
  r.samples = (fields - 1) / G;
  if (r.samples < 1) {
    error = RowError(comm::kFirstSpectrumRow, "no sample");
    return false;
  }
  if (r.samples == 1 && r.kind == comm::kCorrectNextTrial) {
    error = RowError(comm::kFirstSpectrumRow, "no trial to correct");
    return false;
  }
  const int max_trials = r.kind == comm::kCorrectNextTrial ? core::kHistorySteps - 1 : core::kHistorySteps;
  if (r.samples - 1 > max_trials) {
    error = RowError(comm::kFirstSpectrumRow, "more trials than the history holds");
    return false;
  }
  // Sized before the rows below are read, since they index trials by sample.
  r.trials.assign(r.samples - 1, TrialImport{});

  // Every sample needs a number for each band and geometry; one gap refuses the request. With G =
  // 6, sample 2 at geometry 3 is field 1 + 12 + 3 = 16. The file holds percent and the tables hold
  // fractions, so 45.20 is stored as 0.452.
  for (int b = 0; b < B; ++b) {
    const int row = comm::kFirstSpectrumRow + b;
    for (int s = 0; s < r.samples; ++s)
      for (int g = 0; g < G; ++g) {
        double v = 0.0;
        if (!core::ParseFieldNumber(Field(rows, row, 1 + s * G + g), v)) {
          error = RowError(row, "missing or bad reflectance");
          return false;
        }
        (s == 0 ? r.target : r.trials[s - 1].spectra)[g][b] = v / 100.0;
      }
  }

  // Texture rows: Si, Sa, Sg at 15, 45 and 75 degrees, then G, each to its named place.
  constexpr int kTextureEntry[3] = {core::kTextureSi15, core::kTextureSa15, core::kTextureSg15};
  for (int k = 0; k < 4; ++k) {
    const int row = comm::kSiRow + k;
    if (EmptyRow(rows, row)) continue;
    for (int s = 0; s < r.samples; ++s) {
      float* t = s == 0 ? r.target_texture : r.trials[s - 1].texture;
      // The G row has one value per sample, the others three. Entries of one kind lie three apart
      // from angle to angle, so Sa at 45 degrees is kTextureSa15 + 3. Blank fields stay 0.
      for (int a = 0; a < (k == 3 ? 1 : 3); ++a) {
        std::optional<double> v;
        if (!ReadOptional(rows, row, 1 + s * G + a, v, error)) return false;
        if (!v) continue;
        const int entry = k == 3 ? core::kTextureG : kTextureEntry[k] + 3 * a;
        t[entry] = static_cast<float>(*v);
      }
    }
  }

  for (int row = comm::kFirstAbsorptionRow; row < comm::kTotalsRow; ++row) {
    if (EmptyRow(rows, row)) continue;
    // The category follows from the row's position alone, so the comparisons depend on the
    // absorption, metallic, pearl and flop rows lying in that order.
    const int category = row < comm::kFirstMetallicRow ? core::kAbsorption
                         : row < comm::kFirstPearlRow  ? core::kMetallic
                         : row < comm::kFirstFlopRow   ? core::kPearl
                                                       : core::kFlopControl;
    if (!ReadFormulaRow(rows, row, category, r, error)) return false;
  }

  if (!EmptyRow(rows, comm::kTotalsRow)) {
    // A trial's totals stand in its amount column and the one after it: fields 8 and 9 for trial 0
    // when G = 6. The batch row uses the amount column only.
    r.totals_row = true;
    for (int m = 0; m < static_cast<int>(r.trials.size()); ++m)
      for (int layer = 0; layer < 2; ++layer)
        if (!ReadOptional(rows, comm::kTotalsRow, (m + 1) * G + 2 + layer, r.trials[m].totals[layer], error))
          return false;
  }
  if (!EmptyRow(rows, comm::kBatchRow))
    for (int m = 0; m < static_cast<int>(r.trials.size()); ++m)
      if (!ReadOptional(rows, comm::kBatchRow, (m + 1) * G + 2, r.trials[m].batch, error)) return false;
  return true;
}

// The job-condition words of options 1..6: CorrectionType, AppendMode, CorrectionAutoMode and
// the variant (the work's JobMode).
void ApplyJobOption(core::WorkRecord& w, int option) {
  constexpr int kWords[6][4] = {{0, 0, 0, 0}, {1, 0, 0, 1}, {1, 1, 0, 1}, {0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 1, 1}};
  // Option 0 means none was given; the words then stay as clearing the work left them. Option 5
  // picks row 4, {1, 0, 1, 1}: CorrectionType 1, AppendMode 0, CorrectionAutoMode 1, JobMode 1.
  if (option < 1 || option > 6) return;
  const int* words = kWords[option - 1];
  w.CorrectionType = words[0];
  w.AppendMode = static_cast<std::int16_t>(words[1]);
  w.CorrectionAutoMode = static_cast<std::int16_t>(words[2]);
  w.JobMode = words[3];
}

// A trial's amounts into percent of their layer.
void AmountsToPercent(core::HistoryRecord& h, int coat) {
  const bool layered = core::LayeredCoat(coat);
  // Pointers into the record, so a total worked out below is stored with the trial. AppendResults
  // later needs it to turn the percentages back into amounts.
  double* totals[2] = {&core::TrialLayerTotals(h, coat, 0)[0], &core::TrialLayerTotals(h, coat, 1)[0]};
  double sums[2] = {0.0, 0.0};
  for (int s = 0; s < core::kGroupedSlots; ++s)
    if (h.Formula.Ids[s] >= 0) sums[core::TrialSlotLayer(coat, s)] += h.Formula.Amounts[s];
  for (int k = 0; k < core::kExtraMaterials; ++k)
    if (h.ExtraIds[k] >= 0) sums[core::TrialAdditiveLayer(coat, k)] += h.ExtraAmounts[k];
  // A positive total from the request is kept, otherwise the sum is used. Amounts 30 and 20
  // without a total give 50, hence 60 and 40 percent; with a given total of 200 they become 15 and
  // 10 percent.
  for (int layer = 0; layer < 2; ++layer)
    if (*totals[layer] <= 0.0) *totals[layer] = sums[layer];
  // A layered coat is converted only when both layers have a total. Otherwise every amount stays
  // as it was given, which also avoids a division by zero.
  const bool convert = layered ? *totals[0] > 0.0 && *totals[1] > 0.0 : *totals[0] > 0.0;
  if (!convert) return;
  for (int s = 0; s < core::kGroupedSlots; ++s)
    if (h.Formula.Ids[s] >= 0)
      h.Formula.Amounts[s] = h.Formula.Amounts[s] * 100.0 / *totals[core::TrialSlotLayer(coat, s)];
  for (int k = 0; k < core::kExtraMaterials; ++k)
    if (h.ExtraIds[k] >= 0)
      h.ExtraAmounts[k] = static_cast<float>(h.ExtraAmounts[k] * 100.0 / *totals[core::TrialAdditiveLayer(coat, k)]);
}

core::ColourTriple Lab(const core::Spectrum31& curve) {
  return core::SpectrumToLab(curve, kRequestIlluminant, kRequestObserver);
}

// Stores what the checked request carries into the current work.
void ImportRequest(StandardWindowAccess& window, const Request& r) {
  // The request counts works from 1, the table from 0. The work is made current before it is
  // cleared, because ClearCurrentWork acts on CurrentWork, and it is cleared before anything is
  // stored, so no data of the former work mixes with the request's.
  core::CurrentWork = r.work - 1;
  window.ReloadCurrentWork();
  ClearCurrentWork(window);
  const int work = core::CurrentWork;
  core::WorkRecord& w = core::WorkTable[work];
  // Must come before the trials are stored: TrialLayerTotals and AmountsToPercent find their
  // layers by the work's coat type.
  if (!core::IsCoatFree(r.coat)) w.CoatType = r.coat;
  const int trials = static_cast<int>(r.trials.size());
  // The last trial becomes the current step, so that a correction works from it; -1 means there is
  // no trial.
  core::CurrentHistoryStep = trials > 0 ? trials - 1 : -1;
  w.TargetSpectra = r.target;
  std::copy(std::begin(r.target_texture), std::end(r.target_texture), w.TextureValues);
  for (int m = 0; m < trials; ++m) {
    const TrialImport& t = r.trials[m];
    core::HistoryRecord& h = core::HistoryTable[m];
    h.TrialSpectra = t.spectra;
    std::copy(std::begin(t.texture), std::end(t.texture), h.TextureValues);
    h.Formula = t.formula;
    std::copy(std::begin(t.additive_ids), std::end(t.additive_ids), h.ExtraIds);
    std::copy(std::begin(t.additive_amounts), std::end(t.additive_amounts), h.ExtraAmounts);
    if (r.totals_row)
      for (int layer = 0; layer < 2; ++layer)
        core::TrialLayerTotals(h, w.CoatType, layer)[0] = t.totals[layer].value_or(0.0);
    // The work has one batch quantity for all its trials, so the last trial that gives one
    // decides: 50 on the first and 80 on the second leaves 80.
    if (t.batch) database::WorkBatchQuantity(w) = *t.batch;
  }
  if (trials > 0) {
    core::HistoryRecord& last = core::HistoryTable[trials - 1];
    last.TrialKind = 2;  // made by a calculation: the next trial corrects it
    core::TrialMeasuredMark(last) = 1;
  }
  platform::text::CopyToField(r.header3, w.HeaderText3);
  platform::text::CopyToField(r.header4, w.HeaderText4);
  platform::text::CopyToField(r.header2, w.HeaderText2);
  // Runs once all totals are in place, as it divides by them.
  for (int m = 0; m < trials; ++m) AmountsToPercent(core::HistoryTable[m], w.CoatType);
  ApplyJobOption(w, r.option);

  const int G = Geometries();
  std::array<core::ColourTriple, 10> target{};
  for (int g = 0; g < G; ++g) target[g] = Lab(w.TargetSpectra[g]);
  for (int step = 0; step < core::kHistorySteps; ++step) {
    core::HistoryRecord& h = core::HistoryTable[step];
    // A zero first reflectance marks an unused step. The trials fill the table from step 0 without
    // gaps, so the rest is unused as well.
    if (h.TrialSpectra[0][0] == 0.0) break;
    for (int g = 0; g < G; ++g) {
      const core::ColourTriple lab = Lab(h.TrialSpectra[g]);
      // Differences are trial minus target: L 52 against a target of 50 is stored as +2. Entry 3
      // holds the total colour difference.
      for (int c = 0; c < 3; ++c) h.ColourValues[g][c] = lab[c] - target[g][c];
      h.ColourValues[g][3] = core::DeltaEab(lab, target[g]);
    }
    // Writes the step out for this work; the loop reaches just the steps that hold a trial.
    core::AccessHistoryData(work, step, core::kHistoryWrite);
  }
  core::AccessTargetData(work, core::kTargetWrite);
  window.LoadSampleImages(0);
  window.LoadSampleImages(2);
  window.Repaint();
  // Until a worker sets its own status; the poll passes over it.
  core::CalcProgressBlock.CalcStatus.store(2, std::memory_order_release);
}

// ---- The answer.

struct Result {
  // The pointers refer to records in the history or output table and own nothing, so a Result must
  // be used up before those tables change.
  const core::AngleSpectra* spectra;
  const float* texture;
  const core::GroupedFormula* formula;
  const std::int16_t* additive_ids;
  const float* additive_amounts;
  // What 100 percent of each layer weighs: an amount is written as percent * factor / 100.
  double factors[2];
  std::string label;
};

void Append(core::FieldList& row, std::string text) { row.push_back(std::move(text)); }
void AppendEmpty(core::FieldList& row, int n) {
  for (int i = 0; i < n; ++i) row.emplace_back();
}

std::string ShortName(int category, int id) {
  if (id < 0 || id >= core::kColorantSlots) return {};
  // The first five characters with the padding removed, so a name " 123 White" is written as
  // "123".
  return core::TrimText(platform::text::FromField(core::ColorantName[category][id]).substr(0, 5));
}

// Fills six fields, used slot or not, so that later results stay in line. 25 percent with a factor
// of 200 is written as 50.00.
void AppendColorant(core::FieldList& row, int category, int id, double amount, double factor) {
  if (id < 0) {
    AppendEmpty(row, 6);
    return;
  }
  Append(row, ShortName(category, id));
  Append(row, Format("%5.2f", amount * factor / 100.0));
  AppendEmpty(row, 4);
}

// Adds one result to the right of what the rows already hold, so results must be appended in their
// order. The label, texture, colorant, totals and batch rows grow by six fields, the spectrum and
// colour rows by G; the columns line up when six geometries are measured.
void AppendResult(DelimitedTable& rows, const Result& r, int coat) {
  const int G = Geometries();
  const int B = Bands();
  core::FieldList& label = rows[comm::kLabelRow];
  Append(label, r.label);
  AppendEmpty(label, 5);
  // The next four rows get fixed text for six geometries, whatever the measure settings say.
  for (int i = 0; i < 6; ++i) Append(rows[12], "-45");
  for (int i = 0; i < 6; ++i) Append(rows[13], "0");
  for (const char* angle : {"60", "30", "20", "0", "-30", "-65"}) Append(rows[14], angle);
  for (int i = 0; i < 6; ++i) Append(rows[15], "0");
  for (int b = 0; b < B; ++b)
    for (int g = 0; g < G; ++g) Append(rows[comm::kFirstSpectrumRow + b], Format("%5.2f", (*r.spectra)[g][b] * 100.0));
  // Worked out from the reflectances under the same illuminant and observer as the imported
  // trials, so the figures can be compared.
  for (int g = 0; g < G; ++g) {
    const core::ColourTriple lab = Lab((*r.spectra)[g]);
    for (int c = 0; c < 3; ++c) Append(rows[comm::kLightnessRow + c], Format("%5.2f", lab[c]));
  }
  constexpr int kTextureEntry[3] = {core::kTextureSi15, core::kTextureSa15, core::kTextureSg15};
  for (int k = 0; k < 3; ++k) {
    for (int a = 0; a < 3; ++a) Append(rows[comm::kSiRow + k], Format("%5.2f", r.texture[kTextureEntry[k] + 3 * a]));
    AppendEmpty(rows[comm::kSiRow + k], 3);
  }
  Append(rows[comm::kGRow], Format("%5.2f", r.texture[core::kTextureG]));
  AppendEmpty(rows[comm::kGRow], 5);
  auto factor = [&](int layer) { return r.factors[layer]; };
  // Each slot takes the factor of the layer it lies in, which depends on the coat type.
  for (int s = 0; s < 6; ++s)
    AppendColorant(rows[comm::kFirstAbsorptionRow + s], core::kAbsorption, r.formula->Ids[s], r.formula->Amounts[s],
                   factor(core::TrialSlotLayer(coat, s)));
  for (int s = 0; s < 3; ++s) {
    const int m = core::kMetallicSlot0 + s, p = core::kPearlSlot0 + s, f = core::kFlopSlot0 + s;
    AppendColorant(rows[comm::kFirstMetallicRow + s], core::kMetallic, r.formula->Ids[m], r.formula->Amounts[m],
                   factor(core::TrialSlotLayer(coat, m)));
    AppendColorant(rows[comm::kFirstPearlRow + s], core::kPearl, r.formula->Ids[p], r.formula->Amounts[p],
                   factor(core::TrialSlotLayer(coat, p)));
    AppendColorant(rows[comm::kFirstFlopRow + s], core::kFlopControl, r.formula->Ids[f], r.formula->Amounts[f],
                   factor(core::TrialSlotLayer(coat, f)));
  }
  int first_additive = -1;
  // The answer has one row for additives, after the three flop rows, so just the first used entry
  // is written. Entries 0 to 4 take the first layer's factor, later ones the second's.
  for (int k = 0; k < core::kExtraMaterials && first_additive < 0; ++k)
    if (r.additive_ids[k] >= 0) first_additive = k;
  if (first_additive < 0)
    AppendEmpty(rows[comm::kFirstFlopRow + 3], 6);
  else
    AppendColorant(rows[comm::kFirstFlopRow + 3], core::kFlopControl, r.additive_ids[first_additive],
                   r.additive_amounts[first_additive], factor(first_additive < 5 ? 0 : 1));
  core::FieldList& totals = rows[comm::kTotalsRow];
  // The empty field lies under the colorant names, which puts the factors under and beside the
  // amounts. Both branches below fill one field, so the row always grows by six.
  AppendEmpty(totals, 1);
  Append(totals, Format("%5.2f", r.factors[0]));
  // Every type past the one-layer grouped ones has a second factor.
  if (core::IsLayeredGrouped(coat) || core::IsSlotCoatType(coat))
    Append(totals, Format("%5.2f", r.factors[1]));
  else
    AppendEmpty(totals, 1);
  AppendEmpty(totals, 3);
  core::FieldList& batch = rows[comm::kBatchRow];
  AppendEmpty(batch, 1);
  Append(batch, Format("%5.2f", database::WorkBatchQuantity(core::WorkTable[core::CurrentWork])));
  AppendEmpty(batch, 4);
}

// Without a total the factor is 100, so the percentages are written unchanged.
double Factor(double total) { return total > 0.0 ? total : 100.0; }

// The candidates the table holds from its start: rows with a formula or a prediction.
int HeldCandidates() {
  // Counts what the current table holds, whoever put it there. It is the result of this request
  // only because ImportRequest emptied the table beforehand.
  int n = 0;
  while (n < core::kOutputCount) {
    const core::OutputRecord& o = core::OutputTable[n];
    const bool formula =
        std::any_of(std::begin(o.Formula.Ids), std::end(o.Formula.Ids), [](int id) { return id >= 0; });
    if (!formula && o.PredictedSpectra[0][0] == 0.0) break;
    ++n;
  }
  return n;
}

void AppendResults(DelimitedTable& rows, int kind) {
  const int coat = core::WorkTable[core::CurrentWork].CoatType;
  if (kind == comm::kCorrectNextTrial) {
    // The corrected trial is the current step, which NextTrial and the collected run have settled
    // by now. Step 0 is labelled "F", step 2 "C2".
    const int t = core::CurrentHistoryStep;
    if (t < 0 || t >= core::kHistorySteps) return;
    core::HistoryRecord& h = core::HistoryTable[t];
    Result r{
        &h.TrialSpectra, h.TextureValues, &h.Formula, h.ExtraIds, h.ExtraAmounts, {}, t == 0 ? "F" : Format("C%d", t)};
    r.factors[0] = Factor(core::TrialLayerTotals(h, coat, 0)[0]);
    r.factors[1] = Factor(core::TrialLayerTotals(h, coat, 1)[0]);
    AppendResult(rows, r, coat);
    return;
  }
  // Candidates have no layer totals of their own here, so both layers are scaled to the work's
  // batch quantity, or to 100 when it has none.
  const double batch = Factor(database::WorkBatchQuantity(core::WorkTable[core::CurrentWork]));
  const int n = std::min(HeldCandidates(), comm::kMaxResults);
  for (int k = 0; k < n; ++k) {
    core::OutputRecord& o = core::OutputTable[k];
    Result r{&o.PredictedSpectra,
             o.TextureValues,
             &o.Formula,
             o.ExtraIds,
             o.ExtraAmounts,
             {batch, batch},
             Format("CANDIDATE NO:%02d", k + 1)};
    AppendResult(rows, r, coat);
  }
}

// Written whole by a temporary file and a rename: the other program, which reads the answer
// once it is there, never reads half of one, and an answer beside a request's mark is whole.
void WriteAnswer(const std::string& path, DelimitedTable& rows, std::string_view code) {
  // Refused requests are answered too, and their rows may be too few or missing. The table is
  // widened just enough to hold the result code.
  if (rows.size() <= static_cast<std::size_t>(comm::kResultRow)) rows.resize(comm::kResultRow + 1);
  core::FieldList& result = rows[comm::kResultRow];
  if (result.size() < 2) result.resize(2);
  result[1] = std::string(code);
  platform::fs::WriteFileAtomically(path, core::JoinDelimitedTable(rows, ','));
}

// Requests that a kill cut off between their take and their answer, found at the first tick
// that serves the folder: answered "2" (the wait for them failed) with their rows, unless
// their own answer was written (the old answer of a name goes before its mark is made).
void AnswerCutOffRequests(const std::filesystem::path& input, const std::filesystem::path& output) {
  for (const platform::fs::PeerEntry& mark : platform::fs::ListPeerFolder(input, platform::fs::TakenName("*.csv"))) {
    const std::string name = platform::fs::NameOfTaken(mark.name);
    // Only what this program made: a regular file named after a request it could take.
    if (!mark.regular || !platform::fs::IsPeerName(name) || !platform::fs::WildcardMatch("*.csv", name)) continue;
    const std::string answer_path = (output / name).string();
    // If the answer exists, the request was finished and just its mark was left behind.
    if (!platform::fs::FileExists(answer_path)) {
      // A mark that cannot be read is still answered, with no rows but the result code.
      const platform::fs::PeerRead read = platform::fs::ReadPeerFile(input / mark.name, comm::kRequestBytesMax);
      DelimitedTable rows =
          read.result == platform::fs::PeerOpen::kOpened
              ? SplitRequestText(std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()))
              : DelimitedTable();
      WriteAnswer(answer_path, rows, comm::kRejected);
    }
    // Last on purpose: a stop before this line leaves a mark whose answer exists, and the next
    // pass simply removes it.
    platform::fs::RemoveHostFile(input / mark.name);
  }
}

// A file that is no request ("2", without its rows) moved out of the pattern's way, so that
// it is not taken first at every tick ahead of the requests behind it.
void SetAside(platform::fs::PeerIntake& intake, const std::filesystem::path& folder, const std::string& name,
              const std::string& answer_path) {
  DelimitedTable none;
  WriteAnswer(answer_path, none, comm::kRejected);
  intake.Forget(name);
  std::error_code ec;
  // Three attempts in turn: rename, delete, and if neither works tell the intake to pass the name
  // over. A directory with content, for one, cannot be deleted by remove.
  std::filesystem::rename(folder / name, folder / (name + comm::kRejectedSuffix), ec);
  if (!ec) return;
  if (std::filesystem::remove(folder / name, ec) && !ec) return;
  intake.PassOver(name);
}

// Runs what the request asks for; the result code.
std::string_view RunRequest(StandardWindowAccess& window, int kind) {
  switch (kind) {
    case comm::kNoKind:
      return comm::kDone;
    case comm::kSearch:
      // A negative return is a refusal; zero or more counts as done. The search has finished when
      // the call returns, so there is no worker to wait for.
      return SearchFromMainWindow(window) >= 0 ? comm::kDone : comm::kRejected;
    case comm::kSearchAndCorrect:
      if (!SearchAndCorrectionFromMainWindow(window)) return comm::kRejected;
      break;
    case comm::kCorrectNextTrial:
    case comm::kCalculate: {
      // Moves on to the step that is to hold the correction. ParseRequest allows one trial fewer
      // for this kind so that such a step is left.
      if (kind == comm::kCorrectNextTrial) window.NextTrial();
      // A request calculates its own work only, whatever multi-sequence selection is set.
      const int multi = core::MultiSequenceMode;
      core::MultiSequenceMode = 0;
      window.Calc().OnCalculation(core::CurrentWork);
      core::MultiSequenceMode = multi;
      // A calculation computed at once leaves its candidate in the cleared work.
      if (!window.Calc().Active())
        return kind == comm::kCalculate && HeldCandidates() > 0 ? comm::kDone : comm::kRejected;
      break;
    }
    default:
      return comm::kRejected;
  }
  // A time-out or failure returns before OnTimer below, so the run is not collected here and the
  // answer carries the code without results.
  switch (window.WaitForWorker(comm::kWaitMs)) {
    case WorkerWait::kTimedOut:
      return comm::kTimedOut;
    case WorkerWait::kFailed:
      return comm::kRejected;
    case WorkerWait::kEnded:
      break;
  }
  // Read before OnTimer, so the result code rests on the worker's own status and not on what
  // collecting the run may set.
  const int status = core::CalcProgressBlock.CalcStatus.load(std::memory_order_acquire);
  // Collected now, so the answer holds what the run stored (the corrected trial among it).
  window.Calc().OnTimer();
  return status == core::kCalcDone ? comm::kDone : comm::kRejected;
}

}  // namespace

// Brings a code to the form in which colorant names begin: "3123" loses its leading 3 and becomes
// " 123", as does "123". "4123" and "12" stay as they are.
std::string NormaliseColorantCode(std::string_view code) {
  std::string c = core::TrimText(code);
  if (c.size() == 4 && c[0] == '3') c.erase(0, 1);
  if (c.size() == 3) c.insert(c.begin(), ' ');
  return c;
}

// The match is exact, including case; anything else gives kCoatFree, which ParseRequest reports as
// an unknown code.
int RequestCoatType(std::string_view code) {
  if (code == "1S" || code == "2S") return 3;
  if (code == "2MP") return 0;
  if (code == "3P") return 4;
  if (code == "3C") return 6;
  return core::kCoatFree;
}

// A trial run of the checks: the parsed request is thrown away and nothing is stored. An empty
// result means the request is valid, otherwise it is the first error found.
std::string CheckCommunicationRequest(const DelimitedTable& rows) {
  Request r;
  std::string error;
  ParseRequest(rows, r, error);
  return error;
}

WorkerWait WaitForCalcWorker(int timeout_ms) {
  const std::uint32_t start = platform::thread::TickCount();
  while (calc::CalcWorkerRunning()) {
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 is
    // 32 ms.
    if (platform::thread::TickCount() - start >= static_cast<std::uint32_t>(timeout_ms)) return WorkerWait::kTimedOut;
    platform::thread::SleepMs(10);
  }
  calc::WaitCalcWorker();
  return WorkerWait::kEnded;
}

void RunCommunicationFolderTick(StandardWindowAccess& window) {
  if (!window.CommunicationFolderEnabled()) return;
  ProcessCommunicationFolder(window);
}

core::DelimitedTable SplitRequestText(std::string_view text) {
  DelimitedTable rows;
  // Blank lines inside the text still give a row, which keeps row numbers equal to the file's
  // lines. A newline at the very end adds none, and empty text gives no rows at all. Both LF and
  // CRLF line ends are accepted.
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    core::FieldList fields;
    core::SplitDelimitedLine(line, ',', fields, false);
    rows.push_back(std::move(fields));
  }
  return rows;
}

platform::fs::PeerIntake& CommunicationIntake() {
  // One intake lasts for the whole run, as it has to remember the folder watch and the names
  // passed over from tick to tick.
  static platform::fs::PeerIntake intake;
  return intake;
}

void ProcessCommunicationFolder(StandardWindowAccess& window) {
  // A request waits while the window is busy; it is taken on a later tick.
  if (window.Gate().Busy()) return;
  // The names are the other program's: joined to the mapped folders as they stand.
  const std::filesystem::path input = platform::fs::HostPath(window.CommunicationInputFolder());
  const std::filesystem::path output = platform::fs::HostPath(window.CommunicationOutputFolder());
  platform::fs::PeerIntake& intake = CommunicationIntake();
  intake.TakeNews();
  // True at the first tick and again when the input folder has changed. Old marks are dealt with
  // here, before this tick makes a mark of its own, so a request in progress is not taken for a
  // cut-off one.
  if (!intake.watch().Watching() || intake.watch().folder() != input.string()) {
    intake.Watch(platform::fs::FolderWatch(input.string()));
    intake.ForgetNews();
    AnswerCutOffRequests(input, output);
  }
  // Entries that are set aside, gone or unreadable let the loop go on; the first file actually
  // taken ends it. So at most one request is carried out per tick and the others wait.
  for (const platform::fs::PeerEntry& file : intake.Complete(
           platform::fs::ListPeerFolder(input, "*.csv"), [](const platform::fs::PeerEntry& f) { return !f.regular; })) {
    const std::string answer_path = (output / file.name).string();
    if (!file.regular) {
      SetAside(intake, input, file.name, answer_path);
      continue;
    }
    const platform::fs::PeerRead read = platform::fs::ReadPeerFile(input / file.name, comm::kRequestBytesMax);
    if (read.result == platform::fs::PeerOpen::kGone) {
      intake.Forget(file.name);
      continue;
    }
    // Still in the other program's hands (its rights): tried again at a later tick, unanswered.
    if (read.result == platform::fs::PeerOpen::kUnreadable) continue;
    // read.more means the file is larger than kRequestBytesMax and was read only in part, so it
    // cannot be judged as a request.
    if (read.result == platform::fs::PeerOpen::kNotRegular || read.more) {
      SetAside(intake, input, file.name, answer_path);
      continue;
    }
    DelimitedTable rows =
        SplitRequestText(std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()));
    Request request;
    std::string error;
    // Checked completely before the work is touched: a faulty request is still taken and answered,
    // but changes nothing in the tables.
    const bool valid = !rows.empty() && ParseRequest(rows, request, error);
    // Taken. A request that is answered is renamed to its mark, on disk before anything of the
    // work changes and removed once its answer is written, so that a kill in between leaves a
    // request the next start answers; its old answer goes first, so an answer beside a mark
    // is always the request's own. Left in place, a request would be carried out again at
    // every tick.
    intake.Forget(file.name);
    // An empty file gets no answer, nor does a valid store-only request. A store-only request that
    // fails its checks is answered with the refusal.
    const bool answers = !rows.empty() && !(valid && request.kind == comm::kStoreOnly);
    if (answers) platform::fs::DeleteFile(answer_path);
    const std::filesystem::path mark = input / platform::fs::TakenName(file.name);
    const bool marked = answers && platform::fs::RenameHostDurably(input / file.name, mark);
    // Without a mark the file must still leave the pattern: it is deleted, failing that renamed to
    // ".done", and failing that passed over by name. The order of the conditions is the order of
    // the attempts.
    if (!marked && !platform::fs::RemoveHostFile(input / file.name) &&
        !platform::fs::RenameHostDurably(input / file.name, input / (file.name + ".done")))
      intake.PassOver(file.name);
    const auto answer = [&](std::string_view code) {
      WriteAnswer(answer_path, rows, code);
      if (marked) platform::fs::RemoveHostFile(mark);
    };
    if (rows.empty()) return;
    if (!valid) {
      answer(comm::kRejected);
      return;
    }
    // The request runs to its end inside this tick; no other handler runs meanwhile.
    ImportRequest(window, request);
    if (request.kind == comm::kStoreOnly) {
      window.Repaint();
      return;
    }
    const std::string_view code = RunRequest(window, request.kind);
    // Any other code sends back the request's rows with the code alone.
    if (code == comm::kDone) AppendResults(rows, request.kind);
    answer(code);
    window.Repaint();
    return;
  }
}

void ClearCurrentWork(StandardWindowAccess& window) {
  // Clamped because the value indexes the work table and names the stored files.
  const int work = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  core::ClearWorkSlot(work);
  core::ClearTargetData(1);
  core::ClearOutputData(0);
  core::ClearOutputData(1);
  core::ClearHistoryData(0);
  core::ClearHistoryData(1);
  // The order matters: the default target record is read first, then written as this work's
  // target, then read back, so that memory and store agree.
  core::AccessDefaultTargetRecord(core::kDefaultTargetRead);
  core::AccessTargetData(work, core::kTargetWriteBuffers);
  core::AccessTargetData(work, core::kTargetRead);

  // The views of the current measure type decide which image files are looked for.
  const std::vector<int> views = core::MeasureTypeKinds(core::MeasureConditions.MeasureType);
  auto remove_images = [&](int part, int index) {
    for (int view : views) {
      const std::string path = core::BuildSampleImagePath(core::kImageSourceWork, part, work, index, 0, view);
      if (!path.empty()) platform::fs::DeleteFile(path);
    }
  };
  // Part 0 is the work's single target image, part 1 is numbered by output and part 2 by history
  // step.
  remove_images(0, 0);
  core::AccessOutputData(work, core::kOutputWriteAll, 0);
  for (int k = 0; k < core::kOutputCount; ++k) remove_images(1, k);
  for (int step = 0; step < core::kHistorySteps; ++step) {
    // The history was cleared above, so this overwrites each stored step with an empty one;
    // otherwise the old trials would come back when the work is next loaded.
    core::AccessHistoryData(work, step, core::kHistoryWrite);
    remove_images(2, step);
  }
  // No trial is current any more. ImportRequest sets the step again after this call, so it must
  // not do so before.
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 0;
  window.DropSampleImages();
  window.RedrawPanels();
}

}  // namespace app
