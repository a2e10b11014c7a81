#include "gui/database/header_dialogs.h"

#include <cstring>

#include "core/data/settings_block.h"
#include "core/data/state/database_set.h"
#include "core/data/state/replace_terms_state.h"
#include "database/store/record_access.h"
#include "database/store/search_types.h"
#include "gui/database/open.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"

namespace gui::database {

namespace ui = platform::ui;
namespace text = platform::text;
using ui::ControlKind;

namespace {

constexpr std::size_t kItemWidths[3] = {16, 64, 512};
// Row labels live as long as the templates that point at them.
constexpr const char* kRowLabels[10] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};

std::string Trimmed(const std::string& s) {
  const char* blanks = " \t\r\n\v\f";
  const std::size_t a = s.find_first_not_of(blanks);
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(blanks) - a + 1);
}

char* Item(::database::DBHeader3Record& r, int i) {
  if (i < 10) return r.item16[i];
  if (i < 20) return r.item64[i - 10];
  return r.item512[i - 20];
}

const ui::DialogTemplate& Header3Template() {
  static const std::vector<ui::ControlTemplate> controls = [] {
    std::vector<ui::ControlTemplate> c;
    const char* heads[3] = {"H16", "H64", "H512"};
    const int xs[3] = {18, 112, 280}, ws[3] = {76, 150, 230};
    for (int col = 0; col < 3; ++col) {
      c.push_back({-1, ControlKind::kStatic, heads[col], xs[col], 4, 40, 10});
      for (int r = 0; r < 10; ++r) {
        const int y = 16 + 22 * r;
        c.push_back({-1, ControlKind::kStatic, kRowLabels[r], xs[col] - 14, y + 4, 12, 10});
        c.push_back({kHeader3FirstEdit + 10 * col + r, ControlKind::kEdit, "", xs[col], y, ws[col], 20,
                     ui::WS_TABSTOP | ui::WS_BORDER | ui::ES_MULTILINE | ui::ES_AUTOVSCROLL | ui::ES_WANTRETURN});
      }
    }
    c.push_back({ui::IDOK, ControlKind::kDefButton, "OK", 406, 240, 50, 14, ui::WS_TABSTOP});
    c.push_back({ui::IDCANCEL, ControlKind::kButton, "Cancel", 460, 240, 50, 14, ui::WS_TABSTOP});
    return c;
  }();
  static const ui::DialogTemplate t{kExtraHeaderEditorId,
                                    "Header3",
                                    516,
                                    260,
                                    "MS UI Gothic",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

// Edits in the order the entry editor shows the texts: A (record text 3), B (1), C (2), D, E.
constexpr int kReplaceSlot[5] = {2, 0, 1, 3, 4};

char* TermField(core::ReplaceTermsRecord& t, int slot) {
  char* fields[5] = {t.text1, t.text2, t.text3, t.text4, t.text5};
  return fields[slot];
}
constexpr std::size_t kTextWidths[5] = {64, 32, 64, 32, 32};

const ui::DialogTemplate& ReplaceTemplate() {
  static const std::vector<ui::ControlTemplate> controls = [] {
    std::vector<ui::ControlTemplate> c;
    for (int i = 0; i < 5; ++i) {
      const int y = 8 + 18 * i;
      c.push_back({-1, ControlKind::kStatic, kRowLabels[i], 4, y + 2, 10, 10});
      c.push_back({kReplaceFirstCaption + i, ControlKind::kStatic, "", 16, y + 2, 70, 10});
      c.push_back({kReplaceFirstEdit + i, ControlKind::kEdit, "", 88, y, 170, 13, ui::WS_TABSTOP | ui::WS_BORDER});
    }
    c.push_back({ui::IDOK, ControlKind::kDefButton, "OK", 150, 100, 50, 14, ui::WS_TABSTOP});
    c.push_back({ui::IDCANCEL, ControlKind::kButton, "Return", 206, 100, 50, 14, ui::WS_TABSTOP});
    return c;
  }();
  // The template's caption is the placeholder "Dialog"; the window takes the name of the
  // list's command that opens it.
  static const ui::DialogTemplate t{kReplaceDialogId,
                                    "Replace",
                                    264,
                                    120,
                                    "MS UI Gothic",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

}  // namespace

CDBEditHeader3::CDBEditHeader3() : Dialog(Header3Template()) {}

bool CDBEditHeader3::OnInitDialog() {
  Dialog::OnInitDialog();
  auto& area = ::database::DBSearchCriteria.header3;
  for (int i = 0; i < 30; ++i)
    items_[i] = text::FromField(std::span<const char>(Item(area, i), kItemWidths[static_cast<std::size_t>(i / 10)]));
  UpdateData(false);
  return true;
}

void CDBEditHeader3::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  for (int i = 0; i < 30; ++i) ui::DDX_Text(dx, kHeader3FirstEdit + i, items_[i]);
}

void CDBEditHeader3::OnOK() {
  UpdateData(true);
  auto& area = ::database::DBSearchCriteria.header3;
  for (int i = 0; i < 30; ++i)
    text::CopyToField(Trimmed(items_[i]),
                      std::span<char>(Item(area, i), kItemWidths[static_cast<std::size_t>(i / 10)]));
  EndDialog(ui::IDOK);
}

CDBReplaceDlg::CDBReplaceDlg() : Dialog(ReplaceTemplate()) {}

bool CDBReplaceDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  for (int i = 0; i < 5; ++i)
    captions_[i] = text::FromField(std::span<const char>(core::SettingsBlock.TermCaptions[i], 64));
  UpdateData(false);
  return true;
}

void CDBReplaceDlg::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  for (int i = 0; i < 5; ++i) {
    ui::DDX_Text(dx, kReplaceFirstCaption + i, captions_[i]);
    ui::DDX_Text(dx, kReplaceFirstEdit + i, terms_[i]);
  }
}

