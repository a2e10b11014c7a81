#include "gui/config/configuration_dialog.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "core/colour/rgb_working_spaces.h"
#include "core/data/records/settings_file.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/settings_passwords.h"
#include "core/data/work_tables.h"
#include "database/maintenance/configuration_maintenance.h"
#include "database/maintenance/data_initialisation.h"
#include "database/maintenance/legacy_formula_import.h"
#include "gui/colourtools/open.h"
#include "gui/common/pass_word_check.h"
#include "gui/common/wait_dlg.h"
#include "gui/conditions/open.h"
#include "gui/config/open.h"
#include "gui/gonio/open.h"
#include "gui/images/open.h"
#include "gui/selection/open.h"
#include "gui/tolerance/open.h"
#include "platform/gfx/canvas.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"

namespace gui::config {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace prompt = platform::prompt;
using ui::ControlKind;
using namespace cfg;

namespace {

constexpr std::uint32_t kEditStyle = ui::ES_AUTOHSCROLL | ui::WS_BORDER | ui::WS_TABSTOP;
constexpr std::uint32_t kListStyle = ui::WS_VSCROLL | ui::WS_TABSTOP;
constexpr std::uint32_t kTab = ui::WS_TABSTOP;

// clang-format off
constexpr ui::ControlTemplate kControls[] = {
    // Passwords.
    {-1, ControlKind::kGroupBox, "Pass-word", 7, 5, 180, 36},
    {-1, ControlKind::kStatic, "Configuration Pass-word", 12, 18, 85, 10},
    {kPasswordEdit, ControlKind::kEdit, "", 100, 16, 82, 12, kEditStyle | ui::ES_PASSWORD},
    {kPrimaryLockEdit, ControlKind::kEdit, "", 100, 28, 82, 10, kEditStyle, 0, ui::kHidden},
    // Display profile and rendering intent.
    {-1, ControlKind::kGroupBox, "Display Profile", 7, 44, 180, 30},
    {kDisplayProfileEdit, ControlKind::kEdit, "", 12, 56, 130, 12, kEditStyle},
    {kDisplayProfileRef, ControlKind::kButton, "Ref.", 146, 55, 36, 14, kTab},
    {-1, ControlKind::kGroupBox, "Rendering Intent", 7, 77, 180, 76},
    {kIntentLamp0, ControlKind::kFrame, "", 12, 90, 8, 8, ui::SS_BLACKFRAME},
    {kIntentButton0, ControlKind::kButton, "Relative colorimetric", 24, 88, 150, 11, kTab},
    {kIntentLamp0 + 1, ControlKind::kFrame, "", 12, 102, 8, 8, ui::SS_BLACKFRAME},
    {kIntentButton0 + 1, ControlKind::kButton, "Absolute colorimetric", 24, 100, 150, 11, kTab},
    {kIntentLamp0 + 2, ControlKind::kFrame, "", 12, 114, 8, 8, ui::SS_BLACKFRAME},
    {kIntentButton0 + 2, ControlKind::kButton, "Perceptual", 24, 112, 150, 11, kTab},
    {kIntentLamp0 + 3, ControlKind::kFrame, "", 12, 126, 8, 8, ui::SS_BLACKFRAME},
    {kIntentButton0 + 3, ControlKind::kButton, "Saturation", 24, 124, 150, 11, kTab},
    {kIntentLamp0 + 4, ControlKind::kFrame, "", 12, 138, 8, 8, ui::SS_BLACKFRAME},
    {kIntentButton0 + 4, ControlKind::kButton, "KVR Special", 24, 136, 150, 11, kTab},
    // Sensor, CG output, image variation.
    {-1, ControlKind::kGroupBox, "Sensor", 7, 156, 180, 28},
    {-1, ControlKind::kStatic, "COM Port", 12, 169, 45, 10},
    {kSensorPort, ControlKind::kComboBox, "", 60, 167, 60, 120, kListStyle},
    {-1, ControlKind::kGroupBox, "CG", 7, 187, 180, 58},
    {-1, ControlKind::kStatic, "Output CG", 12, 200, 45, 10},
    {kCgOutputType, ControlKind::kComboBox, "", 60, 198, 122, 100, kListStyle},
    {-1, ControlKind::kStatic, "Resource", 12, 215, 45, 10},
    {kBrdfResource, ControlKind::kComboBox, "", 60, 213, 122, 100, kListStyle},
    {-1, ControlKind::kStatic, "Path Name", 12, 230, 45, 10},
    {kCgPathEdit, ControlKind::kEdit, "", 60, 228, 82, 12, kEditStyle},
    {kCgPathRef, ControlKind::kButton, "Ref.", 146, 227, 36, 14, kTab},
    {-1, ControlKind::kGroupBox, "Image Variation", 7, 248, 180, 28},
    {kImageVariation, ControlKind::kComboBox, "", 12, 259, 170, 120, kListStyle},
    {-1, ControlKind::kGroupBox, "Charactor Set", 7, 279, 88, 28},
    {kCharacterSet, ControlKind::kComboBox, "", 12, 290, 78, 100, kListStyle},
    {-1, ControlKind::kGroupBox, "Color Space", 99, 279, 88, 28},
    {kColourSpace, ControlKind::kComboBox, "", 104, 290, 78, 150, kListStyle},
    {-1, ControlKind::kGroupBox, "Material Name", 7, 310, 180, 24},
    {kMaterialMainLamp, ControlKind::kFrame, "", 12, 321, 8, 8, ui::SS_BLACKFRAME},
    {kMaterialMain, ControlKind::kButton, "Main", 24, 319, 55, 11, kTab},
    {kMaterialSubLamp, ControlKind::kFrame, "", 97, 321, 8, 8, ui::SS_BLACKFRAME},
    {kMaterialSub, ControlKind::kButton, "Sub.", 109, 319, 55, 11, kTab},
    {-1, ControlKind::kGroupBox, "Other Settings", 7, 337, 180, 50},
    {kConvertRules, ControlKind::kButton, "Convert", 12, 349, 55, 14, kTab},
    {kMeasureDefine, ControlKind::kButton, "Measure Define", 70, 349, 55, 14, kTab},
    {kSetting, ControlKind::kButton, "Setting", 128, 349, 54, 14, kTab},
    {kGradation, ControlKind::kButton, "Gradation Management", 12, 367, 85, 14, kTab},
    {kColorManagement, ControlKind::kButton, "Color Management", 100, 367, 82, 14, kTab},

    // Customer.
    {-1, ControlKind::kGroupBox, "Customer", 195, 5, 200, 56},
    {-1, ControlKind::kStatic, "Customer Code", 200, 18, 52, 10},
    {kCustomerEdit, ControlKind::kEdit, "", 255, 16, 134, 12, kEditStyle},
    {-1, ControlKind::kStatic, "Activation Type", 200, 33, 55, 10},
    {kActivationType, ControlKind::kComboBox, "", 255, 31, 60, 60, kListStyle},
    {kCustomerLabel, ControlKind::kStatic, "", 200, 47, 189, 10, ui::SS_LEFTNOWORDWRAP},
    // Electric scale.
    {-1, ControlKind::kGroupBox, "Electric Scale", 195, 64, 200, 102},
    {-1, ControlKind::kStatic, "Equipment", 200, 77, 52, 10},
    {kScaleEquipment, ControlKind::kComboBox, "", 255, 75, 134, 100, kListStyle},
    {-1, ControlKind::kStatic, "COM Port", 200, 92, 52, 10},
    {kScalePort, ControlKind::kComboBox, "", 255, 90, 55, 120, kListStyle},
    {-1, ControlKind::kStatic, "Baud Rate", 200, 107, 52, 10},
    {kScaleBaud, ControlKind::kComboBox, "", 255, 105, 42, 100, kListStyle},
    {-1, ControlKind::kStatic, "Data Bit", 302, 107, 33, 10},
    {kScaleBaud + 1, ControlKind::kComboBox, "", 337, 105, 52, 60, kListStyle},
    {-1, ControlKind::kStatic, "Parity", 200, 122, 52, 10},
    {kScaleBaud + 2, ControlKind::kComboBox, "", 255, 120, 42, 60, kListStyle},
    {-1, ControlKind::kStatic, "Stop bit", 302, 122, 33, 10},
    {kScaleBaud + 3, ControlKind::kComboBox, "", 337, 120, 52, 60, kListStyle},
    {-1, ControlKind::kStatic, "Flow Control", 200, 137, 52, 10},
    {kScaleBaud + 4, ControlKind::kComboBox, "", 255, 135, 42, 60, kListStyle},
    {-1, ControlKind::kStatic, "Default", 200, 152, 52, 10},
    {kScalePreset, ControlKind::kComboBox, "", 255, 150, 134, 100, kListStyle},
    // Surface analyzer and the instrument's address.
    {-1, ControlKind::kGroupBox, "Surface Analyzer", 195, 169, 200, 42},
    {-1, ControlKind::kStatic, "Equipment", 200, 182, 52, 10},
    {kSurfaceEquipment, ControlKind::kComboBox, "", 255, 180, 134, 60, kListStyle},
    {-1, ControlKind::kStatic, "COM Port", 200, 197, 52, 10},
    {kSurfacePort, ControlKind::kComboBox, "", 255, 195, 55, 120, kListStyle},
    {-1, ControlKind::kGroupBox, "IP Address", 195, 214, 200, 28},
    {kIpOctet0, ControlKind::kEdit, "", 255, 225, 26, 12, kEditStyle | ui::ES_NUMBER},
    {-1, ControlKind::kStatic, ".", 283, 227, 4, 10},
    {kIpOctet0 + 1, ControlKind::kEdit, "", 289, 225, 26, 12, kEditStyle | ui::ES_NUMBER},
    {-1, ControlKind::kStatic, ".", 317, 227, 4, 10},
    {kIpOctet0 + 2, ControlKind::kEdit, "", 323, 225, 26, 12, kEditStyle | ui::ES_NUMBER},
    {-1, ControlKind::kStatic, ".", 351, 227, 4, 10},
    {kIpOctet0 + 3, ControlKind::kEdit, "", 357, 225, 26, 12, kEditStyle | ui::ES_NUMBER},
    // Header captions and program paths.
    {-1, ControlKind::kGroupBox, "Header Captions", 195, 245, 200, 80},
    {-1, ControlKind::kStatic, "Term 1", 200, 258, 30, 10},
    {kTermEdit1, ControlKind::kEdit, "", 235, 256, 154, 12, kEditStyle},
    {-1, ControlKind::kStatic, "Term 2", 200, 271, 30, 10},
    {kTermEdit1 + 1, ControlKind::kEdit, "", 235, 269, 154, 12, kEditStyle},
    {-1, ControlKind::kStatic, "Term 3", 200, 284, 30, 10},
    {kTermEdit1 + 2, ControlKind::kEdit, "", 235, 282, 154, 12, kEditStyle},
    {-1, ControlKind::kStatic, "Term 4", 200, 297, 30, 10},
    {kTermEdit1 + 3, ControlKind::kEdit, "", 235, 295, 154, 12, kEditStyle},
    {-1, ControlKind::kStatic, "Term 5", 200, 310, 30, 10},
    {kTermEdit1 + 4, ControlKind::kEdit, "", 235, 308, 154, 12, kEditStyle},
    {-1, ControlKind::kGroupBox, "Execute Path Name", 195, 328, 200, 29},
    {kExecutePathEdit, ControlKind::kEdit, "", 200, 340, 149, 12, kEditStyle},
    {kExecutePathRef, ControlKind::kButton, "Ref.", 353, 339, 36, 14, kTab},
    {-1, ControlKind::kGroupBox, "Layered Material Tool", 195, 358, 200, 29},
    {kLayerToolEdit, ControlKind::kEdit, "", 200, 370, 149, 12, kEditStyle},
    {kLayerToolRef, ControlKind::kButton, "Ref.", 353, 369, 36, 14, kTab},

    // Calculation switches and authorities.
    {-1, ControlKind::kGroupBox, "Calculation", 400, 5, 185, 50},
    {kTransparencyLamp, ControlKind::kFrame, "", 405, 17, 8, 8, ui::SS_BLACKFRAME},
    {kTransparency, ControlKind::kButton, "Solid Coat Concern Transparence", 417, 15, 162, 11, kTab},
    {kPvcLamp, ControlKind::kFrame, "", 405, 29, 8, 8, ui::SS_BLACKFRAME},
    {kPvc, ControlKind::kButton, "Calculation Concern PVC", 417, 27, 162, 11, kTab},
    {kDriveModeLamp, ControlKind::kFrame, "", 405, 41, 8, 8, ui::SS_BLACKFRAME},
    {kDriveMode, ControlKind::kButton, "Drive Mode", 417, 39, 60, 11, kTab},
    {-1, ControlKind::kStatic, "Seaquential Calculation", 481, 40, 98, 10},
    {-1, ControlKind::kGroupBox, "Authority", 400, 58, 185, 50},
    {kPrimaryAuthorityLamp, ControlKind::kFrame, "", 405, 70, 8, 8, ui::SS_BLACKFRAME},
    {kPrimaryAuthority, ControlKind::kButton, "Primary Data Authority", 417, 68, 162, 11, kTab},
    {kDbAuthorityLamp, ControlKind::kFrame, "", 405, 82, 8, 8, ui::SS_BLACKFRAME},
    {kDbAuthority, ControlKind::kButton, "DB Authority", 417, 80, 162, 11, kTab},
    {kDbExportAuthorityLamp, ControlKind::kFrame, "", 405, 94, 8, 8, ui::SS_BLACKFRAME},
    {kDbExportAuthority, ControlKind::kButton, "DB Export Authority", 417, 92, 162, 11, kTab},
    // Initialise and default record.
    {-1, ControlKind::kGroupBox, "Initialise", 400, 111, 185, 112},
    {kInitTarget, ControlKind::kButton, "Target Data", 405, 122, 87, 14, kTab},
    {kInitOutput, ControlKind::kButton, "Output Data", 494, 122, 86, 14, kTab},
    {kInitHistory, ControlKind::kButton, "Histry Data", 405, 138, 87, 14, kTab},
    {kInitDatabase, ControlKind::kButton, "Data Base", 494, 138, 86, 14, kTab},
    {kInitPrimary0, ControlKind::kButton, "Primary Absorption Data", 405, 154, 87, 14, kTab},
    {kInitPrimary0 + 1, ControlKind::kButton, "Primary Metallic Data", 494, 154, 86, 14, kTab},
    {kInitPrimary0 + 2, ControlKind::kButton, "Primary Pearl Data", 405, 170, 87, 14, kTab},
    {kInitPrimary0 + 3, ControlKind::kButton, "Primary Flop Controler Data", 494, 170, 86, 14, kTab},
    {kInitParameter, ControlKind::kButton, "Parameter Data", 405, 186, 87, 14, kTab},
    {kInitIlluminant, ControlKind::kButton, "Illuminant Data", 494, 186, 86, 14, kTab},
    {kInitConvert, ControlKind::kButton, "Convert", 405, 202, 87, 14, kTab},
    {-1, ControlKind::kGroupBox, "Default", 400, 226, 185, 30},
    {kDefaultTolerance, ControlKind::kButton, "Tolerance", 405, 237, 87, 14, kTab},
    {kDefaultSetMode, ControlKind::kButton, "Set Mode", 494, 237, 86, 14, kTab},
    {-1, ControlKind::kGroupBox, "Re-Calc", 400, 259, 185, 30},
    {kRecalcWork, ControlKind::kButton, "Work Data", 405, 270, 57, 14, kTab},
    {kRecalcPrimary, ControlKind::kButton, "Primary Data", 464, 270, 57, 14, kTab},
    {kRecalcDatabase, ControlKind::kButton, "Data Base", 523, 270, 57, 14, kTab},
    // Maintenance.
    {-1, ControlKind::kGroupBox, "Maintenance", 400, 292, 185, 95},
    {kRecalcTags, ControlKind::kButton, "Re-Caulculate Data Base TAG", 405, 303, 175, 14, kTab},
    {kReplaceSpecial, ControlKind::kButton, "Replace Special Charactor to Space", 405, 319, 175, 14, kTab},
    {kDatabaseOptimise, ControlKind::kButton, "Data Base Optimaize", 405, 335, 87, 14, kTab},
    {kReadWithInfo, ControlKind::kButton, "Data Read With Info", 494, 335, 72, 14, kTab},
    {kReadWithInfoLamp, ControlKind::kFrame, "", 570, 338, 8, 8, ui::SS_BLACKFRAME},
    {kMainToSub, ControlKind::kButton, "Primary Main->Sub", 405, 351, 87, 14, kTab},
    {kCost, ControlKind::kButton, "Cost", 494, 351, 86, 14, kTab},
    {kImportNamesCsv, ControlKind::kButton, "Import  Primary information from CSV", 405, 367, 175, 14, kTab},

    {ui::IDOK, ControlKind::kDefButton, "OK", 470, 392, 55, 14, kTab},
    {ui::IDCANCEL, ControlKind::kButton, "Cancel", 530, 392, 55, 14, kTab},
};
// clang-format on

constexpr ui::DialogTemplate kTemplate{kConfigurationDialogId,
                                       "Configuration",
                                       592,
                                       412,
                                       "MS Shell Dlg",
                                       8,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

constexpr const char* kCgOutputTypeNames[] = {"Type A KVR Standard",   "Type B GRAPS n-Styler", "Type C Autodesk VRED",
                                              "Type D LUMISCAPHE P3D", "Type E AxF CarPaint2",  "Type F AxF SVBRDF"};
constexpr const char* kBrdfNames[] = {"5 Angle", "Inplane", "Full BRDF", "Spectral"};
constexpr const char* kImageVariationNames[] = {"Spectrum Only",
                                                "Spectrum + Monocolor Image",
                                                "Spectrum + Color Image",
                                                "Spectrum + Monocolor Image + Sparkle Image",
                                                "Spectrum + Color Image + Sparkle Image",
                                                "Spectrum + Double Angle Color Image",
                                                "Spectrum + Triple Angle Color Image",
                                                "Spectrum + Double Angle Spectral Image",
                                                "Spectrum + Triple Angle Spectral Image"};
constexpr const char* kCharacterSetNames[] = {"JIS", "HANGUL", "CHINESE"};
constexpr const char* kScaleEquipmentNames[] = {"A&D (ANDO)", "METTLER TREDO", "SARTORIUS", "SARTORIUS ETRS",
                                                "SARTORIUS PMA"};
constexpr const char* kBaudNames[] = {"   600", "  1200", "  2400", "  4800", "  9600", " 19200", " 38400"};
constexpr const char* kDataBitNames[] = {"7 bit", "8 bit"};
constexpr const char* kParityNames[] = {"Non ", "Odd ", "Even"};
constexpr const char* kStopBitNames[] = {"1   bit", "1.5 bit", "2   bit"};
constexpr const char* kFlowNames[] = {"Xon", "Xoff"};
constexpr const char* kSurfaceNames[] = {"Canon RA-532H", "Rhopoint IQ"};
constexpr const char* kActivationNames[] = {"NRM", "AMC"};

struct ScalePreset {
  const char* name;
  int line[6];  // equipment, baud, data bits, parity, stop bits, flow
};
constexpr ScalePreset kScalePresetTable[] = {
    {"A&D 600", {0, 2, 0, 1, 0, 0}},        {"Mettler MS", {1, 2, 0, 1, 0, 0}},
    {"Mettler BBA242", {1, 2, 0, 1, 0, 0}}, {"SARTORIUS Entris", {2, 2, 0, 1, 0, 0}},
    {"SARTORIUS PMA", {2, 2, 0, 1, 0, 0}},  {"SARTORIUS MS", {2, 2, 0, 1, 0, 0}},
    {"SHINKO", {3, 2, 0, 1, 0, 0}},         {"GIBERTINI", {4, 2, 0, 1, 0, 0}},
};

// Installation data: the customers this installation serves, by row.
constexpr const char* kCustomerTable[kCustomerRows] = {
    "Customer 01", "Customer 02", "Customer 03", "Customer 04", "Customer 05", "Customer 06", "Customer 07",
    "Customer 08", "Customer 09", "Customer 10", "Customer 11", "Customer 12", "Customer 13", "Customer 14",
    "Customer 15", "Customer 16", "Customer 17", "Customer 18", "Customer 19", "Customer 20"};

constexpr gfx::Color kLampOn = gfx::RGB(255, 255, 0);
constexpr gfx::Color kLampOff = gfx::RGB(0, 0, 0);

template <std::size_t N>
void FillList(ui::Dialog& dlg, int id, const char* const (&items)[N], int selection) {
  auto list = dlg.GetDlgItem<ui::ComboBox>(id);
  list.ResetContent();
  for (const char* item : items) list.AddString(item);
  list.SetCurSel(selection);
}

void FillPortList(ui::Dialog& dlg, int id, int selection) {
  auto list = dlg.GetDlgItem<ui::ComboBox>(id);
  list.ResetContent();
  for (int port = 1; port <= 40; ++port) list.AddString("COM " + std::to_string(port));
  list.SetCurSel(selection);
}

}  // namespace

int CustomerCodeOfRow(int row) {
  if (row == 0) return 4;
  if (row == 1) return 3;
  if (row == 2) return 1;
  if (row >= 3 && row <= 17) return row + 2;
  if (row == 18) return 2;
  if (row == 19) return 20;
  return 0;
}

int CustomerRowOfCode(int code) {
  for (int row = 0; row < kCustomerRows; ++row) {
    if (CustomerCodeOfRow(row) == code) return row;
  }
  return -1;
}

std::string_view CustomerName(int row) { return row >= 0 && row < kCustomerRows ? kCustomerTable[row] : ""; }

int ScaleCodeOfEquipment(int equipment) {
  constexpr int kCodes[] = {100, 101, 102, 104, 105, 103, 106};
  return equipment >= 0 && equipment < 7 ? kCodes[equipment] : -1;
}

CConfigration::CConfigration(ui::Window parent) : Dialog(kTemplate, parent) {}

bool CConfigration::OnInitDialog() {
  Dialog::OnInitDialog();
  core::SettingsRecord& b = core::SettingsBlock;
  using platform::text::FromField;

  // The password edit opens empty: the stored form is no text to show.
  SetDlgItemText(kPrimaryLockEdit, FromField(b.PrimaryDataLock));
  SetDlgItemText(kPasswordEdit, "");
  SetDlgItemText(kExecutePathEdit, FromField(b.ExecutePath));
  SetDlgItemText(kDisplayProfileEdit, FromField(b.DisplayProfilePath));

  reading_with_info_ = false;
  instrument_port_ = b.InstrumentPortSetting;
  cg_output_type_ = b.CgOutputTypeSetting;
  brdf_model_ = b.BrdfResourceSetting;
  if (b.DeltaEVariantSetting < 0 || b.DeltaEVariantSetting > 20) b.DeltaEVariantSetting = 0;
  customer_code_ = b.DeltaEVariantSetting;
  character_set_ = b.CharacterSetSetting;
  colour_space_ = b.RgbWorkingSpaceSetting;
  // The raw scale code: the equipment list shows no selection for it (OK then keeps it).
  scale_equipment_ = b.ScaleModelSetting;
  scale_port_ = b.ScalePortSetting;
  for (int i = 0; i < 6; ++i) scale_line_[i] = b.ScaleSerialSetting[i];
  surface_model_ = b.SurfaceAnalyzerSetting;
  surface_port_ = b.SurfaceAnalyzerPortSetting;
  material_name_ = b.MaterialNameSetting;
  customer_row_ = CustomerRowOfCode(customer_code_);
  if (customer_code_ == 0) customer_row_ = -1;
  activation_type_ = 0;
  drive_mode_ = b.CommunicationFolderMode;
  std::copy(std::begin(b.AuthorityFlags), std::end(b.AuthorityFlags), authority_.begin());
  if (b.RenderingIntentSetting < 0 || b.RenderingIntentSetting > 4) b.RenderingIntentSetting = 0;
  rendering_intent_ = b.RenderingIntentSetting;
  measure_type_ = core::MeasureConditions.MeasureType;
  for (int k = 0; k < 5; ++k) SetDlgItemText(kTermEdit1 + k, FromField(b.TermCaptions[k]));
  transparency_ = b.SolidTransparencySetting;
  pvc_ = b.PvcSetting;

  FillPortList(*this, kSensorPort, instrument_port_);
  FillList(*this, kCgOutputType, kCgOutputTypeNames, cg_output_type_);
  FillList(*this, kBrdfResource, kBrdfNames, brdf_model_);
  FillList(*this, kImageVariation, kImageVariationNames, measure_type_);
  FillList(*this, kCharacterSet, kCharacterSetNames, character_set_);
  {
    // The names of the conversion's own table, so that item n is the space that index n converts with.
    auto list = GetDlgItem<ui::ComboBox>(kColourSpace);
    for (const char* name : core::RgbWorkingSpaceNames) list.AddString(name);
    list.SetCurSel(colour_space_);
  }
  FillList(*this, kScaleEquipment, kScaleEquipmentNames, scale_equipment_);
  FillPortList(*this, kScalePort, scale_port_);
  // The six line settings are the selections of lists 1608 to 1613 in order.
  FillList(*this, kScaleBaud, kBaudNames, scale_line_[0]);
  FillList(*this, kScaleBaud + 1, kDataBitNames, scale_line_[1]);
  FillList(*this, kScaleBaud + 2, kParityNames, scale_line_[2]);
  FillList(*this, kScaleBaud + 3, kStopBitNames, scale_line_[3]);
  FillList(*this, kScaleBaud + 4, kFlowNames, scale_line_[4]);
  {
    auto presets = GetDlgItem<ui::ComboBox>(kScalePreset);
    for (const ScalePreset& p : kScalePresetTable) presets.AddString(p.name);
    presets.SetCurSel(scale_line_[5]);
  }
  FillList(*this, kSurfaceEquipment, kSurfaceNames, surface_model_);
  FillPortList(*this, kSurfacePort, surface_port_);
  FillList(*this, kActivationType, kActivationNames, activation_type_);
  SetDlgItemText(kCgPathEdit, FromField(b.CgOutputPath));
  SetDlgItemText(kLayerToolEdit, FromField(b.LayerToolPath));
  for (int k = 0; k < 4; ++k) SetDlgItemText(kIpOctet0 + k, std::to_string(b.InstrumentIpAddress[k]));
  ShowCustomer();
  return true;
}

void CConfigration::ShowCustomer() {
  if (customer_row_ < 0) {
    SetDlgItemText(kCustomerLabel, "");
    return;
  }
  SetDlgItemText(kCustomerEdit, CustomerName(customer_row_));
  SetDlgItemText(kCustomerLabel, "Identified " + std::string(CustomerName(customer_row_)) + ".");
}

void CConfigration::OnActivationType() {
  activation_type_ = GetDlgItem<ui::ComboBox>(kActivationType).GetCurSel();
  if (activation_type_ == 0) {
    customer_code_ = CustomerCodeOfRow(customer_row_);
    ShowCustomer();
  } else {
    customer_row_ = -1;
    SetDlgItemText(kCustomerEdit, "");
    SetDlgItemText(kCustomerLabel, "");
  }
}

void CConfigration::OnKillFocusCustomer() {
  if (activation_type_ != 0) {
    customer_row_ = -1;
    SetDlgItemText(kCustomerEdit, "");
    SetDlgItemText(kCustomerLabel, "");
    return;
  }
  const std::string typed = GetDlgItemText(kCustomerEdit);
  customer_row_ = -1;
  for (int row = 0; row < kCustomerRows; ++row) {
    if (typed == kCustomerTable[row]) customer_row_ = row;  // exact, with case
  }
  customer_code_ = CustomerCodeOfRow(customer_row_);
  if (customer_row_ < 0) {
    SetDlgItemText(kCustomerLabel, "");
  } else {
    SetDlgItemText(kCustomerLabel, "Identified " + std::string(CustomerName(customer_row_)) + ".");
  }
}

void CConfigration::OnIntent(int id) {
  rendering_intent_ = id - kIntentButton0;
  PaintLamps();
}

void CConfigration::OnListChange(int id) {
  const int sel = GetDlgItem<ui::ComboBox>(id).GetCurSel();
  switch (id) {
    case kSensorPort:
      instrument_port_ = sel;
      break;
    case kCgOutputType:
      cg_output_type_ = sel;
      break;
    case kImageVariation:
      measure_type_ = sel;
      break;
    case kBrdfResource:
      brdf_model_ = sel;
      break;
    case kCharacterSet:
      character_set_ = sel;
      break;
    case kScaleEquipment:
      scale_equipment_ = sel;
      break;
    case kScalePort:
      scale_port_ = sel;
      break;
    case kColourSpace:
      colour_space_ = sel;
      break;
    case kSurfaceEquipment:
      surface_model_ = sel;
      break;
    case kSurfacePort:
      surface_port_ = sel;
      break;
    default:
      if (id >= kScaleBaud && id <= kScaleBaud + 4) scale_line_[id - kScaleBaud] = sel;
      break;
  }
}

void CConfigration::OnScalePreset() {
  const int preset = GetDlgItem<ui::ComboBox>(kScalePreset).GetCurSel();
  if (preset < 0 || preset >= static_cast<int>(std::size(kScalePresetTable))) return;
  const ScalePreset& p = kScalePresetTable[preset];
  scale_equipment_ = p.line[0];
  GetDlgItem<ui::ComboBox>(kScaleEquipment).SetCurSel(scale_equipment_);
  for (int i = 0; i < 5; ++i) {
    scale_line_[i] = p.line[i + 1];
    GetDlgItem<ui::ComboBox>(kScaleBaud + i).SetCurSel(p.line[i + 1]);
  }
  scale_line_[5] = preset;
}

void CConfigration::SaveSettingsNow() { core::AccessSettingsFile(core::kSettingsWriteData); }

void CConfigration::OnKillFocusExecutePath() {
  platform::text::CopyToField(GetDlgItemText(kExecutePathEdit), core::SettingsBlock.ExecutePath);
  SaveSettingsNow();
}

void CConfigration::OnKillFocusCgPath() {
  platform::text::CopyToField(GetDlgItemText(kCgPathEdit), core::SettingsBlock.CgOutputPath);
  SaveSettingsNow();
}

void CConfigration::OnKillFocusLayerTool() {
  platform::text::CopyToField(GetDlgItemText(kLayerToolEdit), core::SettingsBlock.LayerToolPath);
  SaveSettingsNow();
}

namespace {

std::optional<std::string> ChooseFile(const char* initial_name, const char* extension) {
  prompt::FileRequest request;
  request.initial_name = initial_name;
  request.default_extension = extension;
  request.filter = std::string(initial_name) + "|" + initial_name + "||";
  return prompt::PickFile(request);
}

}  // namespace

template <std::size_t N>
void CConfigration::PickPathSetting(const char* initial_name, const char* extension, char (&field)[N], int edit) {
  const auto path = ChooseFile(initial_name, extension);
  if (!path) return;
  platform::text::CopyToField(*path, field);
  SaveSettingsNow();
  SetDlgItemText(edit, platform::text::FromField(field));
}

void CConfigration::OnRefDisplayProfile() {
  PickPathSetting("*.icc", "icc", core::SettingsBlock.DisplayProfilePath, kDisplayProfileEdit);
}

void CConfigration::OnRefExecutePath() {
  PickPathSetting("*.exe", "exe", core::SettingsBlock.ExecutePath, kExecutePathEdit);
}

void CConfigration::OnRefLayerTool() {
  PickPathSetting("*.exe", "exe", core::SettingsBlock.LayerToolPath, kLayerToolEdit);
}

void CConfigration::OnRefCgPath() {
  if (!ChooseFile("*.nbrdf", "nbrdf")) return;
  // The CG files always go to the fixed output folder; the chooser only confirms.
  platform::text::CopyToField("C:\\Corvane\\BRDF", core::SettingsBlock.CgOutputPath);
  SaveSettingsNow();
  SetDlgItemText(kCgPathEdit, "C:\\Corvane\\BRDF");
}

void CConfigration::OnIpChange(int id) {
  const int value = platform::text::LeadingInt(GetDlgItemText(id));
  core::SettingsBlock.InstrumentIpAddress[id - kIpOctet0] = static_cast<std::int16_t>(std::clamp(value, 0, 255));
}

void CConfigration::OnMaterialMain() {
  if (material_name_ == 1) material_name_ = 0;
  PaintLamps();
}

void CConfigration::OnMaterialSub() {
  if (material_name_ == 0) material_name_ = 1;
  PaintLamps();
}

void CConfigration::OnToggle(int id) {
  int& value = id == kDriveMode ? drive_mode_ : id == kTransparency ? transparency_ : pvc_;
  value = value == 0 ? 1 : 0;
  PaintLamps();
}

void CConfigration::OnAuthority(int id) {
  const int byte = id == kPrimaryAuthority ? 0 : id == kDbAuthority ? 1 : 2;
  authority_[byte] = authority_[byte] == 0 ? 1 : 0;
  PaintLamps();
}

void CConfigration::OnOtherDialog(int id) {
  switch (id) {
    case kConvertRules:
      selection::RunConvertRuleDialog();
      break;
    case kMeasureDefine:
      gonio::RunMeasureDefine();
      break;
    case kGradation:
      colourtools::RunGradationManagement();
      break;
    case kColorManagement:
      images::RunColourSpaceViewer();
      break;
    case kDefaultTolerance:
    case kDefaultSetMode: {
      // The editors work on the default record in the buffers; whatever they answer, the
      // buffers hold the current work again afterwards.
      const bool read = core::AccessDefaultTargetRecord(core::kDefaultTargetRead) == 0;
      if (id == kDefaultTolerance) {
        // Without the default record the buffers hold nothing to edit or to store.
        if (read && tolerance::EditDefaultTolerance() == ui::IDOK) database::StoreDefaultTolerance();
      } else if (read && conditions::RunSetMode(conditions::SetModeUse::kDefaultRecord) == ui::IDOK) {
        database::StoreDefaultJobConditions();
      }
      core::AccessTargetData(core::CurrentWork, core::kTargetReadBuffers);
      break;
    }
    default:
      break;
  }
}

bool CConfigration::Ask(std::string_view question) {
  return MessageBox(question, "", prompt::MB_YESNO | prompt::MB_ICONQUESTION) == prompt::IDYES;
}

void CConfigration::Inform(std::string_view text) { MessageBox(text, "", prompt::MB_OK); }

void CConfigration::OnInitialise(int id) {
  struct Operation {
    int id;
    const char* what;
  };
  static constexpr Operation kOperations[] = {
      {kInitTarget, "Target Data"},
      {kInitOutput, "Output Data"},
      {kInitHistory, "Histry Data"},
      {kInitPrimary0, "Primary Data Absorption"},
      {kInitPrimary0 + 1, "Primary Data Metallic"},
      {kInitPrimary0 + 2, "Primary Data Pearlescent"},
      {kInitPrimary0 + 3, "Primary Data Flop Controler"},
      {kInitDatabase, "Data Base"},
      {kInitConvert, "Convert Data"},
  };
  const auto op =
      std::find_if(std::begin(kOperations), std::end(kOperations), [id](const Operation& o) { return o.id == id; });
  if (op == std::end(kOperations)) return;
  if (!Ask("Are you sure " + std::string(op->what) + " Initialise ?")) return;
  const std::string completed = std::string(op->what) + " Initialise Completed.";
  switch (id) {
    case kInitTarget:
      database::InitialiseTargetData();
      break;
    case kInitOutput:
      database::InitialiseOutputData();
      break;
    case kInitHistory:
      database::InitialiseHistoryData();
      break;
    case kInitDatabase: {
      bool ok = false;
      {
        CWaitDlg wait("Data Base Initialise", *this);
        ok = database::InitialiseDatabase([&wait](int percent) { wait.SetProgress("Writing DBCM.dat", percent); });
      }
      Inform(ok ? completed : "Data Base Initialise failed.");
      return;
    }
    case kInitConvert:
      database::InitialiseConvertData();
      break;
    default:
      database::InitialisePrimaryData(id - kInitPrimary0);
      break;
  }
  Inform(completed);
}

void CConfigration::OnMaintenance(int id) {
  switch (id) {
    case kRecalcWork: {
      if (!Ask("Are you sure Work Data Image Re-Calculation ?")) return;
      {
        CWaitDlg wait("Work Data Image Re-Calculation", *this);
        database::RecalculateWorkImages(
            [&wait](int percent) { wait.SetProgress("Analysing the work images", percent); });
      }
      Inform("Work Data Image Re-Calculation Completed.");
      return;
    }
    case kRecalcPrimary:
      // No record receives the metallic colorants' image statistics, so nothing is computed.
      return;
    case kRecalcTags:
      if (!Ask("Are you sure (Yes/No)?")) return;
      database::RecalculateTagsOfAllSets();
      Inform("Calcluation Completed.");
      return;
    case kReplaceSpecial:
      if (!Ask("Are you sure (Yes/No)?")) return;
      if (database::ReplaceSpecialCharactersInHeaders() < 0) return;
      Inform("Replace Completed.");
      return;
    case kDatabaseOptimise: {
      const int layout = database::MasterLayoutOfCustomerRow(customer_row_);
      if (layout < 0) {
        Inform("Customer Type not identified.");
        return;
      }
      CWaitDlg wait("Data Base Optimaize", *this);
      wait.SetProgress("Sorting the database master table", 0);
      database::OptimiseDatabaseMaster(layout);
      return;
    }
    case kMainToSub:
      Inform(database::CopyMainNamesToSubNames() < 0 ? "Please Set Data file Path." : "Finished!");
      return;
    case kCost:
      Inform(database::ResetColorantCosts() < 0 ? "Please Set Data file Path." : "Completed!");
      return;
    case kImportNamesCsv: {
      prompt::FileRequest request;
      request.initial_name = "*.csv";
      request.default_extension = "csv";
      request.filter = "*.csv|*.csv||";
      const auto path = prompt::PickFile(request);
      if (!path) return;
      const database::NameCsvReport report = database::ImportPrimaryNamesCsv(*path);
      if (report.result == database::NameCsvResult::kCannotOpen) Inform("Can't Open Target !!");
      if (report.result == database::NameCsvResult::kRefused) Inform(report.message);
      return;
    }
    default:
      return;
  }
}

void CConfigration::OnReadWithInfo() {
  if (customer_row_ < 0) return;
  reading_with_info_ = true;
  PaintLamps();
  const database::LegacyImportReport report = database::ImportLegacyFormulas(customer_row_);
  reading_with_info_ = false;
  PaintLamps();
  if (!report.message.empty()) Inform(report.message);
}

void CConfigration::OnOK() {
  core::SettingsRecord& b = core::SettingsBlock;
  // The lock word is carried unchanged; an empty password edit keeps the stored password.
  std::string typed = GetDlgItemText(kPasswordEdit);
  if (!typed.empty()) {
    if (typed.size() > kPassWordMaxBytes) typed.resize(kPassWordMaxBytes);
    core::SetConfigurationPassword(typed);
    std::fill(typed.begin(), typed.end(), '\0');
  }
  b.RenderingIntentSetting = static_cast<std::int16_t>(rendering_intent_);
  b.InstrumentPortSetting = instrument_port_;
  b.CgOutputTypeSetting = static_cast<std::int16_t>(cg_output_type_);
  b.BrdfResourceSetting = static_cast<std::int16_t>(brdf_model_);
  b.DeltaEVariantSetting = static_cast<std::int16_t>(customer_code_);
  core::DeltaEVariant = customer_code_;
  b.CommunicationFolderMode = drive_mode_;
  b.CharacterSetSetting = static_cast<std::int16_t>(character_set_);
  core::CurrentCharacterSet = character_set_;
  b.RgbWorkingSpaceSetting = static_cast<std::int16_t>(colour_space_);
  b.MaterialNameSetting = static_cast<std::int16_t>(material_name_);

  const int scale_code = ScaleCodeOfEquipment(scale_equipment_);
  if (scale_code >= 0) core::CurrentScaleModel = scale_code;
  b.ScaleModelSetting = static_cast<std::int16_t>(core::CurrentScaleModel);
  b.ScalePortSetting = scale_port_;
  for (int i = 0; i < 6; ++i) b.ScaleSerialSetting[i] = static_cast<std::int16_t>(scale_line_[i]);
  b.SurfaceAnalyzerSetting = static_cast<std::int16_t>(surface_model_);
  core::CurrentSurfaceAnalyzer = b.SurfaceAnalyzerSetting;
  b.SurfaceAnalyzerPortSetting = surface_port_;

  for (int k = 0; k < 5; ++k) platform::text::CopyToField(GetDlgItemText(kTermEdit1 + k), b.TermCaptions[k]);
  b.MeasureTypeSetting = measure_type_;
  core::MeasureConditions.MeasureType = measure_type_;
  b.SolidTransparencySetting = static_cast<std::int16_t>(transparency_);
  b.PvcSetting = static_cast<std::int16_t>(pvc_);
  std::copy(authority_.begin(), authority_.end(), std::begin(b.AuthorityFlags));
  core::AccessSettingsFile(core::kSettingsWriteData);
  EndDialog(ui::IDOK);
}

void CConfigration::FillLamp(int id, int state) {
  if (state != 0 && state != 1) return;
  ui::Window lamp = GetDlgItem(id);
  if (!lamp) return;
  auto dc = lamp.GetDC();
  if (dc) dc->FillSolidRect(lamp.GetClientRect(), state == 1 ? kLampOn : kLampOff);
}

void CConfigration::PaintLamps() {
  // A working value other than 0 or 1 paints no lamp: neither of its pair, nor a switch's.
  for (int i = 0; i < 5; ++i) FillLamp(kIntentLamp0 + i, rendering_intent_ == i ? 1 : 0);
  FillLamp(kReadWithInfoLamp, reading_with_info_ ? 1 : 0);
  FillLamp(kDriveModeLamp, drive_mode_);
  FillLamp(kMaterialMainLamp, material_name_ == 0 || material_name_ == 1 ? 1 - material_name_ : -1);
  FillLamp(kMaterialSubLamp, material_name_);
  FillLamp(kTransparencyLamp, transparency_);
  FillLamp(kPvcLamp, pvc_);
  FillLamp(kPrimaryAuthorityLamp, authority_[0]);
  FillLamp(kDbAuthorityLamp, authority_[1]);
  FillLamp(kDbExportAuthorityLamp, authority_[2]);
}

void CConfigration::OnPaint() {
  ui::PaintDC dc(*this);
  PaintLamps();
}

const ui::MessageMap* CConfigration::GetMessageMap() const {
  using M = ui::MessageMapOf<CConfigration>;
  using ui::Notify;
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&CConfigration::OnPaint),
          M::ClickedRange(kIntentButton0, kIntentButton0 + 4, &CConfigration::OnIntent),
          M::CommandRange(Notify::kSelChange, kSensorPort, kSensorPort, &CConfigration::OnListChange),
          M::CommandRange(Notify::kSelChange, kCgOutputType, kCgOutputType, &CConfigration::OnListChange),
          M::CommandRange(Notify::kSelChange, kImageVariation, kScalePort, &CConfigration::OnListChange),
          M::CommandRange(Notify::kSelChange, kScaleBaud, kScaleBaud + 4, &CConfigration::OnListChange),
          M::CommandRange(Notify::kSelChange, kColourSpace, kSurfacePort, &CConfigration::OnListChange),
          M::SelChange(kScalePreset, &CConfigration::OnScalePreset),
          M::SelChange(kActivationType, &CConfigration::OnActivationType),
          M::KillFocus(kCustomerEdit, &CConfigration::OnKillFocusCustomer),
          M::KillFocus(kExecutePathEdit, &CConfigration::OnKillFocusExecutePath),
          M::KillFocus(kCgPathEdit, &CConfigration::OnKillFocusCgPath),
          M::KillFocus(kLayerToolEdit, &CConfigration::OnKillFocusLayerTool),
          M::Clicked(kDisplayProfileRef, &CConfigration::OnRefDisplayProfile),
          M::Clicked(kExecutePathRef, &CConfigration::OnRefExecutePath),
          M::Clicked(kLayerToolRef, &CConfigration::OnRefLayerTool),
          M::Clicked(kCgPathRef, &CConfigration::OnRefCgPath),
          M::CommandRange(Notify::kChange, kIpOctet0, kIpOctet0 + 3, &CConfigration::OnIpChange),
          M::Clicked(kMaterialMain, &CConfigration::OnMaterialMain),
          M::Clicked(kMaterialSub, &CConfigration::OnMaterialSub),
          M::ClickedRange(kTransparency, kPvc, &CConfigration::OnToggle),
          M::ClickedRange(kDriveMode, kDriveMode, &CConfigration::OnToggle),
          M::ClickedRange(kPrimaryAuthority, kDbAuthority, &CConfigration::OnAuthority),
          M::ClickedRange(kDbExportAuthority, kDbExportAuthority, &CConfigration::OnAuthority),
          M::ClickedRange(kConvertRules, kConvertRules, &CConfigration::OnOtherDialog),
          M::ClickedRange(kMeasureDefine, kMeasureDefine, &CConfigration::OnOtherDialog),
          M::ClickedRange(kGradation, kColorManagement, &CConfigration::OnOtherDialog),
          M::ClickedRange(kDefaultTolerance, kDefaultSetMode, &CConfigration::OnOtherDialog),
          M::ClickedRange(kInitTarget, kInitDatabase, &CConfigration::OnInitialise),
          M::ClickedRange(kInitConvert, kInitConvert, &CConfigration::OnInitialise),
          M::ClickedRange(kRecalcWork, kRecalcDatabase, &CConfigration::OnMaintenance),
          M::ClickedRange(kRecalcTags, kRecalcTags, &CConfigration::OnMaintenance),
          M::ClickedRange(kReplaceSpecial, kReplaceSpecial, &CConfigration::OnMaintenance),
          M::ClickedRange(kDatabaseOptimise, kDatabaseOptimise, &CConfigration::OnMaintenance),
          M::ClickedRange(kMainToSub, kCost, &CConfigration::OnMaintenance),
          M::ClickedRange(kImportNamesCsv, kImportNamesCsv, &CConfigration::OnMaintenance),
          M::Clicked(kReadWithInfo, &CConfigration::OnReadWithInfo),
      });
  return &map;
}

int RunConfigurationWithPassword(ui::Window parent) {
  CConfigration dialog(parent);
  if (core::ConfigurationPasswordStarred()) {
    CPassWordCheck check(parent);
    const int answer = check.DoModal();
    if (answer != ui::IDOK) return answer;
  }
  return dialog.DoModal();
}

int RunConfiguration(platform::ui::Window parent) {
  CConfigration dialog(parent);
  return dialog.DoModal();
}

}  // namespace gui::config
