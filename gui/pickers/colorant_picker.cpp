/*
 * Shows colorants in a modal list of ten visible rows, each with a number, a name, four colour
 * columns, sample images and a 26-step ladder of predicted mixtures. Opening sets the title and
 * entry count from the current kind and empties the row and image caches. Painting writes the text
 * of the visible rows first, then asks for each row's colours, which are computed from the
 * colorant tables on first use and kept by entry number. That key leaves out the kind, so the kind
 * has to stay the same between opening and closing.
 */
#include "gui/pickers/colorant_picker.h"

#include <algorithm>
#include <cstring>

#include "core/colour/screen_colours.h"
#include "core/data/formula_types.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/tables/colorant_tables.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "gui/pickers/open.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace gui::pickers {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;

namespace {

// Listed one by one because the gaps vary between 44 and 46, which a constant step would not
// reproduce.
constexpr int kRowButtonY[10] = {25, 71, 115, 161, 205, 251, 295, 341, 386, 431};
constexpr int kImageId = 1598, kFlopId = 1599;

// The row buttons take consecutive ids, row r sitting at index 1 + r. The size is the frame, ten
// row buttons and seven further controls, so an added control needs a larger array and its own
// index.
constexpr auto kControls = [] {
  std::array<ui::ControlTemplate, 18> c{};
  c[0] = {kGridId, ControlKind::kFrame, "", 35, 20, 370, 455};
  for (int r = 0; r < 10; ++r) c[1 + r] = {kFirstRowButtonId + r, ControlKind::kButton, "", 5, kRowButtonY[r], 25, 40};
  c[11] = {kScrollBarId, ControlKind::kScrollBar, "", 408, 20, 12, 455, ui::SBS_VERT};
  c[12] = {kSeqId, ControlKind::kButton, "Seq.", 35, 5, 20, 14};
  c[13] = {kNameId, ControlKind::kButton, "Name", 55, 5, 90, 14};
  c[14] = {kColorId, ControlKind::kButton, "Color", 145, 5, 60, 14};
  c[15] = {kImageId, ControlKind::kButton, "Image", 205, 5, 155, 14};
  c[16] = {kFlopId, ControlKind::kButton, "Flop", 360, 5, 45, 14};
  c[17] = {ui::IDCANCEL, ControlKind::kButton, "Return", 165, 480, 100, 20};
  return c;
}();
constexpr ui::DialogTemplate kTemplate{kColorantPickerDialogId,
                                       "",
                                       423,
                                       505,
                                       "MS UI Gothic",
                                       9,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

// The swatch's horizontal edges are only placeholders here: painting copies the layout and sets
// left and right for each strip.
const GridFace kFace{10,
                     10.05f,
                     10.0f,
                     gfx::RGB(0, 0, 0),
                     gfx::RGB(0, 255, 255),
                     gfx::RGB(0, 255, 255),
                     gfx::RGB(0, 0, 0),
                     graphs::FlopSwatchLayout{0, 0, 12, graphs::kFlopPairsFromFace, 3}};

// Five edges bound four columns, column c running from entry c to entry c + 1: the first is 42
// wide, the others 20.
constexpr int kColumnX[5] = {192, 234, 254, 274, 294};

}  // namespace

// Kind and number are checked before any table access, because both serve as indices. Out-of-range
// input, or a colorant whose first block holds no data, gives a row with has_data false and no
// prediction is run.
ColorantRowColours ComputeColorantRow(int kind, int n) {
  ColorantRowColours row;
  if (kind < core::kAbsorption || kind > core::kFlopControl || n < 0 || n >= core::kColorantSlots) return row;
  row.has_data = HoldsData(ColorantBlock(kind, 0, 0, n));
  if (!row.has_data) return row;
  const int offset = MinusFifteenOffset();
  for (int c = 0; c < 4; ++c)
    BlockColours(ColorantBlock(kind, kColorantColumnBlocks[kind][c][0], kColorantColumnBlocks[kind][c][1], n), offset,
                 row.columns[c]);
  // The white calibration substrate (an empty substrate stands for it).
  static const core::AngleSpectra kWhiteSubstrate{};
  const int reference_metallic = core::StdMetallicIndex, reference_absorption = core::ClReferenceIndex;
  // The effect colorant falls linearly while the absorption colorant rises with the square of the
  // step. Step 0 gives fall 1 and rise 0, step 10 gives 0.6 and 0.25, step 20 gives 0.2 and 1, and
  // step 25 gives 0 and 1.5625, so the last steps exceed the absorption colorant's ladder amount.
  for (int k = 0; k < 26; ++k) {
    // Each step starts from an emptied formula, with -1 marking an unused slot, so nothing carries
    // over from the step before.
    core::GroupedFormula f;
    std::fill(std::begin(f.Ids), std::end(f.Ids), -1);
    std::fill(std::begin(f.Amounts), std::end(f.Amounts), 0.0);
    const double rise = (k / 20.0) * (k / 20.0), fall = (25 - k) / 25.0;
    // Whichever colorant the row is for, the ladder runs from effect colorant to absorption
    // colorant: an absorption row rises against the standard metallic, a metallic or pearl row
    // falls against the reference absorption colorant.
    if (kind == core::kAbsorption) {
      f.Ids[0] = n;
      f.Amounts[0] = LadderAmount(core::kAbsorption, n) * rise;
      f.Ids[core::kMetallicSlot0] = reference_metallic;
      f.Amounts[core::kMetallicSlot0] = LadderAmount(core::kMetallic, reference_metallic) * fall;
    } else if (kind == core::kMetallic || kind == core::kPearl) {
      const int slot = kind == core::kMetallic ? core::kMetallicSlot0 : core::kPearlSlot0;
      f.Ids[slot] = n;
      f.Amounts[slot] = LadderAmount(kind, n) * fall;
      f.Ids[0] = reference_absorption;
      f.Amounts[0] = LadderAmount(core::kAbsorption, reference_absorption) * rise;
    }
    core::AngleSpectra mixture{};
    engine::SimulateFormulaReflectance(engine::GroupsOf(f), mixture, kWhiteSubstrate);
    BlockColours(mixture, offset, row.ladder[k]);
  }
  return row;
}

// Only the first `count` entries are filled. Kinds other than absorption, metallic and pearl get a
// count of 0.
std::array<RowImage, 5> ColorantRowImages(int kind, int n, int& count) {
  std::array<RowImage, 5> images{};
  count = 0;
  const auto add = [&](int category, int colorant, int index, int type, int x, int width) {
    images[static_cast<std::size_t>(count++)] = {core::BuildSampleImagePath(2, category, colorant, index, type, 0), x,
                                                 width};
  };
  if (kind == core::kAbsorption) {
    // These paths depend on the standard metallic and not on n, so all absorption rows name the
    // same three pictures. Each x is the previous x plus its width: 298 + 89 = 387, 387 + 88 =
    // 475.
    const int m = core::StdMetallicIndex;
    add(1, m, 0, 0, 298, 89);
    add(1, m, 1, 0, 387, 88);
    add(1, m, 2, 0, 475, 60);
  } else if (kind == core::kMetallic || kind == core::kPearl) {
    // The five pictures also abut and end at 478 + 85 = 563, just short of the ladder at 567.
    add(kind, n, 1, 0, 298, 60);
    add(kind, n, 11, 0, 358, 40);
    add(kind, n, 0, 0, 398, 40);
    add(kind, n, 0, 1, 438, 40);
    add(kind, n, 0, 2, 478, 85);
  }
  return images;
}

CZQMaster2::CZQMaster2(ui::Window parent) : PickerBase(kTemplate, kFace, core::ColorantPickerListState, parent) {}

bool CZQMaster2::OnInitDialog() {
  PickerBase::OnInitDialog();
  const int kind = Kind();
  // An unlisted kind opens as an empty list without a title, so KindTitle and EntryCount are not
  // asked about it.
  const bool listed = kind >= 0 && kind <= core::kMasterPickConvert;
  SetWindowText(listed ? KindTitle(kind) : std::string_view{});
  OpenPicker(listed ? EntryCount(kind) : 0);
  // Results of an earlier opening may belong to another kind under the same entry numbers, so both
  // caches start empty.
  rows_.fill(std::nullopt);
  images_.Clear();
  return true;
}

// Computes a row on its first request only. An entry outside the cache gets a shared empty row,
// whose has_data is false.
const ColorantRowColours& CZQMaster2::RowColours(int entry) {
  static const ColorantRowColours kNone;
  if (entry < 0 || entry >= static_cast<int>(rows_.size())) return kNone;
  std::optional<ColorantRowColours>& row = rows_[static_cast<std::size_t>(entry)];
  if (!row) row = ComputeColorantRow(Kind(), entry);
  return *row;
}

void CZQMaster2::PaintRows(gfx::Canvas& dc, float row_height) {
  const int kind = Kind();
  // The background colours set below show only in opaque mode, and the highlight relies on them.
  dc.SetBkMode(gfx::OPAQUE);
  for (int r = 0; r < kFace.rows; ++r) {
    const int e = EntryAt(list_, r);
    if (e < 0) continue;
    const bool lit = e == list_.HighlightEntry;
    const int y = static_cast<int>(static_cast<float>(r) * row_height) + 13;
    dc.SelectFont(ScriptFont(12));
    dc.SetBkColor(lit ? gfx::RGB(0, 255, 255) : gfx::RGB(0, 0, 0));
    dc.SetTextColor(lit ? gfx::RGB(0, 0, 0) : gfx::RGB(0, 255, 255));
    // Entries count from zero but are shown from one: entry 0 reads "001:".
    dc.TextOut(4, y, platform::text::Format("%03d:", e + 1));
    dc.SelectFont(ScriptFont(14));
    dc.SetBkColor(lit ? gfx::RGB(255, 255, 0) : gfx::RGB(0, 0, 0));
    dc.SetTextColor(lit ? gfx::RGB(0, 0, 0) : gfx::RGB(255, 255, 0));
    dc.TextOut(4, y + 16, std::string(EntryName(kind, e)));
  }
  for (int r = 0; r < kFace.rows; ++r) {
    const int e = EntryAt(list_, r);
    // The kind is tested before RowColours, so kinds past kMasterPickFlop show text alone and cost
    // no prediction.
    if (e < 0 || kind > core::kMasterPickFlop || !RowColours(e).has_data) continue;
    PaintRowArea(dc, e, r, row_height);
  }
}

// The columns, images and ladder of a row with data, drawn in place row after row: the strip
// edges follow each row's own offset, and a row's images run on under the next row's strips.
void CZQMaster2::PaintRowArea(gfx::Canvas& dc, int entry, int row, float row_height) {
  const ColorantRowColours& colours = RowColours(entry);
  graphs::FlopSwatchLayout strip = kFace.swatch;
  for (int c = 0; c < 4; ++c) {
    strip.left = kColumnX[c], strip.right = kColumnX[c + 1];
    graphs::PaintFlopSwatch(dc, colours.columns[c], strip, row, row_height);
  }
  const int top = static_cast<int>(static_cast<float>(row) * row_height + 3.0f);
  int count = 0;
  const std::array<RowImage, 5> images = ColorantRowImages(Kind(), entry, count);
  // An image the cache cannot supply is skipped; the others keep their places because each x is
  // fixed.
  for (int i = 0; i < count; ++i)
    if (const gfx::Image* image = images_.Get(images[static_cast<std::size_t>(i)].path))
      dc.BitBlt(images[static_cast<std::size_t>(i)].x, top, images[static_cast<std::size_t>(i)].width, 64, *image, 0, 0,
                gfx::SRCCOPY);
  for (int k = 0; k < 26; ++k) {
    // Strips three wide sit side by side, from 567 for step 0 to 645 at the end of step 25.
    strip.left = 567 + 3 * k, strip.right = 570 + 3 * k;
    graphs::PaintFlopSwatch(dc, colours.ladder[k], strip, row, row_height);
  }
}

// A request that leaves the first row where it is changes nothing.
void CZQMaster2::OnVScroll10(int code, int pos, ui::ScrollBar bar) {
  if (bar.GetDlgCtrlID() != kScrollBarId) return;
  const auto top = ui::ScrollTarget(code, pos, list_.TopRow, kFace.rows, list_.EntryCount - 1);
  // The clamped target is compared, since a request beyond the permitted range can clamp back to
  // the present first row.
  if (top && ClampTop(*top, list_.EntryCount) != list_.TopRow) Scrolled(*top);
}

const ui::MessageMap* CZQMaster2::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQMaster2>;
  // Static because callers receive a pointer to it; it is built on the first call and shared by
  // all pickers of this class.
  static const ui::MessageMap map(PickerBase::GetThisMessageMap(), {
                                                                       M::VScroll(&CZQMaster2::OnVScroll10),
                                                                       M::Clicked(kImageId, &CZQMaster2::OnHeading),
                                                                       M::Clicked(kFlopId, &CZQMaster2::OnHeading),
                                                                   });
  return &map;
}

int RunColorantPicker(platform::ui::Window parent) {
  CZQMaster2 picker(parent);
  return picker.DoModal();
}

}  // namespace gui::pickers
