#pragma once
// The two small dialogs of an entry's header texts: CDBEditHeader3 (dialog 364 "Header3"),
// which edits the thirty extra header items in the extra-header area of DBSearchCriteria,
// and CDBReplaceDlg (dialog 399), which collects the terms the result list writes into the
// header texts of the marked entries.

#include <string>

#include "core/data/state/replace_terms_state.h"
#include "database/store/db_records.h"
#include "platform/ui/dialog.h"

namespace gui::database {

inline constexpr int kExtraHeaderEditorId = 364;
inline constexpr int kReplaceDialogId = 399;
inline constexpr int kHeader3FirstEdit = 2622;  // 2622..2651: 16-, 64- and 512-byte items
inline constexpr int kReplaceFirstEdit = 1000, kReplaceFirstCaption = 2795;

class CDBEditHeader3 : public platform::ui::Dialog {
 public:
  CDBEditHeader3();
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;

 private:
  std::string items_[30];
};

class CDBReplaceDlg : public platform::ui::Dialog {
 public:
  CDBReplaceDlg();
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  const platform::ui::MessageMap* GetMessageMap() const override;

 private:
  void OnTermLeave(int id);
  std::string captions_[5];
  std::string terms_[5];
};

// Applies the terms to one entry's header texts and their short copies: an empty term keeps
// the text, "!" first clears it, anything else replaces it (cut on a character boundary).
// False when every term is empty.
bool ApplyReplaceTerms(const core::ReplaceTermsRecord& terms, ::database::DBHeaderRecord& header,
                       ::database::DBIndexRecord& index);

// The list's Replace over the marked hits after the dialog and the question; each entry is
// written only when it was read. The number of entries written, -1 when nothing was asked.
int ReplaceMarkedHeaderTexts(platform::ui::Dialog& owner);

}  // namespace gui::database
