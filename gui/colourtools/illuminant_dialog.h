#pragma once
// Illuminant (dialog 165): the 100 user illuminants of the illuminant file, which of them is
// the default and the two metamerism test illuminants, the observer, and the editor of one
// illuminant's name and spectral power distribution (typed, imported from CSV, generated as
// a black body or CIE daylight, or cleared).

#include <string>

#include "core/colour/illuminant_file.h"
#include "gui/colourtools/open.h"
#include "platform/ui/dialog.h"

namespace gui::colourtools {

inline constexpr int kIlluminantDialogId = 165;

namespace illum {
inline constexpr int kList = 1702;
inline constexpr int kFirstRowButton = 1682;  // 1682..1701, top to bottom
inline constexpr int kRows = 20;
inline constexpr int kScrollBar = 1291;
inline constexpr int kEdit = 1709;
inline constexpr int kRecordNumber = 1714;
inline constexpr int kName = 1712;
inline constexpr int kTwoDegree = 1706;
inline constexpr int kTenDegree = 1707;
inline constexpr int kTwoDegreeLamp = 1710;
inline constexpr int kTenDegreeLamp = 1711;
inline constexpr int kFirstSpdEdit = 1601;  // 1601..1681, not in wavelength order
inline constexpr int kBlackBodyTemperature = 1724;
inline constexpr int kBlackBodyApply = 1725;
inline constexpr int kDaylightTemperature = 1726;
inline constexpr int kDaylightApply = 1727;
inline constexpr int kDataImport = 1705;
inline constexpr int kDataClear = 1147;
inline constexpr int kEditComplete = 1715;
inline constexpr int kSpdGraph = 1703;
inline constexpr int kSwatch = 1716;
inline constexpr int kChromaticity = 1704;
inline constexpr int kDefault = 1708;
inline constexpr int kDefaultNumber = 1713;
inline constexpr int kDefaultName = 1717;
inline constexpr int kMi1 = 1718;
inline constexpr int kMi1Number = 1720;
inline constexpr int kMi1Name = 1722;
inline constexpr int kMi2 = 1719;
inline constexpr int kMi2Number = 1721;
inline constexpr int kMi2Name = 1723;
}  // namespace illum

// The id of the SPD edit of band i (380 + 5 i nm), and back (-1 for another id).
int SpdEditId(int band);
int SpdBandOfEdit(int id);

// What the dialog keeps between openings (zero at start); -1 in an assignment is "none".
struct IlluminantDialogState {
  int Observer = 0;
  int SelectedRecord = 0;
  int FirstVisibleRow = 0;
  int DefaultRecord = 0, MiRecord1 = 0, MiRecord2 = 0;
  char NameTable[core::kUserIlluminantCount][64] = {};
  double WorkingSpd[core::kSpdPoints] = {};
  double DefaultSpd[core::kSpdPoints] = {};
  double MiSpd1[core::kSpdPoints] = {};
  double MiSpd2[core::kSpdPoints] = {};
  double ReservedValue = 0.0;
  double BlackBodyTemperature = 0.0, DaylightTemperature = 0.0;
};
// Written by CIlluminant on the user-interface thread only.
extern IlluminantDialogState IlluminantState;

class CIlluminant : public platform::ui::Dialog {
 public:
  explicit CIlluminant(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void OnRowButton(int id);
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnDefault();
  void OnMi1();
  void OnMi2();
  void OnTwoDegree();
  void OnTenDegree();
  void OnEditRecord();
  void OnKillFocusSpd(int id);
  void OnKillFocusName();
  void OnDataClear();
  void OnEditComplete();
  void OnKillFocusTemperature(int id);
  void OnBlackBodyApply();
  void OnDaylightApply();
  void OnDataImport();

  bool editing() const { return editing_; }

 private:
  void LoadRecord(int n);
  void FillFields();
  void FullRepaint();
  void RedrawPanels(bool list, bool graph, bool chromaticity_swatch_lamps);
  void SetEditMode(bool editing);
  void ApplySpd(double temperature, int mode);

  bool editing_ = false;
  // Texts exchanged with the controls.
  std::string spd_text_[core::kSpdPoints];
  std::string name_, record_number_;
  std::string assigned_number_[3], assigned_name_[3];
  std::string black_body_text_, daylight_text_;
};

}  // namespace gui::colourtools
