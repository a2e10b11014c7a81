// The database screen's SEARCH, DISPLAY, REGIST, result rows and open-mode menu.

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>

#include "app/editions/touch/hrw_dialog05.h"
#include "app/editions/touch/touch_search_steps.h"
#include "calc/database_search_threads.h"
#include "core/colour/tristimulus.h"
#include "core/data/global_objects.h"
#include "core/data/records/delimited_text.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/database_set.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/language_table.h"
#include "database/hit_ranking.h"
#include "database/hit_texts.h"
#include "database/search/database_search.h"
#include "database/search/search_variants.h"
#include "database/search/touch_record.h"
#include "database/search/touch_search.h"
#include "database/series_filter.h"
#include "database/series_kinds.h"
#include "database/store/db_records.h"
#include "database/store/entry_registration.h"
#include "database/store/record_access.h"
#include "database/store/search_index.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/touch_history.h"
#include "gui/database/open.h"
#include "platform/text/text.h"

namespace app::touch {

namespace ui = platform::ui;
using platform::text::CopyToField;
using platform::text::Format;
using platform::text::FromField;
using namespace screen5;

std::span<char> CandidatePersonField(core::OutputRecord& o, int k) {
  return std::span<char>(reinterpret_cast<char*>(o.ComplexBlocks868[k]), 32);
}
std::string CandidatePerson(const core::OutputRecord& o, int k) {
  return FromField(std::span<const char>(reinterpret_cast<const char*>(o.ComplexBlocks868[k]), 16));
}

void SetSearchColorantStates(int work) {
  for (core::WorkRecord& w : core::WorkTable) std::memset(w.SelectionStates, 0, sizeof w.SelectionStates);
  auto& states = core::WorkTable[work].SelectionStates;
  for (int c = 0; c < 4; ++c)
    for (int id = 0; id < 100; ++id) {
      if (core::ColorantName[c][id][0] == '\0') continue;
      if (c < 3 && core::ColorantCost[c][id] == 0.0f) continue;
      states[c][id] = states[c + 4][id] = 1;
    }
}

void SetHeaderPattern(int k, std::string_view text) {
  char* field = database::HeaderPattern(database::DBSearchCriteria, k);
  CopyToField(text, std::span<char>(field, static_cast<std::size_t>(database::HeaderPatternLength(k))));
}
std::string Contains(std::string_view text) { return "*" + std::string(text) + "*"; }

void ClearTextPatterns() {
  for (int k = 1; k <= 5; ++k) SetHeaderPattern(k, "");
  std::memset(database::DBSearchCriteria.comment_pattern, 0, sizeof database::DBSearchCriteria.comment_pattern);
}

void SortHits() {
  if (database::DBHitTable.count >= 2) database::OrderHitsByScore(database::DBHitTable.count);
}

namespace {

constexpr int kEntrySearchLimit = 10000;
constexpr int kLoadedCandidates = 100;
constexpr unsigned kStop = platform::prompt::MB_ICONERROR;
constexpr unsigned kInfo = platform::prompt::MB_ICONINFORMATION;

void Tell(std::string_view text, unsigned icon) {
  if (!text.empty()) TouchMessage(text, platform::prompt::MB_OK | icon);
}
int Ask(std::string_view text, unsigned buttons) {
  return TouchMessage(text, buttons | platform::prompt::MB_ICONQUESTION);
}

// The private set, current for the searches and the registration.
void UsePrivateSet() {
  core::DBSetSelector = database::kPrivateSet;
  core::DBViewSet = database::kPrivateSet;
  database::MakeSearchIndexCurrent(database::kPrivateSet);
}

std::span<char> PersonField(core::OutputRecord& o, int k) { return CandidatePersonField(o, k); }
std::string PersonOf(const core::OutputRecord& o, int k) { return CandidatePerson(o, k); }

}  // namespace

void HRWDialog05::SelectCoatItem() {
  const int work = core::CurrentWork;
  core::WorkRecord& w = core::WorkTable[work];
  int solid_kind = w.SolidCoatKind;
  if (core::IsSolid(w.CoatType) && !database::PaintLineWithoutSolidKinds(core::PaintType)) {
    // Where the list tells the two solids apart, the chosen record's formula decides which it is.
    solid_kind = database::TrialLacksSeriesColorant();
    // Another value names no solid kind: the work keeps the kind it had, and nothing is chosen.
    if (solid_kind != 0 && solid_kind != 1) return;
    w.SolidCoatKind = static_cast<std::int16_t>(solid_kind);
  }
  const int item = CoatItemOfWork(core::PaintType, w.CoatType, solid_kind);
  if (item <= 0) return;
  if (auto coat = GetDlgItem<ui::ComboBox>(kCoatType)) coat.SetCurSel(item);
  core::WorkCoatTypeChosen[static_cast<std::size_t>(work)] = 1;
}

DatabaseScreenHits FindDatabaseScreenHits(int work, const DatabaseScreenQuery& q) {
  core::WorkRecord& w = core::WorkTable[work];
  // The colour search counts the second, fourth and sixth geometry.
  for (int g = 0; g < 6; ++g) w.AngleWeights[g] = static_cast<std::int16_t>(g % 2);
  const database::DBCoatTypeFilter filter = database::TouchSearchCoatFilter(w.CoatType, q.coat_chosen);
  SetSearchColorantStates(work);

  const std::string name = core::TrimText(FromField(w.Name));
  const std::string code =
      !name.empty() && core::WorkNameInTitle == 1 ? name : core::TrimText(FromField(JobUniqueCode(w)));
  DatabaseScreenHits out;
  int& kind = out.kind;
  std::memset(&database::DBSearchCriteria.header3, 0, sizeof database::DBSearchCriteria.header3);
  if (!code.empty()) {
    // By code: the Unique Code field, then the second code field.
    for (const int field : {2, 4}) {
      ClearTextPatterns();
      SetHeaderPattern(field, Contains(code).substr(0, 31));
      database::SearchDatabase(0, 0, filter, 0);
      SortHits();
      if (database::DBHitTable.count > 0) {
        database::FilterHitsByColorantState(work);
        break;
      }
    }
  } else {
    ClearTextPatterns();
    auto& items = database::DBSearchCriteria.header3;
    const std::string maker = core::TrimText(FromField(JobCarMakerCode(w)));
    const std::string &colour_code = q.colour_code, &colour_name = q.colour_name;
    const std::string &car_model = q.car_model, &comment = q.comment;
    if (!maker.empty()) SetHeaderPattern(5, maker);
    if (!colour_code.empty()) SetHeaderPattern(3, Contains(colour_code));
    if (!colour_name.empty()) SetHeaderPattern(1, Contains(colour_name));
    if (!car_model.empty()) CopyToField(Contains(car_model), items.item64[1]);
    if (!comment.empty()) CopyToField(Contains(comment), items.item512[0]);
    const database::PersonSearchPlan person = database::PlanPersonSearch(
        JobPersonSet(w) == 1, FromField(std::span<const char>(core::WorkPersonText(work, 0), 32)));
    if (person.form == -1) {
      out.person_refused = true;
      return out;
    }
    CopyToField(person.first_item2, items.item16[2]);
    CopyToField(person.first_item3, items.item16[3]);
    const bool patterns = !maker.empty() || !colour_code.empty() || !colour_name.empty() || !car_model.empty() ||
                          !comment.empty() || JobPersonSet(w) == 1;
    kind = w.TargetSpectra[0][0] == 0.0 ? 2 : patterns ? 1 : 0;
    const int type = kind == 0 ? 1 : kind == 1 ? 2 : 0;
    UsePrivateSet();
    database::SearchDatabaseWithHeader3(type, 0, filter, 0, 1);
    if (database::DBHitTable.count > kEntrySearchLimit) {
      if (q.tell_cap) q.tell_cap();
      database::DBHitTable.count = kEntrySearchLimit;
    }
    if (kind != 2) SortHits();
    if (person.second_pass) {
      auto saved = std::make_unique<database::DBHitTableRecord>();
      const int n = database::DBHitTable.count;
      for (int i = 0; i < n; ++i) database::CopyHitRow(*saved, i, database::DBHitTable, i);
      saved->count = n;
      std::memset(items.item16[2], 0, sizeof items.item16[2]);
      CopyToField(person.second_item3, items.item16[3]);
      database::SearchDatabaseWithHeader3(type, 0, filter, 0, 1);
      if (kind != 2) SortHits();
      if (person.form == 1) database::JoinPersonHits(database::DBHitTable, *saved);
    }
    if (database::DBHitTable.count > 0 && kind != 2) database::FilterHitsByColorantState(work);
  }
  // The code search counts as a search by colour here: a solid job keeps its series.
  if (kind != 2) database::FilterDbHitsBySeries(work);

  return out;
}

int LoadDatabaseScreenHits(int work, int kind) {
  const core::WorkRecord& w = core::WorkTable[work];
  const int hits = database::DBHitTable.count;
  core::ClearOutputData(0);
  if (kind != 2) SortHits();
  core::ColourTriple target_lab[10] = {};
  for (int g = 0; g < 10; ++g) target_lab[g] = core::SpectrumToLab(w.TargetSpectra[g]);
  const int n = std::min(hits, kLoadedCandidates);
  int loaded = 0;
  static database::DBHeader3Record items;
  for (; loaded < n; ++loaded) {
    const int code_read = calc::WriteHitCandidate(loaded, loaded, target_lab);
    // An unreadable hit ends the load; what was loaded is stored as it stands, so memory and
    // the work's files keep the same candidates.
    if (code_read == -2) break;
    core::OutputRecord& out = core::OutputTable[loaded];
    // A step stored under another coat code has no coat type here; its formula stays as the
    // shared hit load reads such a step (the slots), as nothing tells which block it filled.
    database::OutputCoatType(out) = static_cast<std::int16_t>(core::StepCoatType(code_read, -1));
    database::UnpackHeader3Record(core::DBHeader3RecordBuffer, items);
    CopyToField(FromField(items.item16[2]), PersonField(out, 0));
    CopyToField(FromField(items.item16[3]), PersonField(out, 1));
    const int entry = database::DBHitTable.entry[loaded], step = database::DBHitTable.step[loaded];
    CopyToField(database::CandidateKeyText(entry, step, database::DBHitTable.set_code[loaded]), out.Comment);
    out.OutputMark2 = entry;
    out.OutputMark3 = static_cast<std::int16_t>(step);
    out.OutputMark4 = database::DBHitTable.set_code[loaded];
    out.OutputMark5 = 1;
    // A record without a picture must not show the one an earlier candidate left here.
    engine::RemoveWorkPictures(1, work, loaded);
    calc::CopyHitImageToCandidate(loaded, work, loaded);
  }
  for (int row = loaded; row < core::kOutputCount; ++row) engine::RemoveWorkPictures(1, work, row);
  UsePrivateSet();
  // Memory and the work's files keep the same candidates, also when none could be read.
  core::AccessOutputData(work, core::kOutputWriteAll, 0);
  return loaded;
}

void HRWDialog05::SearchRecords() {
  const int work = core::CurrentWork;
  core::WorkRecord& w = core::WorkTable[work];
  const core::HistoryRecord& first = core::HistoryTable[0];
  if (first.TrialKind == 2 || first.TrialKind == 1 || first.SideInt16[0] >= 1 || first.SideInt16[1] >= 1) {
    Tell(first.TrialKind == 2   ? Only3({"Actual color measure already completed.", "実績色は登録済みです。",
                                         "Mau thuc te da duoc dang ky."})
         : first.TrialKind == 1 ? Only3({"Calculationy completed.", "計算済みです。", "Tinh toan da dc ghi lai."})
                                : Only3({"Already Weighted.", "計量済みです。", "Da co trong luong."}),
         kStop);
    return;
  }
  UsePrivateSet();
  ExchangeJobFields(1);
  OnKillFocusPerson();
  OnKillFocusColorCode();
  OnKillFocusColorName();
  OnKillFocusComment();
  OnKillFocusCarModel();
  OnKillFocusUniqueCode();
  auto coat = GetDlgItem<ui::ComboBox>(kCoatType);
  DatabaseScreenQuery query;
  // The patterns come from the entries as the checks left them (in Japanese the colour name is
  // not in the work at all).
  query.colour_code = core::TrimText(Entry(kColorCode));
  query.colour_name = core::TrimText(Entry(kColorName));
  query.car_model = core::TrimText(Entry(kCarModel));
  query.comment = core::TrimText(Entry(kComment));
  query.coat_chosen = coat && coat.GetCurSel() > 0;
  query.tell_cap = [] {
    Tell(Only3({"Only 10,000 data are displayed due to over 10,000.", "10,000件を超えたため10,000件のみ表示します。",
                "Chi co 10,000 du lieu duoc hien thi do hon 10,000."}),
         kStop);
  };
  const DatabaseScreenHits found = FindDatabaseScreenHits(work, query);
  if (found.person_refused) return;

  const int hits = database::DBHitTable.count;
  if (hits <= 0) {
    Tell(Only3({"No Data.", "データがありません。", "Khong tim thay du lieu nao."}), kStop);
    hit_count_ = found_ = 0;
    OnPaint();
    return;
  }
  const int loaded = LoadDatabaseScreenHits(work, found.kind);
  if (loaded == 0) {
    hit_count_ = found_ = 0;
    OnPaint();
    return;
  }
  database::BuildHitTextTable(loaded);
  core::CurrentOutput = 0;
  core::HistoryTable[0].StepValue = 0;
  core::AccessHistoryData(work, 0, core::kHistoryWrite);
  const core::OutputRecord& best = core::OutputTable[0];
  w.CoatType = database::OutputCoatType(core::OutputTable[0]);
  SelectCoatItem();
  // The job's texts from the first record, in the places the registration stores them.
  CopyToField(FromField(best.HeaderText1), JobColorName(w));
  CopyToField(FromField(best.HeaderText2), JobUniqueCode(w));
  CopyToField(FromField(best.HeaderText3), JobColorCode(w));
  std::memset(JobSecondCode(w), 0, sizeof JobSecondCode(w));
  CopyToField(core::TrimText(FromField(best.HeaderText5)).substr(0, 29), JobCarMakerCode(w));
  SetDlgItemText(kCarModel, core::HitDisplayRows[0][kHitModelRow.Current()]);
  const std::string comment = core::TrimText(core::HitDisplayRows[0][kHitCommentRow.Current()]);
  SetDlgItemText(kComment, comment);
  CopyToField(comment, w.LongText);
  ExchangeJobFields(0);
  JobTargetSource(w) = 2;
  const std::optional<std::string> person = database::PersonTextForOpenMode(
      JobOpenMode(work), FromField(std::span<const char>(core::WorkPersonInCharge(work), 32)), PersonOf(best, 0),
      PersonOf(best, 1));
  if (person) {
    CopyToField(*person, std::span<char>(core::WorkPersonText(work, 0), 32));
    if (JobOpenMode(work) == 1) CopyToField(*person, std::span<char>(core::WorkPersonText(work, 1), 32));
  }
  SetPersonCombo(FromField(std::span<const char>(core::WorkPersonText(work, 0), 32)));
  // The job becomes a database job: every image file of the work with it, then the first image.
  SaveWorkWhole();
  SaveWork();
  hit_count_ = loaded;
  found_ = hits;
  list_top_ = 0;
  OnPaint();
}

void HRWDialog05::DisplayRecords() {
  // The list shows the hit table, so the table decides whether a search must fill it first,
  // whatever the rows of the page show.
  if (database::DBHitTable.count <= 0) SearchRecords();
  if (database::DBHitTable.count <= 0) return;
  gui::database::RunResultListLite();
}

void HRWDialog05::SelectResultRow(int row) {
  // The list's length is the hit count here: showing the page takes it from the work's loaded
  // candidates, while the hit table may hold another search's (or no) hits by then.
  if (hit_count_ == 0) return;
  const int c = row + list_top_;
  if (c >= hit_count_) return;
  const int work = core::CurrentWork;
  core::WorkRecord& w = core::WorkTable[work];
  core::CurrentOutput = c;
  core::HistoryTable[0].StepValue = c;
  core::AccessHistoryData(work, 0, core::kHistoryWrite);
  const core::OutputRecord& out = core::OutputTable[c];
  w.CoatType = database::OutputCoatType(core::OutputTable[c]);
  SelectCoatItem();
  CopyToField(FromField(out.HeaderText1), JobColorName(w));
  CopyToField(FromField(out.HeaderText2), JobUniqueCode(w));
  CopyToField(FromField(out.HeaderText3), JobColorCode(w));
  std::memset(JobSecondCode(w), 0, sizeof JobSecondCode(w));
  CopyToField(core::TrimText(FromField(out.HeaderText5)).substr(0, 29), JobCarMakerCode(w));
  // In Japanese the CAR MODEL entry is the Japanese car model wherever the screen fills it
  // (showing, search, hiding), so a chosen row gives that one too.
  SetDlgItemText(kCarModel, core::HitDisplayRows[c][kHitModelRow.Current()]);
  const std::string comment = core::TrimText(core::HitDisplayRows[c][kHitCommentRow.Current()]);
  SetDlgItemText(kComment, comment);
  CopyToField(comment, w.LongText);
  const std::optional<std::string> person = database::PersonTextForOpenMode(
      JobOpenMode(work), FromField(std::span<const char>(core::WorkPersonInCharge(work), 32)), PersonOf(out, 0),
      PersonOf(out, 1), database::PersonSource::kChosenRow);
  if (person) {
    CopyToField(*person, std::span<char>(core::WorkPersonText(work, 0), 32));
    if (JobOpenMode(work) == 1) CopyToField(*person, std::span<char>(core::WorkPersonText(work, 1), 32));
  }
  SetPersonCombo(FromField(std::span<const char>(core::WorkPersonText(work, 0), 32)));
  SaveWorkWhole();
  ExchangeJobFields(0);
  OnPaint();
}

void HRWDialog05::ChooseOpenMode(int choice) {
  const int work = core::CurrentWork;
  JobOpenMode(work) = static_cast<std::uint8_t>(choice == 0 ? 1 : choice == 1 ? 2 : 0);
  if (choice == 2) {
    if (show_previous_) show_previous_();
    return;
  }
  menu_state_ = 0;
  const std::string person = FromField(std::span<const char>(core::WorkPersonInCharge(work), 32));
  if (!person.empty()) {
    CopyToField(person, std::span<char>(core::WorkPersonText(work, 0), 32));
    CopyToField(person, std::span<char>(core::WorkPersonText(work, 1), 32));
  }
  SetPersonCombo(person);
  if (choice == 1 && core::WorkCoatTypeChosen[static_cast<std::size_t>(work)] == 1) SelectCoatItem();
  SaveWorkWhole();
  OnPaint();
}

namespace {

bool HoldsFormula(const core::GroupedFormula& g, const core::SlotFormula& s) {
  for (const int slot : {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0})
    if (g.Ids[slot] != -1 && g.Amounts[slot] != 0.0) return true;
  return s.Ids[0] != -1 && s.Amounts[0] != 0.0;
}

}  // namespace

// What a registration writes: the work, its current step or candidate, whether it registers
// a measured colour, the entries its code names, and the code it registers under.
struct HRWDialog05::Registration {
  int work = 0;
  int step = -1, candidate = -1;
  bool has_step = false, has_candidate = false;
  bool db_edit = false;
  bool colour = false;
  std::vector<int> entries;
  bool update = false;
  std::string code, former;
};

void HRWDialog05::RegisterRecord() {
  const int work = core::CurrentWork;
  core::WorkRecord& w = core::WorkTable[work];
  UsePrivateSet();
  ExchangeJobFields(1);
  if (w.CoatType == core::kCoatFree) {
    Tell(Only3({"Coat Type should not be empty.", "コートタイプを選択してください。", "Vui long chon mot LOAI SON."}),
         kStop);
    return;
  }
  Registration r;
  r.work = work;
  r.step = core::CurrentHistoryStep;
  r.candidate = core::CurrentOutput;
  r.has_step = r.step >= 0 && r.step < core::kHistorySteps;
  r.has_candidate = r.candidate >= 0 && r.candidate < core::kOutputCount;
  r.db_edit = JobOpenMode(work) == 2;
  r.colour = (r.has_step && core::HistoryTable[r.step].TrialKind == 2) ||
             (r.db_edit && r.has_candidate && core::OutputTable[r.candidate].PredictedSpectra[0][0] != 0.0);
  if (!r.colour && !ConfirmRecordWithoutColour(r)) return;
  // The entries that carry the code: by the whole code, one per entry.
  std::memset(&database::DBSearchCriteria, 0, sizeof database::DBSearchCriteria);
  const std::string typed = core::TrimText(Entry(kUniqueCode));
  r.entries = database::EntriesWithUniqueCode(typed);
  if (!ChooseUpdateOrNew(r, typed)) return;
  std::memset(&database::DBSearchCriteria, 0, sizeof database::DBSearchCriteria);
  r.code = typed;
  if (!r.update) ChooseNewCode(r, typed);
  if (!FillRecordHeader(r)) return;
  // Writing: the entry is made from the work as stored, new code included.
  SaveWork();
  const bool failed = r.colour ? WriteColourRecord(r) : WriteFormulaRecord(r);
  database::ManageDatabaseEntry(4, 2, 0);
  UsePrivateSet();
  SaveWork();
  if (failed) {
    Tell(Text3{"Data Base Registration Failed.", "データベース登録に失敗しました。", "Dang ky khong thanh cong."}
             .Current(),
         kStop);
    return;
  }
  Tell(Format(std::string(r.update ? Text3{"Update Completed. Unique Code:%s", "更新しました。ユニークコード:%s",
                                           "Da cap nhat vor:%s"}
                                         .Current()
                                   : Text3{"Registration Completed. Unique Code:%s", "登録しました。ユニークコード:%s",
                                           "Da dang ky vor:%s"}
                                         .Current())
                  .c_str(),
              r.code.c_str()),
       kInfo);
  OnPaint();
}

// A record without a measured colour: refused without a formula either, else registered only
// when the colourist agrees.
bool HRWDialog05::ConfirmRecordWithoutColour(const Registration& r) {
  const int step = r.step, candidate = r.candidate;
  const bool formula =
      (r.has_step && HoldsFormula(core::HistoryTable[step].Formula, core::HistoryTable[step].Slots)) ||
      (r.has_candidate && HoldsFormula(core::OutputTable[candidate].Formula, core::OutputTable[candidate].Slots));
  if (!formula) {
    Tell(Text3{"Registration failed. No actual reflection data or formulation data", "実績色も配合もありません。",
               "Khong co du lieu va cong thuc da dang ky."}
             .Current(),
         kInfo);
    return false;
  }
  return Ask(Text3{"No actual reflection data, continue to registry?\nPlease note that this data cannot be used by VUV",
                   "実績色がありません。登録を続けますか？",
                   "Khong co du lieu phan anh thuc te, Tiep tuc dang ky? \nDu lieu nay khong su dung cho VUV."}
                 .Current(),
             platform::prompt::MB_YESNO | platform::prompt::MB_DEFBUTTON2) == platform::prompt::IDYES;
}

// The one entry of the code is updated or a new one made, as the colourist answers; several
// entries of the code, or none, make a new one. False where the colourist cancels.
bool HRWDialog05::ChooseUpdateOrNew(Registration& r, const std::string& typed) {
  if (r.entries.size() >= 2) {
    return Ask(Text3{"Found multi records with same Unique Code, regist as a new Unique Code?",
                     "同じユニークコードのデータが複数あります。新しいユニークコードで登録しますか？",
                     "Vi co du lieu co cung so Vor voi cac cong thuc khac nhau, hay dang ky lam vor?"}
                   .Current(),
               platform::prompt::MB_YESNO | platform::prompt::MB_DEFBUTTON2) == platform::prompt::IDYES;
  }
  if (r.entries.size() == 1) {
    const int answer = Ask(
        Format(
            std::string(Text3{"Do you want to update %s(Yes)?\n Create new record(No)?\nCancel Registration(Cancel)?",
                              "%sを更新しますか(Yes)?\n新規登録しますか(No)?\n登録を中止しますか(Cancel)?",
                              "Cap nhat %s (Yes)?\nTao ban ghi vor moi (No)?\nHuy bo(Cancel)?"}
                            .Current())
                .c_str(),
            typed.c_str()),
        platform::prompt::MB_YESNOCANCEL | platform::prompt::MB_DEFBUTTON3);
    if (answer == platform::prompt::IDCANCEL) return false;
    r.update = answer == platform::prompt::IDYES;
    return true;
  }
  return Ask(Text3{"Regist new record?", "新規登録しますか？", "Dang ky nhu mot ky luc moi?"}.Current(),
             platform::prompt::MB_YESNO | platform::prompt::MB_DEFBUTTON2) == platform::prompt::IDYES;
}

// A new record's code: the work's name where it names the job, else a new code, the typed one
// kept as the former.
void HRWDialog05::ChooseNewCode(Registration& r, const std::string& typed) {
  core::WorkRecord& w = core::WorkTable[r.work];
  const std::string name = core::TrimText(FromField(w.Name));
  if (name.empty() || core::WorkNameInTitle == 0) {
    r.former = typed;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    r.code = database::NewUniqueCode(local,
                                     [](const std::string& c) { return !database::EntriesWithUniqueCode(c).empty(); });
    std::memset(&database::DBSearchCriteria, 0, sizeof database::DBSearchCriteria);
    SetDlgItemText(kUniqueCode, r.code);
  } else {
    r.former = core::TrimText(FromField(JobUniqueCode(w)));
    r.code = name;
  }
  CopyToField(r.code, JobUniqueCode(w));
}

// The entry's header, and the comment into the step or candidate; false where the person in
// charge is not in a form the database keeps.
bool HRWDialog05::FillRecordHeader(const Registration& r) {
  const int work = r.work, step = r.step, candidate = r.candidate;
  core::WorkRecord& w = core::WorkTable[work];
  auto& items = database::DBSearchCriteria.header3;
  const std::string colour_name = core::TrimText(Entry(kColorName)), car_model = core::TrimText(Entry(kCarModel));
  const std::string comment = core::TrimText(Entry(kComment));
  SetHeaderPattern(5, FromField(JobCarMakerCode(w)));
  // The entry's code as looked up: on an update where the work name is the code, the work's
  // own code field is empty and would leave the entry without one.
  SetHeaderPattern(2, r.code);
  SetHeaderPattern(3, FromField(JobColorCode(w)));
  SetHeaderPattern(1, colour_name);
  if (core::PaintType == 3 && JobRMark(w) == 1) CopyToField("R", items.item16[9]);
  CopyToField(colour_name, items.item64[0]);
  CopyToField(car_model, items.item64[1]);
  CopyToField(car_model, items.item64[2]);
  CopyToField(comment, items.item512[0]);
  CopyToField(comment, items.item512[1]);
  if (r.has_step)
    CopyToField(comment, core::HistoryTable[step].Comment);
  else if (r.has_candidate)
    CopyToField(comment, core::OutputTable[candidate].Comment);
  if (r.has_candidate) {
    core::HitDisplayRows[candidate][13] = comment;
    core::HitDisplayRows[candidate][14] = comment;
  }
  if (JobPersonSet(w) == 1) {
    const database::PersonForm p =
        database::CheckPersonFormat(FromField(std::span<const char>(core::WorkPersonText(work, 0), 32)));
    if (p.form == -1) {
      if (p.format_error) Tell(Only3(kPersonFormatText), kStop);
      return false;
    }
    if (p.form == 0 || p.form == 1) CopyToField(p.first, items.item16[2]);
    if (p.form == 0 || p.form == 2) CopyToField(p.bracket, items.item16[3]);
    // A record under a new code keeps the code it was typed with as its second code.
    if (!r.former.empty() && r.former != r.code) SetHeaderPattern(4, r.former);
  }
  return true;
}

// A record of the formula alone, from the current step or candidate; true where writing failed.
bool HRWDialog05::WriteFormulaRecord(const Registration& r) {
  const core::WorkRecord& w = core::WorkTable[r.work];
  database::TouchRecordFormula f;
  if (r.has_step) {
    const core::HistoryRecord& h = core::HistoryTable[r.step];
    f.grouped = h.Formula, f.slots = h.Slots;
    for (int i = 0; i < core::kExtraMaterials; ++i)
      f.extra_ids[i] = h.ExtraIds[i], f.extra_amounts[i] = h.ExtraAmounts[i];
  } else {
    const core::OutputRecord& o = core::OutputTable[r.candidate];
    f.grouped = o.Formula, f.slots = o.Slots;
    for (int i = 0; i < core::kExtraMaterials; ++i)
      f.extra_ids[i] = o.ExtraIds[i], f.extra_amounts[i] = o.ExtraAmounts[i];
  }
  if (r.update) return database::BuildDatabaseRecord(r.entries[0], f, w.CoatType) != 1;
  const int count = database::AccessDatabaseRecord(database::kDbCount, 0, 0, 0);
  return count < 0 || database::BuildDatabaseRecord(count, f, w.CoatType) != 1;
}

// A record of the measured colour: the current step alone (a candidate chosen in a database
// edit first becomes the measured first step); true where writing failed.
bool HRWDialog05::WriteColourRecord(const Registration& r) {
  const int work = r.work, step = r.step, candidate = r.candidate;
  const bool db_edit = r.db_edit, has_candidate = r.has_candidate;
  core::WorkRecord& w = core::WorkTable[work];
  bool failed = false;
  int current = step;
  if (db_edit && has_candidate) {
    // The chosen record becomes the job's measured first step.
    const core::OutputRecord& o = core::OutputTable[candidate];
    core::HistoryRecord& h = core::HistoryTable[0];
    current = 0;
    core::CurrentHistoryStep = 0;
    h.TrialKind = 2;
    h.StepInt16 = 1;
    h.TrialSpectra = o.PredictedSpectra;
    h.Formula = o.Formula;
    h.Slots = o.Slots;
    std::copy(std::begin(o.ExtraIds), std::end(o.ExtraIds), h.ExtraIds);
    std::copy(std::begin(o.ExtraAmounts), std::end(o.ExtraAmounts), h.ExtraAmounts);
    std::memcpy(h.Comment, o.Comment, sizeof h.Comment);
    std::copy(std::begin(o.TextureValues), std::end(o.TextureValues), h.TextureValues);
    std::copy(std::begin(o.ImageValues), std::end(o.ImageValues), h.ImageValues);
  }
  // Only the current step is registered: the others are marked empty for the call.
  std::int32_t kinds[core::kHistorySteps];
  std::int16_t measured[core::kHistorySteps];
  for (int t = 0; t < core::kHistorySteps; ++t) {
    kinds[t] = core::HistoryTable[t].TrialKind;
    measured[t] = core::HistoryTable[t].StepInt16;
    if (t != current) core::HistoryTable[t].TrialKind = 0, core::HistoryTable[t].StepInt16 = 0;
  }
  const core::AngleSpectra target = w.TargetSpectra;
  if (w.TargetSpectra[0][0] == 0.0 && current >= 0) w.TargetSpectra = core::HistoryTable[current].TrialSpectra;
  if (r.update)
    failed = database::ManageDatabaseEntry(2, r.entries[0], work) == -1;
  else
    failed = database::ManageDatabaseEntry(1, 0, work) == -1;
  for (int t = 0; t < core::kHistorySteps; ++t) {
    if (db_edit && has_candidate && t == 0) continue;  // the chosen record stays the measured first step
    core::HistoryTable[t].TrialKind = kinds[t];
    core::HistoryTable[t].StepInt16 = measured[t];
  }
  w.TargetSpectra = target;
  return failed;
}

}  // namespace app::touch
