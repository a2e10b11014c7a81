// The database screen's PRINTING: the label of the record shown.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "app/editions/touch/hrw_dialog05.h"
#include "core/data/global_objects.h"
#include "core/data/records/delimited_text.h"
#include "core/data/settings_block.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/language_table.h"
#include "core/data/touch_state.h"
#include "database/store/trial_fields.h"
#include "platform/text/text.h"

namespace app::touch {

using platform::text::FromField;
namespace reports = gui::reports;

namespace {

constexpr int kOnePageLines = 20;
constexpr int kLayerLines = 28;
// In Japanese the label names the shown record's Japanese colour name, else the job's own.
constexpr core::LocalChoice<bool> kCandidateColourName{false, true};

// The label rows of the panel's positions [0, count) that hold a colorant, in their order.
std::vector<reports::TouchFormulaRow> Rows(const RecordLines& shown, std::size_t count) {
  std::vector<reports::TouchFormulaRow> rows;
  for (std::size_t p = 0; p < std::min(count, shown.table.size()); ++p) {
    const FormulaLine& f = shown.table[p];
    if (f.id < 0 || f.id >= core::kColorantSlots) continue;
    const int category = std::min<int>(f.cls, 3);  // the additives are flop-control materials
    reports::TouchFormulaRow row;
    row.colorant = f.id;
    row.category = f.cls;
    row.layer = f.layer;
    row.amount = f.grams;
    row.name = FromField(std::span<const char>(core::ColorantName[category][f.id], 64));
    // The alternate name in every language: the colorant files keep no Japanese name.
    row.second_name = FromField(core::ColorantAltName[category][f.id]);
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

bool TwoPageLabel(int coat_type, const core::SlotFormula& slots) {
  if (core::IsLayeredGrouped(coat_type)) return true;
  if (!core::IsWorkSlotCoatType(coat_type)) return false;
  for (int s = 0; s < core::kSlotCount; ++s)
    if (slots.Ids[s] != -1 && slots.Layers[s] == 1) return true;
  return false;
}

RecordLabel BuildRecordLabel(int work, int candidate, const RecordLines& shown) {
  core::WorkRecord& w = core::WorkTable[work];
  RecordLabel label;
  const int c = std::clamp(candidate, 0, core::kOutputCount - 1);
  label.texts.paint_line = reports::PaintLineText(core::DataFolder);
  const std::string maker = FromField(JobCarMakerCode(w));
  label.texts.maker_name = maker.empty() ? std::string() : core::CarMakerName(maker, "");
  label.texts.person = JobPersonSet(w) == 1 ? FromField(std::span<const char>(core::WorkPersonText(work, 0), 32)) : "";
  label.texts.colour_code = FromField(JobColorCode(w));
  label.texts.colour_name = kCandidateColourName.Current() ? core::HitDisplayRows[c][6] : FromField(JobColorName(w));

  // The label prints what the panel shows: a one-page label its first 20 positions (a header
  // takes one of them), a two-page label all of them.
  const bool one_page = !TwoPageLabel(w.CoatType, core::OutputTable[c].Slots);
  const std::vector<reports::TouchFormulaRow> rows = Rows(shown, one_page ? kOnePageLines : kLayerLines);
  const std::string code = FromField(JobUniqueCode(w));
  if (one_page) {
    reports::PrintLayerPage page{"", code, core::HitDisplayRows[c][kHitCommentRow.Current()],
                                 reports::CollectFormulaLines(rows, {kOnePageLines, -1})};
    reports::ScaleToPerMille(page.lines);
    label.pages.push_back(std::move(page));
    return label;
  }
  for (int layer = 0; layer < 2; ++layer) {
    const int text = (layer == 0 ? kHitCommentRow : kHitTopCommentRow).Current();
    reports::PrintLayerPage page{layer == 0 ? "(BASE)" : "(TOP)", code, core::HitDisplayRows[c][text],
                                 reports::CollectFormulaLines(rows, {kLayerLines, layer})};
    reports::ScaleToPerMille(page.lines);
    label.pages.push_back(std::move(page));
  }
  return label;
}

void HRWDialog05::PrintLabel() {
  const RecordLabel label = BuildRecordLabel(core::CurrentWork, core::CurrentOutput, lines_);
  reports::PrintJobLabel(label.texts, label.pages, core::TouchGeneration, core::CurrentLanguage, reports::LabelPaper());
}

}  // namespace app::touch
