#pragma once
// ReinputAux (dialog 353 "REINPUT"): the ten other paint materials of one paint layer, entered
// as percents, quantities, or (APPEND) the quantities added in this step, on the grouped
// exchange record. AuxRules is its arithmetic without the window: the layer's rows, its other-
// materials total and final weight (colour total plus other materials), and the commit.

#include <string>

#include "core/data/state/reinput_exchange.h"
#include "platform/ui/dialog.h"

namespace gui::reinput {

inline constexpr int kReinputAuxDialogId = 353;

class AuxRules {
 public:
  // `previous` the reference batch's ten other-material percents (nullptr: none).
  void Load(const core::ReinputExchangeRecord& x, const core::ReinputAuxArgsRecord& args, bool append, int trial,
            const float* previous);
  // OK and "Data Clear" write into the record; Return writes nothing.
  void Commit(core::ReinputExchangeRecord& x) const;
  void DataClear(core::ReinputExchangeRecord& x) const;

  void CommitRow(int row, double value);
  void CommitOtherTotal(double value);
  // The largest value a row edit takes: 100 in percent entry, else a quantity's.
  double RowLimit() const;
  void DeleteRow(int row);
  void PickMaterial(int row, std::int32_t id) { ids_[row] = id; }

  bool Edited(int row) const { return row >= first_ && row < last_; }
  double Value(int row) const { return values_[row]; }
  std::int32_t Id(int row) const { return ids_[row]; }
  float Percent(int row) const { return percents_[row]; }
  float Append(int row) const { return appends_[row]; }
  double OtherTotal() const { return other_; }
  double FinalWeight() const { return final_; }
  double ColourTotal() const { return colour_; }
  double BeforeAdding() const { return before_; }
  int EntryMode() const { return mode_; }
  bool Appending() const { return append_; }
  int LayerCode() const { return code_; }

 private:
  double LayerSum() const;
  double Quantity(int row, double value) const;  // what is in the batch of row's material

  int code_ = 0;
  int first_ = 0, last_ = 10;
  int totals_at_ = 0;  // 0 the top or only layer's weights, 3 the base layer's
  int mode_ = 0;
  bool append_ = false;
  int trial_ = -1;
  std::int32_t ids_[10] = {};
  float percents_[10] = {};
  float appends_[10] = {};
  float previous_[10] = {};
  double values_[10] = {};
  double before_ = 0.0, other_ = 0.0, final_ = 0.0, colour_ = 0.0;
};

class ReinputAux : public platform::ui::Dialog {
 public:
  // `work_appends`: the current work's appending correction decides the entry mode; false for
  // callers that edit a stored formula rather than the work's.
  explicit ReinputAux(platform::ui::Window parent = {}, bool work_appends = true);
  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;
  void OnOK() override;

 private:
  void OnPaint();
  void OnKillFocusRow(int id);
  void OnKillFocusOther();
  void OnPick(int id);
  void OnDelete(int id);
  void OnDataClear();
  void PushTexts();
  void DrawList();

  AuxRules rules_;
  bool work_appends_ = true;
};

int RunReinputAux(bool work_appends = true);

}  // namespace gui::reinput
