#pragma once
// The database list windows over the hits of DBHitTable: CDBDisp (dialog 140 "Data Base"),
// the full list with sorts and export terms, and DBDispLite (dialog 383), its compact twin for
// the touch edition and the edition database dialogs. One window class does both; a variant
// value holds what differs (sorting, message caption, the compact rows' rules, scroll scale,
// panel modes, export terms).
//
// Five hits a page, each as record text and value panel (entry_rows.h) beside a row button
// and its current-row and mark indicators. The list state is database/hit_list.h's. Openers
// fill DBHitTable, set HitLoadTarget and run the window modally without a parent; "Read Data"
// and "Read Data with History" end it with IDOK, "Return" with IDCANCEL.

#include <string>

#include "gui/database/entry_rows.h"
#include "platform/gfx/gdi.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

namespace gui::database {

inline constexpr int kDBDispDialogId = 140;
inline constexpr int kDBDispLiteDialogId = 383;

namespace list_id {
inline constexpr int kRowButton = 1295, kRowIndicator = 1300, kRowText = 1305, kRowPanel = 1310;
inline constexpr int kListBar = 1315, kMarkIndicator = 1316, kAngleBar = 2129, kAngleLabel = 2130;
inline constexpr int kReadData = 1, kReturn = 2, kReadDataWithHistory = 3;
inline constexpr int kDataDisplay = 1484, kChangeActivation = 1485, kAmountToggle = 1486, kDataEdit = 1487;
inline constexpr int kAccuracy = 1488, kDataCheck = 1489, kSelectContinue = 1490, kSelectAll = 1491;
inline constexpr int kUnSelect = 1492, kDeleteAll = 1493, kDelete = 1494, kChangeActivationAll = 1495;
inline constexpr int kColourCoordinate = 1496, kColourCoordinate3d = 1497, kExportText = 1498;
inline constexpr int kExportBitmap = 1499, kFormulaPart = 1500, kDataFile = 1501, kColourDifference3d = 1502;
inline constexpr int kColourComp = 1503, kOption = 2352, kImage = 2353, kGraph = 2354, kReCalc = 2355;
inline constexpr int kReplace = 2816, kExportTermSet = 2410;
// "Sort DE", "Sort Image", "Sort Total", "Sort1".."Sort5": the buttons of sort states 1..8.
inline constexpr int kSortButtons[8] = {2850, 2851, 2852, 2853, 2854, 2855, 2856, 2857};
inline constexpr int kSortIndicators[3] = {2862, 2863, 2864};
// Text-term buttons A..G and the eighth (term K); bitmap-term buttons A..E.
inline constexpr int kTermButtons[8] = {2384, 2386, 2388, 2390, 2392, 2394, 2396, 2408};
inline constexpr int kBitmapButtons[5] = {2398, 2400, 2402, 2404, 2406};
inline constexpr int kTermIndicators[12] = {2385, 2189, 2387, 2389, 2391, 2393, 2395, 2397, 2409, 2411, 2413, 2415};
inline constexpr int kLiteTermIndicators[8] = {2385, 2387, 2389, 2391, 2393, 2395, 2397, 2409};
inline constexpr int kBitmapIndicators[5] = {2399, 2401, 2403, 2405, 2407};
}  // namespace list_id

// What the two windows do differently.
struct ListVariant {
  bool full = true;           // sorts, replace, option, colour comparison, export-term set, saved terms
  std::string caption;        // of its message boxes ("" the application's)
  bool compact_rows = false;  // no set label, its self-learning rule, one batch size, its panel
  bool scroll_scale = true;   // two positions a step from 32,768 hits on
  int angle_page = 6;
  bool graph_cycles = true;  // "Graph" steps 1, 2, 3; else it sets 1
  const char* delete_done = "Delete Completed. Please Restart Tessaline";
};

class DatabaseList : public platform::ui::Dialog {
 public:
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  // The page's five rows and every indicator.
  void RefreshListPage();
  void PaintListIndicators();

 protected:
  DatabaseList(const platform::ui::DialogTemplate& dialog_template, ListVariant variant);

 private:
  int Say(const std::string& text, unsigned style = 0) const;
  int CurrentHit() const;
  bool DatabaseRight() const;
  void SetUpListBar(int page_position);
  void SetUpAngleBar();
  void ScrollListTo(int bar_position);
  void ShowCurrentRow();
  void ApplyEditionFaces();
  // The list state of an opening: sort keys, bars, positions, display modes, export terms.
  void OpenListState();

  void OnPaint();
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar);
  bool OnMouseWheel(unsigned flags, short delta, platform::ui::Point pt);
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window wnd, int kind);
  void OnRowButton(int id);
  void OnReturn();
  void OnAmountToggle();
  void OnFormulaPartToggle();
  void OnImage();
  void OnGraph();
  // Loading (Read Data, Read Data with History).
  void OnReadData();
  void OnReadDataWithHistory();
  // Marks, deletion, activation.
  void OnSelectContinue();
  void OnSelectAll();
  void OnUnSelect();
  void OnChangeActivation();
  void OnChangeActivationAll();
  void OnDelete();
  void OnDeleteAll();
  // Sorts.
  void OnSort(int id);
  // Companion windows.
  void OnDataDisplay();
  void OnDataEdit();
  void OnAccuracy();
  void OnDataCheck();
  void OnColourCoordinate();
  void OnColourCoordinate3d();
  void OnColourDifference3d();
  void OnColourComp();
  void OnDataFile();
  void OnOption();
  void OnReplace();
  void OnRButtonDblClk(unsigned flags, platform::ui::Point pt);
  // Exports.
  void OnDataExportText();
  void OnDataExportBmp();
  void OnExportTermSet();
  void OnTermToggle(int id);
  void OnBitmapTermToggle(int id);

  ListVariant variant_;
  EntryImageSlots images_;
  platform::gfx::Brush brush_;
  platform::ui::ScrollBar list_bar_, angle_bar_;
  int applied_angle_offset_ = 0;
};

class CDBDisp : public DatabaseList {
 public:
  CDBDisp();
  ~CDBDisp() override;
};

class DBDispLite : public DatabaseList {
 public:
  DBDispLite();
};

}  // namespace gui::database
