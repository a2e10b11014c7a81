#pragma once
// CColorMatchingData (dialog 370, "Measure and Formulation File"): the browser of the
// measure-and-formulation file, ten records a page, each row the target (S images) beside
// its trial (T images). The commands are the database layer's
// (database/measure_sets/measure_formulation_list.h); the state is core/data/state/measured_lists.h.
//
// Opener protocol: set MatchListSource and fill MatchListPicks (-1 ends) before the run; on
// IDOK refresh from the work or database tables that Load rewrote.

#include <string>

#include "gui/readings/measured_list_dialog.h"
#include "platform/gfx/gdi.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

namespace gui::readings {

inline constexpr int kColorMatchingDialogId = 370;
inline constexpr int kMatchExportTextId = 1368, kMatchExportBitmapId = 1391, kMatchExportTermSetId = 1393;
inline constexpr int kMatchOptionId = 1381;
// Indicator boxes of export terms 0..11.
inline constexpr int kMatchTermBoxes[12] = {1382, 1383, 1384, 1385, 1386, 1387, 1388, 1392, 1389, 1394, 1396, 1395};

class CColorMatchingData : public MeasuredListDialog {
 public:
  CColorMatchingData();

  // No control runs it: appends the geometry rows of the measure-data record in the buffers
  // (record `index`) to the CSV file `path`, switched by the list's items. False when the
  // file cannot be written.
  bool WriteCsvRows(const std::string& path, int index);

  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void PaintRows() override;
  void PaintMarks() override;

 private:
  void OnItem(int id);
  void OnTopOfFile();
  void OnEndOfFile();
  void OnSelectMode();
  void OnLoad();
  void OnSave();
  void OnDataEdit();
  void OnExportText();
  // With One Line Style on: the marked records as one table (Csv\EXPORT.txt), not the current
  // work's outputs, which this list neither shows nor marks.
  void ExportMarkedAsTable(const int (&terms)[12]);
  // The help picture of the export options' region.
  void OnRButtonDblClk(unsigned flags, platform::ui::Point pt);
  void OnExportBitmaps();
  void OnExportTermSet();
  void OnImport();
  void OnOption();
  void OnFolderChange();
};

}  // namespace gui::readings
