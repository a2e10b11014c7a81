// The work the weighing window shows: its reload from the files, its name and quantity fields
// and their commits, the data-folder field, and the car-maker and colour lists with what a
// choice in them writes into the work.

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/editions/weighing/wpx_ids.h"
#include "app/editions/weighing/wpx_lists.h"
#include "app/editions/weighing/wpx_remaining.h"
#include "app/editions/weighing/wpx_weighing.h"
#include "app/editions/weighing/wpx_window.h"
#include "app/mainwindow/tools/data_folder_switch.h"
#include "core/data/records/target_files.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/job_fields.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"

namespace app {

namespace ui = platform::ui;
namespace id = wpx_ids;

void COrbanthDlgWPX::ReloadCurrentWork() {
  const bool loaded = core_.Work().Reload() == 0;
  core_.Work().PickShownStep();
  // The first coat's batch has the default too, and the work is stored with both; a work that
  // did not read is not written over with what memory held.
  core::WorkRecord& w = engine::CurrentJob();
  if (engine::BaseBatchSize(w) == 0.0) engine::BaseBatchSize(w) = kWpxWorkPolicy.default_weight;
  if (loaded) core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  w.EvaluationVariant = 0;
  // A search weighs texture as the loaded work's target asks.
  core::TextureKind = core::IsSolid(w.CoatType) || w.TextureValues[core::kTextureSg15] == 0.0f ? 0 : 3;
  ShowWork();
  // The lists show the maker and colour the work's texts name, also after the database's
  // lists have changed under the remembered rows.
  if (IsWindow()) FindWorkListRows(Work(), false);
}

void COrbanthDlgWPX::ShowWork(bool by_work_coat) {
  core::WorkRecord& w = engine::CurrentJob();
  work_name_ = platform::text::FromField(w.Name);
  // An empty candidate (no results yet) or one without a coat code leaves the work's own coats
  // on show, so that a layered work can be given both batches before its first calculation.
  core::OutputRecord& shown = core::OutputTable[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)];
  const bool candidate_coat =
      CandidateShown() && shown.PredictedSpectra[0][0] != 0.0 && database::OutputCoatType(shown) != -1;
  const bool layered = by_work_coat || (CandidateShown() && !candidate_coat) ? !core::IsSingleLayerGrouped(w.CoatType)
                                                                             : WpxRemainLayered(Work());
  if (!layered) {
    quantity1_ = platform::text::Format("%7.1f", engine::BatchSize(w));
    quantity2_ = "-----.-";
  } else {
    quantity1_ = platform::text::Format("%7.1f", engine::BaseBatchSize(w));
    quantity2_ = platform::text::Format("%7.1f", engine::BatchSize(w));
  }
  if (!IsWindow()) return;
  UpdateData(false);
  maker_row_ = w.WorkListRows[0];
  colour_row_ = w.WorkListRows[1];
  GetDlgItem<ui::ComboBox>(id::kMaker).SetCurSel(maker_row_);
  FillMakerColourLists(1);
}

void COrbanthDlgWPX::FillMakerColourLists(int level) {
  if (level != 0 && level != 1) return;
  const core::WorkRecord& w = engine::CurrentJob();
  const auto fill = [](ui::ComboBox list, const std::vector<std::string>& texts, int selected) {
    list.ResetContent();
    list.InsertString(-1, "");
    for (const std::string& t : texts) list.InsertString(-1, t);
    list.SetCurSel(selected);
  };
  if (level == 0) {
    maker_row_ = w.WorkListRows[0];
    fill(GetDlgItem<ui::ComboBox>(id::kMaker), FillWpxMakerList(*lists_), maker_row_);
  } else {
    colour_row_ = w.WorkListRows[1];
    fill(GetDlgItem<ui::ComboBox>(id::kColour), FillWpxColourList(*lists_, maker_row_), colour_row_);
  }
}

void COrbanthDlgWPX::OnSelChangeMaker() {
  core::WorkRecord& w = engine::CurrentJob();
  const int row = GetDlgItem<ui::ComboBox>(id::kMaker).GetCurSel();
  if (row < 0) return;
  maker_row_ = row;
  PickWpxMaker(*lists_, maker_row_, colour_row_, w);
  FillMakerColourLists(1);
  DrawFormulaPanel(Work());
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  Invalidate();
}

void COrbanthDlgWPX::OnSelChangeColour() {
  core::WorkRecord& w = engine::CurrentJob();
  const int row = GetDlgItem<ui::ComboBox>(id::kColour).GetCurSel();
  if (row < 0) return;
  colour_row_ = row;
  PickWpxColour(*lists_, maker_row_, colour_row_, w);
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  ShowWork(true);  // the colour chosen may have set the work's coat type
  RefreshPanels();
  Invalidate();
}

