#pragma once
// The Re-Input dialogs ("REINPUT"): the formula actually mixed for a trial, or the quantities
// added to its batch, entered row by row and handed back through the exchange record. One
// dialog over ReinputRules serves every coat type: CReinput (138, coat types 0 to 3),
// CReinput4 (287, three-coat, a base and a top layer), CReinput5 (323, candy), CReinput6 (350,
// the slot formulas of 108 and 109, layer per row) and Reinput2 (175, the formula entered
// under a convert rule). Each row has its picker, value, "Del", "Fix", "Min."/"Max." and
// "Exception"; the sheet panels show names, percents and quantities per group.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gui/common/picture_face.h"
#include "gui/reinput/open.h"
#include "gui/reinput/reinput_rules.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"

namespace gui::reinput {

inline constexpr int kReinputDialogId = 138;
inline constexpr int kReinputConvertDialogId = 175;
inline constexpr int kReinputThreeDialogId = 287;
inline constexpr int kReinputCandyDialogId = 323;
inline constexpr int kReinputSlotsDialogId = 350;
inline constexpr int kEditionReinputDialogId = 243;
inline constexpr int kEditionThreeCoatDialogId = 331;
inline constexpr int kEditionSlotDialogId = 401;

// One numbering for every form of the family, the slot forms too (their Del buttons are
// 1069-1083 as in the grouped forms, their layer buttons 2746-2760): nothing outside a dialog
// addresses its buttons, and one numbering lets all forms share one message map.
namespace ids {
inline constexpr int kRowEdit[kRows] = {1163, 1164, 1165, 1166, 1167, 1168, 1171, 1172,
                                        1173, 1176, 1177, 1178, 1179, 1180, 1181};
inline constexpr int kPicker0 = 1054;     // 1054-1068 in row order
inline constexpr int kDelete0 = 1069;     // 1069-1083
inline constexpr int kFix0 = 1088;        // 1088-1102
inline constexpr int kFixLamp0 = 1103;    // 1103-1117
inline constexpr int kMinMax0 = 1186;     // pairs 1186/1187 .. 1214/1215
inline constexpr int kException0 = 2831;  // 2831-2845
inline constexpr int kExceptionLamp0 = 1135;
inline constexpr int kFixControl0 = 2378;      // 2378-2392: Ratio, Volume, Value per class
inline constexpr int kFixControlLamp0 = 1118;  // 1118-1132
inline constexpr int kLayerToggle0 = 2746;     // slot form: "B"/"T" per row
inline constexpr int kTopWeights[3] = {1183, 1184, 1185};
inline constexpr int kBaseWeights[3] = {1219, 1220, 1221};
inline constexpr int kLaboSize = 1216;
inline constexpr int kPercent = 1084, kQuantity = 1085, kPercentLamp = 1086, kQuantityLamp = 1087;
inline constexpr int kLaboDisplay = 1007, kLaboLamp = 1133;  // "Convert Rule" in the convert form
inline constexpr int kEditConvertRule = 1008, kRuleName = 1779;
inline constexpr int kDataClear = 1151, kOToT = 1152, kPalett = 1486, kDetail = 1487;
inline constexpr int kAux = 1134, kAuxBase = 2603, kAuxTop = 2604;
inline constexpr int kSort = 2549;                             // the slot form's "sort"
inline constexpr int kFaceAuxBase = 2776, kFaceAuxTop = 2777;  // the slot face's "AUX." buttons
inline constexpr int kPanels[4] = {1169, 1170, 1174, 1175};
inline constexpr int kTotalLine = 1182;
// The edition's three-coat face: the base layer's weights and its list panels.
inline constexpr int kFaceBaseWeights[3] = {1189, 1190, 1191};
inline constexpr int kBaseFlopPanel = 1186, kTopAbsorptionPanel = 1187, kBaseTotalLine = 1188;
// The standard layered forms' own panels beside the four group panels and the total line.
inline constexpr int kLayerAbsorptionPanel = 1217, kLayerFlopPanel = 1216, kLayerTotalLine = 1218;
// The edition's slot face: one list, its total line, a layer lamp per row, class buttons.
inline constexpr int kSlotList = 1169, kSlotTotalLine = 1218;
inline constexpr int kLayerLamp0 = 1134;
inline constexpr int kClassPick[4][kRows] = {
    {2408, 2409, 2410, 2411, 2417, 2412, 2413, 2422, 2420, 2421, 2414, 2415, 2416, 2418, 2419},
    {1060, 1061, 1062, 2426, 2432, 2427, 2428, 2437, 2435, 2436, 2429, 2430, 2431, 2433, 2434},
    {1063, 1064, 1065, 2441, 2447, 2442, 2443, 2452, 2450, 2451, 2444, 2445, 2446, 2448, 2449},
    {1066, 1067, 1068, 2456, 2462, 2457, 2458, 2467, 2465, 2466, 2459, 2460, 2461, 2463, 2464}};
}  // namespace ids

enum class ReinputForm : std::uint8_t { kSingle, kLayered, kSlots, kConvert };

// A list panel of a face whose sheet is split by layer: `rows` formula rows from `first_row`.
struct SheetPanel {
  int id;
  int first_row;
  int rows;
};
// How a layer sheet writes its lines: the pitch is the base absorption panel's height over
// `pitch_divisor`; line k sits at (k + line_offset) pitches, its strip at k + strip_offset.
struct LayerSheetStyle {
  double pitch_divisor;
  double line_offset;
  double strip_offset;
  int font_height;
  const char* line_format;  // name, percent, quantity, addition
  const char* empty_line;
  const char* total_format;  // percent, quantity, addition, row values
};
struct LayerSheet {
  std::span<const SheetPanel> lists[2];  // base, top
  int totals[2];                         // each layer's total line
  const LayerSheetStyle* style;
};

enum class FaceSheet : std::uint8_t {
  kGroups,  // the four group panels and one total line
  kLayers,  // the lists and total lines of each layer
  kSlots,   // one list of the fifteen slots, a line between the layers
};

// The eight-language edition's faces: a picture in the user's language on which the buttons
// are drawn (theirs stay hidden), a click table whose areas give the buttons' ids, and colour
// strips in the formula panels.
struct ReinputFace {
  const platform::ui::DialogTemplate* dialog_template;
  std::span<const ClickArea> clicks;  // action: the id of the button the area stands for
  std::string (*picture)(int edition, int language);
  // Drawn where the picture is not installed.
  platform::gfx::Image (*drawn)(int width, int height);
  FaceSheet sheet = FaceSheet::kGroups;
  const LayerSheet* layers = nullptr;
  const int* base_weights = ids::kBaseWeights;
  // An area's action for a column of row buttons, turned into the id of the row under `y`
  // (0: none); null where every action is an id.
  int (*row_command)(int action, int y) = nullptr;
};

// What a layer sheet writes: each panel's lines (row -1 for a layer's total line).
struct SheetLine {
  int panel;
  int line;
  int row;
  std::string text;
};
std::vector<SheetLine> LayerSheetLines(const ReinputRules& rules, const LayerSheet& sheet);
// The sheet of the standard three-coat (287) or candy (323) form; null for the others.
const LayerSheet* StandardLayerSheet(int dialog_id);

struct ReinputVariant {
  int dialog_id;
  ReinputForm form;
  const ReinputPolicy* policy;
  const ReinputFace* face = nullptr;
  const LayerSheet* layers = nullptr;  // a standard form whose sheet is split by layer
};

// The pictures of the edition entries; empty where the edition has none.
std::string EditionReinputPicture(int edition, int language);  // two-coat and solid
std::string EditionThreeCoatPicture(int edition, int language);
std::string EditionSlotPicture(int edition, int language);  // by language alone

// The slot face's row under a click at `y` of its row columns, as the picture lays them out.
int SlotFaceRow(int y);

class ReinputDialog : public platform::ui::Dialog {
 public:
  ReinputDialog(const ReinputVariant& variant, platform::ui::Window parent = {});

  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;
  void OnOK() override;
  void OnCancel() override;