void CDBReplaceDlg::OnTermLeave(int id) {
  const int i = id - kReplaceFirstEdit;
  if (i < 0 || i > 4) return;
  UpdateData(true);
  const int slot = kReplaceSlot[i];
  text::CopyToField(terms_[i], std::span<char>(TermField(core::ReplaceTerms, slot), kTextWidths[slot]));
  UpdateData(false);
}

const ui::MessageMap* CDBReplaceDlg::GetMessageMap() const {
  using M = ui::MessageMapOf<CDBReplaceDlg>;
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::CommandRange(ui::Notify::kKillFocus, kReplaceFirstEdit, kReplaceFirstEdit + 4,
                                                      &CDBReplaceDlg::OnTermLeave),
                                  });
  return &map;
}

bool ApplyReplaceTerms(const core::ReplaceTermsRecord& terms, ::database::DBHeaderRecord& header,
                       ::database::DBIndexRecord& index) {
  char* texts[5] = {header.headerText1, header.headerText2, header.headerText3, header.headerText4, header.headerText5};
  core::ReplaceTermsRecord t = terms;
  bool any = false;
  for (int k = 0; k < 5; ++k) {
    const std::string term = text::FromField(std::span<const char>(TermField(t, k), kTextWidths[k]));
    if (term.empty()) continue;
    any = true;
    const std::span<char> field(texts[k], kTextWidths[k]);
    if (term[0] == '!') {
      std::memset(texts[k], 0, kTextWidths[k]);
      std::memset(index.shortText[k], 0, sizeof index.shortText[k]);
      continue;
    }
    text::CopyToField(term, field);
    const std::string stored = text::FromField(std::span<const char>(texts[k], kTextWidths[k]));
    text::CopyToField(std::string_view(stored).substr(0, text::FitOnBoundary(stored, 10)), index.shortText[k]);
  }
  return any;
}

namespace {

bool AnyTerm(const core::ReplaceTermsRecord& t) {
  return t.text1[0] != 0 || t.text2[0] != 0 || t.text3[0] != 0 || t.text4[0] != 0 || t.text5[0] != 0;
}

}  // namespace

int ReplaceMarkedHeaderTexts(ui::Dialog& owner) {
  std::memset(&core::ReplaceTerms, 0, sizeof core::ReplaceTerms);
  CDBReplaceDlg dialog;
  if (dialog.DoModal() != ui::IDOK) return -1;
  if (owner.MessageBox("Start Replace, Are you OK?", {}, platform::prompt::MB_YESNO) != ui::IDYES) return -1;
  if (!AnyTerm(core::ReplaceTerms)) {
    owner.MessageBox("No Replace Term.");
    return -1;
  }
  auto& hits = ::database::DBHitTable;
  int written = 0;
  for (int i = 0; i < hits.count && i < ::database::kHitCapacity; ++i) {
    if (hits.selected[i] == 0) continue;
    core::DBSetSelector = hits.set_code[i];
    // An entry that cannot be read is not written: its buffers would hold another entry.
    if (::database::AccessDatabaseRecord(::database::kDbRead, ::database::kPartIndexHeader, hits.entry[i], 0) != 0)
      continue;
    ::database::DBHeaderRecord header;
    ::database::DBIndexRecord index;
    ::database::UnpackHeaderRecord(core::DBHeaderRecordBuffer, header);
    ::database::UnpackIndexRecord(core::DBIndexRecordBuffer, index);
    ApplyReplaceTerms(core::ReplaceTerms, header, index);
    ::database::PackHeaderRecord(header, core::DBHeaderRecordBuffer);
    ::database::PackIndexRecord(index, core::DBIndexRecordBuffer);
    if (::database::AccessDatabaseRecord(::database::kDbWrite, ::database::kPartIndexHeader, hits.entry[i], 0) == 0)
      ++written;
  }
  return written;
}

int RunExtraHeaderEditor() {
  CDBEditHeader3 dialog;
  return dialog.DoModal();
}

}  // namespace gui::database
