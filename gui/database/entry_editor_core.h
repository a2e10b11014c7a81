#pragma once
// The headless core of the database entry editor (CDBEdit): its working copy of one history
// step of one entry, opening it from the database record buffers, saving it back, the status
// flags, the header-text limits, the coat list and the formulation table's rules. The dialog
// (entry_editor.h) calls these and repaints.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/state/reinput_exchange.h"
#include "core/data/work_tables.h"
#include "database/store/db_records.h"
#include "platform/gfx/image.h"

namespace gui::database {

inline constexpr int kEditRows = 15;
inline constexpr int kEditAuxMaterials = 10;

// Formula layouts of the coat codes.
enum class EditLayout { kTwoCoat, kSolid, kThreeCoat, kCandy, kSlot, kUnknown };
EditLayout LayoutOfCoatCode(int coat_code);
inline bool IsSlotCoatCode(int coat_code) { return coat_code > ::database::kSlotViewCoatCodes; }

// The coat list (combo box 1600): text and code of each entry; the index of a code (0 for a
// code the list does not hold).
inline constexpr int kCoatListSize = 12;
const char* CoatListText(int index);
int CoatListCode(int index);
int CoatListIndex(int coat_code);

// Grouped rows in category order: 6 absorption, 3 metallic, 3 pearl, 3 flop control.
inline constexpr int kGroupedFirst[4] = {0, 6, 9, 12};
inline constexpr int kGroupedCount[4] = {6, 3, 3, 3};
// The grouped colorant that a table row shows in a layout: {class 0..3, rank}; {-1, -1}
// for the slot layout.
struct RowColorant {
  int cls = -1;
  int rank = -1;
};
RowColorant GroupedRow(EditLayout layout, int row);
// The layer of a row (0 base, 1 top, -1 neither).
int RowLayer(EditLayout layout, int row, int slot_layer_code);

// One sample image of the working copy: its file's bytes (empty: not loaded) and, when they
// hold a picture, the picture the views draw.
struct EntryImage {
  std::vector<std::uint8_t> bytes;
  platform::gfx::Image picture;
  bool loaded() const { return !bytes.empty(); }
};
inline constexpr int kEntrySideImages = 4;

// The editor's private working copy, one per opening, so that the formula form a step does not
// use never shows another entry's formula left by an earlier opening. The record copies carry
// every byte the editor does not edit, so saving writes back exactly what was read apart from
// the edited fields.
struct EntryEditBuffer {
  ::database::LoadedRecords records;     // header, grouped step, slot view, comment
  ::database::DBStepRecord slot_step{};  // the slot-form step record
  ::database::DBIndexRecord index{};
  ::database::DBHeader3Record header3{};  // the extra header items
  core::ImageStatFields entry_images{};
  core::ImageStatFields step_images{};

  std::string header[5];  // A..E as shown (A is the record's third text, B its first)
  std::string comment;
  std::array<std::int32_t, kEditRows> grouped_ids{};
  std::array<double, kEditRows> grouped_percent{}, grouped_quantity{};
  std::array<std::int16_t, kEditRows> slot_ids{};
  std::array<std::uint8_t, kEditRows> slot_layer{}, slot_class{};
  std::array<double, kEditRows> slot_percent{}, slot_quantity{};
  std::array<std::int16_t, kEditAuxMaterials> aux_ids{};
  std::array<double, kEditAuxMaterials> aux_amounts{};
  double base_total = 100, base_remainder = 0, top_total = 0, top_remainder = 0;
  std::int16_t status = 0;
  std::int16_t coat_code = 0;
  std::int16_t previous_coat_code = 0;
  int amount_mode = 0;  // 0 "%", 1 "Qt."
  bool self_learning = false, finaly_pass = false, data_delete = false;
  float lower_thickness = 0, upper_thickness = 0;
  int step_index = 0;
  // Target images 0..3, trial images 0..3, and the last path used for each.
  std::array<std::array<EntryImage, kEntrySideImages>, 2> images;
  std::array<std::array<std::string, kEntrySideImages>, 2> image_paths;
};

// Status word from the three flags (Data Delete wins), and the flags from a status (other
// values leave them as they are).
std::int16_t StatusFromFlags(bool self_learning, bool finaly_pass, bool data_delete);
void FlagsFromStatus(std::int16_t status, EntryEditBuffer& edit);

// "First" or "Correction %d".
std::string HistoryLabel(int step_index);

// A header text (0..4 as shown) cut to its field: 63 bytes for the first two, 31 for the
// rest, on a character boundary; the message when it was cut.
struct CutText {
  std::string text;
  std::optional<std::string> message;
};
CutText CutHeaderText(int field, std::string_view text);
// The comment's 127 bytes, also on a character boundary.
std::string CutComment(std::string_view text);

// The coat list's choice. Between the grouped and the slot form the step's record goes with
// it: only the formula form differs, and the other form's record may hold another entry's step.
void SetEditCoatCode(EntryEditBuffer& edit, int coat_code);

// Fills `edit` from the record buffers and image blocks as the last read left them.
void OpenEntryEdit(EntryEditBuffer& edit, int step_index);
// Writes `edit` into the record buffers and image blocks. The slot-form record is copied
// into the step record for every slot step, whatever the image mode.
void SaveEntryEdit(const EntryEditBuffer& edit);

// Quantities, percentages, totals and remainders brought in step by layout and mode.
void BalanceFormula(EntryEditBuffer& edit);

// A colorant pick for a row. In the slot layout `chooser` is CSelectMaterials' result
// (100..103 choose the class); the class and the number change only when the picker
// returned IDOK with `picked`. False when nothing changed.
bool ApplyRowPick(EntryEditBuffer& edit, int row, std::optional<int> chooser, int picker_result, int picked);
// The class (picker kind) a row picks, before a chooser runs; -1 when the row cannot pick.
int RowPickKind(const EntryEditBuffer& edit, int row);

// Row deletion (after "Are you Sure?" Yes) and Data Clear.
void DeleteFormulaRow(EntryEditBuffer& edit, int row);
void ClearFormula(EntryEditBuffer& edit);

// The extra materials of a layer (0 base, 1 top) through the other-materials dialog: its layer
// code (-1: the layout has no such layer), the exchange filled from the working copy (false
// when there is no such layer), and the edited numbers and amounts taken back. The layers'
// remainders stay: the dialog gives none back.
int AuxLayerCode(EditLayout layout, int layer);
bool FillAuxExchange(const EntryEditBuffer& edit, int layer, core::ReinputExchangeRecord& x,
                     core::ReinputAuxArgsRecord& args);
void TakeAuxExchange(EntryEditBuffer& edit, const core::ReinputExchangeRecord& x);

// The row amount shown in the current mode, and setting it.
double RowAmount(const EntryEditBuffer& edit, int row);
void SetRowAmount(EntryEditBuffer& edit, int row, double value);

// A geometry bar (the entry editor's 2129, the database check's angle bar): the first of the
// `shown` geometries; a line is one geometry, a page two.
int StepGeometryWindow(int position, int code, int thumb, int geometry_count, int shown = 5);

}  // namespace gui::database
