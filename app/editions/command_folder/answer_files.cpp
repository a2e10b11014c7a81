/*
 * Writes a work's readings, target, trials and match candidates as TAB-separated tables, with
 * flake bitmaps beside them. Apart from the instrument readings, which are passed in, the data
 * comes from the global record tables, so those must hold the current work before a result file is
 * written. The work list instead steps CurrentWork through the works, calls the given load
 * function for each and restores the first state at the end. A table is built in memory at fixed
 * row positions and written in one atomic step; in the result and reading files this comes after
 * the pictures.
 */
#include "app/editions/command_folder/answer_files.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/colour/tristimulus.h"
#include "core/data/formula_types.h"
#include "core/data/settings_block.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "database/exchange/export_support.h"
#include "database/exchange/formula_csv_export.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/match_grades.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace app::vld {

namespace {

using platform::text::Format;
using platform::text::FromField;

constexpr std::size_t kM1CellMax = 31;
constexpr std::size_t kResultCellMax = 127;
constexpr int kAngles[3] = {0, 2, 4};  // reported as 15, 45 and 105 degrees
constexpr const char* kAngleLabels[3] = {"15", "45", "105"};

// Only the first band of the first geometry is looked at, and exactly 0 means that there is no
// sample.
bool IsEmpty(const core::AngleSpectra& s) { return s[0][0] == 0.0; }

// The edition's band count is that of the settings' measuring range: the instrument's.
int Bands() { return std::clamp(core::MeasureConditions.InstrumentBandCount, 0, 31); }

std::string Cut(std::string text, std::size_t max) {
  text.resize(platform::text::FitOnBoundary(text, max));
  return text;
}

// A table of rows of equal width; a line is every cell followed by a TAB, then CR LF.
class Table {
 public:
  Table(int rows, int columns, std::size_t cell_max)
      : cells_(static_cast<std::size_t>(rows), std::vector<std::string>(static_cast<std::size_t>(columns))),
        cell_max_(cell_max) {}
  void Set(int row, int column, std::string text) {
    // A cell outside the table is dropped silently, so a wrong row or column in a caller shows up
    // as missing text and not as an error.
    if (row < 0 || row >= Rows() || column < 0 || column >= static_cast<int>(cells_[0].size())) return;
    cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = Cut(std::move(text), cell_max_);
  }
  // A row written as it stands instead of as cells (the "Comment" row).
  void SetLine(int row, std::string line) { lines_.emplace_back(row, std::move(line)); }
  int Rows() const { return static_cast<int>(cells_.size()); }
  std::string Text() const {
    std::string out;
    for (int r = 0; r < Rows(); ++r) {
      const auto special = std::find_if(lines_.begin(), lines_.end(), [r](const auto& l) { return l.first == r; });
      if (special != lines_.end()) {
        out += special->second;
        continue;
      }
      // Empty cells still give their TAB, so every line made of cells has the same number of
      // columns and a reader can count on positions.
      for (const std::string& cell : cells_[static_cast<std::size_t>(r)]) out += cell + "\t";
      out += "\r\n";
    }
    return out;
  }

