/*
 * Turns a formula sample into the shared record core::ColourDesignSheet and shows that record as a
 * screen panel, a printed page and a picture of the paint layers. BuildColourDesignSheet has to
 * run first: the drawing functions take entries, amounts, remarks and the two-layer flag from the
 * record, and only spectra and texture values from the sample they are given. The sample passed
 * for drawing should therefore be the one the record was built from. Building resets the whole
 * record, so texts such as the colour code and name have to be filled in afterwards. Printing uses
 * CurrentSheetSample and the current instrument.
 */
#include "gui/conditions/colour_design_sheet.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>
#include <utility>

#include "core/colour/cielab.h"
#include "core/colour/geometry_angles.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/primary_buffers.h"
#include "core/data/records/primary_reference_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/colour_design_sheet.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "engine/optics/models/slot_models.h"
#include "gui/graphs/flake_painters.h"
#include "instruments/instrument_models.h"
#include "instruments/model_traits.h"
#include "platform/print/print_job.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/ui/print_dialog.h"

namespace gui::conditions {

namespace gfx = platform::gfx;
namespace ui = platform::ui;
using platform::text::Format;

const char* const kTypeCaptions[5] = {"2 COAT", "SOLID", "3 COAT", "CANDY", "DOUBLE E."};

namespace {

core::ColourDesignSheetRecord& Sheet() { return core::ColourDesignSheet; }

// strncpy leaves no terminator when the source fills the space, so the last byte is set by hand:
// with size 4, "SOLID" becomes "SOL". The size must be at least 1.
void Copy(char* to, std::size_t size, const char* from) {
  std::strncpy(to, from, size - 1);
  to[size - 1] = '\0';
}

// Fills the sheet from the front without gaps: n is the next free entry and, at the end, the
// number used. Empty slots (id -1) are skipped, and whatever comes after the sheet is full is
// dropped silently.
struct Appender {
  int n = 0;
  void Add(std::int16_t id, double amount, int layer, int cls) {
    if (id == -1 || n >= core::kSheetEntries) return;
    auto& s = Sheet();
    s.colorantId[n] = id;
    s.layer[n] = static_cast<std::uint8_t>(layer);
    s.colorantClass[n] = static_cast<std::uint8_t>(cls);
    s.amount[n] = static_cast<float>(amount);
    ++n;
  }
};

const char* NameOf(int cls, int id) {
  // Additives take the flop-control names.
  const int category = std::clamp(cls, 0, 3);
  // The id indexes the name table directly, so the -1 of an empty entry has to be stopped here; it
  // yields a blank name.
  if (id < 0 || id >= core::kColorantSlots) return "";
  return core::ColorantName[category][id];
}

// An entry is spread over five parallel arrays, so all five must move together or an amount would
// end up beside the wrong colorant. A new field per entry needs its swap here too.
void SwapEntries(int i, int j) {
  auto& s = Sheet();
  std::swap(s.colorantId[i], s.colorantId[j]);
  std::swap(s.layer[i], s.layer[j]);
  std::swap(s.colorantClass[i], s.colorantClass[j]);
  std::swap(s.amount[i], s.amount[j]);
  char temp[256];
  std::memcpy(temp, s.remark[i], 256);
  std::memcpy(s.remark[i], s.remark[j], 256);
  std::memcpy(s.remark[j], temp, 256);
}

}  // namespace

// The index into kTypeCaptions. The first matching test wins, the three-coat variant shares the
// candy caption, and a type that matches none counts as two-coat (0).
int TypeCaptionIndex(int coat_type) {
  if (core::IsSolid(coat_type)) return 1;
  if (core::IsThreeCoat(coat_type)) return 2;
  if (core::IsCandy(coat_type) || core::IsThreeCoatVariant(coat_type)) return 3;
  if (core::IsMultiLayer(coat_type)) return 4;
  return 0;
}

// A valid history step takes precedence over the current output. The sample holds addresses inside
// the global tables, not copies, so it follows later changes to that record. With neither index in
// range it keeps its defaults, which is why the users below test the pointers before reading.
SheetSample CurrentSheetSample() {
  SheetSample s;
  if (core::CurrentHistoryStep >= 0 && core::CurrentHistoryStep < core::kHistorySteps) {
    core::HistoryRecord& h = core::HistoryTable[core::CurrentHistoryStep];
    s = {&h.Formula,      h.ExtraIds,      h.ExtraAmounts, &h.Slots,
         &h.TrialSpectra, h.TextureValues, h.ImageValues,  &h.ImageStats};
  } else if (core::CurrentOutput >= 0 && core::CurrentOutput < core::kOutputCount) {
    core::OutputRecord& o = core::OutputTable[core::CurrentOutput];
    s = {&o.Formula,          o.ExtraIds,      o.ExtraAmounts, &o.Slots,
         &o.PredictedSpectra, o.TextureValues, o.ImageValues,  &o.ImageStats};
  }
  return s;
}

void BuildColourDesignSheet(const SheetSample& sample, int sample_coat_type, int work_coat_type) {
  auto& s = Sheet();
  s = core::ColourDesignSheetRecord{};
  // -1 marks a free entry; 0 cannot, because it is a valid colorant id. The loops over the whole
  // sheet rely on this mark to skip the unused tail.
  std::fill(std::begin(s.colorantId), std::end(s.colorantId), -1);
  std::fill(std::begin(s.filmThickness), std::end(s.filmThickness), 20.0f);
  Copy(s.typeText, sizeof s.typeText, kTypeCaptions[TypeCaptionIndex(sample_coat_type)]);

  Appender a;
  // Without a formula or its additives no entry is added, and the sheet keeps its type caption,
  // its default thicknesses and a two-layer flag.
  if (sample.formula && sample.additive_ids && sample.additive_amounts) {
    const core::GroupedFormula& f = *sample.formula;
    auto additives = [&](const core::CoatRange& range, int layer) {
      for (int i = range.from; i < range.to; ++i) a.Add(sample.additive_ids[i], sample.additive_amounts[i], layer, 4);
    };
    const core::CoatLayout& layout = core::CoatLayoutOf(sample_coat_type);
    if (core::IsGroupedCoatType(sample_coat_type)) {
      // Layer by layer: its colorants category by category, then its additives.
      constexpr int kFirst[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
      const core::FormulaBlocks blocks = core::FormulaLayoutBlocks(layout);
      for (int l = 0; l < blocks.layers; ++l) {
        for (int k = 0; k < blocks.count; ++k) {
          const core::FormulaBlock& block = blocks.block[k];
          // The blocks are scanned once per layer and filtered, so the entries come out layer by
          // layer whatever order the layout lists its blocks in.
          if (block.layer != l) continue;
          // A block's slots count from the start of its category, while the formula holds all
          // categories in one array; a pearl block with slots 0 to 3 reads kPearlSlot0 up to
          // kPearlSlot0 + 2.
          for (int i = kFirst[block.category] + block.slots.from; i < kFirst[block.category] + block.slots.to; ++i)
            a.Add(static_cast<std::int16_t>(f.Ids[i]), f.Amounts[i], l, block.category);
        }
        additives(layout.layer[l].additives, l);
      }
    } else if (core::IsWorkSlotCoatType(sample_coat_type)) {
      // Work slots carry their own layer and class, so no layout lookup is needed for them; only
      // the additives still come from the layout's ranges.
      if (sample.slots)
        for (int i = 0; i < core::kSlotCount; ++i)
          a.Add(sample.slots->Ids[i], sample.slots->Amounts[i], sample.slots->Layers[i], sample.slots->Classes[i]);
      for (int l = 0; l < layout.layers; ++l) additives(layout.layer[l].additives, l);
    }
  }
  const int n = a.n;
  // Sorts by layer, then class, then id: id 5 of class 2 gives 405 in the base layer, and id 5 of
  // class 0 gives 1005 in layer 1. The order holds while ids stay below 200 and classes at 4 or
  // less, as 199 + 800 is still under 1000. The caption logic of the panel and the page depends on
  // equal classes lying together.
  auto key = [&](int i) { return s.colorantId[i] + 200 * s.colorantClass[i] + (s.layer[i] == 1 ? 1000 : 0); };
  // A plain exchange sort: after pass i the smallest remaining key stands at i. It runs before the
  // remarks are read, and a swap happens only between entries with different keys, so i and j
  // differ in SwapEntries.
  for (int i = 0; i + 1 < n; ++i)
    for (int j = i; j < n; ++j)
      if (key(i) > key(j)) SwapEntries(i, j);
  for (int i = 0; i < n; ++i) {
    // The bounds protect the totals table, which is indexed by layer and class; an entry in a
    // layer above 1 stays on the sheet but enters no total.
    if (s.layer[i] <= 1 && s.colorantClass[i] < 5) s.classTotals[s.layer[i]][s.colorantClass[i]] += s.amount[i];
    // The text is taken from one shared buffer, so it must be copied out before the next entry's
    // read replaces it. Additives (class 4) are not looked up, and a failed read leaves the remark
    // as the reset made it.
    if (s.colorantClass[i] <= 3 &&
        core::AccessPrimaryReference(s.colorantId[i], core::kPrimaryReferenceRead, s.colorantClass[i]) == 0) {
      // The record's first reference item is the colorant's comment.
      const auto* text =
          reinterpret_cast<const char*>(core::PrimaryRecordBuffers.Reference + core::kReferenceTextsOffset);
      // Copies a fixed 255 bytes whatever the text's length, then closes the last byte, so a
      // comment that fills its field still ends inside the remark.
      std::memcpy(s.remark[i], text, 255);
      s.remark[i][255] = '\0';
    }
  }
  // The flag follows the work's coat type, while the type caption above follows the sample's.
  // Layered grouped types and the three-coat variant get it even when no colorant lies in layer 1.
  s.twoLayer = 0;
  if (core::IsLayeredGrouped(work_coat_type) || core::IsThreeCoatVariant(work_coat_type)) {
    s.twoLayer = 1;
  } else if (core::IsMultiLayer(work_coat_type)) {
    // The multi-layer formula has a second layer only when some colorant lies in it.
    for (int i = 0; i < core::kSheetEntries; ++i)
      if (s.colorantId[i] != -1 && s.layer[i] == 1) s.twoLayer = 1;
  }
}

namespace {

constexpr gfx::Color kClassColours[5] = {gfx::RGB(200, 200, 200), gfx::RGB(200, 200, 150), gfx::RGB(220, 120, 220),
                                         gfx::RGB(170, 170, 170), gfx::RGB(170, 170, 220)};
const char* const kPanelCaptions[5] = {"ソリッド原色:", "メタリック原色:", "パール原色:", "ＦＦ調整材:", "ＡＵＸ:"};

// Panel rows are 26 pixels high and start 8 pixels down: row 2 is at 60. Fractions are allowed, so
// the headings at 0.5 sit at 21.
int PanelY(double row) { return static_cast<int>(26 * row + 8); }

// The colorant's display spectrum at geometry g for its strip; additives have none.
const core::Spectrum31* StripSpectrum(int cls, int id, int g) {
  // These bounds cover the direct indexing below; a geometry past the tenth or an empty id has no
  // spectrum.
  if (id < 0 || id >= core::kColorantSlots || g < 0 || g >= 10) return nullptr;
  switch (cls) {
    case 0:
      // The work's own coat type, not the shown sample's, picks the solid set.
      return &(core::IsSolid(core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)].CoatType)
                   ? core::ClStepSpectraW[id][2]
                   : core::ClLevelSpectraW[id][0])[g];
    case 1:
      return &core::EmLevelSpectraW[id][0][g];
    case 2:
      return &core::EpLevelSpectraW[id][1][g];
    case 3:
      return &core::FfLevelSpectraW[id][0][g];
    default:
      return nullptr;
  }
}

// Paints the colorant's shift over five geometries as 60 thin slices, running from the fifth
// geometry to the first and back to the third. Each slice is 1/80 of a row, so the strip fills
// three quarters of it: for row 2 it spans y 60 to 79, which leaves a gap before the next strip.
void Strip(gfx::Canvas& dc, int row, int cls, int id) {
  const int first = instruments::FirstStandardGeometry(core::CurrentInstrumentModel);
  int c[5][3] = {};
  // A geometry without a spectrum keeps 0, 0, 0, so the strip of an additive comes out black.
  for (int k = 0; k < 5; ++k)
    if (const core::Spectrum31* s = StripSpectrum(cls, id, first + k)) core::SpectrumToDisplayRGB(s->data(), c[k]);
  const int pairs[6][2] = {{4, 3}, {3, 2}, {2, 1}, {1, 0}, {0, 1}, {1, 2}};
  for (int k = 0; k < 60; ++k) {
    // k / 10 picks the pair of geometries and k % 10 the blend between them: slice 25 uses pair
    // {2, 1} at i = 5, half of each colour.
    const int i = k % 10;
    const int* a = c[pairs[k / 10][0]];
    const int* b = c[pairs[k / 10][1]];
    auto mix = [&](int ch) { return static_cast<int>(a[ch] * (10 - i) / 10.0 + b[ch] * i / 10.0); };
    // The lower edge of one slice is computed exactly like the upper edge of the next, so rounding
    // leaves no gaps. At about a third of a pixel each, many slices are empty.
    const int y0 = static_cast<int>(26 * (row + k / 80.0)) + 8, y1 = static_cast<int>(26 * (row + (k + 1) / 80.0)) + 8;
    dc.FillSolidRect(gfx::Rect{165, y0, 195, y1}, gfx::RGB(mix(0), mix(1), mix(2)));
  }
}

// One coat's lines and totals from `row`; returns the row after them.
int PanelCoat(gfx::Canvas& dc, int row, int other_layer, int layer) {
  const auto& s = Sheet();
  for (int e = 0; e < core::kSheetEntries; ++e) {
    // Entries are chosen by the layer to leave out, so the first-coat call (other_layer 1) also
    // takes anything that lies in neither layer 0 nor layer 1.
    if (s.colorantId[e] == -1 || s.layer[e] == other_layer) continue;
    const int cls = std::min<int>(s.colorantClass[e], 4);
    dc.SetTextColor(kClassColours[cls]);
    // The line is cut to 63 bytes. Name, amount and spacing normally use 33 of them (23 + 1 + 7 +
    // 2), which leaves 30 for the remark.
    dc.TextOut(200, PanelY(row),
               Format("%-23s %7.3f  %s", NameOf(cls, s.colorantId[e]), s.amount[e], s.remark[e]).substr(0, 63));
    if (e == 0 || s.colorantClass[e] != s.colorantClass[e - 1]) dc.TextOut(10, PanelY(row), kPanelCaptions[cls]);
    Strip(dc, row, cls, s.colorantId[e]);
    ++row;
  }
  const float* t = s.classTotals[layer];
  // The sum of classes 0 to 3, without the additives. The AUX line below shows the rest up to 100
  // and not the additives' own total: a sum of 82.5 gives 17.5.
  const float cma = t[0] + t[1] + t[2] + t[3];
  dc.SetTextColor(gfx::RGB(255, 255, 0));
  const char* const kTotals[4] = {"      Absorption       %8.3f", "      Metallic         %8.3f",
                                  "      Pearl            %8.3f", "      Flop Controler   %8.3f"};
  for (int k = 0; k < 4; ++k) dc.TextOut(200, PanelY(row++), Format(kTotals[k], t[k]));
  dc.TextOut(200, PanelY(row++), Format("      CMA Total        %8.3f", cma));
  dc.TextOut(200, PanelY(row++), Format("      AUX              %8.3f", 100 - cma));
  dc.SetTextColor(gfx::RGB(230, 230, 230));
  dc.TextOut(200, PanelY(row++), Format("      PVC Total        %8.3f", 0.0));
  // Seven summary rows follow the entries: four entries from row 2 take rows 2 to 5, the summary
  // rows 6 to 12, and 13 is returned.
  return row;
}

// The page's rows: the title at -500, row n at -300 n; a rule under a row 30 twips lower.
class Page {
 public:
  explicit Page(gfx::Canvas& dc) : dc_(dc) {}
  // Twips grow upwards, so rows further down the page are more negative. A row is 300 twips, or 15
  // points: row 5 is at -1500.
  static int Y(int row) { return -300 * row; }
  void Text(int x, int row, const std::string& text) { dc_.TextOut(x, Y(row), text); }
  // Rules are strings of underscores, so their length is a number of characters and their width
  // depends on the font selected at the time.
  void RuleIn(int x, int row, int length) { dc_.TextOut(x, Y(row), std::string(length, '_')); }
  void RuleUnder(int x, int row, int length) { dc_.TextOut(x, Y(row) - 30, std::string(length, '_')); }

