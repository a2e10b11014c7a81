#include "app/editions/command_folder/dunmark_handover.h"

#include "app/editions/command_folder/answer_files.h"
#include "core/data/state/command_folder_window.h"
#include "core/data/work_tables.h"
#include "database/exchange/formula_csv_export.h"
#include "engine/recipe/job_fields.h"
#include "platform/fs/fs.h"

namespace app::vld {

std::string DunmarkBasePath() { return "C:\\Corvane\\Information\\QVLDdata"; }

int SendToDunmark(std::time_t now) {
  const int work = core::CurrentWork;
  if (work < 0 || work >= core::kWorkCount) return -1;
  const int step = core::CurrentHistoryStep;
  database::FormulaCsvHandOver h;
  h.notes_output = core::CurrentOutput;
  h.balance_code = std::string(BalanceColorantCode(core::PaintLineSelector));
  h.base = DunmarkBasePath();
  h.text_lines = {3, 1, 2, 4, 5};  // car maker, first text, colour code, CB code, fifth text
  if (step == -1) {
    h.source = database::kFormulaCsvOutput;
    h.a = core::CurrentOutput;
    h.batch_weight = engine::BatchSize(core::WorkTable[work]);
  } else {
    if (step < 0 || step >= core::kHistorySteps) return -1;
    h.source = database::kFormulaCsvHistory;
    h.a = step;
    h.batch_weight = engine::FinalWeight(core::HistoryTable[step]);
  }
  // A fresh installation has no such folder yet, and the sister program looks nowhere else.
  platform::fs::CreateFolder("C:\\Corvane\\Information");
  return database::WriteFormulaCsvHandOver(h, now) ? 0 : -1;
}

}  // namespace app::vld