 private:
  std::vector<std::vector<std::string>> cells_;
  std::vector<std::pair<int, std::string>> lines_;
  std::size_t cell_max_;
};

bool WriteTable(const std::string& path, const Table& table) {
  // The folder is the path up to and including its last separator: "out/M3_007.txt" gives "out/".
  platform::fs::CreateFolder(path.substr(0, path.find_last_of("\\/") + 1));
  return platform::fs::WriteFileAtomically(path, table.Text());
}

// Band rows, then L*, a*, b*, of one sample in three columns from `column`.
void SampleRows(Table& t, int first_row, int column, const core::AngleSpectra& s, bool reflectance, bool lab) {
  const int bands = Bands();
  if (reflectance)
    for (int b = 0; b < bands; ++b)
      for (int a = 0; a < 3; ++a)
        t.Set(first_row + b, column + a,
              Format("%7.3f", 100.0 * s[static_cast<std::size_t>(kAngles[a])][static_cast<std::size_t>(b)]));
  if (lab)
    for (int a = 0; a < 3; ++a) {
      // The colour is worked out from the curve itself, not from the rounded percentages in the
      // rows above. Its three rows follow directly after the last band, so their position moves
      // with the band count.
      const core::ColourTriple v = core::SpectrumToLab(s[static_cast<std::size_t>(kAngles[a])]);
      for (int c = 0; c < 3; ++c)
        t.Set(first_row + bands + c, column + a, Format("%8.3f", v[static_cast<std::size_t>(c)]));
    }
}

// The coat kinds with a formula layout: their letter, and which grouped slots and additives
// fill the base rows and which the top rows (then the balance line).
struct CoatLayout {
  int coat_type;
  const char* letter;
  bool additives;
  // Plain function pointers, which the lambdas below convert to because they capture nothing. A
  // slot that neither function accepts is not listed at all.
  bool (*base)(int slot);
  bool (*top)(int slot);
};

// The limits are positions counted from 1, both included, while slots count from 0: Absorption(s,
// 5, 6) accepts slots 4 and 5. Flop counts in the same way from its first slot.
constexpr bool Absorption(int s, int from, int to) { return s >= from - 1 && s <= to - 1; }
constexpr bool Metallic(int s) { return s >= core::kMetallicSlot0 && s < core::kPearlSlot0; }
constexpr bool Pearl(int s) { return s >= core::kPearlSlot0 && s < core::kFlopSlot0; }
constexpr bool Flop(int s, int from, int to) {
  return s >= core::kFlopSlot0 + from - 1 && s <= core::kFlopSlot0 + to - 1;
}

// Types 0 and 3 have one layer, so their top function accepts nothing and no balance line is
// written. Types 4 and 6 split the absorption slots alike, but metallic and pearl slots belong to
// the top in 4 and to the base in 6. Coat types not listed here get no letter and no formula.
constexpr CoatLayout kLayouts[] = {
    {0, "M", true, [](int) { return true; }, [](int) { return false; }},
    {3, "S", true, [](int s) { return Absorption(s, 1, 6) || Flop(s, 1, 1); }, [](int) { return false; }},
    {4, "P", false, [](int s) { return Absorption(s, 1, 4) || Flop(s, 1, 1); },
     [](int s) { return Absorption(s, 5, 6) || Metallic(s) || Pearl(s) || Flop(s, 2, 3); }},
    {6, "C", false, [](int s) { return Absorption(s, 1, 4) || Metallic(s) || Pearl(s) || Flop(s, 1, 2); },
     [](int s) { return Absorption(s, 5, 6) || Flop(s, 3, 3); }},
};

const CoatLayout* LayoutOf(int coat_type) {
  for (const CoatLayout& l : kLayouts)
    if (l.coat_type == coat_type) return &l;
  return nullptr;
}

// Relies on the slot groups following each other as absorption, metallic, pearl and flop. The
// result is the first index into ColorantName.
int CategoryOfSlot(int s) {
  return s < core::kMetallicSlot0 ? 0 : s < core::kPearlSlot0 ? 1 : s < core::kFlopSlot0 ? 2 : 3;
}

std::string ColorantNameOf(int category, int id) {
  if (id < 0 || id >= core::kColorantSlots) return {};
  return FromField(core::ColorantName[category][id]);
}

// Borrowed pointers that let trial and candidate records share one formula writer. Both arrays
// must have kExtraMaterials entries.
struct FormulaSource {
  const core::GroupedFormula* formula;
  const std::int16_t* extra_ids;
  const float* extra_amounts;
};

// The formula lines of one column: base rows from `base_row` (twelve, running on into the
// top rows for a long one-layer formula), top rows from `top_row` with the balance line.
// Lines stop at the ninth top row: the rows below carry the car maker, codes, notes and grades
// in the same cells, and a formula line there would be overwritten by them or read as one of
// them by the program that takes the file. Only a one-layer formula of over 21 lines meets it.
void FormulaBlock(Table& t, int base_row, int top_row, int column, const CoatLayout* layout, const FormulaSource& f,
                  int paint_line) {
  if (layout == nullptr) return;
  const int last_row = top_row + 8;
  int row = base_row;
  // The cursor is passed by reference because base and top rows each have their own. A line past
  // the limit is dropped and the cursor stays where it is.
  auto line = [&](int& at, const std::string& name, double amount) {
    if (at > last_row) return;
    t.Set(at, column, name);
    t.Set(at, column + 1, Format("%8.3f", amount));
    ++at;
  };
  for (int s = 0; s < core::kGroupedSlots; ++s)
    if (layout->base(s) && f.formula->Ids[s] != -1)
      line(row, ColorantNameOf(CategoryOfSlot(s), f.formula->Ids[s]), f.formula->Amounts[s]);
  if (layout->additives)
    for (int e = 0; e < core::kExtraMaterials; ++e)
      if (f.extra_ids[e] != -1) line(row, ColorantNameOf(3, f.extra_ids[e]), f.extra_amounts[e]);
  int top = top_row;
  double sum = 0.0;
  bool layered = false;
  for (int s = 0; s < core::kGroupedSlots; ++s)
    if (layout->top(s)) {
      // Set before the empty check, so a layered coat with no top colorant still gets its balance
      // line, with 100.000.
      layered = true;
      if (f.formula->Ids[s] == -1) continue;
      line(top, ColorantNameOf(CategoryOfSlot(s), f.formula->Ids[s]), f.formula->Amounts[s]);
      sum += f.formula->Amounts[s];
    }
  // The balance fills the top layer up to 100: colorants of 60 and 20 leave a line of 20.000. The
  // margin of 0.02 keeps rounding in the percentages from producing a line of nearly nothing.
  if (layered && sum < 99.98) line(top, std::string(BalanceColorantCode(paint_line)), 100.0 - sum);
}

// The M3 and M4 table. `history` chooses history steps 0..2 for the columns.
struct ResultKind {
  bool history = false;
  // Changes only how the Comment row is filled.
  bool m4 = false;
};

const core::AngleSpectra& ColumnSpectra(bool history, int c) {
  return history ? core::HistoryTable[c].TrialSpectra : core::OutputTable[c].PredictedSpectra;
}

Table ResultTable(const CommandFields& fields, int paint_line, ResultKind kind) {
  const int bands = Bands();
  // Four heading rows, the bands and three colour rows come before the formula. With 31 bands it
  // starts at row 38.
  const int f0 = 7 + bands;
  // The 30 rows are 12 base, 9 top and 9 further lines. The 13 columns are the label and three
  // angles for each of four samples: the target and C1 to C3.
  Table t(f0 + 30, 13, kResultCellMax);
  for (int i = 0; i < 3; ++i) t.Set(0, 1 + i, fields[i]);
  t.Set(0, 0, "Command");
  t.Set(1, 0, "Status");
  t.Set(1, 1, "Ok");
  t.Set(2, 1, "T");
  for (int c = 0; c < 3; ++c) t.Set(2, 4 + 3 * c, Format("C%d", c + 1));
  t.Set(3, 0, "Angle");
  for (int col = 0; col < 4; ++col)
    for (int a = 0; a < 3; ++a) t.Set(3, 1 + 3 * col + a, kAngleLabels[a]);
  for (int b = 0; b < bands; ++b) t.Set(4 + b, 0, Format("%3dnm", 400 + 10 * b));
  t.Set(4 + bands, 0, "L*");
  t.Set(5 + bands, 0, "a*");
  t.Set(6 + bands, 0, "b*");
  for (int r = 0; r < 12; ++r) t.Set(f0 + r, 0, Format("B%d", r + 1));
  for (int r = 0; r < 9; ++r) t.Set(f0 + 12 + r, 0, Format("U%d", r + 1));
  static constexpr const char* kLabels[9] = {"Car Makter", "Color Code", "CB Code", "Comment", "MP",
                                             "Coat Type",  "Si",         "Sa",      "IMP"};
  for (int r = 0; r < 9; ++r) t.Set(f0 + 21 + r, 0, kLabels[r]);

  const core::AngleSpectra& target = core::WorkTable[core::CurrentWork].TargetSpectra;
  // The target's reflectances are written even when it is empty, as 0.000, but its colour rows are
  // then left blank. An empty candidate or trial below gets no cells at all.
  SampleRows(t, 4, 1, target, true, !IsEmpty(target));
  for (int c = 0; c < 3; ++c) {
    const core::AngleSpectra& s = ColumnSpectra(kind.history, c);
    if (!IsEmpty(s)) SampleRows(t, 4, 4 + 3 * c, s, true, true);
  }

  // Clamped because CurrentOutput is used as an index here and may lie outside the table, for
  // instance when nothing is selected.
  const int shown = std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1);
  const int source = kind.history ? engine::kMatchSourceHistory : engine::kMatchSourceOutput;
  // Trials are laid out by the coat type of the shown candidate, so the history columns share one
  // layout. Candidates each use their own.
  const CoatLayout* shown_layout = LayoutOf(database::OutputCoatType(core::OutputTable[shown]));
  for (int c = 0; c < 3; ++c) {
    if (IsEmpty(ColumnSpectra(kind.history, c))) break;
    const int col = 4 + 3 * c;
    core::OutputRecord& output = core::OutputTable[c];
    const core::OutputRecord& texts = kind.history ? core::OutputTable[shown] : output;
    if (kind.history) {
      const core::HistoryRecord& h = core::HistoryTable[c];
      FormulaBlock(t, f0, f0 + 12, col, shown_layout, {&h.Formula, h.ExtraIds, h.ExtraAmounts}, paint_line);
    } else {
      FormulaBlock(t, f0, f0 + 12, col, LayoutOf(database::OutputCoatType(output)),
                   {&output.Formula, output.ExtraIds, output.ExtraAmounts}, paint_line);
    }
    t.Set(f0 + 21, col, FromField(texts.HeaderText3));
    t.Set(f0 + 22, col, FromField(texts.HeaderText2));
    t.Set(f0 + 23, col, FromField(texts.HeaderText4));
    t.Set(f0 + 25, col, Format("%d", engine::GradeColourMatch(1, source, c)));
    const CoatLayout* own = LayoutOf(database::OutputCoatType(output));
    t.Set(f0 + 26, col, own != nullptr ? own->letter : "");
    const float* tex = kind.history ? core::HistoryTable[c].TextureValues : output.TextureValues;
    t.Set(f0 + 27, col, Format("%6.1f", tex[core::kTextureSi15]));
    t.Set(f0 + 27, col + 1, Format("%6.1f", tex[core::kTextureSi45]));
    t.Set(f0 + 28, col, Format("%6.1f", tex[core::kTextureSa15]));
    t.Set(f0 + 28, col + 1, Format("%6.1f", tex[core::kTextureSa45]));
    t.Set(f0 + 29, col, Format("%d", engine::GradeTextureMatch(1, source, c)));
  }