 private:
  gfx::Canvas& dc_;
};

const char* const kClassCaptions[5] = {"Absorption", "Metallic", "Pearl", "Flop,WHITE", "Clear,AUX."};

// Unlike the screen panel, the printed list leaves out entries whose amount is practically zero.
bool Listed(int e, int other_layer) {
  const auto& s = Sheet();
  return s.colorantId[e] != -1 && s.layer[e] != other_layer && s.amount[e] >= 0.00001f;
}

// One coat's list from `row`; returns the row after it.
int CoatList(Page& p, int row, int other_layer) {
  const auto& s = Sheet();
  int number = 0;
  double total = 0;
  for (int e = 0; e < core::kSheetEntries; ++e) {
    if (!Listed(e, other_layer)) continue;
    // Finds the coat's bottom line, which gets the closing rule. The test for the last index has
    // to come first, because the others read entry e + 1. In the first coat the list also ends
    // where layer 1 begins.
    const bool last =
        e == core::kSheetEntries - 1 || s.colorantId[e + 1] == -1 || (other_layer == 1 && s.layer[e + 1] == 1);
    if (last) p.RuleUnder(1000, row, 81);
    if (e == 0 || s.colorantClass[e] != s.colorantClass[e - 1])
      p.Text(1000, row, kClassCaptions[std::min<int>(s.colorantClass[e], 4)]);
    // The number counts printed lines and not sheet entries, so it starts at 01 for each coat and
    // has no gaps where an entry was skipped.
    p.Text(2500, row, Format("%02d : %-30s", ++number, NameOf(s.colorantClass[e], s.colorantId[e])));
    p.Text(6750, row, Format("%6.2f(%%)  %s", s.amount[e], s.remark[e]));
    // This total covers every printed line, additives included, unlike the CMA total of the panel.
    total += s.amount[e];
    ++row;
  }
  p.Text(2500, row, "                        TOTAL");
  p.Text(6750, row, Format("%6.2f(%%)", total));
  ++row;
  p.RuleUnder(1000, row, 81);
  p.Text(2500, row, "                  　PVC TOTAL");
  p.Text(6750, row, "---.--(%)");
  // Two total rows follow the entries: three entries from row 12 take rows 12 to 14, the totals 15
  // and 16, and 17 is returned.
  return row + 1;
}

}  // namespace

