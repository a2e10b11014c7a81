#pragma once
// CDBctlDialogWpxD (dialog 388), the weighing edition's record dialog: the colour code, ID
// number, comment, car maker and coating-process codes under which the current work is
// saved into the private set ("user database"), a search of that set (and, with a measured
// target, of the ten closest general entries) whose hits become the work's candidates, and
// the formula edit. Its face is a picture with four command areas (edition 12); without the
// picture the template's buttons and labels show instead. Enter and Esc do nothing. It refuses
// to open while a calculation runs.
//
// As in the tablet dialog, the strings hold what is saved and the patterns what is searched
// for: the search's prefix '*' never reaches a saved entry.

#include <string>

#include "core/data/tables/local_text.h"
#include "platform/gfx/image.h"
#include "platform/ui/dialog.h"

namespace gui::database {

inline constexpr int kRecordDialogWpxId = 388;

namespace wpx {
inline constexpr int kCansel = 2;
inline constexpr int kColorCode = 1327;
inline constexpr int kIdNumber = 1329;
inline constexpr int kFormulaPanel = 1333;
inline constexpr int kComment = 1341;
inline constexpr int kCarMaker = 1600;
inline constexpr int kPictureAnchor = 2219;
inline constexpr int kGraph = 2678;
inline constexpr int kEdit = 2762;
inline constexpr int kSearch = 2763;
inline constexpr int kSave = 2764;
inline constexpr int kCodes[7] = {2863, 2864, 2865, 2866, 2867, 2868, 2869};
}  // namespace wpx

class CDBctlDialogWpxD : public platform::ui::Dialog {
 public:
  explicit CDBctlDialogWpxD(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  bool PreTranslateMessage(platform::ui::Msg& msg) override;
  void OnCancel() override { OnCansel(); }
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  void DrawSpectralGraph();
  void DrawFormulaPanel();

  void OnKillFocusColorCode();
  void OnKillFocusIdNumber();
  void OnKillFocusComment();
  void OnKillFocusCode(int id);
  void OnSelChangeMaker();
  void OnCansel();
  void OpenFormulaEdit();
  void OnSearch();
  void OnSave();

  // The working copy of the coating-process codes.
  const char* codes() const { return codes_; }

 private:
  void ReadEdits();
  void ShowStrings();
  void SetSearchPatterns(bool prefix);
  void Say(const core::LocalText& text);  // no box under a language the text does not give

  platform::gfx::Image picture_;
  bool picture_drawn_ = false;
  std::string colour_code_, id_number_, comment_;
  std::string code_texts_[7];
  char codes_[32] = {};
};

}  // namespace gui::database
