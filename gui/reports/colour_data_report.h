#pragma once
// The colour-data reports of the colour-difference viewers (report types 1 to 20): one page
// frame in MM_TWIPS with the common header, and per type a table entry that places the
// viewer's own painter on the page. The painters draw into a panel of fixed logical pixels
// that the placement maps onto a twips rectangle, so screen, preview and paper share them.
// Types 9 to 12 and 16 list every item of the trend set, five to a page, and say how many
// pages they need; the others print one page.

#include <ctime>
#include <string>

#include "core/data/work_tables.h"
#include "platform/gfx/canvas.h"

namespace gui::reports {

// The time the reports are dated with; tests set their own.
extern std::time_t (*ReportClock)();

// `t` in local time as 24 characters in the C locale: "Thu Jan  1 00:00:00 2026".
std::string ReportDateText(std::time_t t);
// The footers' date line: three tab characters, then the date and a blank. TextOut shows a
// tab as one blank cell, where the print canvas would move on to a tab stop and put the date
// under the text beside it; so the tabs are given as the blanks they show.
std::string FooterDateText(std::time_t t);

// The header's short names of the work's conditions and coat.
std::string LightSourceText(int illuminant);
std::string ViewAngleText(int observer);
const char* CoatKindWord(int coat_type);
// "Tessaline Version A07 <coat> Auto Mode" (Manual, Convert) by the work's calculation mode.
std::string ReportVersionLine(const core::WorkRecord& work);

// The header of types 2 to 20: target and conditions in a frame, the date, the version line,
// the measurement sheet's texts, four labels to fill in by hand and the standard set's name
// and, for a set read from a measured-data file, that record's comment.
void DrawReportHeader(platform::gfx::Canvas& dc, std::time_t now);

// The report types that list every item five to a page.
bool IsPagedReport(int type);
inline constexpr int kItemsPerPage = 5;
// The pages `type` needs: for the paged types one per five items of the trend set (none
// without items), else 1; 0 outside 1 .. 20.
int ColourDataPageCount(int type);

struct ReportPage {
  int number = 1;       // 1-based
  int count = 1;        // pages of the job
  bool footer = false;  // "n / count" under the page: on paper only
};

// Draws page `page` of colour-data report `type` (1..20; any other type draws nothing).
// `client` is the report view's client size in pixels; the graphs of the viewers that follow
// their window are laid out for it.
void DrawColourDataReport(platform::gfx::Canvas& dc, int type, const ReportPage& page, platform::gfx::Size client,
                          std::time_t now);

}  // namespace gui::reports