  // Built as one line because the notes follow each other directly, in columns 1, 2 and 3, instead
  // of standing under their samples in columns 4, 7 and 10.
  std::string comment = "Comment\t";
  // SetLine does not cut, so each note is limited here to the width of a cell.
  auto note = [](const core::OutputRecord& o) { return Cut(FromField(o.Comment), kResultCellMax) + "\t"; };
  if (!kind.m4) {
    for (int c = 0; c < 3; ++c) comment += note(core::OutputTable[c]);
  } else if (kind.history) {
    comment += note(core::OutputTable[shown]);
  } else {
    for (int c = 0; c < 3 && !IsEmpty(core::OutputTable[c].PredictedSpectra); ++c)
      comment += note(core::OutputTable[c]);
  }
  t.SetLine(f0 + 24, comment + "\r\n");
  return t;
}

// Files count works from 1: CurrentWork 6 gives "007".
std::string WorkFileNumber() { return Format("%03d", core::CurrentWork + 1); }

}  // namespace

std::string_view BalanceColorantCode(int paint_line) {
  const std::string_view* codes = database::kBalanceComponentCodes;
  return paint_line == 1 ? codes[1] : paint_line == 2 || paint_line == 3 ? codes[2] : codes[0];
}

// The folder must end in a separator, since the name of the blank picture is appended directly.
// The writers below ignore the result, so a picture that fails does not stop the table.
int MakeColourImage(const std::string& folder, const core::AngleSpectra& spectra, const std::string& base) {
  return database::WriteFlakeBitmap(spectra, folder + "BLANK.bmp", base) ? 0 : -1;
}

