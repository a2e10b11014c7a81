#pragma once
// CMeasureData (dialog 146, "Measured Data List"): the modal browser of the measure-data set,
// ten records a page. The commands are the database layer's (database/measured); this class
// wires the buttons to them and paints. The state lives in core/data/measured_lists.h.
//
// Opener protocol: set MeasureListLoaded to -1, run the dialog; after IDOK a MeasureListLoaded
// other than -1 names the record Load handed to MeasurementResult.
//
// A row reads only the set's main record: its texts, spectra, L*a*b* and instrument.

#include <string>

#include "core/data/measure_record_codec.h"
#include "platform/gfx/gdi.h"
#include "platform/gfx/image.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

namespace gui {

inline constexpr int kMeasureDataDialogId = 146;
inline constexpr int kMeasureRowButtonFirst = 1336;  // 1336..1345
inline constexpr int kMeasureRowBoxFirst = 1347;     // 1347..1356
inline constexpr int kMeasureScrollBarId = 1357;
inline constexpr int kMeasureMarkBoxFirst = 1358;  // 1358..1367
inline constexpr int kMeasureKeywordId = 1376;
inline constexpr int kMeasureSelectModeBoxId = 1390;
inline constexpr int kMeasureRModeBoxId = 1393, kMeasureWModeBoxId = 1395;
// Buttons.
inline constexpr int kMeasureSearchId = 1369, kMeasureClearSelectId = 1372, kMeasureDeleteId = 1373;
inline constexpr int kMeasureEndOfFileId = 1374, kMeasureTopOfFileId = 1375, kMeasureFolderChangeId = 1377;
inline constexpr int kMeasureSelectModeId = 1378, kMeasureAllSelectId = 1030;
inline constexpr int kMeasureLoadId = 1370, kMeasureSaveId = 1371, kMeasureDataEditId = 1379;
inline constexpr int kMeasureExportAId = 1368, kMeasureExportBId = 1396, kMeasureImportId = 1380;
inline constexpr int kMeasureCustomImportId = 2654, kMeasureXmlImportId = 2760;
inline constexpr int kMeasureIlluminantId = 1381, kMeasureColourCoordinateId = 1496;
inline constexpr int kMeasureColourCoordinate3dId = 1497, kMeasureColourDifference3dId = 1502;
inline constexpr int kMeasureColourCompId = 1503;
inline constexpr int kMeasureRModeId = 1391, kMeasureWModeId = 1394;
// The item switches I, C, S, L, H, X, G, R, B and their boxes.
inline constexpr int kMeasureItemButtons[9] = {1007, 1008, 1009, 1011, 1012, 1026, 1027, 1028, 1029};
inline constexpr int kMeasureItemBoxes[9] = {1382, 1383, 1384, 1385, 1386, 1387, 1388, 1392, 1389};

class CMeasureData : public platform::ui::Dialog {
 public:
  CMeasureData();

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void UpdateScrollRange();
  void Redraw();
  void PaintRows();
  void PaintMarks();
  // One row box: record `index`, or an empty box without a record.
  void PaintRow(platform::ui::Window box, int index, const core::measure_codec::MeasureSetSummary* record);

 private:
  void OnPaint();
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  bool OnMouseWheel(unsigned flags, short delta, platform::ui::Point pt);
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window window, int code);
  void OnRow(int id);
  void OnItem(int id);
  void OnKeywordKillFocus();
  void OnSearch();
  void OnClearSelect();
  void OnDelete();
  void OnTopOfFile();
  void OnEndOfFile();
  void OnFolderChange();
  void OnSelectMode();
  void OnAllSelect();
  void OnLoad();
  void OnSave();
  void OnDataEdit();
  void OnExportA();
  void OnExportB();
  void OnImport();
  void OnCustomImport();
  void OnXmlImport();
  void OnIlluminant();
  void OnColourCoordinate();
  void OnColourCoordinate3d();
  void OnColourDifference3d();
  void OnColourComp();
  void OnRMode();
  void OnWMode();
  void Scrolled(int top);
  void Export(char variant);
  int RunIdentifierDialog();

  platform::gfx::Brush brush_;
  platform::ui::ScrollBar scroll_;
  std::string keyword_;
};

}  // namespace gui
