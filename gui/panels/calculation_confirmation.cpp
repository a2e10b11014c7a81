/*
 * Shows a modal dialog that prints the planned calculation counts for the current work and waits
 * for the user's answer. Painting looks up the work's coat type, picks the matching constant row
 * table and turns each row into one line of fixed-pitch text. The rows hold positions and indices
 * into the shared progress block, not figures, so every paint shows what the block holds at that
 * moment. The table control has to be bound in DoDataExchange and the brush made in OnInitDialog
 * before the paint and colour handlers use them.
 */
#include "gui/panels/calculation_confirmation.h"

#include <span>
#include <string>

#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"
#include "gui/panels/open.h"
#include "platform/text/text.h"

namespace gui::panels {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using core::StageSlot;
using platform::text::Format;
using ui::ControlKind;

namespace {

// The table area is eight units taller than the layout first drawn for it: at this font's units
// that layout cut "ARE YOU READY?" (y 370, 14 pixels high) in half at the frame's edge.
constexpr ui::ControlTemplate kControls[] = {
    {kCalcConfirmationTableId, ControlKind::kFrame, "", 4, 4, 243, 173, ui::SS_BLACKFRAME, ui::WS_EX_STATICEDGE},
    {ui::IDOK, ControlKind::kButton, "OK", 67, 180, 55, 15, ui::WS_TABSTOP},
    {ui::IDCANCEL, ControlKind::kButton, "Cancel", 127, 180, 55, 15, ui::WS_TABSTOP},
};
constexpr ui::DialogTemplate kTemplate{kCalcConfirmationDialogId,
                                       "CCM Auto Mode Message",
                                       250,
                                       197,
                                       "Times New Roman",
                                       12,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

constexpr gfx::Color kGrey = gfx::RGB(95, 95, 95);
constexpr gfx::Color kBlack = gfx::RGB(0, 0, 0);
constexpr gfx::Color kTitleRed = gfx::RGB(255, 80, 80);
constexpr gfx::Color kHeaderCyan = gfx::RGB(80, 255, 255);
constexpr gfx::Color kValueGreen = gfx::RGB(80, 255, 80);
constexpr gfx::Color kHeadingGrey = gfx::RGB(200, 210, 210);
constexpr gfx::Color kTotalYellow = gfx::RGB(255, 255, 80);

// Left edge, in pixels, shared by the title, the column header, the rows and the totals. Columns
// are made with blanks inside the strings, so these lines must all start at the same x to line up.
constexpr int kX = 25;

// Kinds and coats as the block indexes them.
constexpr int kAbsorption = 0, kMetallic = 1, kPearl = 2, kFlop = 3;
// Second index of the block's combination, essential and selected arrays; the kind is the first.
constexpr int kLower = 0, kUpper = 1;

// The row layouts. The "6" forms keep six trailing blanks, the "Plus" forms add the
// preliminary stage's total.
enum class Layout { kA6, kA, kMPlus, kM, kPPlus, kP, kF6, kF, kS, kFM, kVUV, kLowerCoat, kUpperCoat };

// One printed line. The defaults have to remain valid indices, because RowText reads the block
// through kind, coat, stage and pre for every row, headings included, before it looks at the
// layout.
struct Row {
  int y;
  Layout layout;
  int kind = 0;
  int coat = 0;
  StageSlot stage = core::FinalMatch;
  StageSlot pre = core::FinalMatch;
};

// A row with all its columns. Leave out `pre` unless the layout is a "Plus" form, since the other
// layouts never print it.
constexpr Row Counts(int y, Layout layout, int kind, int coat, StageSlot stage, StageSlot pre = core::FinalMatch) {
  return {y, layout, kind, coat, stage, pre};
}
// A row that prints just a stage total; kind and coat are 0 merely to keep the lookups in range.
constexpr Row Single(int y, Layout layout, StageSlot stage) { return {y, layout, 0, 0, stage}; }
constexpr Row Heading(int y, Layout layout) { return {y, layout}; }

using L = Layout;
using core::AbsorptionLower, core::AbsorptionUpper, core::MetallicPre, core::MetallicLower, core::MetallicUpper;
using core::FinalMatch, core::DatabaseCheck;
using core::PearlPre, core::PearlLower, core::PearlUpper, core::FlopLower, core::FlopUpper;

constexpr Row kTwoCoatRows[] = {
    Counts(60, L::kA6, kAbsorption, kLower, AbsorptionLower),
    Counts(80, L::kMPlus, kMetallic, kLower, MetallicLower, MetallicPre),
    Counts(100, L::kPPlus, kPearl, kLower, PearlLower, PearlPre),
    Counts(120, L::kF6, kFlop, kLower, FlopLower),
    Single(140, L::kFM, FinalMatch),
    Single(160, L::kVUV, DatabaseCheck),
};
constexpr Row kSolidRows[] = {
    Counts(60, L::kA6, kAbsorption, kLower, AbsorptionLower),
    Single(80, L::kFM, FinalMatch),
    Single(100, L::kVUV, DatabaseCheck),
};
// Rows are 20 pixels apart, with 30 before a new group: the lower coat's row at 80 is followed by
// the heading at 110. The lower coat takes its figures from the absorption entries but is labelled
// as a solid coat.
constexpr Row kThreeCoatRows[] = {
    Heading(60, L::kLowerCoat),
    Counts(80, L::kS, kAbsorption, kLower, AbsorptionLower),
    Heading(110, L::kUpperCoat),
    Counts(130, L::kA, kAbsorption, kUpper, AbsorptionUpper),
    Counts(150, L::kM, kMetallic, kUpper, MetallicUpper),
    Counts(170, L::kP, kPearl, kUpper, PearlUpper),
    Counts(190, L::kF, kFlop, kUpper, FlopUpper),
    Single(220, L::kFM, FinalMatch),
    Single(240, L::kVUV, DatabaseCheck),
};
constexpr Row kCandyRows[] = {
    Heading(60, L::kLowerCoat),
    Counts(80, L::kA, kAbsorption, kLower, AbsorptionLower),
    Counts(100, L::kMPlus, kMetallic, kLower, MetallicLower, MetallicPre),
    Counts(120, L::kPPlus, kPearl, kLower, PearlLower, PearlPre),
    Counts(140, L::kF, kFlop, kLower, FlopLower),
    Heading(170, L::kUpperCoat),
    Counts(190, L::kA, kAbsorption, kUpper, AbsorptionUpper),
    Counts(210, L::kF, kFlop, kUpper, FlopUpper),
    Single(230, L::kFM, FinalMatch),
    Single(250, L::kVUV, DatabaseCheck),
};
// The longest table. Its last row at 300 still clears the totals, which DrawTable puts at a fixed
// 330, so a further row 20 pixels down would come within 10 pixels of them.
constexpr Row kMultiLayerRows[] = {
    Heading(60, L::kLowerCoat),
    Counts(80, L::kA6, kAbsorption, kLower, AbsorptionLower),
    Counts(100, L::kMPlus, kMetallic, kLower, MetallicLower, MetallicPre),
    Counts(120, L::kPPlus, kPearl, kLower, PearlLower, PearlPre),
    Counts(140, L::kF6, kFlop, kLower, FlopLower),
    Heading(170, L::kUpperCoat),
    Counts(190, L::kA, kAbsorption, kUpper, AbsorptionUpper),
    Counts(210, L::kM, kMetallic, kUpper, MetallicUpper),
    Counts(230, L::kP, kPearl, kUpper, PearlUpper),
    Counts(250, L::kF, kFlop, kUpper, FlopUpper),
    Single(280, L::kFM, FinalMatch),
    Single(300, L::kVUV, DatabaseCheck),
};

// The first matching test wins. The spans point at constant arrays with static lifetime, so they
// stay valid after the return. A coat type that matches nothing gives an empty span, and the table
// is then drawn without rows.
std::span<const Row> RowsFor(int coat_type) {
  if (core::IsTwoCoat(coat_type)) return kTwoCoatRows;
  if (core::IsSolid(coat_type)) return kSolidRows;
  if (core::IsThreeCoat(coat_type) || core::IsThreeCoatVariant(coat_type)) return kThreeCoatRows;
  if (core::IsCandy(coat_type)) return kCandyRows;
  if (core::IsMultiLayer(coat_type)) return kMultiLayerRows;
  return {};
}

// The stage totals are atomic and loaded relaxed: each value is whole, but two totals in one line
// need not come from the same instant.
std::string RowText(const Row& row, const core::CalcProgressRecord& b) {
  const int c = b.combination[row.kind][row.coat];
  const int e = b.essential[row.kind][row.coat];
  const int s = b.selected[row.kind][row.coat];
  const int t = b.stageCount[row.stage].total.load(std::memory_order_relaxed);
  const int p = b.stageCount[row.pre].total.load(std::memory_order_relaxed);
  switch (row.layout) {
    case L::kA6:
      return Format("Absorption:    %3d        %3d        %3d        %5d      ", c, e, s, t);
    case L::kA:
      return Format("Absorption:    %3d        %3d        %3d        %5d", c, e, s, t);
    case L::kMPlus:
      // The two totals are printed side by side, not summed: t = 120 and p = 15 give "  120 +
      // 15". The " + %3d" part takes six characters, the same width as the blanks of the "6"
      // forms.
      return Format("Metallic  :    %3d        %3d        %3d        %5d + %3d", c, e, s, t, p);
    case L::kM:
      return Format("Metallic  :    %3d        %3d        %3d        %5d", c, e, s, t);
    case L::kPPlus:
      return Format("Pearl     :    %3d        %3d        %3d        %5d + %3d", c, e, s, t, p);
    case L::kP:
      return Format("Pearl     :    %3d        %3d        %3d        %5d", c, e, s, t);
    case L::kF6:
      return Format("Flop CAG  :    %3d        %3d        %3d        %5d      ", c, e, s, t);
    case L::kF:
      return Format("Flop CAG  :    %3d        %3d        %3d        %5d", c, e, s, t);
    case L::kS:
      return Format("Solid Coat:    %3d        %3d        %3d        %5d", c, e, s, t);
    case L::kFM:
      return Format("FinalMatch:                                     %5d      ", t);
    case L::kVUV:
      return Format("VUV       :                                     %5d      ", t);
    case L::kLowerCoat:
      return "LOWER-COAT";
    case L::kUpperCoat:
      return "UPPER-COAT";
  }
  // Reached only if layout holds a value outside the enumeration, as each enumerator returns
  // above.
  return {};
}

}  // namespace

CMessage2::CMessage2(ui::Window parent) : Dialog(kTemplate, parent) {}

// The brush is kept in a member because OnCtlColor hands it out again for each colour request.
bool CMessage2::OnInitDialog() {
  Dialog::OnInitDialog();
  brush_ = gfx::Brush::Solid(kGrey);
  return true;
}

void CMessage2::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, kCalcConfirmationTableId, table_);
}

