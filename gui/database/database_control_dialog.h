#pragma once
// CDBctlDialog (dialog 144 "Data Base Control"), the standard database control window: the
// sample in hand (the current work, the measurement tool's two samples or the simulation's
// snapshot, by DBControlSource), the header texts and comment under which it is registered
// and which are the search patterns, the search options, and the commands: registration,
// five searches with the merge of several sets and append mode, "Memory and Return",
// "Conv.", "Detail Condition", "Detail Header" and "Folder Path". The window's lasting
// state is ::database::DBControlState (database/store/control_state.h). It refuses to open
// while a calculation runs.

#include <string>

#include "platform/gfx/image.h"
#include "platform/ui/dialog.h"

namespace gui::database {

inline constexpr int kDatabaseControlDialogId = 144;

namespace dbctl {
inline constexpr int kRegister = 1;
inline constexpr int kReturn = 2;
inline constexpr int kSearchText = 3;
inline constexpr int kSearchColour = 4;
inline constexpr int kSearchTextColour = 5;
inline constexpr int kSearchDeleted = 6;
inline constexpr int kMemoryAndReturn = 7;
inline constexpr int kDetailHeader = 1007;
inline constexpr int kClassActual = 1292;
inline constexpr int kEdit1 = 1327;  // fields 1-5: 1327-1331
inline constexpr int kResultPanel = 1332;
inline constexpr int kComment = 1341;
inline constexpr int kFinalOnly = 1485;
inline constexpr int kFirstOnly = 1486;
inline constexpr int kCoatButtons[7] = {1487, 1488, 1489, 1490, 1492, 1493, 1494};
inline constexpr int kClassSample = 1491;
inline constexpr int kAppend = 1495;
inline constexpr int kList1 = 1600;  // lists 1600-1604
inline constexpr int kConv = 1753;
inline constexpr int kGeneral = 1754;
inline constexpr int kPrivate = 1755;
inline constexpr int kDetailCondition = 1756;
inline constexpr int kFolderPath = 1757;
inline constexpr int kUser = 1758;
inline constexpr int kLabel1 = 1766;  // labels 1766-1770
inline constexpr int kSearchAll = 1782;
inline constexpr int kClassNonSelfLearning = 1799;
inline constexpr int kClassSelfLearning = 1800;
inline constexpr int kFolderText = 2674;
// Lamps: step mode, coat filter, class filter, sets, append.
inline constexpr int kLampFinal = 1333, kLampFirst = 1334;
inline constexpr int kCoatLamps[7] = {1335, 1336, 1337, 1340, 1343, 1345, 1346};
inline constexpr int kClassLamps[4] = {1338, 1339, 1342, 1344};
inline constexpr int kLampGeneral = 1347, kLampPrivate = 1348, kLampUser = 1349, kLampAppend = 1350;
}  // namespace dbctl

class CDBctlDialog : public platform::ui::Dialog {
 public:
  explicit CDBctlDialog(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  void OnOK() override { OnRegister(); }
  void OnCancel() override { OnReturn(); }
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window wnd, int ctl_color);
  void DrawResultPanel();
  void DrawLamps();
  void LoadSampleImages(int kind, int sample);

  // Commands.
  void OnRegister();
  void OnReturn();
  void OnSearchByText();
  void OnSearchByColour();
  void OnSearchByTextAndColour();
  void OnSearchDeleted();
  void OnSearchForAll();
  void OnMemoryAndReturn();
  void OnFinalOnly();
  void OnFirstOnly();
  void OnCoatFilterButton(int id);
  void OnClassFilterButton(int id);
  void OnSetButton(int id);
  void OnAppend();
  void OnConv();
  void OnDetailCondition();
  void OnDetailHeader();
  void OnFolderPath();

  // Focus loss of the fields and the comment, selection of the lists (field 0..4).
  void OnKillFocusField(int field);
  void OnKillFocusHeaderText3() { OnKillFocusField(0); }
  void OnKillFocusHeaderText1() { OnKillFocusField(1); }
  void OnKillFocusHeaderText2() { OnKillFocusField(2); }
  void OnKillFocusHeaderText4() { OnKillFocusField(3); }
  void OnKillFocusHeaderText5() { OnKillFocusField(4); }
  void OnKillFocusComment();
  void OnSelectField(int field);
  void OnSelectHeaderText3() { OnSelectField(0); }
  void OnSelectHeaderText1() { OnSelectField(1); }
  void OnSelectHeaderText2() { OnSelectField(2); }
  void OnSelectHeaderText4() { OnSelectField(3); }
  void OnSelectHeaderText5() { OnSelectField(4); }

  const platform::gfx::Image& first_image(int i) const { return images_[0][i]; }
  const platform::gfx::Image& second_image(int i) const { return images_[1][i]; }

 private:
  void Search(int kind);
  void SetBanner(int banner);
  void InitialiseFromWork();
  void InitialiseFromTool();
  void InitialiseFromSnapshot();

  platform::gfx::Image images_[2][4];
  std::string fields_[5];
  std::string comment_;
};

}  // namespace gui::database