void DrawFormulaPanel(gfx::Canvas& dc, const gfx::Rect& rect, const SheetSample& sample) {
  const auto& s = Sheet();
  auto gothic = [](int height, int weight) {
    return gfx::Font::Create(height, 0, 0, 0, weight, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
  };
  const gfx::Font normal = gothic(16, gfx::FW_NORMAL), heading = gothic(18, gfx::FW_BOLD);
  dc.FillSolidRect(rect, gfx::RGB(0, 0, 0));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SelectFont(heading);
  dc.SetTextColor(gfx::RGB(230, 230, 230));
  dc.TextOut(200, PanelY(0.5), "         処方                     コメント");
  dc.SelectFont(normal);
  int row = 2;
  if (s.twoLayer == 1) {
    dc.SetTextColor(gfx::RGB(230, 230, 230));
    dc.TextOut(10, PanelY(row++), "ベースコート層：");
  }
  row = PanelCoat(dc, row, 1, 0);
  if (s.twoLayer == 1) {
    row += 2;
    dc.SetTextColor(gfx::RGB(230, 230, 230));
    dc.TextOut(10, PanelY(row++), "トップコート層：");
    PanelCoat(dc, row, 0, 1);
  }

  // The arrays below hold ten geometries, so the count is clamped before it is used as a bound.
  // They start at zero, so without spectra the table shows 0.00 in each line.
  const int count = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  core::ColourTriple xyz[10]{}, lab[10]{};
  for (int g = 0; g < count && sample.spectra; ++g) {
    core::SpectrumToXYZ((*sample.spectra)[g], xyz[g], 99, 99);
    core::XYZToLab(xyz[g], lab[g], 99, 99);
  }
  dc.SelectFont(heading);
  dc.SetTextColor(gfx::RGB(230, 230, 230));
  dc.TextOut(850, PanelY(0.5), "           色彩値");
  dc.SelectFont(normal);
  dc.SetTextColor(gfx::RGB(240, 240, 130));
  dc.TextOut(850, PanelY(2), "   As.      L*       a*       b*");
  for (int g = 0; g < count; ++g)
    dc.TextOut(850, PanelY(g + 3),
               Format(" %5.1f   %7.2f  %7.2f  %7.2f", core::SignedAspecularAngle(g), lab[g][0], lab[g][1], lab[g][2]));
  dc.SelectFont(heading);
  dc.SetTextColor(gfx::RGB(230, 230, 230));
  dc.TextOut(850, PanelY(10.5), "        テクスチャ値");
  dc.SelectFont(normal);
  dc.SetTextColor(gfx::RGB(240, 240, 130));
  dc.TextOut(850, PanelY(12), "   As.      Sg       Si       Sa");
  const float* t = sample.texture;
  const int angles[3][3] = {{core::kTextureSg15, core::kTextureSi15, core::kTextureSa15},
                            {core::kTextureSg45, core::kTextureSi45, core::kTextureSa45},
                            {core::kTextureSg75, core::kTextureSi75, core::kTextureSa75}};
  const double degrees[3] = {15.0, 45.0, 75.0};
  for (int a = 0; a < 3; ++a)
    dc.TextOut(850, PanelY(13 + a),
               Format(" %5.1f   %7.2f  %7.2f  %7.2f", degrees[a], t ? t[angles[a][0]] : 0.0f,
                      t ? t[angles[a][1]] : 0.0f, t ? t[angles[a][2]] : 0.0f));
  dc.TextOut(850, PanelY(16), Format("   G     %7.2f", t ? t[core::kTextureG] : 0.0f));
  // Index 1 of a triple is Y, so IV and SV are the luminances at the second and fourth geometry.
  // FF is their difference over their mean: 60 and 20 give 2 * 40 / 80 = 1. The test avoids
  // dividing by zero when both are 0.
  const double iv = xyz[1][1], sv = xyz[3][1];
  const double ff = iv + sv == 0 ? 0.0 : 2 * (iv - sv) / (iv + sv);
  dc.SelectFont(heading);
  dc.SetTextColor(gfx::RGB(130, 240, 240));
  dc.TextOut(930, PanelY(18), Format("   IV:%6.2f", iv));
  dc.TextOut(930, PanelY(19), Format("   FF:%6.2f", ff));
  dc.TextOut(930, PanelY(20), Format("   SV:%6.2f", sv));
}

// Expects a canvas already in twips mapping, since all positions and font heights here are twips.
// Only the remaining attributes of the passed font survive; height, width, slant, character set
// and face are replaced.
void DrawColourDesignPage(gfx::Canvas& dc, const gfx::Font& font, const SheetSample& sample, const std::string& date) {
  const auto& s = Sheet();
  Page p(dc);
  gfx::Font title = font;
  title.height = 400, title.width = 0, title.italic = false, title.charset = gfx::SHIFTJIS_CHARSET,
  title.face = "MS Gothic";
  gfx::Font body = title;
  body.height = 240;

  dc.SelectFont(title);
  // The rule has as many underscores as the title has characters, 18, and lies 50 twips below it.
  dc.TextOut(4400, -550, std::string(18, '_'));
  dc.TextOut(4400, -500, "COLOR DESIGN INFO.");
  dc.SelectFont(body);
  p.RuleIn(1000, 4, 34);
  p.Text(1000, 5, Format("Color CODE %s", s.colourCode));
  p.Text(8500, 5, Format(" 発行  %s", date.c_str()));
  p.RuleUnder(1000, 6, 34);
  p.Text(1000, 6, Format("Color NAME %s", s.colourName));
  p.RuleIn(1000, 7, 34);
  p.RuleUnder(1000, 8, 34);
  p.Text(1000, 8, Format("TYPE       %s", s.typeText));
  const char* const kHeader = "Contents     No. 原色コード 原色名                配合          備考";
  p.RuleUnder(1000, 10, 81);
  p.Text(1000, 10, "FIRST COAT");
  p.RuleUnder(1000, 11, 81);
  p.Text(1000, 11, kHeader);
  // CoatList returns the row after its totals; one more row is left blank before the next block.
  int row = CoatList(p, 12, 1) + 1;  // then two rows further
  if (s.twoLayer == 1) {
    p.RuleUnder(1000, row, 81);
    p.Text(1000, row, "SECOND COAT");
    ++row;
    p.RuleUnder(1000, row, 81);
    p.Text(1000, row, kHeader);
    row = CoatList(p, row + 1, 0);
  }

  const int work = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  const std::string work_comment = platform::text::FromField(core::WorkTable[work].LongText);
  const char* const kThicknessHeading = "     分類         構成          膜厚                            備考";
  p.RuleIn(1000, row, 81);
  ++row;
  p.RuleUnder(1000, row, 81);
  p.Text(1000, row, kThicknessHeading);
  ++row;
  // The layers are listed from the top down, so the thickness index falls: 3 is the clear coat, 2
  // and 1 the two base-coat stages and 0 the undercoat line. A one-layer sheet skips index 2.
  if (s.twoLayer == 1) {
    p.Text(1000, row++, Format("     C,C.                       %4.1f", s.filmThickness[3]));
    p.Text(1000, row++, Format("     BC2          2ST           %4.1f", s.filmThickness[2]));
    p.RuleUnder(1000, row, 81);
    p.Text(1000, row++, Format("     BC2          1ST           %4.1f", s.filmThickness[1]));
  } else {
    p.Text(1000, row++, Format("     C.C.                       %4.1f", s.filmThickness[3]));
    p.RuleUnder(1000, row, 81);
    p.Text(1000, row++, Format("     BC2          1st           %4.1f", s.filmThickness[1]));
  }
  p.Text(1000, row++,
         Format("     BC1                        %4.1f       %s", s.filmThickness[0], work_comment.c_str()));

  ++row;
  p.RuleIn(1000, row, 81);
  ++row;
  p.RuleUnder(1000, row, 81);
  p.Text(1000, row,
         Format(" 測色器     %s", std::string(instruments::InstrumentModelName(core::CurrentInstrumentModel)).c_str()));
  ++row;

  const int count = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  core::ColourTriple xyz[10]{}, lab[10]{};
  for (int g = 0; g < count && sample.spectra; ++g) {
    core::SpectrumToXYZ((*sample.spectra)[g], xyz[g], 99, 99);
    core::XYZToLab(xyz[g], lab[g], 99, 99);
  }
  // Remembers where the colour table starts, so that the IV, SV and FF box can be printed beside
  // it after the table has moved the row on.
  const int r0 = row;
  p.RuleIn(1000, row, 53);
  ++row;
  p.RuleUnder(1000, row, 53);
  p.Text(1000, row, "               Angle     L*         a*         b*");
  ++row;
  for (int g = 0; g < count; ++g) {
    p.Text(1000, row,
           Format("                %3.0f° %7.2f   %7.2f    %7.2f", core::SignedAspecularAngle(g), lab[g][0], lab[g][1],
                  lab[g][2]));
    // Puts the group label near the middle of the table: with 5 geometries it lands on the second
    // line (g = 1).
    if (g == count / 2 - 1) p.Text(1000, row, "     色情報");
    // The closing rule is drawn one line early, on the row of the last geometry: with 5
    // geometries, g = 3 draws it under the line of g = 4.
    if (g == count - 2) p.RuleUnder(1000, row + 1, 53);
    ++row;
  }
  const double iv = xyz[1][1], sv = xyz[3][1];
  const double ff = iv + sv == 0 ? 0.0 : 2 * (iv - sv) / (iv + sv);
  p.RuleIn(8000, r0, 21);
  p.Text(8000, r0 + 1, Format("      IV    %6.2f", iv));
  p.Text(8000, r0 + 2, Format("      SV    %6.2f", sv));
  p.RuleUnder(8000, r0 + 3, 21);
  p.Text(8000, r0 + 3, Format("      FF    %6.2f", ff));

  // The texture table is printed only for an instrument model with full texture figures, whereas
  // the screen panel shows zeros when there are none.
  if (instruments::TraitsOf(core::CurrentInstrumentModel).texture == instruments::TextureFigures::kFull &&
      sample.texture) {
    const float* t = sample.texture;
    p.RuleIn(1000, row, 81);
    ++row;
    p.RuleUnder(1000, row, 81);
    p.Text(1000, row++, "               Angle       SG       Si       Sa       G");
    p.Text(1000, row++,
           Format("                 15°   %7.2f  %7.2f  %7.2f       ", t[core::kTextureSg15], t[core::kTextureSi15],
                  t[core::kTextureSa15]));
    p.Text(1000, row++,
           Format("    粒子情報     45°   %7.2f  %7.2f  %7.2f  %7.2f", t[core::kTextureSg45], t[core::kTextureSi45],
                  t[core::kTextureSa45], t[core::kTextureG]));
    p.RuleUnder(1000, row, 81);
    p.Text(1000, row,
           Format("                 75°   %7.2f  %7.2f  %7.2f       ", t[core::kTextureSg75], t[core::kTextureSi75],
                  t[core::kTextureSa75]));
  }
}

// Prints the record as it stands together with the current sample, so the sheet must be built
// beforehand. Cancelling the printer dialog answers false without a message; true means that both
// the page and the document were closed successfully.
bool PrintColourDesignSheet(ui::Window owner) {
  namespace prompt = platform::prompt;
  const unsigned error = prompt::MB_OK | prompt::MB_ICONERROR;
  const char* const kSetup =
      "Cannot print due to a problem with the current printer setup.\nTry one or more of the following:\n* Check the "
      "printer by printing a test page from Windows.\n* Make sure the printer is turned on and online.\n* Reinstall "
      "the printer driver.\n";
  ui::PrintRequest request;
  const std::optional<ui::PrintChoice> choice = ui::ChoosePrinter(request, owner);
  if (!choice) return false;
  platform::print::PageSetup setup;
  setup.landscape = choice->landscape;
  // A PDF is written only when a file name was given as well; otherwise the job goes to the chosen
  // printer, with at least one copy.
  std::unique_ptr<platform::print::PrintJob> job =
      choice->print_to_file && !choice->output_file.empty()
          ? platform::print::PrintJob::ToPdf(choice->output_file, setup, "MARRETT-COLORINFO")
          : platform::print::PrintJob::ToPrinter(choice->printer_name, setup, "MARRETT-COLORINFO",
                                                 std::max(1, choice->copies));
  if (!job) {
    prompt::MessageBox(kSetup, "PRINT OUT", error);
    return false;
  }
  gfx::Canvas* dc = job->StartPage();
  if (!dc) {
    prompt::MessageBox("Could not start page", "PRINT OUT", error);
    job->Abort();
    return false;
  }
  // Must precede the drawing, whose coordinates are twips with negative y running down the page.
  dc->SetMapMode(gfx::MM_TWIPS);
  // The page fonts are built from the page's current font: the hidden main frame carries no font
  // of its own, and a page always has a current font, so "Can not get current font" never arises.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string date = Format("%d年%d月%d日", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  DrawColourDesignPage(*dc, dc->CurrentFont(), CurrentSheetSample(), date);
  bool ok = true;
  // A failed EndPage does not skip EndDoc, so the job is still closed and two messages can appear.
  if (!job->EndPage()) {
    prompt::MessageBox("Error EndPage", "PRINT OUT", error);
    ok = false;
  }
  if (!job->EndDoc()) {
    prompt::MessageBox("Error EndDoc", "PRINT OUT", error);
    ok = false;
  }
  return ok;
}

}  // namespace gui::conditions