// The dialog's own background needs just the brush. Controls also get white text on a background
// colour equal to the brush, so no differently coloured box shows behind their text.
gfx::Brush CMessage2::OnCtlColor(gfx::Canvas& dc, ui::Window wnd, int ctl_color) {
  Dialog::OnCtlColor(dc, wnd, ctl_color);
  if (ctl_color == ui::CTLCOLOR_DLG) return brush_;
  dc.SetTextColor(gfx::RGB(255, 255, 255));
  dc.SetBkColor(kGrey);
  return brush_;
}

// The paint object on the dialog is needed although nothing is drawn through it: it marks the
// dialog's area as painted, without which Windows would keep sending paint messages. The drawing
// itself goes to the table control's client area.
void CMessage2::OnPaint() {
  ui::PaintDC paint(*this);
  ui::ClientDC dc(table_);
  // A work number out of range has no coat type to show rows for.
  const int coat_type =
      core::CurrentWork >= 0 && core::CurrentWork < core::kWorkCount ? core::WorkTable[core::CurrentWork].CoatType : -1;
  DrawTable(dc, table_.GetClientRect(), core::CalcProgressBlock, coat_type);
}

// Takes the block and coat type as arguments and reads no globals, so it can draw any record on
// any canvas.
void CMessage2::DrawTable(gfx::Canvas& dc, const gfx::Rect& client, const core::CalcProgressRecord& block,
                          int coat_type) {
  dc.FillRect(client, gfx::Brush::Solid(kBlack));
  dc.SetBkColor(kBlack);
  // Always this face, whatever the font character set setting: the columns line up only in
  // a fixed-pitch face.
  const gfx::Font font =
      gfx::Font::Create(14, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
  const gfx::Font old = dc.SelectFont(font);

  dc.SetTextColor(kTitleRed);
  dc.TextOut(kX, 15, "CCM FULL AUTOMATED CALCULATION.");
  dc.SetTextColor(kHeaderCyan);
  // The header is spaced to match the row formats: "Total" starts at character 48, where the %5d
  // of an absorption row also starts.
  dc.TextOut(kX, 40, "            Combination Essential  Selected     Total");
  for (const Row& row : RowsFor(coat_type)) {
    const bool heading = row.layout == L::kLowerCoat || row.layout == L::kUpperCoat;
    dc.SetTextColor(heading ? kHeadingGrey : kValueGreen);
    dc.TextOut(kX, row.y, RowText(row, block));
  }
  dc.SetTextColor(kTotalYellow);
  dc.TextOut(kX, 330, Format("   Total Calculation Number                    %6d", block.totalCalculationNumber));
  dc.TextOut(kX, 350, Format("   Total Calculation Load                      %6d", block.totalCalculationLoad));
  dc.SetTextColor(kTitleRed);
  dc.TextOut(220, 370, "ARE YOU READY?");
  // The local font is released on return, so the canvas must have its former font back first.
  dc.SelectFont(old);
}

// The map is built once, on the first call, and chained to Dialog's map, which covers messages not
// listed here.
const ui::MessageMap* CMessage2::GetMessageMap() const {
  using M = ui::MessageMapOf<CMessage2>;
  static const ui::MessageMap map(Dialog::GetThisMessageMap(), {
                                                                   M::Paint(&CMessage2::OnPaint),
                                                                   M::CtlColor(&CMessage2::OnCtlColor),
                                                               });
  return &map;
}

// Blocks until the dialog closes and passes on DoModal's result unchanged.
int RunCalculationConfirmation() {
  CMessage2 dialog;
  return dialog.DoModal();
}

}  // namespace gui::panels
