#pragma once
// CConfigration (dialog 161 "Configuration"): the editor of the installation-wide settings
// with the data-maintenance buttons. Most fields are edited in working copies and committed
// by OK; the path fields (saved by their edits and "Ref." buttons) and the IP address go
// into the settings at once, so Cancel does not undo them.
//
// Openers run CPassWordCheck first when the configuration password begins with "*"
// (RunConfigurationWithPassword), and reload nothing afterwards: OK writes the settings
// file and the live copies itself.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/config/open.h"
#include "platform/ui/dialog.h"

namespace gui::config {

inline constexpr int kConfigurationDialogId = 161;

// Control ids.
namespace cfg {
inline constexpr int kPrimaryLockEdit = 1491;
inline constexpr int kDisplayProfileEdit = 1492;
inline constexpr int kPasswordEdit = 1493;
inline constexpr int kTermEdit1 = 1494;  // .. 1498
inline constexpr int kExecutePathEdit = 1499;
inline constexpr int kCgPathEdit = 1500;
inline constexpr int kCustomerEdit = 1501;
inline constexpr int kLayerToolEdit = 1502;
inline constexpr int kDisplayProfileRef = 1007;
inline constexpr int kCgPathRef = 1035;
inline constexpr int kLayerToolRef = 1036;
inline constexpr int kExecutePathRef = 1780;
inline constexpr int kSensorPort = 1600;
inline constexpr int kCgOutputType = 1601;
inline constexpr int kActivationType = 1602;
inline constexpr int kImageVariation = 1603;
inline constexpr int kBrdfResource = 1604;
inline constexpr int kCharacterSet = 1605;
inline constexpr int kScaleEquipment = 1606;
inline constexpr int kScalePort = 1607;
inline constexpr int kScaleBaud = 1608;  // .. 1612 data bits, parity, stop bits, flow
inline constexpr int kScalePreset = 1613;
inline constexpr int kColourSpace = 1614;
inline constexpr int kSurfaceEquipment = 1615;
inline constexpr int kSurfacePort = 1616;
inline constexpr int kIntentButton0 = 1716;  // .. 1720
inline constexpr int kIntentLamp0 = 1721;    // .. 1725
inline constexpr int kInitTarget = 1726;
inline constexpr int kInitOutput = 1727;
inline constexpr int kInitHistory = 1728;
inline constexpr int kInitPrimary0 = 1729;  // .. 1732 absorption, metallic, pearl, flop control
inline constexpr int kInitDatabase = 1733;
inline constexpr int kInitParameter = 1734;
inline constexpr int kInitIlluminant = 1735;
inline constexpr int kDatabaseOptimise = 1736;
inline constexpr int kInitConvert = 1737;
inline constexpr int kReadWithInfoLamp = 1738;
inline constexpr int kReadWithInfo = 1739;
inline constexpr int kGradation = 1740;
inline constexpr int kColorManagement = 1741;
inline constexpr int kImportNamesCsv = 1742;
inline constexpr int kDriveModeLamp = 1743;
inline constexpr int kRecalcTags = 1744;
inline constexpr int kMaterialMain = 1745;
inline constexpr int kMaterialSub = 1746;
inline constexpr int kMaterialMainLamp = 1747;
inline constexpr int kMaterialSubLamp = 1748;
inline constexpr int kReplaceSpecial = 1749;
inline constexpr int kTransparencyLamp = 1750;
inline constexpr int kPvcLamp = 1751;
inline constexpr int kPrimaryAuthorityLamp = 1752;
inline constexpr int kConvertRules = 1753;
inline constexpr int kRecalcWork = 1754;
inline constexpr int kRecalcPrimary = 1755;
inline constexpr int kRecalcDatabase = 1756;
inline constexpr int kDefaultTolerance = 1757;
inline constexpr int kDefaultSetMode = 1758;
inline constexpr int kDriveMode = 1759;
inline constexpr int kSetting = 1760;
inline constexpr int kPrimaryAuthority = 1761;
inline constexpr int kDbAuthority = 1762;
inline constexpr int kDbAuthorityLamp = 1763;
inline constexpr int kDbExportAuthorityLamp = 1764;
inline constexpr int kDbExportAuthority = 1765;
inline constexpr int kMeasureDefine = 1904;
inline constexpr int kTransparency = 1010;
inline constexpr int kPvc = 1011;
inline constexpr int kMainToSub = 1008;
inline constexpr int kCost = 1009;
inline constexpr int kCustomerLabel = 2139;
// The address control: one edit per octet, first octet first.
inline constexpr int kIpOctet0 = 2815;  // .. 2818
}  // namespace cfg

// Customer rows and the code the settings store for each (-1 and 0: none).
inline constexpr int kCustomerRows = 20;
int CustomerCodeOfRow(int row);
int CustomerRowOfCode(int code);
std::string_view CustomerName(int row);

// The scale code of an equipment index 0..6; -1 for another index.
int ScaleCodeOfEquipment(int equipment);

class CConfigration : public platform::ui::Dialog {
 public:
  explicit CConfigration(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  void OnOK() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  // The handlers.
  void OnPaint();
  void OnIntent(int id);
  void OnListChange(int id);
  void OnScalePreset();
  void OnActivationType();
  void OnKillFocusCustomer();
  void OnKillFocusExecutePath();
  void OnKillFocusCgPath();
  void OnKillFocusLayerTool();
  void OnRefDisplayProfile();
  void OnRefExecutePath();
  void OnRefLayerTool();
  void OnRefCgPath();
  void OnIpChange(int id);
  void OnMaterialMain();
  void OnMaterialSub();
  void OnToggle(int id);
  void OnAuthority(int id);
  void OnOtherDialog(int id);
  void OnInitialise(int id);
  void OnMaintenance(int id);
  void OnReadWithInfo();

  // The working values, for the tests.
  int customer_row() const { return customer_row_; }
  int working_customer_code() const { return customer_code_; }

 private:
  void PaintLamps();
  // Yellow for 1, black for 0; any other value leaves the lamp unpainted.
  void FillLamp(int id, int state);
  void ShowCustomer();
  bool Ask(std::string_view question);
  void Inform(std::string_view text);
  void SaveSettingsNow();
  // A chosen file's path into a settings field, stored at once and shown in `edit`.
  template <std::size_t N>
  void PickPathSetting(const char* initial_name, const char* extension, char (&field)[N], int edit);

  int rendering_intent_ = 0;
  int instrument_port_ = 0;
  int cg_output_type_ = 0;
  int brdf_model_ = 0;
  int customer_code_ = 0;
  int customer_row_ = -1;
  int activation_type_ = 0;
  int character_set_ = 0;
  int colour_space_ = 0;
  int scale_equipment_ = 0;
  int scale_port_ = 0;
  std::array<int, 6> scale_line_{};
  int surface_model_ = 0;
  int surface_port_ = 0;
  int material_name_ = 0;
  int drive_mode_ = 0;
  std::array<std::uint8_t, 10> authority_{};
  int measure_type_ = 0;
  int transparency_ = 0;
  int pvc_ = 0;
  bool reading_with_info_ = false;
};

}  // namespace gui::config