int WriteWorkList(const std::string& folder, const std::function<void()>& load) {
  // The loop moves CurrentWork and lets load refill the record tables, so the caller's work is
  // remembered and loaded again at the end.
  const int remembered = core::CurrentWork;
  std::string text = "WorkList\r\nNO\tCT\tTC\tSC\tC1M\tC2M\tC3M\tSR1\tSR2\tSR3\tC1C\tC2C\tC3C\r\n";
  auto line = [&text](const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) text += fields[i] + (i + 1 < fields.size() ? "\t" : "\r\n");
  };
  for (int w = 0; w < core::kWorkCount; ++w) {
    core::CurrentWork = w;
    load();
    const core::WorkRecord& work = core::WorkTable[w];
    const bool target = !IsEmpty(work.TargetSpectra);
    std::vector<std::string> colour(13);
    colour[0] = Format("%d", w + 1);
    const CoatLayout* layout = LayoutOf(work.CoatType);
    colour[1] = layout != nullptr ? layout->letter : "";
    colour[2] = target ? "C" : "";
    colour[3] = IsEmpty(core::OutputTable[0].PredictedSpectra) ? "" : "C";
    for (int k = 0; k < 3; ++k) {
      const bool step = !IsEmpty(core::HistoryTable[k].TrialSpectra);
      const bool candidate = !IsEmpty(core::OutputTable[k].PredictedSpectra);
      colour[static_cast<std::size_t>(4 + k)] = step ? "C" : "";
      // A grade compares two samples, so the field stays blank unless both exist. Fields 7 to 9
      // grade the candidates and 10 to 12 the trials.
      if (target && candidate)
        colour[static_cast<std::size_t>(7 + k)] = Format("%d", engine::GradeColourMatch(1, 0, k));
      if (target && step) colour[static_cast<std::size_t>(10 + k)] = Format("%d", engine::GradeColourMatch(1, 1, k));
    }
    line(colour);
    std::vector<std::string> texture(6);
    for (int k = 0; k < 3; ++k) {
      // A first texture value of 0 means no texture was measured, and both sides need one for a
      // grade.
      if (work.TextureValues[0] != 0.0f && core::OutputTable[k].TextureValues[0] != 0.0f)
        texture[static_cast<std::size_t>(k)] = Format("%d", engine::GradeTextureMatch(1, 0, k));
      if (work.TextureValues[0] != 0.0f && core::HistoryTable[k].TextureValues[0] != 0.0f)
        texture[static_cast<std::size_t>(3 + k)] = Format("%d", engine::GradeTextureMatch(1, 1, k));
    }
    line(texture);
  }
  core::CurrentWork = remembered;
  load();
  platform::fs::CreateFolder(folder);
  return platform::fs::WriteFileAtomically(folder + "WorkList.txt", text) ? 0 : -1;
}