void COrbanthDlgWPX::FindWorkListRows(int work, bool remember) {
  core::WorkRecord& w = core::WorkTable[work];
  maker_row_ = 0;
  colour_row_ = 0;
  const int maker = std::atoi(platform::text::FromField(w.HeaderText4).c_str());
  if (maker != 0) {
    for (int row = 1; row < kWpxMakerListKeys; ++row) {
      // Every row is looked at: a key that reads as no number matches no maker, but does not
      // end the list.
      if (std::atoi(lists_->maker_keys[row]) != maker) continue;
      maker_row_ = row;
      break;
    }
  }
  // A maker the list no longer holds leaves the remembered row as it was.
  if (remember && (maker == 0 || maker_row_ != 0)) w.WorkListRows[0] = static_cast<std::int16_t>(maker_row_);
  if (maker_row_ != 0 || !remember) {
    FillMakerColourLists(1);
    colour_row_ = 0;
    const std::string colour = platform::text::FromField(w.HeaderText3);
    for (int row = 1; maker_row_ != 0 && row <= lists_->colour_count && row < kWpxColourListRows; ++row)
      if (platform::text::FromField(lists_->colour_texts[row]) == colour) {
        colour_row_ = row;
        if (remember) w.WorkListRows[1] = static_cast<std::int16_t>(row);
        break;
      }
  }
  GetDlgItem<ui::ComboBox>(id::kMaker).SetCurSel(maker_row_);
  GetDlgItem<ui::ComboBox>(id::kColour).SetCurSel(colour_row_);
}

void COrbanthDlgWPX::OnKillFocusDataFolder() {
  UpdateData(true);
  // The current folder typed again is switched to afresh as well: that reloads it.
  SwitchDataFolder(data_folder_.substr(0, 255));
  OnInitDialog();
  Invalidate();
}

void COrbanthDlgWPX::OnKillFocusWorkName() {
  const std::string before = work_name_;
  UpdateData(true);
  if (work_name_ == before) return;
  constexpr std::size_t kNameBytes = 30;
  if (work_name_.size() > kNameBytes) {
    static constexpr core::LocalText kNameTooLong{"CHractor should be less than 30.",
                                                  "入力の文字数は半角で最大30です。"};
    Say(kNameTooLong);
    work_name_.resize(platform::text::FitOnBoundary(work_name_, kNameBytes));
  }
  core::WorkRecord& w = engine::CurrentJob();
  platform::text::CopyToField(work_name_, w.Name);
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  DrawAuxiliaryPanel(Work());
  UpdateData(false);
}

void COrbanthDlgWPX::OnKillFocusQuantity() { CommitQuantity(false); }

void COrbanthDlgWPX::OnKillFocusSecondQuantity() { CommitQuantity(true); }

void COrbanthDlgWPX::CommitQuantity(bool second) {
  std::string& text = second ? quantity2_ : quantity1_;
  const std::string before = text;
  UpdateData(true);
  const int coat = engine::CurrentJob().CoatType;
  if (second && (core::IsSingleLayerGrouped(coat) || core::IsCoatFree(coat))) {
    text = "-----.-";  // one coat, or none yet: there is no second quantity
    UpdateData(false);
    return;
  }
  if (text == before) return;
  const std::optional<double> v =
      WpxRoundedQuantity(text, before, ui::kWeightRange, second ? ui::kNumberChars : kWpxFirstQuantityChars);
  if (!v) return UpdateData(false), void();
  WpxCommitQuantity(Work(), second, *v);
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  UpdateData(false);
  DrawFormulaPanel(Work());
}

void COrbanthDlgWPX::OnKillFocusColorantTotal() {
  const std::string before = hidden_value1_;
  UpdateData(true);
  if (hidden_value1_ == before) return;
  const std::optional<double> v = WpxRoundedQuantity(hidden_value1_, before, ui::kAmountRange);
  if (!v) return UpdateData(false), void();
  engine::JobRatioPercent(engine::CurrentJob()) = *v;
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  UpdateData(false);
}

void COrbanthDlgWPX::OnKillFocusThickness() {
  const std::string before = hidden_value2_;
  UpdateData(true);
  if (hidden_value2_ == before) return;
  const std::optional<double> v = WpxRoundedQuantity(hidden_value2_, before, ui::kAnyNumber.InFloat());
  if (!v) return UpdateData(false), void();
  engine::CurrentJob().JobFloats5240[0] = static_cast<float>(*v);
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  UpdateData(false);
}

}  // namespace app
