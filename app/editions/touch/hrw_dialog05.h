#pragma once
// HRWDialog05 (dialog 358): touch screen 5, the database screen. The current work is
// registered as an entry of the private formula database by its Unique Code, the database is
// searched by code, by the screen's texts and person and by the work's colour, the found
// records become the work's candidates (their formula, colour differences and pictures shown
// beside the list), and a chosen record opens the job for colour matching or database edit.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/editions/touch/touch_page.h"
#include "app/editions/touch/touch_result_panels.h"
#include "app/editions/touch/touch_work_access.h"
#include "app/mainwindow/main_window_core.h"
#include "core/data/touch_state.h"
#include "core/data/work_tables.h"
#include "gui/panels/touch_sample_pictures.h"
#include "gui/reports/touch_print.h"
#include "platform/gfx/image.h"

namespace app::touch {

inline constexpr int kScreen5DialogId = 358;
namespace screen5 {
inline constexpr int kCarMaker = 1600, kCoatType = 1601, kPerson = 1602;
inline constexpr int kColorCode = 1000, kColorName = 1002, kUniqueCode = 1003, kCarModel = 1004, kPersonCopy = 1005,
                     kComment = 1006;
// The commands the hit table's buttons press.
inline constexpr int kRegist = 3401, kSearch = 3402, kDisplay = 3403, kScrollBar = 3404, kRedraw = 3405, kRow0 = 3406,
                     kDetail = 3410, kRemeasure = 3411, kPrinting = 3412, kMenuColourMatching = 3413,
                     kMenuDbEdit = 3414, kMenuCancel = 3415;
inline constexpr int kListRows = 4;
inline constexpr int kPositions = 97;
}  // namespace screen5

// The touch fields of a work that its record names only by offset, in one place: the person
// choice, where the job came from and the R mark live in the complex record's four spare bytes.
inline std::uint8_t& JobPersonSet(core::WorkRecord& w) { return w.ComplexBytes[0]; }
inline std::uint8_t& JobTargetSource(core::WorkRecord& w) { return w.ComplexBytes[1]; }  // 2 a database record
inline std::uint8_t& JobRMark(core::WorkRecord& w) { return w.ComplexBytes[2]; }
inline std::int16_t& JobCarMakerNo(core::WorkRecord& w) { return w.ComplexInt16_33612; }
inline std::uint8_t& JobOpenMode(int work) { return core::WorkDbMode[static_cast<std::size_t>(work)]; }
// The header texts in the places of the database entry's: colour name, Unique Code, colour
// code, second code, car maker (the other editions keep the colour code in the third too).
inline char (&JobColorName(core::WorkRecord& w))[64] { return w.HeaderText1; }
inline char (&JobUniqueCode(core::WorkRecord& w))[32] { return w.HeaderText2; }
inline char (&JobColorCode(core::WorkRecord& w))[64] { return w.HeaderText3; }
inline char (&JobSecondCode(core::WorkRecord& w))[32] { return w.HeaderText4; }
inline char (&JobCarMakerCode(core::WorkRecord& w))[30] { return w.HeaderText5; }
inline const char (&JobColorName(const core::WorkRecord& w))[64] { return w.HeaderText1; }
inline const char (&JobColorCode(const core::WorkRecord& w))[64] { return w.HeaderText3; }

// The screen's messages exist in the edition's three languages only; any other shows none.
std::string_view Only3(const Text3& t);
inline constexpr Text3 kPersonFormatText = {"It is not follow the Person in charge input format.",
                                            "担当者の入力形式（調色担当者[元配合担当者]）に従っていません。",
                                            "It is not follow the Person in charge input format."};

// The coating-type list of a paint line (item 0 empty): six items for lines 3, 6, 7 and 8,
// seven (two solids) for the others.
struct CoatItems {
  int count = 0;
  std::array<std::string_view, 7> texts{};
};
CoatItems CoatTypeItems(int paint_line, int language);
// The item that shows a work's coat type (0 none); the coat type and solid kind an item writes.
int CoatItemOfWork(int paint_line, int coat_type, int solid_kind);
struct CoatChoice {
  int coat_type = 0;
  int solid_kind = -1;  // -1 unchanged
};
CoatChoice CoatOfItem(int paint_line, int item, int current_coat_type);

// The page's mode for its buttons: 1 a target read on screen two and no open mode, 2 colour-
// matching work, 3 database edit, else 0; the buttons a mode ignores are drawn yellow.
int ScreenButtonState(int target_source, int open_mode);
// The click table of the buttons under the open-mode menu; guarded rows take the click of a
// button that the current work's mode ignores.
std::span<const gui::ClickArea> DatabaseScreenButtons();

// A result row's coating value (": 2-COAT" ..., empty for a coat type without an item) and its
// person: "A[B]", "[B]" or "A" of the colour-matching and the origin person.
std::string ResultCoatText(int coat_type, int language);
std::string ResultPersonText(const std::string& matching, const std::string& origin);

// The formulation lines of the record shown, by the work's coat type: per display position a
// coat header, a colorant line ("%2d:%-27s %6.1fg", grams per 1,000 g of its coat) or a coat
// total; `table` holds the colorant of each position (id -1 for headers, totals and the rest).
struct FormulaLine {
  std::int16_t id = -1;
  std::uint8_t layer = 0, cls = 0;
  double grams = 0.0;
};
struct RecordLines {
  std::array<FormulaLine, 28> table{};
  struct Shown {
    int position = 0;
    enum Kind { kHeader, kItem, kTotal } kind = kItem;
    std::string text;
  };
  std::vector<Shown> shown;
};
RecordLines BuildRecordLines(int coat_type, const core::GroupedFormula& grouped, const core::SlotFormula& slots,
                             const std::int16_t (&extra_ids)[10], const float (&extra_amounts)[10], int language);
// The measured pictures' labels in the detail panel: its value font and colours.
QuadrantLabelStyle RecordDetailLabelStyle(int language);
// The record's cost: the priced entries' grams (percent x 10 of the coat) x price per kg / 1000.
double RecordCost(int coat_type, const core::GroupedFormula& grouped, const core::SlotFormula& slots,
                  const std::int16_t (&extra_ids)[10], const float (&extra_amounts)[10]);

// The scroll bar of the result list.
struct ResultTrack {
  int thumb_height = 0;
  int top = 77, bottom = 584;
  static ResultTrack ForThumb(int bitmap_width, int bitmap_height);
  int ThumbTop(int p) const;
  int PositionForY(int y) const;
  int Click(int y, int position) const;
};

// Entry text checks: the cut text and which message a check gives (0 none).
enum class EntryMessage { kNone, kNonAscii, kNotCode, kTooLong, kLeadingSpace };
struct CheckedEntry {
  std::string text;
  EntryMessage message = EntryMessage::kNone;
};
// Colour and unique codes: single-byte text of 'A'-'Z', '0'-'9' and '-', else emptied.
CheckedEntry CheckCodeEntry(std::string_view text);
// Names, car model (63 bytes) and comment (511 bytes): cut on a character boundary with
// kTooLong, or emptied when they begin with a blank.
CheckedEntry CheckNameEntry(std::string_view text, std::size_t limit);

// The can label of the record shown: one page, or two (base and top) for the two-can coat
// types and for a layered formula with a colorant on its top layer; each page's lines are the
// colorants the panel shows by amount, then its additives, in parts per thousand.
struct RecordLabel {
  gui::reports::JobPrintTexts texts;
  std::vector<gui::reports::PrintLayerPage> pages;
};
bool TwoPageLabel(int coat_type, const core::SlotFormula& candidate_slots);
// The label of work `work` and its chosen candidate `candidate` from the lines the detail panel
// showed: a one-page label takes its positions 0-19, a two-page label 0-27 of each layer.
RecordLabel BuildRecordLabel(int work, int candidate, const RecordLines& shown);

// The search of SEARCH over the private set for `work`, without the screen: by the work's code
// (Unique Code, or the work name where names are codes) in the code fields, else by the
// checked entries, the car maker, the person and the target colour; the hits are left in
// DBHitTable. `tell_cap` is told when the entry search is cut to its 10,000 hits.
struct DatabaseScreenQuery {
  std::string colour_code, colour_name, car_model, comment;  // trimmed entries
  bool coat_chosen = false;
  std::function<void()> tell_cap;
};
struct DatabaseScreenHits {
  int kind = 0;                 // 0 by colour, 1 by colour and texts, 2 by texts only
  bool person_refused = false;  // the person text breaks its form: the search ends silently
};
DatabaseScreenHits FindDatabaseScreenHits(int work, const DatabaseScreenQuery& query);
// The first 100 hits as the work's candidates, stored with the work; the others cleared.
// Returns how many were loaded (a hit that cannot be read ends the load).
int LoadDatabaseScreenHits(int work, int kind);

class HRWDialog05 : public TouchPage {
 public:
  HRWDialog05(MainWindowCore& core, TouchWorkAccess& access, platform::ui::Window parent);
  bool OnInitDialog() override;
  void OnOK() override;
  const platform::ui::MessageMap* GetMessageMap() const override;
  // The gated entries of the map wait while a calculation or a command owns the work.
  bool RefusesGatedCommands() const override { return !core_.MayAct(); }

