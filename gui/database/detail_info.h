#pragma once
// CDetailInfo (dialog 176 "Detail Information"): the modeless pop-up of one item of a scatter
// view or palette: a database hit, a measured-data record, a history step or an output. It
// keeps its own item identity and its own copy of the item's data and images, taken when it
// opens, so that its paints and commands never depend on what another window last read into
// the shared buffers. Data Edit, Select OK and Data Export are for database hits only.

#include <memory>

#include "gui/database/detail_item.h"
#include "gui/database/detail_item_data.h"
#include "platform/gfx/image.h"
#include "platform/ui/dialog.h"

namespace gui::database {

inline constexpr int kDetailInfoDialogId = 176;
namespace detail_id {
inline constexpr int kGraphFrame = 1781, kTextFrame = 1782;
inline constexpr int kCgOutput = 1007, kShader = 1008, kDataExport = 1009, kDataEdit = 1011;
}  // namespace detail_id

class CDetailInfo : public platform::ui::Dialog {
 public:
  // Takes the item's data as its opener read it and opens the window at the cursor, above
  // the others.
  CDetailInfo(const DetailItem& item, DetailItemData data);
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
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);
  void LoadImages();

  DetailItem item_;
  int item_index_ = -1;
  DetailItemData data_;
  platform::gfx::Image images_[8];
  int graph_toggle_ = 0;
};

// The pop-up of an item, read from its source (a database hit with its own set code);
// nothing when it cannot be read, rather than a pop-up showing another entry.
std::unique_ptr<CDetailInfo> OpenDetailInfo(const DetailItem& item);

// What a scatter view does on a click at an item: says kDetailAlreadyOpen when that item has
// an open pop-up, else reads the item (a database hit with its own set code) and opens one.
// False when none was opened.
bool OpenDetailPopup(DetailPopupList<CDetailInfo>& popups, const DetailItem& item);

}  // namespace gui::database
