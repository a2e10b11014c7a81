/*
 * Paints one hit of the database list into two windows: a text area with header and formula, and a
 * value panel with differences, appearance strips and either images, graphs or a table. Both
 * unpack the shared record buffers into a RowRecords for each paint, so the hit's records must be
 * in those buffers beforehand; `hit` itself only indexes the hit table and the sort keys.
 * LoadEntrySampleImages fills the image slots and load flags that the value panel draws in panel
 * mode 0, so it has to run first and under the same MeasureType. The compact flag switches both
 * painters to a shorter layout with its own rules for the formula kind and the values shown.
 */
#include "gui/database/entry_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/colour/delta_e.h"
#include "core/colour/geometry_angles.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/delimited_text.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/database_entry_state.h"
#include "core/data/state/database_set.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/edition_profile.h"
#include "core/data/tables/language_table.h"
#include "core/data/tables/local_text.h"
#include "core/data/work_tables.h"
#include "database/hit_list.h"
#include "database/store/db_records.h"
#include "database/store/search_types.h"
#include "gui/database/list_editions.h"
#include "gui/graphs/entry_planes.h"
#include "gui/graphs/flake_painters.h"
#include "gui/graphs/formula_text_painter.h"
#include "instruments/model_traits.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"
#include "platform/ui/window.h"