  void OnPaint();
  void OnShowWindow(bool show, unsigned status);
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  // Commands of the buttons that need more than their handler.
  void OnScrollBarArea();
  void OnResultRow(int id);
  void OnDetailArea();
  void OnMenuArea(int id);
  void OnLButtonDown(unsigned flags, platform::ui::Point pt);
  void OnMouseMove(unsigned flags, platform::ui::Point pt);
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);
  void OnTimer(std::uintptr_t id);

  // The entry fields.
  void ExchangeJobFields(int to_work);
  void OnSelChangeCarMaker();
  void OnSelChangeCoatingType();
  void OnKillFocusColorCode();
  void OnKillFocusUniqueCode();
  void OnKillFocusColorName();
  void OnKillFocusCarModel();
  void OnKillFocusComment();
  void OnSelChangePerson();
  void OnKillFocusPerson();
  // Called by the menu window when it leaves the screen.
  void OnKillFocusEntry();

  // The buttons.
  void SearchRecords();
  void DisplayRecords();
  void RegisterRecord();
  void SelectResultRow(int row);
  void ChooseOpenMode(int choice);
  void ScrollListByClick(int y);
  void PrintLabel();
  // REMEASURE: the shown record (the current step, else the current candidate) measured again
  // in the edition's measuring screen; on OK its colour values against the target follow.
  // Nothing is stored; the registration keeps the new reading.
  void RemeasureRecord();
  // The sample pictures of the target (kind 0) and of the record (kind 1), for the instruments
  // that take them.
  void LoadSampleImages(int kind);
  const gui::panels::SamplePictures& Pictures(int kind) const { return pictures_[kind]; }