int WriteM1File(const std::string& folder, const InstrumentMemoryTable& memory, const CommandFields& fields, int last,
                int status) {
  // last is the index of the last reading wanted; n is the count. After the clamp at least one
  // reading is written, even if it is empty.
  last = std::clamp(last, 0, kMemoryReadings - 1);
  const int n = last + 1;
  const std::string work = WorkFileNumber();
  platform::fs::CreateFolder(folder);
  // The picture's name comes from the recognised sample code only.
  const std::string& sample = fields[3];
  const int k = FieldNumber(sample);
  // A code starting with T gives "T", and a number from 1 to 3 gives that number. Other text goes
  // through FileNameText because it becomes part of a path.
  const std::string code = sample.rfind('T', 0) == 0 ? "T"
                           : k >= 1 && k <= 3        ? Format("%d", k)
                                                     : database::FileNameText(sample.substr(0, 29));
  const bool all = fields[1].rfind('A', 0) == 0;
  for (int m = 0; m < n; ++m) {
    const MemoryReading& r = memory[static_cast<std::size_t>(m)];
    // Pictures end at the first empty reading, while the table below still has columns for all n.
    if (r.Empty()) break;
    MakeColourImage(
        folder, r.spectra,
        folder + (all ? Format("M1_%s_%d", work.c_str(), m + 1) : Format("M1_%s_%s", work.c_str(), code.c_str())));
  }

  const int bands = Bands();
  // Three heading rows, three colour rows and four rows for name, time and texture make up the 10
  // beside the bands.
  Table t(bands + 10, 3 * n + 1, kM1CellMax);
  t.Set(0, 0, "Command");
  for (int i = 0; i < 4; ++i) t.Set(0, 1 + i, fields[i]);
  t.Set(1, 0, "Status");
  // 999 is the code for success. Otherwise the cell holds the number of readings and the status,
  // such as "3-2".
  t.Set(1, 1, status == 999 ? std::string("Ok") : Format("%d-%d", n, status));
  t.Set(2, 0, "Angle");
  for (int b = 0; b < bands; ++b) t.Set(3 + b, 0, Format("%3dnm", 400 + 10 * b));
  t.Set(3 + bands, 0, "L*");
  t.Set(4 + bands, 0, "a*");
  t.Set(5 + bands, 0, "b*");
  t.Set(6 + bands, 0, "Name");
  t.Set(7 + bands, 0, "Date Time");
  t.Set(8 + bands, 0, "Si/Sa15");
  t.Set(9 + bands, 0, "Si/Sa45");
  for (int m = 0; m < n; ++m) {
    const MemoryReading& r = memory[static_cast<std::size_t>(m)];
    const int col = 3 * m + 1;
    for (int a = 0; a < 3; ++a) t.Set(2, col + a, kAngleLabels[a]);
    // An empty reading still gets its cells, all 0.000.
    if (r.Empty()) {
      for (int row = 3; row < 6 + bands; ++row)
        for (int a = 0; a < 3; ++a) t.Set(row, col + a, row < 3 + bands ? Format("%7.3f", 0.0) : Format("%8.3f", 0.0));
    } else {
      SampleRows(t, 3, col, r.spectra, true, true);
    }
    t.Set(6 + bands, col, r.name);
    t.Set(7 + bands, col + 1, r.date_time);
    // Each row belongs to one angle, with Si in the first column and Sa in the second. The result
    // table is arranged the other way, with a row for each quantity.
    t.Set(8 + bands, col, Format("%6.1f", r.texture[core::kTextureSi15]));
    t.Set(8 + bands, col + 1, Format("%6.1f", r.texture[core::kTextureSa15]));
    t.Set(9 + bands, col, Format("%6.1f", r.texture[core::kTextureSi45]));
    t.Set(9 + bands, col + 1, Format("%6.1f", r.texture[core::kTextureSa45]));
  }
  return WriteTable(folder + "M1_" + work + ".txt", t) ? 0 : -1;
}

