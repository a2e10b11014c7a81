#pragma once
// HRWDialog04 (dialog 357): the touch edition's colour-management page. For the work picked
// in its list it compares a standard (the work's target) with a compare (the current history
// step, else the chosen candidate's prediction), both read from the sensor's memory through
// HRWMeasure: the differences at HILITE, 45 degrees and SHADE, the sparkle differences, the
// appearance pair, the COLOR MANAGEMENT sheet and DATA CLEAR.

#include <string>

#include "app/editions/touch/touch_page.h"
#include "core/colour/colour_types.h"
#include "core/data/spectra.h"
#include "gui/panels/touch_sample_pictures.h"
#include "gui/reports/touch_colour_sheet.h"

namespace app::touch {

inline constexpr int kScreen4DialogId = 357;
namespace screen4 {
inline constexpr int kCarMaker = 1600, kColourCode = 1001, kNote = 1002;
// The commands the page's areas press: the reads and DATA CLEAR (refused, with a message, for
// a work already used), the sheet, the work list, the views and the appearance square.
inline constexpr int kReadStandard = 3501, kReadCompare = 3502, kPrint = 3503, kClear = 3504, kWorkList = 3505,
                     kView = 3506, kUsedWorkRefusal = 3507, kAppearance = 3508;
}  // namespace screen4

// The work of a touch on the work list, `dy` below its top: 0..20 (20 lies below the last row).
int ColourManagementWorkAt(int dy);
// Whether the chosen candidate of the current work holds a formula (the reads and DATA CLEAR
// are then refused).
bool ChosenCandidateHasFormula();
// The compare of the current work: the history step, or the chosen candidate's prediction.
const core::AngleSpectra& CompareSpectra();

// The standard against the compare at geometries 1, 3 and 5.
struct ColourManagementValues {
  core::ColourTriple standard[3]{}, compare[3]{};
  double deltaE[3]{};
  double largest = 0;
};
ColourManagementValues CompareStandard(const core::AngleSpectra& standard, const core::AngleSpectra& compare);

class HRWDialog04 : public TouchPage {
 public:
  explicit HRWDialog04(platform::ui::Window parent = {});
  bool OnInitDialog() override;
  void OnOK() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void OnShowWindow(bool show, unsigned status);
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);
  // Commands of the areas that need more than their handler.
  void OnWorkListArea();
  void OnViewArea();
  void OnUsedWorkRefusal();
  void OnAppearanceArea();
  void OnSelChangeCarMaker();
  void OnKillFocusColourCode();
  void OnKillFocusNote();

  void PaintHeader();
  void PaintNoteCaption(platform::gfx::Canvas& dc) const;
  void PaintWorkList();
  void PaintDifferenceView();
  void PaintSidePanel();

  void SelectWork(int dx, int dy);
  void ExchangeWorkFields(int direction);
  void ReadStandard();
  void ReadCompare();
  void PrintColourManagementSheet();
  // What the sheet prints: the maker's name, the screen's texts and the last computed values.
  gui::reports::ColourSheetInput SheetInput() const;
  void ClearWorkData();
  // The sample pictures of the standard (side 0: the target) or the compare (1: the history
  // step, else the chosen candidate) for the picture-giving sensors, by MeasureType.
  void LoadSampleImages(int side);
  const gui::panels::SamplePictures& Pictures(int side) const { return pictures_[side == 0 ? 0 : 1]; }

  int ViewMode() const { return view_mode_; }
  using TouchPage::Hits;
  const ColourManagementValues& Values() const { return values_; }

 private:
  void PaintColourDifferenceView();
  void PaintSparkleView();
  void PaintSampleImages();
  void SaveWork();
  bool active_ = false;
  int view_mode_ = 0;
  platform::ui::Point released_at_;  // the last release, for the work list's row
  ColourManagementValues values_;
  platform::gfx::Image sparkle_chart_;
  gui::panels::SamplePictures pictures_[2];
};

}  // namespace app::touch
