#pragma once
// CDBctlDialogRd (dialog 321 "Data Base Control"), the database window of the eight-language
// edition (EditionCode 5, and 13 without the private searches): its face is a picture by
// edition and language whose nine areas press the commands; five edits take the header
// texts and a sixth the comment; the graph shows the target beside the current trial. The
// commands register the work into the private set, search the general set ("RDM DB"), the
// private set or both, and start the updater. It refuses to open while a calculation runs.

#include <string>

#include "gui/common/picture_face.h"
#include "platform/gfx/image.h"
#include "platform/ui/dialog.h"

namespace gui::database {

inline constexpr int kDatabaseControlRdDialogId = 321;

namespace dbrd {
inline constexpr int kRegistration = 1;
inline constexpr int kReturn = 2;
inline constexpr int kRdmByCode = 3;
inline constexpr int kRdmByColor = 4;
inline constexpr int kPrivateByCode = 5;
inline constexpr int kPrivateByColor = 6;
inline constexpr int kEditText3 = 1327;
inline constexpr int kEditText1 = 1328;
inline constexpr int kEditText2 = 1329;
inline constexpr int kEditText4 = 1330;
inline constexpr int kEditText5 = 1331;
inline constexpr int kGraph = 1332;
inline constexpr int kComment = 1341;
inline constexpr int kAllByCode = 1782;
inline constexpr int kAllByColor = 1783;
inline constexpr int kUpdate = 1784;
inline constexpr int kPictureAnchor = 2219;
// The picture's register area: it registers the work (the hidden Registration button does not).
inline constexpr int kRegisterArea = 1790;
}  // namespace dbrd

// The panel picture of an edition and language ("" for an edition without one).
std::string DatabaseControlPicturePath(int edition, int language);

// Whether the edition searches the private set (the picture's private and all-set areas act).
bool PrivateSearchAreasAct();

// The picture's nine areas (client pixels, borders included), each pressing its command.
inline constexpr ClickArea kDatabaseControlAreas[] = {
    {{820, 399, 923, 438}, dbrd::kRegisterArea, nullptr, "Registration"},
    {{115, 579, 215, 638}, dbrd::kRdmByCode, nullptr, "RDM DB Code"},
    {{231, 579, 331, 638}, dbrd::kRdmByColor, nullptr, "RDM DB Color"},
    {{404, 579, 504, 638}, dbrd::kPrivateByCode, &PrivateSearchAreasAct, "PRIVATE Code"},
    {{522, 579, 622, 638}, dbrd::kPrivateByColor, &PrivateSearchAreasAct, "PRIVATE Color"},
    {{692, 579, 792, 638}, dbrd::kAllByCode, &PrivateSearchAreasAct, "All Code"},
    {{810, 579, 910, 638}, dbrd::kAllByColor, &PrivateSearchAreasAct, "All Color"},
    {{820, 16, 923, 54}, dbrd::kReturn, nullptr, "Return"},
    {{704, 5, 755, 57}, dbrd::kUpdate, nullptr, "Update"},
};

class CDBctlDialogRd : public platform::ui::Dialog {
 public:
  explicit CDBctlDialogRd(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window wnd, int ctl_color);
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  void DrawBackgroundPicture();
  void DrawSpectralGraph();
  void DrawStandInAreas(platform::gfx::Canvas& dc);

  void OnButtonRegistration() {}
  void OnReturn() { OnCancel(); }
  void OnRegister();
  void OnRdmDbSearchByCode() { SearchOne(0, 0); }
  void OnRdmDbSearchByColor() { SearchOne(1, 0); }
  void OnPrivateDbSearchByCode() { SearchOne(0, 1); }
  void OnPrivateDbSearchByColor() { SearchOne(1, 1); }
  void OnAllSearchByCode() { SearchJoined(0); }
  void OnAllSearchByColor() { SearchJoined(1); }
  void OnUpdate();

  void OnKillFocusText(int k);  // header text k = 1..5
  void OnKillFocusHeaderText1() { OnKillFocusText(1); }
  void OnKillFocusHeaderText2() { OnKillFocusText(2); }
  void OnKillFocusHeaderText3() { OnKillFocusText(3); }
  void OnKillFocusHeaderText4() { OnKillFocusText(4); }
  void OnKillFocusHeaderText5() { OnKillFocusText(5); }
  void OnKillFocusComment();

  const std::string& picture_path() const { return picture_path_; }

 private:
  void SearchOne(int type, int set);
  void SearchJoined(int type);
  void ReadEdits();
  void ShowStrings();

  platform::gfx::Image picture_, update_picture_;
  std::string picture_path_;
  bool pictures_drawn_ = false;
  int static_colour_requests_ = 0;
  std::string texts_[5];
  std::string comment_;
};

}  // namespace gui::database