int WriteM3File(const std::string& folder, const CommandFields& fields, int paint_line) {
  const std::string work = WorkFileNumber();
  platform::fs::CreateFolder(folder);
  MakeColourImage(folder, core::WorkTable[core::CurrentWork].TargetSpectra, folder + "M3_" + work + "_T");
  for (int c = 0; c < 3; ++c) {
    // Candidates are taken as filled from the front, so the first empty one ends the pictures, as
    // it ends the formula columns in the table.
    if (IsEmpty(core::OutputTable[c].PredictedSpectra)) break;
    MakeColourImage(folder, core::OutputTable[c].PredictedSpectra, folder + Format("M3_%s_A%d", work.c_str(), c + 1));
  }
  return WriteTable(folder + "M3_" + work + ".txt", ResultTable(fields, paint_line, {false, false})) ? 0 : -1;
}

int WriteM4File(const std::string& folder, const CommandFields& fields, int paint_line, std::string_view code) {
  // A step of -1 means that no trial is selected, and the candidates are written instead. The same
  // choice sets the picture letter, C for trials and A for candidates.
  const bool history = core::CurrentHistoryStep != -1;
  const int shown = history ? std::clamp(core::CurrentHistoryStep, 0, core::kHistorySteps - 1) : 0;
  // Checked before the folder is created, so a refused call leaves nothing behind.
  if (IsEmpty(ColumnSpectra(history, shown))) return -1;
  const std::string work = WorkFileNumber();
  platform::fs::CreateFolder(folder);
  MakeColourImage(folder, core::WorkTable[core::CurrentWork].TargetSpectra, folder + "M4_" + work + "_T");
  for (int c = 0; c < 3; ++c) {
    const core::AngleSpectra& s = ColumnSpectra(history, c);
    if (IsEmpty(s)) continue;
    MakeColourImage(folder, s, folder + Format("M4_%s_%s%d", work.c_str(), history ? "C" : "A", c + 1));
  }
  // A string_view need not end in a zero byte, so its length is passed along with the pointer.
  const std::string name = Format("M4_%s_%.*s.txt", work.c_str(), static_cast<int>(code.size()), code.data());
  return WriteTable(folder + name, ResultTable(fields, paint_line, {history, true})) ? 0 : -1;
}

}  // namespace app::vld
