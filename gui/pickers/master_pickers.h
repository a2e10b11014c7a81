#pragma once
// The master-data pickers of the 30-row family: CZQMaster (the one most dialogs open, on any
// kind of list), CZQMasterMulti (marks works for a batch run into MultiPickFlags),
// CZQMasterByk (20 rows; marks works and sends their names to a BYK instrument) and
// CZQMasterQd (picture-faced, the five-language and command-file windows' work picker).
// Each follows the caller protocol of core::MasterPickerArgs: the caller writes the kind,
// runs DoModal and reads the pick after IDOK.

#include <cstdint>

#include "gui/common/picture_face.h"
#include "gui/pickers/picker_base.h"

namespace gui::pickers {

inline constexpr int kMasterDialogId = 135;       // CZQMaster
inline constexpr int kMasterMultiDialogId = 352;  // CZQMasterMulti
inline constexpr int kMasterBykDialogId = 375;    // CZQMasterByk
inline constexpr int kMasterQdDialogId = 317;     // CZQMasterQd
inline constexpr int kOptionId = 2828;
inline constexpr int kAllToggleId = 1193;
inline constexpr int kSendToInstrumentId = 2676, kDeleteInstrumentMemoryId = 2677;

class CZQMaster : public PickerBase {
 public:
  explicit CZQMaster(platform::ui::Window parent = {});
  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

 protected:
  RowLook LookOf(int entry) const override;
  void PaintRowExtras(platform::gfx::Canvas& dc, int entry, int y) override;
  void OnOption();
};

class CZQMasterMulti : public PickerBase {
 public:
  explicit CZQMasterMulti(platform::ui::Window parent = {});
  bool OnInitDialog() override;
  void OnOK() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

 protected:
  RowLook LookOf(int entry) const override;
  void PaintRowExtras(platform::gfx::Canvas& dc, int entry, int y) override;
  bool SwatchOf(int entry, Swatch& swatch) const override;
  void RowCommand(int row) override;
  void GridClick(int row) override { RowCommand(row); }
  void GridDoubleClick(int) override {}
  void OnAllToggle();
  // The row marks: a scroll, wheel or sort moves the entries under them.
  void PaintBesideGrid() override;
};

// Marks live while the picker is open; sending goes to the instrument family of the current
// model.

class CZQMasterByk : public PickerBase {
 public:
  explicit CZQMasterByk(platform::ui::Window parent = {});
  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

 protected:
  RowLook LookOf(int entry) const override;
  std::string RowText(int entry) const override;
  bool SwatchOf(int entry, Swatch& swatch) const override;
  // The Korean face for the Korean script, the Japanese one for every other (no Chinese face).
  platform::gfx::Font GridFont(float row_height) const override;
  ColourRules Colours() const override { return {true}; }
  void GridClick(int row) override;
  void OnSendToInstrument();
  void OnDeleteInstrumentMemory();
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window window, int code);
  void OnDrawItem(int id, platform::ui::DrawItemStruct& item);

 private:
  platform::gfx::Brush dialog_brush_, button_brush_;
  bool has_brushes_ = false;
};

class CZQMasterQd : public PickerBase {
 public:
  explicit CZQMasterQd(platform::ui::Window parent = {});
  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

 protected:
  platform::gfx::Font GridFont(float row_height) const override;
  std::string RowText(int entry) const override;
  bool SwatchOf(int entry, Swatch& swatch) const override;
  void OnPaintQd();
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  void OnListDown(unsigned flags, platform::ui::Point pt);
  void OnListDblClk(unsigned flags, platform::ui::Point pt);

 private:
  PictureFace face_picture_;
};

// The face picture of CZQMasterQd by language; empty for a language without one.
std::string QdPicturePath(int language);

// CZQMasterRd: the eight-language edition's picture-faced work picker, with a select mode
// whose marks are sent to a BYK micro TRI or deleted from the work files.
inline constexpr int kMasterRdDialogId = 322;
inline constexpr int kSelectModeIndicatorId = 2761;
// Commands of the picture's areas without a button of their own: the mode switch, deleting and
// sending the marked works.
inline constexpr int kModeSwitchAreaId = 2762, kDeleteMarkedAreaId = 2763, kSendMarkedAreaId = 2764;

class CZQMasterRd : public PickerBase {
 public:
  explicit CZQMasterRd(platform::ui::Window parent = {});
  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  // The commands of the picture's rectangles, as a click on them runs them.
  void OnModeSwitch();
  void OnDeleteMarked();
  void OnSendMarked();

 protected:
  platform::gfx::Font GridFont(float row_height) const override;
  RowLook LookOf(int entry) const override;
  std::string RowText(int entry) const override;
  bool SwatchOf(int entry, Swatch& swatch) const override;
  void RowCommand(int row) override;
  void GridClick(int row) override;
  void DrawFace(platform::gfx::Canvas& dc);
  void OnPaintRd();
  std::intptr_t OnFaceAgain(std::uintptr_t, std::intptr_t);
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  void OnListDown(unsigned flags, platform::ui::Point pt);
  void OnListDblClk(unsigned flags, platform::ui::Point pt);
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window window, int code);
  void PaintIndicator();

 private:
  PictureFace face_picture_;
  platform::gfx::Brush brush_;
  bool face_again_posted_ = false;
};

// The face picture of CZQMasterRd by edition, instrument model and language.
std::string RdPicturePath(int edition, int instrument_model, int language);

}  // namespace gui::pickers