  // Painters.
  void PaintScreen();
  void PaintRecordDetail();
  void PaintResultRows();
  void PaintOpenModeMenu();

  // Cancel in the open-mode menu goes back to the screen shown before.
  void SetShowPrevious(std::function<void()> f) { show_previous_ = std::move(f); }

  int HitCount() const { return hit_count_; }
  int FoundCount() const { return found_; }
  const RecordLines& ShownLines() const { return lines_; }
  int ListTop() const { return list_top_; }
  int MenuState() const { return menu_state_; }
  // The face's buttons (the open-mode menu's last) and the picture's double-click area.
  using TouchPage::Hits;
  int DetailMode() const { return detail_mode_; }

 private:
  std::string Entry(int id) const;
  void FillCoatCombo();
  void FillCarMakerCombo();
  // The combo offers the empty item and the text; chosen 1 picks the text, 0 the empty item,
  // -1 nothing (and the work's choice stays as it is).
  void SetPersonCombo(const std::string& text, int chosen = 1);
  void SelectCoatItem();
  void SaveWork();
  void SaveWorkWhole();
  int CountFilledCandidates() const;
  // RegisterRecord's steps over what it registers.
  struct Registration;
  bool ConfirmRecordWithoutColour(const Registration& r);
  bool ChooseUpdateOrNew(Registration& r, const std::string& typed);
  void ChooseNewCode(Registration& r, const std::string& typed);
  bool FillRecordHeader(const Registration& r);
  bool WriteFormulaRecord(const Registration& r);
  bool WriteColourRecord(const Registration& r);

  MainWindowCore& core_;
  TouchWorkAccess& access_;
  platform::gfx::Image thumb_;
  ResultTrack track_;
  RecordLines lines_;  // what the detail panel last showed
  int hit_count_ = 0;  // the candidates the list shows
  int found_ = 0;      // the hits of the last search, also past the loaded 100
  int list_top_ = 0;
  int menu_state_ = 0;
  int detail_mode_ = 0;  // 0 the appearance, 1 the measured pictures
  gui::panels::SamplePictures pictures_[2];
  int drag_ = -1;  // -1 none, 0 dragging the thumb, 1 pressed on the thumb and not yet moved off
  platform::ui::Point pressed_at_;
  int click_y_ = 0;
  platform::ui::Point released_at_;  // the last release, for the scroll bar
  bool active_ = false;
  std::function<void()> show_previous_;
};

}  // namespace app::touch
