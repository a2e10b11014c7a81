#pragma once
// CZQBaseDataRefInfo (dialog 392 "Base Data Reference Information"): a colorant's picture
// and its 30 reference entries, each a title and a note, shown ten titles at a time. The
// entries live in the primary reference record; the picture is a bitmap of its own.

#include <string>

#include "platform/gfx/image.h"
#include "platform/ui/dialog.h"

namespace gui::primarydata {

inline constexpr int kReferenceInfoDialogId = 392;
inline constexpr int kReferenceNoteEdit = 1010, kReferencePicture = 1381, kReferenceBar = 1291;
inline constexpr int kReferenceLoad = 2078, kReferenceZoomIn = 2079, kReferenceZoomOut = 2080;
inline constexpr int kReferenceDelete = 2677;
inline constexpr int kReferenceRowButton0 = 2773;  // 2773 + 2 r, markers 2774 + 2 r

// The title edit of row 0..9.
int ReferenceTitleEdit(int row);
// The picture file of a colorant: ...\ImageData\PrimaryData\EM\PDR0007.bmp; "" for another kind.
std::string ReferencePicturePath(int kind, int number);

class CZQBaseDataRefInfo : public platform::ui::Dialog {
 public:
  explicit CZQBaseDataRefInfo(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;      // "Save"
  void OnCancel() override;  // "Return"

  int FirstEntry() const { return first_; }
  int SelectedEntry() const { return selected_; }
  int ZoomStep() const { return zoom_; }
  bool PictureLoaded() const { return !picture_.IsNull(); }
  bool Edited() const { return edited_; }

 protected:
  const platform::ui::MessageMap* GetMessageMap() const override;

 private:
  void OnPaint();
  void OnReference();
  void OnZoomIn();
  void OnZoomOut();
  void OnDelete();
  void OnSelectRow(int id);
  void OnTitleChanged(int id);
  void OnNoteChanged();
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);

  void ShowTitles();
  void ShowEntry();
  void PaintPicture();
  void PaintMarkers();

  std::string titles_[10], note_;
  platform::gfx::Image picture_;
  int first_ = 0, selected_ = 0, zoom_ = 10;
  bool edited_ = false;
  int filter_index_ = 0;  // the picture type chosen last, offered first next time
};

}  // namespace gui::primarydata