  // The absorption strips of a solid work come from the solid set: the standard sheets only.
  bool StripsShowSolidSet() const;
  const ReinputRules& Rules() const { return rules_; }
  using SlotCheck = ReinputSlotCheck;  // gui/reinput/open.h
  void SetSlotCheck(SlotCheck check) { slot_check_ = check; }

 private:
  void OnPaint();
  void OnFaceClick(unsigned flags, platform::ui::Point pt);
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window window, int type);
  void OnKillFocusRow(int id);
  void OnKillFocusLimit(int id);
  void OnKillFocusWeight(int id);
  // The typed number of edit `id` in 0..limit; nullopt once refused, the edit back at `shown`.
  std::optional<double> Typed(int id, const std::string& shown, const platform::ui::NumberRange& range);
  void OnPick(int id);
  void OnDelete(int id);
  void OnFix(int id);
  void OnException(int id);
  void OnFixControl(int id);
  void OnLayerToggle(int id);
  void OnClassPick(int id);
  void OnSort();
  void OnPercent();
  void OnQuantity();
  void OnLaboOrRule();
  void OnEditConvertRule();
  void OnDataClear();
  void OnOToT();
  void OnPalett();
  void OnDetail();
  void OnAux(int id);

  void Store();
  void PushTexts();
  void DrawSheet();
  void DrawStrips(double pitch);
  void DrawLayerSheet();
  void DrawSlotList();
  void ShowOthersWrittenBack(int layer, double final_weight);
  int BaseWeight(int field) const {
    return variant_.face ? variant_.face->base_weights[field] : ids::kBaseWeights[field];
  }
  FaceSheet Sheet() const {
    if (variant_.face) return variant_.face->sheet;
    return variant_.layers ? FaceSheet::kLayers : FaceSheet::kGroups;
  }
  const LayerSheet* LayerSheets() const { return variant_.face ? variant_.face->layers : variant_.layers; }
  bool LayeredFace() const { return variant_.face && variant_.face->sheet == FaceSheet::kLayers; }
  void DrawIndicators();
  bool OtherMaterialsHidden() const;
  void Lamp(int id, bool on, unsigned colour);
  void FixControlLamps();
  void LoadRuleColorants(int rule);
  void ReloadOwnColorants();
  int RowLayer(int row) const { return rules_.Row(row).layer; }
  bool Slots() const { return variant_.form == ReinputForm::kSlots; }
  bool Convert() const { return variant_.form == ReinputForm::kConvert; }

