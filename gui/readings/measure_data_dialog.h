#pragma once
// CMeasureData (dialog 146, "Measured Data List"): the modal browser of the measure-data set,
// ten records a page. The commands are the database layer's (database/measure_sets); this class
// wires the buttons to them and paints. The state lives in core/data/state/measured_lists.h.
//
// Opener protocol: set MeasureListLoaded to -1, run the dialog; after IDOK a MeasureListLoaded
// other than -1 names the record Load handed to MeasurementResult.
//
// A row reads only the set's main record: its texts, spectra, L*a*b* and instrument.

#include <string>

#include "core/data/records/measure_record_codec.h"
#include "gui/readings/measured_list_dialog.h"
#include "platform/gfx/gdi.h"
#include "platform/gfx/image.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

namespace gui::readings {

inline constexpr int kMeasureDataDialogId = 146;
// The rows, the scroll bar, the keyword and the shared commands: measured_list_dialog.h.
inline constexpr int kMeasureRModeBoxId = 1393, kMeasureWModeBoxId = 1395;
// Buttons.
inline constexpr int kMeasureFolderChangeId = 1377;
inline constexpr int kMeasureExportAId = 1368, kMeasureExportBId = 1396, kMeasureImportId = 1380;
inline constexpr int kMeasureCustomImportId = 2654, kMeasureXmlImportId = 2760;
inline constexpr int kMeasureIlluminantId = 1381;
inline constexpr int kMeasureColourCompId = 1503;
inline constexpr int kMeasureRModeId = 1391, kMeasureWModeId = 1394;
// The item switches I, C, S, L, H, X, G, R, B and their boxes.
inline constexpr int kMeasureItemButtons[9] = {1007, 1008, 1009, 1011, 1012, 1026, 1027, 1028, 1029};
inline constexpr int kMeasureItemBoxes[9] = {1382, 1383, 1384, 1385, 1386, 1387, 1388, 1392, 1389};

// The folder a measured-data list is to move to, asked starting at the folder of the list's
// file `path`; empty when the person cancels.
std::string AskMeasureFolder(std::string path);

class CMeasureData : public MeasuredListDialog {
 public:
  CMeasureData();

  // No button runs it: answers 0 and changes nothing, as the list has always carried it.
  int Reserved(int first, const std::string& text, int third);

  // No button runs these two: a generated record at `position`, and the whole set into the
  // database set chosen, which overwrites the entries of the same numbers.
  void WriteTestRecord(int position);
  void ConvertToDatabase();

  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void PaintRows() override;
  void PaintMarks() override;
  // One row box: record `index`, or an empty box without a record.
  void PaintRow(platform::ui::Window box, int index, const core::measure_codec::MeasureSetSummary* record);

 private:
  void OnItem(int id);
  void OnKeywordKillFocus();
  void OnTopOfFile();
  void OnEndOfFile();
  void OnFolderChange();
  void OnSelectMode();
  void OnLoad();
  void OnSave();
  void OnDataEdit();
  void OnExportA();
  void OnExportB();
  void OnImport();
  void OnCustomImport();
  void OnXmlImport();
  void OnIlluminant();
  void OnColourComp();
  void OnRMode();
  void OnWMode();
  void Export(char variant);
  int RunIdentifierDialog();
};

}  // namespace gui::readings
