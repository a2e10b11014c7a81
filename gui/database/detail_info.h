#pragma once
// CDetailInfo (dialog 176 "Detail Information"): the modeless pop-up of one item of a scatter
// view. It keeps its own item identity and its own copy of the item's records, taken when it
// opens, so that its paints and commands never depend on what another window last read into
// the shared buffers. Data Edit, Select OK and Data Export are for database hits only.

#include <memory>

#include "gui/database/detail_item.h"
#include "gui/database/entry_edit_session.h"
#include "platform/ui/dialog.h"

namespace gui::db {

inline constexpr int kDetailInfoDialogId = 176;
namespace detail_id {
inline constexpr int kGraphFrame = 1781, kTextFrame = 1782;
inline constexpr int kCgOutput = 1007, kShader = 1008, kDataExport = 1009, kDataEdit = 1011;
}  // namespace detail_id

class CDetailInfo : public platform::ui::Dialog {
 public:
  // Takes the item's records from the buffers as they stand (its opener has just read them),
  // and opens the window at the cursor, above the others.
  explicit CDetailInfo(const DetailItem& item);
  ~CDetailInfo() override;

  int ItemIndex() const { return item_index_; }
  const DetailItem& Item() const { return item_; }

  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnSelectOk();
  void OnReturn();
  void OnDataEdit();
  void CloseDetail();

 private:
  void OnPaint();
  void OnCgOutput();
  void OnShader();
  void OnDataExport();
  void PaintGraph();
  void PaintRecordText();

  DetailItem item_;
  int item_index_ = -1;
  std::unique_ptr<EntryRecordSnapshot> records_;
};

// The pop-up of an item: a database hit is read first (with its own set code); nothing when
// it cannot be read, rather than a pop-up showing another entry.
std::unique_ptr<CDetailInfo> OpenDetailInfo(const DetailItem& item);

// What a scatter view does on a click at an item: says kDetailAlreadyOpen when that item has
// an open pop-up, else reads the item (a database hit with its own set code) and opens one.
// False when none was opened.
bool OpenDetailPopup(DetailPopupList<CDetailInfo>& popups, const DetailItem& item);

}  // namespace gui::db