namespace gui::conditions {

// Turns the sheet's entries back into a slot formula for the reflectance models, keeping the base
// coat's colorants only: layer 1, zero amounts and additives are left out. The kept entries are
// packed to the front, and unused slots hold -1. As only the first kSlotCount entries are looked
// at, n stays within the arrays.
core::SlotFormula BaseCoatSlots(const core::ColourDesignSheetRecord& sheet) {
  core::SlotFormula f{};
  std::fill(std::begin(f.Ids), std::end(f.Ids), std::int16_t{-1});
  int n = 0;
  for (int e = 0; e < core::kSlotCount && e < core::kSheetEntries; ++e) {
    if (sheet.colorantId[e] < 0 || sheet.layer[e] == 1 || sheet.amount[e] == 0.0f || sheet.colorantClass[e] >= 4)
      continue;
    f.Ids[n] = sheet.colorantId[e];
    f.Classes[n] = sheet.colorantClass[e];
    f.Layers[n] = 0;
    f.Amounts[n++] = sheet.amount[e];
  }
  return f;
}

void DrawLayerPicture(ui::Window frame, const SheetSample& sample) {
  const gfx::Rect client = frame.GetClientRect();
  const core::ColourDesignSheetRecord& sheet = core::ColourDesignSheet;
  const core::WorkRecord& w = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)];
  {
    // Clears the window in device pixels; the block releases this context before the mapped one is
    // opened below.
    ui::ClientDC dc(frame);
    dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
  }
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  // Keeps only the geometries and bands in use and leaves the rest at zero, so values beyond the
  // measured range do not reach the painter.
  auto measured = [&](const core::AngleSpectra& from) {
    core::AngleSpectra s{};
    for (int g = 0; g < geometries; ++g)
      for (int b = 0; b < bands; ++b) s[g][b] = from[g][b];
    return s;
  };
  auto flake = [&](const core::AngleSpectra& spectra, int y0, int y1) {
    core::ColourTriple xyz[10] = {};
    for (int g = 0; g < geometries; ++g)
      core::SpectrumToXYZ(spectra[g], xyz[g], core::kIlluminantCurrent, core::kObserverCurrent);
    const graphs::FlakeImageLayout layout =
        graphs::FlakeStripLayout(client, 300, 800, 0.0f, 1.0f, 70, 230, y0, y1, 500);
    graphs::PaintFlakeImage(frame, layout, std::span<const core::Spectrum31>(spectra),
                            std::span<const core::ColourTriple>(xyz), 1, 0);
  };
  ui::ClientDC dc(frame);
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(300, 800);
  // The negative extent and the origin at the bottom make y grow upwards in a space of 300 by 800.
  // In a client area 400 pixels high, y 0 falls on 400 and y 800 on 0.
  dc.SetViewportExt(client.right - client.left, -(client.bottom - client.top));
  dc.SetViewportOrg(0, client.bottom - client.top);
  int substrate[3];
  core::SpectrumToDisplayRGB(w.SubstrateSpectra[2].data(), substrate);
  // The substrate is painted first, as a background for the sample: the flake image at 70 to 230
  // by 430 to 750 leaves a border of it on all sides.
  dc.FillSolidRect(gfx::Rect{20, 780, 280, 400}, gfx::RGB(substrate[0], substrate[1], substrate[2]));
  const core::AngleSpectra whole = sample.spectra ? measured(*sample.spectra) : core::AngleSpectra{};
  flake(whole, 430, 750);
  const gfx::Color clear = gfx::RGB(50, 60, 80);
  struct Label {
    int y;
    const char* text;
    int thickness;
  };
  std::vector<Label> labels;
  if (sheet.twoLayer == 1) {
    // Starts as the whole coating's spectra, which also serve as the picture of the base coat if
    // no model below matches the coat type.
    core::AngleSpectra base = whole;
    const core::SlotFormula slots = BaseCoatSlots(sheet);
    const int type = core::SampleCoatType;
    // The base coat alone: by the two-coat kernel, or by the solid model under a three-coat top.
    if (core::IsTwoCoat(type) || core::IsCandy(type) || core::IsMultiLayer(type))
      engine::SimulateSlotsReflectance(slots.Ids, slots.Amounts, slots.Layers, slots.Classes, base, w.SubstrateSpectra);
    else if (core::IsSolid(type) || core::IsThreeCoat(type) || core::IsThreeCoatVariant(type))
      engine::SimulateSlotsReflectanceThreeCoat(slots.Ids, slots.Amounts, slots.Layers, slots.Classes, base,
                                                w.SubstrateSpectra);
    // The strips are stacked without gaps: the base coat alone from 110 to 180, the complete
    // coating from 180 to 260 and the clear coat from 260 to 330. Each label's last number is its
    // index into filmThickness.
    flake(measured(base), 110, 180);
    flake(whole, 180, 260);
    dc.FillSolidRect(gfx::Rect{70, 330, 230, 260}, clear);
    labels = {{160, "BC2 1ST", 1}, {240, "BC2 2ST", 2}, {310, "Ｃ.Ｃ.", 3}};
  } else {
    flake(whole, 120, 230);
    dc.FillSolidRect(gfx::Rect{70, 320, 230, 230}, clear);
    labels = {{200, "BC2 1ST", 1}, {290, "Ｃ.Ｃ.", 3}};
  }
  labels.push_back({90, "ＢＣ1", 0});
  dc.SelectFont(
      gfx::Font::Create(32, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetTextColor(gfx::RGB(230, 230, 230));
  for (const Label& l : labels) {
    dc.TextOut(10, l.y, l.text);
    dc.TextOut(235, l.y, Format("%4.1fμm", sheet.filmThickness[l.thickness]));
  }
  // The comment is a fixed field that may be full and lack a terminator, so its length is bounded
  // by the field's size.
  dc.TextOut(70, 90, std::string(w.LongText, strnlen(w.LongText, sizeof w.LongText)));
}

}  // namespace gui::conditions
