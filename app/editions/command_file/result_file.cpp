/*
 * Turns candidates and history steps from the global tables into text records and writes them as
 * the result file of the current command. A Source gathers pointers to one candidate or step, so
 * both kinds pass through the same line builders: colour and texture lines first, then the formula
 * lines that suit the coat type. Record collects the lines within its limits and appends them to
 * one string, which Write stores in a single call. Nothing is written until that string is
 * complete.
 */
#include "app/editions/command_file/result_file.h"

#include <span>
#include <string_view>
#include <vector>

#include "app/editions/command_file/command_protocol.h"
#include "core/colour/cielab.h"
#include "core/colour/colour_types.h"
#include "core/colour/tristimulus.h"
#include "core/data/formula_types.h"
#include "core/data/settings_block.h"
#include "core/data/state/command_loop.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "database/store/trial_fields.h"
#include "instruments/model_traits.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace app::commandfile {
namespace {

using platform::text::Format;

// The tri-effect instrument in its BYK mac compatible geometries (41) reports the texture lines.
bool ReportsTextureLines(int model) {
  return instruments::IsTriEffect(model) && instruments::TraitsOf(model).layout == instruments::GeometryLayout::kBykMac;
}

// A record as a block of fixed-width line slots: lines longer than a slot are cut, lines
// beyond the last slot are dropped.
class Record {
 public:
  // The width counts one byte more than a line may hold, so 64 lets 63 through; it must be at
  // least 1.
  Record(std::size_t slots, std::size_t width) : slots_(slots), width_(width) {}
  void Add(std::string line) {
    // A search record uses at most 13 lines before its formula (title, number, five origin lines,
    // three colour and three texture lines), which leaves 47 of its 60 slots to colorants.
    if (lines_.size() >= slots_) return;
    line.resize(platform::text::FitOnBoundary(line, width_ - 1));
    lines_.push_back(std::move(line));
  }
  void AppendTo(std::string& out) const {
    for (const auto& line : lines_) out += line + "\r\n";
    out += "\r\n";
  }

