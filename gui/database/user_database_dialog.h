#pragma once
// CDBctlDialogByk (dialog 386 "User DB"), the tablet edition's user-database dialog: saves
// the current work into the private set ("User DB") or the general set, searches either or
// both by header texts or by colour and hands the hits over as the current work's
// candidates, and opens the formula edit on the shown formula. Editions 8, 10 and 12 differ
// in their faces and buttons. It refuses to open while a calculation runs.
//
// The dialog keeps what is registered apart from what is searched for: its strings hold the
// texts at their field widths (a comment of up to 127 characters) and go into
// DBSearchCriteria just before a registration, while every search fills the patterns from
// them as the search needs (the comment cut to 31 characters, prefix '*' for the joined
// colour search), so neither a cut comment nor a wildcard is ever stored.

#include <string>

#include "core/data/tables/local_text.h"
#include "platform/gfx/image.h"
#include "platform/ui/dialog.h"

namespace gui::database {

inline constexpr int kUserDatabaseDialogId = 386;

namespace userdb {
inline constexpr int kSaveInUserDb = 1;
inline constexpr int kCancel = 2;
inline constexpr int kDbSearchByTerms = 3;
inline constexpr int kDbSearchByColor = 4;
inline constexpr int kUserDbSearchByTerms = 5;
inline constexpr int kUserDbSearchByColor = 6;
inline constexpr int kSaveInDb = 7;
inline constexpr int kConvert = 1007;
inline constexpr int kColorCode = 1327;  // header text 3
inline constexpr int kText1 = 1328;
inline constexpr int kIdNumber = 1329;  // header text 2
inline constexpr int kText4 = 1330;
inline constexpr int kText5 = 1331;
inline constexpr int kGraph = 1332;
inline constexpr int kFormulaPanel = 1333;
inline constexpr int kComment = 1341;
inline constexpr int kCarMaker = 1600;
inline constexpr int kAllSearchByTerms = 1782;
inline constexpr int kAllSearchByColor = 1783;
inline constexpr int kDataEdit = 1784;
inline constexpr int kPictureAnchor = 2219;
inline constexpr int kLabels[4] = {2745, 2746, 2747, 2748};
}  // namespace userdb

// Fills a car-maker list from DbMasterTable: the empty entry, then one entry per run of equal
// 12-character keys, with MakerListIndex and MakerListKeys; selects the current work's
// WorkMakerSelection.
void FillCarMakerList(platform::ui::ComboBox list);
// The display line of car-maker entry `i`, cut to 31 characters; empty for entry 0.
std::string CarMakerText(int i);

class CDBctlDialogByk : public platform::ui::Dialog {
 public:
  explicit CDBctlDialogByk(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window wnd, int ctl_color);
  void OnDrawItem(int id, platform::ui::DrawItemStruct& item);
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  void OnTimer(std::uintptr_t id);

  void DrawSpectralGraph();
  void DrawFormulaPanel();
  void FillMakerList();
  void OpenFormulaEdit();

  // Saving (set 1 the private set, 0 the general set); true when it registered.
  bool SaveWorkToDatabase(int set);
  void OnSaveInUserDb() { SaveWorkToDatabase(1); }
  void OnSaveInDb() { SaveWorkToDatabase(0); }

  // Searches.
  void OnDbSearchByTerms();
  void OnDbSearchByColor();
  void OnUserDbSearchByTerms();
  void OnUserDbSearchByColor();
  void OnAllSearchByTerms();
  void OnAllSearchByColor();
  void OnCancelButton() { OnCancel(); }
  void OnDataEdit();
  void OnConvert();

  // Edits and the car-maker list.
  void OnKillFocusText(int k);  // header text k = 1..5
  void OnKillFocusHeaderText1() { OnKillFocusText(1); }
  void OnKillFocusHeaderText2() { OnKillFocusText(2); }
  void OnKillFocusHeaderText3() { OnKillFocusText(3); }
  void OnKillFocusHeaderText4() { OnKillFocusText(4); }
  void OnKillFocusHeaderText5() { OnKillFocusText(5); }
  void OnKillFocusComment();
  void OnSelChangeCarMaker();

  const std::string& text(int k) const { return texts_[k - 1]; }
  const std::string& comment() const { return comment_; }

 private:
  void ReadEdits();
  void ShowStrings();
  // The search patterns from the strings: texts as they are, the comment cut to 31.
  void SetSearchPatterns(bool prefix);
  // The registration fields from the strings, at their full widths.
  void SetRegistrationFields();
  void SingleSetSearch(int set, int type, bool colour, bool needs_texts, bool lite_list);
  bool Say(const core::LocalText& text);

  platform::gfx::Image picture_;
  bool picture_drawn_ = false;
  std::string texts_[5];
  std::string comment_;
};

}  // namespace gui::database