  ReinputVariant variant_;
  ReinputRules rules_;
  int work_ = 0;
  int rule_ = -1;  // the attached convert rule
  int opened_mode_ = 0;
  bool detached_ = false;
  bool rule_loaded_ = false;
  PictureFace picture_;
  platform::gfx::Brush dark_;
  SlotCheck slot_check_ = nullptr;
};

class CReinput : public ReinputDialog {
 public:
  explicit CReinput(platform::ui::Window parent = {});
};
class CReinput4 : public ReinputDialog {
 public:
  explicit CReinput4(platform::ui::Window parent = {});
};
class CReinput5 : public ReinputDialog {
 public:
  explicit CReinput5(platform::ui::Window parent = {});
};
class CReinput6 : public ReinputDialog {
 public:
  explicit CReinput6(platform::ui::Window parent = {});
};
class Reinput2 : public ReinputDialog {
 public:
  explicit Reinput2(platform::ui::Window parent = {});
};
// The eight-language edition's entry of two-coat and solid formulas (dialog 243).
class CReinput3 : public ReinputDialog {
 public:
  explicit CReinput3(platform::ui::Window parent = {});
};

// The eight-language edition's entry of three-coat formulas (dialog 331): each layer its own
// lists, totals and weights; always a REMAKE entry.
class Reinput3C : public ReinputDialog {
 public:
  explicit Reinput3C(platform::ui::Window parent = {});
};
// The eight-language edition's entry of candy and multi-layer formulas in slot form (dialog
// 401): a layer and a class per row, no limits, no fix flags.
class CReinput7 : public ReinputDialog {
 public:
  explicit CReinput7(platform::ui::Window parent = {});
};

}  // namespace gui::reinput