 private:
  std::size_t slots_, width_;
  std::vector<std::string> lines_;
};

// What a record is made of, from a candidate or a history step.
struct Source {
  // Pointers into the table row, not copies: a Source is good only while that row stands
  // unchanged. It is filled by position in CandidateSource and WriteStepResult, so the field order
  // is fixed by both.
  const core::AngleSpectra* spectra;
  const float* texture;
  const core::GroupedFormula* grouped;
  const core::SlotFormula* slots;
  const std::int16_t* additive_ids;
  const float* additive_amounts;
  int coat_type;
};

// An id outside the colorant table gives an empty name, and the line is still printed with its
// amount.
std::string Name(int category, int id) {
  if (id < 0 || id >= core::kColorantSlots) return {};
  return platform::text::FromField(core::ColorantName[category][id]);
}

void FormulaLine(Record& r, char layer, int category, int id, double amount) {
  r.Add(Format("%c\t%s\t%5.2f", layer, Name(category, id).c_str(), amount));
}

void Grouped(Record& r, const Source& s, char layer, int category, int first, int last) {
  const int base = category == core::kAbsorption ? 0
                   : category == core::kMetallic ? core::kMetallicSlot0
                   : category == core::kPearl    ? core::kPearlSlot0
                                                 : core::kFlopSlot0;
  // Both ends are included. Callers pass the end of a half-open range less one, so 0 to 6 prints 0
  // to 5 and an empty range prints nothing.
  for (int i = first; i <= last; ++i)
    if (s.grouped->Ids[base + i] != -1)
      FormulaLine(r, layer, category, s.grouped->Ids[base + i], s.grouped->Amounts[base + i]);
}

void Additives(Record& r, const Source& s, char layer, int first, int last) {
  for (int i = first; i <= last; ++i)
    if (s.additive_ids[i] != -1) FormulaLine(r, layer, core::kFlopControl, s.additive_ids[i], s.additive_amounts[i]);
}

void SlotLine(Record& r, const Source& s, char layer, int slot) {
  const int category = s.slots->Classes[slot];
  // A class above 3 leaves an empty line in place of the colorant, and that line uses up a slot
  // too.
  if (category > 3) {
    r.Add({});
    return;
  }
  FormulaLine(r, layer, category, s.slots->Ids[slot], s.slots->Amounts[slot]);
}

void SlotFormulaLines(Record& r, const Source& s) {
  bool any0 = false, any1 = false;
  for (int i = 0; i < core::kSlotCount; ++i) {
    any0 = any0 || s.slots->Layers[i] == 0;
    any1 = any1 || s.slots->Layers[i] == 1;
  }
  // With marks of layer 0 and none of layer 1 everything belongs to one coat, additives 0 to 9
  // included.
  if (any0 && !any1) {
    for (int i = 0; i < core::kSlotCount; ++i)
      if (s.slots->Ids[i] != -1) SlotLine(r, s, 'L', i);
    Additives(r, s, 'L', 0, 9);
    return;
  }
  for (int i = 0; i < core::kSlotCount; ++i)
    if (s.slots->Ids[i] != -1 && s.slots->Layers[i] != 1) SlotLine(r, s, 'L', i);
  Additives(r, s, 'L', 0, 4);
  for (int i = 0; i < core::kSlotCount; ++i)
    if (s.slots->Ids[i] != -1 && s.slots->Layers[i] != 0) SlotLine(r, s, 'U', i);
  Additives(r, s, 'U', 5, 9);
}

void FormulaLines(Record& r, const Source& s) {
  if (core::IsSlotCoatType(s.coat_type)) return SlotFormulaLines(r, s);
  // Of the grouped types, those a stored coat code names (0, 3, 4, 6) are printed, layer by layer.
  const core::CoatLayout& row = core::CoatLayoutOf(s.coat_type);
  if (!core::IsGroupedCoatType(s.coat_type) || !row.code_names_this_type) return;  // no formula lines
  const core::FormulaBlocks blocks = core::FormulaLayoutBlocks(row);
  for (int layer = 0; layer < blocks.layers; ++layer) {
    const char letter = layer == 0 ? 'L' : 'U';
    for (int b = 0; b < blocks.count; ++b)
      if (blocks.block[b].layer == layer)
        Grouped(r, s, letter, blocks.block[b].category, blocks.block[b].slots.from, blocks.block[b].slots.to - 1);
    const core::CoatRange additives = row.layer[layer].additives;
    Additives(r, s, letter, additives.from, additives.to - 1);
  }
}

void ColourAndTexture(Record& r, const Source& s) {
  for (int row : {1, 3, 5}) {
    core::ColourTriple xyz{}, lab{};
    core::SpectrumToXYZ(std::span<const double>((*s.spectra)[row]), xyz, core::kIlluminantCurrent,
                        core::kObserverCurrent);
    core::XYZToLab(xyz, lab, core::kIlluminantCurrent, core::kObserverCurrent);
    r.Add(Format("%6.2f\t%6.2f\t%6.2f", lab[0], lab[1], lab[2]));
  }
  // On other instruments the three texture lines are left out, not blank, so the formula lines
  // move up.
  if (!ReportsTextureLines(core::CurrentInstrumentModel)) return;
  // One quantity a line at 15 and 45 degrees: intensity, area, then the grade.
  const int pairs[3][2] = {{core::kTextureSi15, core::kTextureSi45},
                           {core::kTextureSa15, core::kTextureSa45},
                           {core::kTextureSg15, core::kTextureSg45}};
  for (const auto& p : pairs) r.Add(Format("I%6.2f\t%6.2f", s.texture[p[0]], s.texture[p[1]]));
}

Source CandidateSource(const core::OutputRecord& o) {
  return {&o.PredictedSpectra, o.TextureValues, &o.Formula, &o.Slots, o.ExtraIds, o.ExtraAmounts, o.OutputMark1};
}

bool Write(const std::string& text) { return platform::fs::WriteFileAtomically(ResultFilePath(), text); }

int WriteStepResult(const char* title, std::size_t slots, std::size_t width) {
  const int step = core::CurrentHistoryStep;
  const int work = core::CurrentWork;
  // The step gives the values and the work gives the coat type, so both indexes must be valid.
  // Leaving here keeps the file untouched.
  if (step < 0 || step >= core::kHistorySteps || work < 0 || work >= core::kWorkCount) return -1;
  const core::HistoryRecord& h = core::HistoryTable[step];
  const Source s{&h.TrialSpectra,
                 h.TextureValues,
                 &h.Formula,
                 &h.Slots,
                 h.ExtraIds,
                 h.ExtraAmounts,
                 core::WorkTable[work].CoatType};
  Record r(slots, width);
  r.Add(title);
  // History steps print their index from 0, whereas WriteSearchResult prints candidates from 1.
  r.Add(Format("%02d", step));
  ColourAndTexture(r, s);
  FormulaLines(r, s);
  std::string text;
  r.AppendTo(text);
  return Write(text) ? 0 : -1;
}

}  // namespace

// Three digits is the least width: command 7 gives DATA007.txt, 1234 gives DATA1234.txt.
std::string ResultFilePath() { return OutputFolder() + Format("DATA%03d.txt", core::CommandNumber); }

int WriteSearchResult(int mode) {
  std::string text;
  int count = 0;
  for (int i = 0; i < core::kOutputCount && count < 10; ++i, ++count) {
    const core::OutputRecord& o = core::OutputTable[i];
    // A first value of exactly 0 marks an unused row and ends the list, so rows must be filled
    // without gaps.
    if (o.PredictedSpectra[0][0] == 0.0) break;
    const Source s = CandidateSource(o);
    Record r(60, 64);
    r.Add(mode == kResultSearch ? "SEARCH RESULT" : "CCM RESULT");
    r.Add(Format("%02d", i + 1));
    if (mode == kResultSearch) {
      static const char* const kSetLetters[] = {"G", "P", "U"};
      // An unknown set code still adds a line, an empty one, so the lines after it keep their
      // places.
      r.Add(o.OutputMark4 >= 0 && o.OutputMark4 <= 2 ? kSetLetters[o.OutputMark4] : "");
      r.Add(Format("%d-%d", o.OutputMark2, o.OutputMark3));
      r.Add(platform::text::FromField(o.HeaderText5));
      r.Add(platform::text::FromField(o.HeaderText2));
      r.Add(platform::text::FromField(o.HeaderText3));
    }
    ColourAndTexture(r, s);
    FormulaLines(r, s);
    r.AppendTo(text);
  }
  if (count == 0) text = "SEARCH RESULT\r\nNO Hit Data.\r\n\r\n";
  return Write(text) ? 0 : -1;
}

int WriteHistoryResult() { return WriteStepResult("HISTORY DATA", 60, 64); }

int WriteCorrectionResult() { return WriteStepResult("CORRECTION RESULT", 100, 256); }

}  // namespace app::commandfile
