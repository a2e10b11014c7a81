/*
 * Ties each WH and BK button to a row of the primary data and moves one side of that row between
 * the editor's buffers and the shared measurement result. A button id is first looked up as a row;
 * the row is put before the measurement window opens and taken back once it is accepted. Put and
 * take both use the kind currently selected, so it must not change in between.
 */
#include "gui/primarydata/panel_measurement.h"

#include "core/data/records/primary_rows.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/primary_editor_state.h"

namespace gui::primarydata {

namespace {

// The row words have a gap (EB4 is 7, C01 is 10), so a word cannot serve as an index into this
// table.
constexpr MeasureRow kRows[] = {{1164, 1165, 0, ""},     {1145, 1146, 1, "1"},    {1154, 1155, 2, "2"},
                                {1170, 1171, 3, "3"},    {1175, 1176, 4, "EB1"},  {1181, 1182, 5, "EB2"},
                                {1291, 1292, 6, "EB3"},  {1293, 1294, 7, "EB4"},  {1204, 1205, 10, "C01"},
                                {1206, 1207, 11, "C02"}, {1208, 1209, 12, "C03"}, {1210, 1211, 13, "C04"},
                                {1212, 1213, 14, "C05"}, {1214, 1215, 15, "C06"}, {1216, 1217, 16, "C07"}};

}  // namespace

// `black` is set only when a row is found. The pointer leads into the constant table and stays
// valid.
const MeasureRow* FindMeasureRow(int button, bool& black) {
  for (const MeasureRow& row : kRows) {
    if (row.wh == button || row.bk == button) {
      black = row.bk == button;
      return &row;
    }
  }
  return nullptr;
}

bool UsesVexa(const MeasureRow& row) {
  // The substrate row, word 0, is the one without a suffix.
  if (row.suffix[0] == '\0') return false;
  // The absorption EB rows of the solid panels are a mixing record of their own.
  return !(core::PrimaryEditor.Kind == 0 && core::PrimaryEditor.PanelMode == 1 &&
           (row.row_word == 4 || row.row_word == 5));
}

void PutRowSide(const MeasureRow& row, bool black) {
  const int kind = core::PrimaryEditor.Kind;
  core::PutPrimaryRow(kind, row.row_word, black);
  core::MeasurementResult.ViewerArgs[2] = kind;
  core::MeasurementResult.ViewerArgs[3] = row.row_word;
  core::MeasurementResult.ViewerArgs[4] = core::PrimaryEditor.Number;
}

void TakeRowSide(const MeasureRow& row, bool black) {
  core::TakePrimaryRow(core::PrimaryEditor.Kind, row.row_word, black);
}

}  // namespace gui::primarydata