namespace gui::database {

namespace gfx = platform::gfx;
namespace ui = platform::ui;
using platform::text::Format;
using platform::text::FromField;

namespace {

constexpr gfx::Color kBlack = gfx::RGB(0, 0, 0);

constexpr core::LocalText kUserCaptions[5] = {
    {"COLOR CODE", "カラーコード"}, {"COLOR Name", "色名"}, {"BASE VOR"}, {"TOP VOR"}, {"CAR MAKER", "カーメーカー"}};
constexpr core::LocalText kCommentLabel{"COMMENT:", "メモ:"};
// Both texts must keep three %5.2f fields in this order, since EntryValueLine passes the same
// three doubles to either.
constexpr core::LocalText kUserDifferences{"HILITE:%5.2f  45 Deg.:%5.2f  SHADE:%5.2f",
                                           "ﾊｲﾗｲﾄ:%5.2f  45°:%5.2f  ｼｪｰﾄﾞ:%5.2f"};
// The formula's texts are the painter's, in Japanese or in English.
constexpr core::LocalChoice<bool> kJapaneseFormula{false, true};

// The limit of ten matches the local label and L*a*b* arrays below, so a larger setting cannot run
// past them.
int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }
// Spectra have 31 places, whatever the setting says.
int Bands() { return std::clamp(core::MeasureConditions.BandCount, 0, 31); }

// The record buffers of the row's hit.
struct RowRecords : ::database::LoadedRecords {
  ::database::DBHeader3Record header3;
  // Filling happens at construction, from whatever the shared buffers hold then; header3 has a
  // buffer of its own and is unpacked separately.
  RowRecords() {
    ::database::UnpackLoadedRecords(*this);
    ::database::UnpackHeader3Record(core::DBHeader3RecordBuffer, header3);
  }
};

gfx::Font RowFont() {
  // The eight-language editions write in the Korean face whatever the character set.
  const bool hangul = core::CurrentEdition().eight_language_layout != core::EightLanguageLayout::kNone ||
                      core::CurrentCharacterSet == 1;
  // Tested before the character set, so an eight-language edition gets this face even when the set
  // is 2.
  if (hangul) return gfx::Font::Create(12, 0, 0, 0, 400, false, false, false, gfx::HANGUL_CHARSET, "Dotumche");
  if (core::CurrentCharacterSet == 2)
    return gfx::Font::Create(12, 0, 0, 0, 400, false, false, false, gfx::GB2312_CHARSET, "SimSun");
  return gfx::Font::Create(12, 0, 0, 0, 400, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

std::string Caption(int k) { return FromField(std::span<const char>(core::SettingsBlock.TermCaptions[k], 64)); }

// The header text that caption k labels: bytes 96, 0, 64, 160, 192.
std::string HeaderByCaption(const ::database::DBHeaderRecord& h, int k) {
  // Captions do not follow the record's order: caption 0 labels the third text, 1 and 2 the first
  // and second. Anything past 3 falls to the fifth, so callers pass 0 to 4.
  switch (k) {
    case 0:
      return FromField(h.headerText3);
    case 1:
      return FromField(h.headerText1);
    case 2:
      return FromField(h.headerText2);
    case 3:
      return FromField(h.headerText4);
    default:
      return FromField(h.headerText5);
  }
}

void ValueAfter(gfx::Canvas& dc, const std::string& caption_line, int y, int bottom, const std::string& value,
                unsigned format) {
  dc.TextOut(470, y, caption_line);
  // The value starts where the drawn caption ends, so a wider translation pushes it right instead
  // of being overwritten; 680 is the right edge in every case.
  gfx::Rect r{470 + dc.GetTextExtent(caption_line).cx, y, 680, bottom};
  dc.DrawText(value, r, format);
}

// Three-coat and candy codes are settled first for both lists. For the rest the default differs:
// the compact list shows one block unless the code is a work slot code, the full list shows slots
// unless it is a single-layer grouped code.
graphs::FormulaTextKind KindOf(int coat_code, bool compact) {
  if (core::IsThreeCoatCode(coat_code)) return graphs::FormulaTextKind::kThreeCoat;
  if (core::IsCandyCode(coat_code)) return graphs::FormulaTextKind::kCandy;
  if (compact)
    return core::IsWorkSlotCoatCode(coat_code) ? graphs::FormulaTextKind::kSlots : graphs::FormulaTextKind::kWhole;
  return core::IsSingleLayerGroupedCode(coat_code) ? graphs::FormulaTextKind::kWhole : graphs::FormulaTextKind::kSlots;
}

bool KnownCoatCode(int code) { return core::IsGroupedCoatCode(code) || core::IsSlotCoatCode(code); }

}  // namespace

void LoadEntrySampleImages(EntryImageSlots& images, int mode, int entry, int step) {
  // Indexed by MeasureType, with row 0 unused and -1 for no image. The number of kinds in each row
  // must agree with kCount in DrawEntryImages.
  static constexpr int kKinds[9][4] = {{-1, -1, -1, -1}, {1, -1, -1, -1}, {0, -1, -1, -1}, {1, 2, 3, 4}, {0, 2, 3, 4},
                                       {0, 5, -1, -1},   {0, 5, 6, -1},   {0, 5, -1, -1},  {0, 5, 6, -1}};
  const int variation = core::MeasureConditions.MeasureType;
  if (variation < 1 || variation > 8 || (mode != 0 && mode != 1)) return;
  for (int s = 0; s < 4; ++s) {
    const int kind = kKinds[variation][s];
    if (kind < 0) continue;
    // Slots count from 1 with four for each mode, while the flags count from 0. Under type 6 and
    // mode 1 the kinds 0, 5 and 6 go to slots 5, 6 and 7, flags 4, 5 and 6.
    const int slot = 1 + s + 4 * mode;
    // Cleared before the attempt, so an empty path or a failed load leaves the slot marked as not
    // loaded.
    core::EntryImageLoaded[slot - 1] = 0;
    const std::string path = core::BuildSampleImagePath(core::kImageSourceDatabase, mode, entry, step, 0, kind);
    // Emptied first, so that the picture of an entry shown earlier cannot stay behind a failed
    // load.
    images.slot[slot] = gfx::Image();
    if (!path.empty() && images.slot[slot].Load(platform::fs::HostPath(path))) core::EntryImageLoaded[slot - 1] = 1;
  }
}

void PaintEntryText(ui::Window area, int hit, bool has_hit, bool compact) {
  ui::ClientDC dc(area);
  const gfx::Rect rc = area.GetClientRect();
  dc.SelectFont(RowFont());
  dc.FillSolidRect(rc, kBlack);
  dc.SetBkColor(kBlack);
  dc.SetBkMode(gfx::OPAQUE);
  // `hit` indexes the fixed arrays of DBHitTable, so it is checked against their capacity before
  // any of them is read.
  const bool in_table = hit >= 0 && hit < ::database::kHitCapacity;
  // A row past the last hit stays black: its table slot names no entry.
  if (!has_hit || !in_table) return;
  const RowRecords r;
  const int code = r.step.coatCode;
  const graphs::FormulaTextKind kind = KindOf(code, compact);
  dc.SetTextColor(gfx::RGB(255, 255, 0));
  dc.TextOut(600, 4, Format("IDB%09d", ::database::DBHitTable.entry[hit]));
  const int set = ::database::DBHitTable.set_code[hit];
  // In the full list a whole formula shows its set whatever the code; the other kinds show it only
  // for codes up to 2.
  if (!compact && (kind == graphs::FormulaTextKind::kWhole || set <= 2)) {
    static constexpr gfx::Color kSetColours[4] = {gfx::RGB(55, 255, 55), gfx::RGB(255, 155, 255),
                                                  gfx::RGB(255, 255, 55), gfx::RGB(220, 50, 220)};
    const char* labels[3] = {"GNR", "PRV", "USR"};
    const bool named = set >= 0 && set <= 2;
    dc.SetTextColor(kSetColours[named ? set : 3]);
    // Codes past the three named sets print as a number less 9, so set 12 reads PR3, in the fourth
    // colour.
    dc.TextOut(658, 133, named ? std::string(labels[set]) : Format("PR%d", set - 9));
  }
  dc.SetTextColor(gfx::RGB(250, 200, 100));
  const unsigned one_line = gfx::DT_LEFT | gfx::DT_TOP | gfx::DT_SINGLELINE | gfx::DT_NOPREFIX;
  const unsigned wrapped = gfx::DT_LEFT | gfx::DT_TOP | gfx::DT_WORDBREAK | gfx::DT_END_ELLIPSIS | gfx::DT_NOPREFIX;
  const std::string comment = FromField(r.comment.comment);
  const bool user_data = CurrentListEdition().user_data;
  if (!user_data) {
    for (int k = 0; k < 5; ++k)
      ValueAfter(dc, Format("%-14s:", Caption(k).c_str()), 19 + 13 * k, 32 + 13 * k, HeaderByCaption(r.header, k),
                 one_line);
  } else {
    std::string region = FromField(r.header3.item16[3]).substr(0, 3);
    // A field of blanks alone ends up empty: no first character is found, so everything is erased,
    // and the next line then erases from position 0 of an empty string, which is allowed.
    region.erase(0, region.find_first_not_of(' '));
    region.erase(region.find_last_not_of(' ') + 1);
    for (int k = 0; k < 5; ++k) {
      // The fifth value is not shown as stored: CarMakerName turns it into a name with the help of
      // the region.
      const std::string value =
          k == 4 ? core::CarMakerName(FromField(r.header.headerText5), region) : HeaderByCaption(r.header, k);
      ValueAfter(dc, Format("%-14s:", kUserCaptions[k].Current().data()), 19 + 13 * k, 32 + 13 * k, value, one_line);
    }
    dc.TextOut(470, 84, kCommentLabel.Current());
    dc.SetTextColor(gfx::RGB(200, 170, 200));
    // The box is 39 pixels high, enough for three lines of the 12-pixel font; a longer comment
    // ends in an ellipsis.
    gfx::Rect box{470 + dc.GetTextExtent(kCommentLabel.Current()).cx, 84, 680, 123};
    dc.DrawText(comment, box, wrapped);
  }
  if (!user_data) {
    // Step 0 is the first batch; every other step number is printed as the number of the
    // correction.
    const int step = ::database::DBHitTable.step[hit];
    dc.SetTextColor(gfx::RGB(180, 180, 180));
    dc.TextOut(470, 84,
               step == 0 ? std::string("HISTORY       :FIRST BATCH") : Format("HISTORY       :CORRECTION %d", step));
    const int s = r.step.status;
    // The two lists read the status differently: 0 means not used in both, but 2 and 14 to 17 only
    // in the full list. Status 15 therefore shows red there and green in the compact list.
    const bool not_used = compact ? s == 0 : (s == 0 || s == 2 || (s >= 14 && s <= 17));
    dc.SetTextColor(not_used ? gfx::RGB(250, 80, 80) : gfx::RGB(120, 250, 200));
    dc.TextOut(470, 97, not_used ? "NOT USE FOR SELF-LEARNING" : "USE FOR SELF-LEARNING");
    dc.SetTextColor(gfx::RGB(200, 170, 200));
    dc.TextOut(470, 110, "Comment:");
    gfx::Rect box{470 + dc.GetTextExtent("Comment:").cx, 110, 680, 146};
    dc.DrawText(comment, box, wrapped);
  }
  // A code from the slot-view codes on keeps its own slot copy, so the list shows it as slots.
  // Below them the slot buffer still holds an earlier step's formula, and the compact list's
  // one-block reading fits no slot record: those rows show the header alone.
  if (!KnownCoatCode(code) && (compact || code < ::database::kSlotViewCoatCodes)) return;
  graphs::FormulaTextInput in;
  in.kind = kind;
  // The compact list sends codes 200-205 to the one-block text, whose grouped view does not fit
  // a slot record: it shows their lines empty.
  const bool slot_record = code >= ::database::kSlotViewCoatCodes;
  for (int i = 0; i < 15; ++i) {
    static constexpr int kFirst[4] = {0, 6, 9, 12};
    const std::int32_t* ids[4] = {r.step.absorptionIds, r.step.metallicIds, r.step.pearlIds, r.step.flopIds};
    const float* amounts[4] = {r.step.absorptionAmounts, r.step.metallicAmounts, r.step.pearlAmounts,
                               r.step.flopAmounts};
    const int g = i < 6 ? 0 : i < 9 ? 1 : i < 12 ? 2 : 3;
    // The grouped ids of a slot record are not read as materials; -1 takes their place.
    in.grouped_ids[i] = slot_record ? -1 : ids[g][i - kFirst[g]];
    in.grouped_amounts[i] = amounts[g][i - kFirst[g]];
    // The slot view is filled for every code, so the painter finds both views and `kind` decides
    // between them.
    in.slot_ids[i] = r.slots.slotIds[i];
    in.slot_layers[i] = r.slots.slotLayer[i];
    in.slot_classes[i] = r.slots.slotClass[i];
    in.slot_amounts[i] = r.slots.slotAmounts[i];
  }
  for (int k = 0; k < 10; ++k) {
    in.additive_ids[k] = r.comment.auxMaterialIds[k];
    in.additive_amounts[k] = r.comment.auxMaterialAmounts[k];
  }
  // A stored batch of zero is passed on as 100, so the painter never receives a zero batch.
  for (int b = 0; b < 2; ++b) in.batch[b] = r.step.extraValues[b] == 0.0f ? 100.0f : r.step.extraValues[b];
  graphs::FormulaTextStyle style;
  style.japanese = kJapaneseFormula.Current();
  // Amount mode and formula part are list-wide settings, read afresh at each paint, so a change
  // shows at the next repaint.
  style.amount_mode = ::database::ListAmountMode;
  style.formula_part = ::database::ListFormulaPart;
  style.one_batch = compact;
  style.geometry_offset = instruments::FirstStandardGeometry(core::CurrentInstrumentModel);
  graphs::PaintFormulaText(dc, in, style);
}

namespace {

// The text canvas: 400 x 800 logical, y upward from near the bottom-left corner.
void TextCanvas(gfx::Canvas& dc, const gfx::Rect& rc, float fx) {
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  // The mode must come first, since GDI ignores window and viewport extents under MM_TEXT.
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(400, 800);
  // The negative height turns y upward. In a panel 200 pixels high the origin lies at 198, and
  // logical y 770 is 192.5 pixels above it, close to the top edge.
  dc.SetViewportExt(w, -h);
  dc.SetViewportOrg(static_cast<int>(static_cast<float>(w) * fx), static_cast<int>(static_cast<float>(h) * 0.99f));
}

void GraphCanvas(gfx::Canvas& dc, const gfx::Rect& rc, int ext_x, int ext_y, double f) {
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(ext_x, ext_y);
  // Top minus bottom is negative, so y grows upward here too, and graphs are drawn from their
  // baseline.
  dc.SetViewportExt(rc.right - rc.left, rc.top - rc.bottom);
  // `f` places the origin across the width, and 11.2/12 of the height leaves a strip below the
  // axis: a panel 120 pixels high has its origin near row 112.
  dc.SetViewportOrg(static_cast<int>(rc.left + (rc.right - rc.left) * f),
                    static_cast<int>(rc.top + (rc.bottom - rc.top) * 11.2 / 12.0));
}

core::ColourTriple LabOf(const float (&spectrum)[31]) {
  core::Spectrum31 s{};
  // Bands past the instrument's count stay zero, so leftover values in a stored spectrum do not
  // enter the colour. The overload below does the same, which keeps reference and trial
  // comparable.
  for (int b = 0; b < Bands(); ++b) s[static_cast<std::size_t>(b)] = spectrum[b];
  return core::SpectrumToLab(s);
}

core::ColourTriple LabOf(const core::Spectrum31& spectrum) {
  core::Spectrum31 s{};
  for (int b = 0; b < Bands(); ++b) s[static_cast<std::size_t>(b)] = spectrum[static_cast<std::size_t>(b)];
  return core::SpectrumToLab(s);
}

// The value line: the entry's differences from its own target, or the sort's keys.
std::string EntryValueLine(const RowRecords& r, int hit, int state, bool compact, int geometries, const int* label,
                           int o) {
  // Compares the trial with the entry's own target, not with the current work's. A geometry the
  // instrument lacks gives 0.0 and its spectra are not read.
  auto own_difference = [&](int g) {
    return g < geometries ? core::DeltaEab(LabOf(r.step.trialSpectra[g]), LabOf(r.header.targetSpectra[g])) : 0.0;
  };
  std::string line;
  if (CurrentListEdition().user_data) {
    // Geometries 1, 3 and 5 are fixed here, so the angle offset has no effect on this line.
    line = Format(kUserDifferences.Current().data(), own_difference(1), own_difference(3), own_difference(5));
  } else if (compact) {
    // Labels are geometry numbers from 1, not angles: offset 2 prints 3 to 7.
    for (int k = 0; k < 5; ++k) line += Format(k ? " %d:%5.2f" : "%d:%5.2f", o + k + 1, own_difference(o + k));
  } else {
    // There may be no key for the hit; each branch tests for it, and without one the line falls
    // back to the entry's own differences.
    const ::database::SortKeyRecord* key = ::database::SortKeyOf(hit);
    if (state == ::database::kSortImage && key) {
      line = Format("15:%5.2f 45:%5.2f 75:%5.2f G:%5.2f", key->texture_difference[0], key->texture_difference[1],
                    key->texture_difference[2], key->texture_difference[3]);
    } else if (state == ::database::kSortTotal && key) {
      // The total key holds hundredths, so 250 prints as 2.50, while the other two keys print as
      // they are.
      line = Format("Color:%5.2f Image:%5.2f Total:%5.2f", key->colour_key, key->image_key, key->total_key / 100.0);
    } else {
      // Pairs past the ten geometry slots or the instrument's geometries show no value.
      const int pairs = geometries == 5 ? 5 : 6;
      for (int k = 0; k < pairs; ++k) {
        const int g = o + k;
        double v = 0.0;
        // Without a sort, or without a key, the entry's own difference is shown; otherwise the one
        // the sort has already worked out.
        if (g < geometries) v = state == 0 || !key ? own_difference(g) : key->colour_difference[g];
        // The offset may be 9 and k reaches 5, so g can be 14; the test keeps the read inside the
        // ten labels.
        line += Format(k ? " %d:%5.2f" : "%d:%5.2f", g < 10 ? label[g] : 0, v);
      }
    }
  }
  return line;
}

// The appearance strips: the reference, then the trial.
void DrawEntryStrips(gfx::Canvas& dc, const gfx::Rect& rc, const core::AngleSpectra& reference,
                     const core::AngleSpectra& trial, int geometries, bool compact, float fx) {
  std::vector<core::Spectrum31> strips[2];
  for (int side = 0; side < 2; ++side) {
    strips[side].resize(static_cast<std::size_t>(geometries));
    for (int g = 0; g < geometries; ++g)
      strips[side][static_cast<std::size_t>(g)] =
          side == 0 ? reference[static_cast<std::size_t>(g)] : trial[static_cast<std::size_t>(g)];
    graphs::FlakeImageLayout layout;
    layout.target = rc;
    layout.logical_width = 400;
    layout.logical_height = 800;
    layout.origin_x = fx;
    layout.origin_y = 0.99f;
    const int width = compact ? 65 : 55;
    // The strips lie side by side from the origin: 0 to 55 and 55 to 110 in the full list, which
    // leaves the value table its start at 120, and up to 130 in the compact one.
    layout.x_left = side * width;
    layout.x_right = (side + 1) * width;
    layout.y0 = 50;
    layout.y1 = 650;
    layout.band_count = 500;
    // One colour for each geometry of the strip; the buffer is not used after the call.
    std::vector<core::ColourTriple> scratch(strips[side].size());
    graphs::PaintFlakeBands(dc, layout, strips[side], scratch, 0, 0);
  }
}

// The image view: one unit a pixel, the cells ending at pixel row 138.
void DrawEntryImages(gfx::Canvas& dc, const EntryImageSlots& images) {
  // The panel has been drawn in scaled units until now; mapping and both origins are reset so that
  // the bitmaps copy pixel for pixel.
  dc.SetMapMode(gfx::MM_TEXT);
  dc.SetViewportOrg(0, 0);
  dc.SetWindowOrg(0, 0);
  static constexpr int kCount[9] = {0, 1, 1, 4, 4, 2, 3, 2, 3};
  const int variation = core::MeasureConditions.MeasureType;
  // This also keeps the division below from meeting the zero count of row 0.
  if (variation < 1 || variation > 8) return;
  // The cells share 115 pixels, rounded down. Three images get 38 each and start at rows 24, 62
  // and 100, so the last still ends at 138.
  const int n = kCount[variation], c = 115 / n;
  for (int column = 0; column < 2; ++column)
    for (int i = 1; i <= n; ++i) {
      const int slot = i + 4 * column;
      // The flags count from 0 and the slots from 1; a cell without a loaded image keeps the
      // background.
      if (core::EntryImageLoaded[slot - 1] != 1) continue;
      const gfx::Image& image = images.slot[slot];
      const int top = 138 - (n - i + 1) * c;
      // Copies the middle of the picture without scaling: from an image 295 pixels wide the
      // columns 100 to 194 are taken. Target images stand at 155, trial images at 250.
      dc.BitBlt(column == 0 ? 155 : 250, top, 95, c, image, (image.Width() - 95) / 2, (image.Height() - c) / 2,
                gfx::SRCCOPY);
    }
}

// The values of the reference and the trial's differences, colour and then texture.
void DrawEntryValueTable(gfx::Canvas& dc, int geometries, const int* label, const core::ColourTriple* ref_lab,
                         const core::ColourTriple* trial_lab, const core::TextureValues& ref_texture,
                         const core::TextureValues& trial_texture) {
  dc.SelectFont(gfx::Font::Create(64, 0, 0, 0, 400, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  dc.SetTextColor(gfx::RGB(220, 220, 180));
  dc.TextOut(120, 700, "    L*     a*     b*    DL*   Da*   Db*");
  // Positions are in TextCanvas units, where y grows upward, so each further geometry lies 60
  // lower: 640, 580 and so on.
  for (int g = 0; g < geometries; ++g)
    dc.TextOut(
        120, 640 - 60 * g,
        Format("%d:%6.2f %6.2f %6.2f %5.2f %5.2f %5.2f", label[g], ref_lab[g][0], ref_lab[g][1], ref_lab[g][2],
               trial_lab[g][0] - ref_lab[g][0], trial_lab[g][1] - ref_lab[g][1], trial_lab[g][2] - ref_lab[g][2]));
  dc.SetTextColor(gfx::RGB(180, 220, 220));
  dc.TextOut(120, 250, "    Sg     Sa     Si    DSg   DSa   DSi   G/DG");
  const auto& t = ref_texture;
  const auto& s = trial_texture;
  for (int k = 0; k < 3; ++k) {
    // The texture values come in threes, Sg, Sa and Si, for each angle, hence the step of 3; the
    // row label is only k + 1.
    const std::size_t g = static_cast<std::size_t>(core::kTextureSg15 + 3 * k);
    const std::size_t a = static_cast<std::size_t>(core::kTextureSa15 + 3 * k);
    const std::size_t i = static_cast<std::size_t>(core::kTextureSi15 + 3 * k);
    std::string text = Format("%d:%6.2f %6.2f %6.2f %5.2f %5.2f %5.2f", k + 1, t[g], t[a], t[i], s[g] - t[g],
                              s[a] - t[a], s[i] - t[i]);
    // G has one value for the whole side, so the free last column holds the reference's G in the
    // first row and the trial's difference in the second.
    if (k == 0) text += Format(" %6.2f", t[core::kTextureG]);
    if (k == 1) text += Format(" %6.2f", s[core::kTextureG] - t[core::kTextureG]);
    dc.TextOut(120, 190 - 60 * k, text);
  }
}

}  // namespace

void PaintEntryValuePanel(ui::Window panel, int hit, bool has_hit, bool compact, const EntryImageSlots& images) {
  ui::ClientDC dc(panel);
  const gfx::Rect rc = panel.GetClientRect();
  dc.FillSolidRect(rc, kBlack);
  dc.SetBkColor(kBlack);
  dc.SetBkMode(gfx::OPAQUE);
  const int geometries = Geometries();
  int label[10] = {};
  // Entries past the instrument's geometries stay 0.
  for (int g = 0; g < geometries; ++g) label[g] = static_cast<std::int16_t>(core::WholeAspecularAngle(g));
  const float fx = compact ? 0.05f : 0.04f;
  TextCanvas(dc, rc, fx);
  dc.SelectFont(gfx::Font::Create(72, 0, 0, 0, 400, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  dc.SetTextColor(gfx::RGB(255, 255, 0));
  // Drawn before the check below, so a row without a hit still shows its number, counted from 1.
  dc.TextOut(-10, 770, Format("%05d", hit + 1));
  if (!has_hit || hit < 0 || hit >= ::database::kHitCapacity) return;
  const RowRecords r;
  // The compact list ignores the sort setting and always works as state 0.
  const int state = compact ? 0 : ::database::ListSortState;
  const bool own_target = state == ::database::kSortRecording;
  // The setting is held to the table's range, so the reference below always reads an existing
  // work.
  const core::WorkRecord& work = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)];

  // The reference: the entry's own target in recording order, else the current work's target.
  core::AngleSpectra reference{}, trial{};
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < Bands(); ++b) {
      const auto gi = static_cast<std::size_t>(g), bi = static_cast<std::size_t>(b);
      reference[gi][bi] = own_target ? r.header.targetSpectra[g][b] : work.TargetSpectra[gi][bi];
      trial[gi][bi] = r.step.trialSpectra[g][b];
    }
  core::TextureValues ref_texture{}, trial_texture{};
  for (std::size_t k = 0; k < 10; ++k) {
    // Texture follows the same choice as the spectra, so colour and texture differences refer to
    // one target.
    ref_texture[k] = own_target ? r.comment.targetTexture[k] : work.TextureValues[k];
    trial_texture[k] = r.comment.stepTexture[k];
  }
  core::ColourTriple ref_lab[10], trial_lab[10];
  // Only this many entries are computed, so the painters below are given `geometries` together
  // with the arrays.
  for (int g = 0; g < geometries; ++g) {
    ref_lab[g] = LabOf(reference[static_cast<std::size_t>(g)]);
    trial_lab[g] = LabOf(r.step.trialSpectra[g]);
  }

  // The value line.
  dc.SetTextColor(gfx::RGB(90, 230, 90));
  const int o = std::clamp(::database::ListAngleOffset, 0, 9);
  const std::string line = EntryValueLine(r, hit, state, compact, geometries, label, o);
  dc.TextOut(compact ? 45 : 35, 770, line);

  // The strips appear in every panel mode; only what stands to their right depends on it.
  DrawEntryStrips(dc, rc, reference, trial, geometries, compact, fx);

  const int mode = ::database::ListPanelMode;
  if (mode == 0) {
    DrawEntryImages(dc, images);
    return;
  }
  // The compact list knows only the images and, in mode 1, a texture plane against the entry's own
  // target, whatever the reference chosen above.
  if (compact) {
    if (mode != 1) return;
    GraphCanvas(dc, rc, 3200, 1280, 9.0 / 19.0);
    core::TextureValues own{};
    std::copy(std::begin(r.comment.targetTexture), std::end(r.comment.targetTexture), own.begin());
    graphs::PaintEntryTexturePlane(dc, own, trial_texture, false, true);
    return;
  }
  // The L*a*b* values as recorded with the entry, used when it is compared with its own target.
  // Against the current work both sides are computed from spectra in the same way, so that they
  // can be compared.
  core::ColourTriple stored_ref[10], stored_trial[10];
  for (int g = 0; g < 10; ++g)
    for (int c = 0; c < 3; ++c) {
      stored_ref[g][static_cast<std::size_t>(c)] = r.header.targetLab[g][c];
      stored_trial[g][static_cast<std::size_t>(c)] = r.step.trialLab[g][c];
    }
  auto colour_plane = [&](double f) {
    GraphCanvas(dc, rc, 4300, 1320, f);
    if (own_target)
      graphs::PaintEntryColourPlane(dc, stored_ref, stored_trial, geometries, false);
    else
      graphs::PaintEntryColourPlane(dc, ref_lab, trial_lab, geometries, true);
  };
  // The panel has two graph places, with origins at 9/26 and 17.5/26 of the width. Mode 1 puts the
  // spectra left and the colour plane right; mode 2 moves the colour plane left and gives the
  // right place to texture.
  if (mode == 1) {
    GraphCanvas(dc, rc, 4300, 1320, 9.0 / 26.0);
    graphs::PaintEntrySpectralGraph(dc, reference, trial, geometries, Bands());
    colour_plane(17.5 / 26.0);
  } else if (mode == 2) {
    colour_plane(9.0 / 26.0);
    GraphCanvas(dc, rc, 4300, 1320, 17.5 / 26.0);
    graphs::PaintEntryTexturePlane(dc, ref_texture, trial_texture, !own_target);
  } else if (mode == 3) {
    DrawEntryValueTable(dc, geometries, label, ref_lab, trial_lab, ref_texture, trial_texture);
  }
}

}  // namespace gui::database
