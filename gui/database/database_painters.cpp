/*
 * Draws the pictures of the database windows from spectra, formulas and tables that are already
 * filled, and changes none of them. A Draw function opens a canvas on its window and hands over to
 * its Paint twin, which needs just a canvas and a size; flakes and sample images are laid on
 * afterwards, because they do not use the graph's canvas. The graphs find the largest reflectance,
 * turn it into a round full scale and draw their curves against it. The formula panel instead
 * reads the current work, output and history step from shared state and lists colorants layer by
 * layer.
 */
#include "gui/database/database_painters.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/busy_animation_state.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/local_text.h"
#include "core/data/work_tables.h"
#include "database/store/control_state.h"
#include "database/store/search_types.h"
#include "gui/graphs/enlarged_graph_painters.h"
#include "gui/graphs/flake_painters.h"
#include "gui/panels/formula_list_panel.h"
#include "platform/gfx/gdi.h"
#include "platform/text/text.h"
#include "platform/thread/thread.h"

namespace gui::database::dbpaint {

namespace gfx = platform::gfx;
using gfx::RGB;
using graphs::graph_paint::Line;
using graphs::graph_paint::Mapping;
using platform::text::Format;

namespace {

// Bounds of the full-scale steps in percent. DatabaseGraphScale searches neighbouring pairs, so a
// new step must keep the rising order, and the loop bound there must follow the table's length.
constexpr double kScaleTable[13] = {0, 10, 20, 30, 40, 50, 80, 100, 120, 150, 200, 250, 300};
constexpr gfx::Color kBlack = RGB(0, 0, 0);

// Held to 10, the geometries a spectra set has room for, so the count can serve as an index limit
// without further checks.
int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }
// Held to the 31 bands of a Spectrum31 for the same reason.
int Bands() { return std::clamp(core::MeasureConditions.BandCount, 0, 31); }

void Text(gfx::Canvas& dc, int height, gfx::Color c, int x, int y, const std::string& text) {
  graphs::graph_paint::Text(dc, height, c, x, y, text);
}

// A reflectance as a curve height; values far outside are held so that nothing wraps.
int CurveY(double r, double per_unit) {
  // An infinity or NaN becomes the base line, since converting it to int has no defined result.
  if (!std::isfinite(r)) return 0;
  // In the result panel a full scale of 100 percent makes per_unit 300, so a reflectance of 0.45
  // gives a height of 135.
  return static_cast<int>(std::clamp(r * per_unit, -1.0e6, 1.0e6));
}

// Joins neighbouring bands with bands - 1 straight strokes: 31 bands at a width of 10 reach x =
// 300, and at a width of 16 they reach 480, which are the widths of the two frames. With no band
// or a single one nothing is drawn.
void Curve(gfx::Canvas& dc, const core::Spectrum31& s, gfx::Color c, int band_width, double per_unit, int bands) {
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 0, c});
  for (int k = 0; k + 1 < bands; ++k) {
    dc.MoveTo(band_width * k, CurveY(s[static_cast<std::size_t>(k)], per_unit));
    dc.LineTo(band_width * (k + 1), CurveY(s[static_cast<std::size_t>(k + 1)], per_unit));
  }
}

void Frame(gfx::Canvas& dc, gfx::Color c, int width, int height) {
  // The first corner is repeated at the end because Polyline does not close a figure by itself.
  const gfx::Point frame[] = {{0, 0}, {0, height}, {width, height}, {width, 0}, {0, 0}};
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 0, c});
  dc.Polyline(frame);
}

core::ColourTriple LabOf(const core::Spectrum31& s) { return core::SpectrumToLab({s.data(), 31}); }

// The flake image of one sample; the texture values are not used (the windows keep none per
// geometry), so the flakes show the colour alone.
void Flake(platform::ui::Window window, const core::AngleSpectra& spectra, int extent_x, int extent_y, float ox,
           float oy, int x0, int x1, int y0, int y1, int size) {
  const graphs::FlakeImageLayout layout =
      graphs::FlakeStripLayout(window.GetClientRect(), extent_x, extent_y, ox, oy, x0, x1, y0, y1, size);
  core::ColourTriple xyz[10] = {};
  graphs::PaintFlakeImage(window, layout, std::span<const core::Spectrum31>(spectra),
                          std::span<const core::ColourTriple>(xyz), 0, 0);
}

}  // namespace

// Looks for the neighbouring bounds that hold the value: 62 lies above 50 and not above 80, so the
// scale is 80, while exactly 50 still gives 50.
double DatabaseGraphScale(double largest) {
  for (int i = 0; i < 12; ++i)
    if (kScaleTable[i] < largest && largest <= kScaleTable[i + 1]) return kScaleTable[i + 1];
  // Also reached for NaN, whose comparisons fail. The result is never zero, so callers may divide
  // by it.
  return 300;
}

// Starts from 0 and passes over null sets and values that are not finite; if nothing positive is
// left the result is 0, which DatabaseGraphScale turns into 300. The counts are not checked here,
// so callers pass ones already held by Geometries and Bands.
double LargestPercent(const core::AngleSpectra* const* spectra, int count, int geometries, int bands) {
  double m = 0;
  for (int i = 0; i < count; ++i) {
    if (spectra[i] == nullptr) continue;
    for (int g = 0; g < geometries; ++g)
      for (int b = 0; b < bands; ++b) {
        // Reflectance is stored as a fraction: 0.62 counts as 62 percent.
        const double r = (*spectra[i])[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] * 100.0;
        if (std::isfinite(r)) m = std::max(m, r);
      }
  }
  return m;
}

// The heights divide 384 evenly, so one image of 384, two of 192, three of 128 or four of 96 fill
// a column of the same length. DrawResultPanel takes 0 to mean that there are no images to draw.
int SampleImageHeight(int t) {
  switch (t) {
    case 1:
    case 2:
      return 384;
    case 3:
    case 4:
      return 96;
    case 5:
    case 7:
      return 192;
    case 6:
    case 8:
      return 128;
    default:
      return 0;
  }
}

// --- the standard window's result panel

void PaintResultPanel(gfx::Canvas& dc, gfx::Size client, const ResultPanelInput& in) {
  // A set of zeros stands in for a missing one, so the code below needs no null tests; its curves
  // run flat along the base line.
  static const core::AngleSpectra kNone{};
  const core::AngleSpectra& first = in.first ? *in.first : kNone;
  const core::AngleSpectra& second = in.second ? *in.second : kNone;
  const core::AngleSpectra& substrate = in.substrate ? *in.substrate : kNone;
  // The mapping, pens and colours chosen from here on are undone by RestoreDC at the end.
  const int saved = dc.SaveDC();
  graphs::graph_paint::Begin(dc, client);
  const int g_count = Geometries();
  const int bands = Bands();
  int height = 24, pitch = 30, per_column = 10;
  // Ten rows at a pitch of 22 span 198 units, so the first block ends at 573 - 198 = 375, clear of
  // the second block that starts at 286.
  if (g_count > 5) height = 20, pitch = 22;
  if (g_count > 10) height = 14, pitch = 16, per_column = 16;

  // With the origin at 45 percent of the width, 630 of the 1400 units lie left of the graph, which
  // leaves room there for the sample images.
  Mapping(dc, client, 1400, 620, 0.45, 0.98);
  for (int x = 20; x <= 280; x += 20) Line(dc, RGB(50, 50, 200), x, 0, x, 300);
  for (int y = 30; y <= 270; y += 30) Line(dc, RGB(50, 50, 200), 0, y, 300, y);

  const core::AngleSpectra* all[3] = {&first, &second, &substrate};
  // One scale serves the three sets, so their curves can be compared by eye.
  const double scale = DatabaseGraphScale(LargestPercent(all, 3, g_count, bands));
  // Full scale fills the 300 units of the frame: a reflectance of 1.0 is 100 percent, and at a
  // scale of 200 it comes to 150 units.
  const double per_unit = 30000.0 / scale;
  // Later strokes cover earlier ones, so the substrate goes first and the frame last.
  for (int g = 0; g < g_count; ++g)
    Curve(dc, substrate[static_cast<std::size_t>(g)], RGB(110, 110, 110), 10, per_unit, bands);
  for (int g = 0; g < g_count; ++g)
    Curve(dc, first[static_cast<std::size_t>(g)], RGB(50, 250, 10), 10, per_unit, bands);
  for (int g = 0; g < g_count; ++g)
    Curve(dc, second[static_cast<std::size_t>(g)], RGB(220, 220, 0), 10, per_unit, bands);
  Frame(dc, RGB(0, 255, 255), 300, 300);

  Text(dc, height, RGB(255, 0, 0), 10, 297, Format("SCALE:%4.1f", scale));
  const char* heading = "ANGL I,O   L*     a*     b*";
  Text(dc, height, RGB(255, 0, 0), 310, 600, heading);
  const auto& geometry = core::SettingsBlock.WorkingGeometry;
  const auto rows = [&](const core::AngleSpectra& s, gfx::Color c, int top, bool with_heading) {
    for (int g = 0; g < g_count; ++g) {
      const int column = g / per_column;
      const int x = column == 0 ? 310 : 540;
      if (column > 0 && with_heading && g == per_column) Text(dc, height, RGB(255, 0, 0), 540, 600, heading);
      const double in_angle = geometry.IncidenceTheta[g];
      // The outgoing angle is printed as the negated sum of both thetas: incidence 45 with
      // detection 0 shows as 45,-45.
      const double out_angle = -(geometry.DetectionTheta[g] + geometry.IncidenceTheta[g]);
      const core::ColourTriple lab = LabOf(s[static_cast<std::size_t>(g)]);
      Text(dc, height, c, x, top - pitch * (g % per_column),
           Format("%3.0f,%3.0f %6.2f %6.2f %6.2f", in_angle, out_angle, lab[0], lab[1], lab[2]));
    }
  };
  rows(first, RGB(200, 255, 0), 573, true);
  rows(second, RGB(255, 200, 0), 286, false);

  static const char* kBanners[4] = {"", "Processing in Progress", "Searching in Progress", "DB info. Reading"};
  // The test keeps the index inside kBanners; 0 and unknown values show no banner.
  if (in.banner >= 1 && in.banner <= 3) Text(dc, 48, RGB(100, 250, 250), 200, 40, kBanners[in.banner]);
  dc.RestoreDC(saved);
}

void DrawResultPanel(platform::ui::Window panel, const ResultPanelInput& in) {
  static const core::AngleSpectra kNone{};
  const gfx::Rect r = panel.GetClientRect();
  {
    // This canvas is given back at the end of the block, before Flake works on the same window.
    auto dc = panel.GetDC();
    PaintResultPanel(*dc, {r.right, r.bottom}, in);
  }
  Flake(panel, in.first ? *in.first : kNone, 1400, 620, 0.45f, 0.98f, 0, 150, 320, 590, 600);
  Flake(panel, in.second ? *in.second : kNone, 1400, 620, 0.45f, 0.98f, 150, 300, 320, 590, 600);
  // The sample images: columns of 190 pixels at x 10 and 200, from 6 pixels below the top.
  const int h = SampleImageHeight(in.measure_type);
  if (h == 0) return;
  // A new canvas without the graph's mapping, since the images are placed in pixels.
  auto dc = panel.GetDC();
  const SampleImages* columns[2] = {&in.first_images, &in.second_images};
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < 4; ++i) {
      const gfx::Image* image = columns[c]->images[i];
      if (image == nullptr || image->IsNull()) continue;
      const int x = c == 0 ? 10 : 200;
      // For type 3 the height is 96, so the four images start at 6, 102, 198 and 294.
      const int y = 6 + i * h;
      // Cuts the middle out of an image larger than its cell: at a width of 640 the copy starts at
      // (640 - 190) / 2 = 225. Source and target rectangles have the same size, so nothing is
      // stretched.
      const int sx = std::max(0, (image->Width() - 190) / 2);
      const int sy = std::max(0, (image->Height() - h) / 2);
      image->Draw(*dc, gfx::Rect{x, y, x + 190, y + h}, gfx::Rect{sx, sy, sx + 190, sy + h});
    }
}

// --- the editions' graph

EditionGraphStyle TabletGraphStyle() { return EditionGraphStyle{}; }

EditionGraphStyle EightLanguageGraphStyle(int busy_state) {
  // Starts from the struct's defaults, so a field added to EditionGraphStyle keeps its default
  // here until it is set.
  EditionGraphStyle s;
  s.window_height = 800;
  s.origin_y = 1.0;
  s.scale_font = 36;
  s.scale_format = "SCALE:%4.1f";
  s.colour_rows = true;
  s.busy_state = busy_state;
  s.flake_y1 = 420;
  return s;
}

void PaintEditionGraph(gfx::Canvas& dc, gfx::Size client, const core::AngleSpectra& target,
                       const core::AngleSpectra& shown, const EditionGraphStyle& style) {
  const int saved = dc.SaveDC();
  graphs::graph_paint::Begin(dc, client);
  Mapping(dc, client, 1000, style.window_height, 0.025, style.origin_y);
  // The upright lines stand two bands of 16 apart, the level ones a tenth of the full scale.
  for (int i = 1; i <= 14; ++i) Line(dc, RGB(50, 50, 200), 32 * i, 0, 32 * i, 650);
  for (int i = 1; i <= 9; ++i) Line(dc, RGB(50, 50, 200), 0, 65 * i, 480, 65 * i);
  const int bands = Bands();
  const core::AngleSpectra* both[2] = {&target, &shown};
  // The scale takes in the first five geometries, 1 and 3 included, though curves are drawn for 0,
  // 2 and 4.
  const double scale = DatabaseGraphScale(LargestPercent(both, 2, std::min(5, Geometries()), bands));
  const double per_unit = 65000.0 / scale;
  const int angles = std::min(5, Geometries());
  // The shown formula goes first, so that the target's curve lies on top.
  for (int g = 0; g < angles; g += 2)
    Curve(dc, shown[static_cast<std::size_t>(g)], RGB(220, 220, 0), 16, per_unit, bands);
  for (int g = 0; g < angles; g += 2)
    Curve(dc, target[static_cast<std::size_t>(g)], RGB(50, 250, 10), 16, per_unit, bands);
  Frame(dc, RGB(110, 110, 110), 480, 650);
  // scale_format has to take exactly one floating-point value.
  Text(dc, style.scale_font, RGB(255, 0, 0), 0, 750, Format(style.scale_format, scale));
  if (style.colour_rows) {
    Text(dc, 36, RGB(255, 0, 0), 600, 750, "ANGL  L*     a*     b*");
    static constexpr int kLabels[5] = {15, 25, 45, 75, 105};
    // y runs on from the target's rows into those of the shown formula: with five geometries they
    // stand at 700, 655 and 610, then at 565, 520 and 475.
    int y = 700;
    for (const auto& [s, c] : {std::pair{&target, RGB(200, 255, 0)}, std::pair{&shown, RGB(255, 200, 0)}})
      for (int g = 0; g < Geometries(); ++g) {
        if (g == 1 || g == 3) continue;
        const core::ColourTriple lab = LabOf((*s)[static_cast<std::size_t>(g)]);
        // kLabels has five entries, and the test on g keeps the index inside it.
        Text(dc, 36, c, 600, y,
             Format("%3.0f %6.2f %6.2f %6.2f", g < 5 ? double(kLabels[g]) : 0.0, lab[0], lab[1], lab[2]));
        y -= 45;
      }
    if (style.busy_state == 1) Text(dc, 48, RGB(100, 250, 250), 600, 50, "Now Working!!");
    if (style.busy_state == 2) Text(dc, 48, RGB(100, 250, 250), 600, 50, "Now Searching!!");
  }
  dc.RestoreDC(saved);
}

void DrawEditionGraph(platform::ui::Window area, const core::AngleSpectra& target, const core::AngleSpectra& shown,
                      const EditionGraphStyle& style) {
  const gfx::Rect r = area.GetClientRect();
  {
    auto dc = area.GetDC();
    PaintEditionGraph(*dc, {r.right, r.bottom}, target, shown, style);
  }
  // The flakes have their own extents of 1000 by 800 with the origin at the foot, whatever height
  // and origin the style gives the graph; flake_y1 is the one style value they follow.
  Flake(area, target, 1000, 800, 0.025f, 1.0f, 520, 730, 0, style.flake_y1, 400);
  Flake(area, shown, 1000, 800, 0.025f, 1.0f, 730, 940, 0, style.flake_y1, 400);
}

// --- the tablet formula panel

// The panel's texts are in English, Japanese and Chinese; its header shows in those alone.
constexpr core::LocalText kCandidateHeader{.english = "CANDIDATE", .japanese = "検索候補", .chinese = "捜索候補"};
constexpr core::LocalText kFirstHeader{
    .english = "HISTORY    :F", .japanese = "配合履歴 初回", .chinese = "配方履歴 初回"};
// A format that takes the step number, unlike the two headers above, which are shown as they
// stand.
constexpr core::LocalText kCorrectionHeader{
    .english = "HISTORY    :C%d", .japanese = "配合履歴 補正%d", .chinese = "配方履歴 補正%d"};
constexpr core::LocalText kPanelTotal{.english = "                   Total  %6.1fg",
                                      .japanese = "                   合計   %6.1fg",
                                      .chinese = "                   合計   %6.1fg"};
constexpr core::LocalText kRecordNumber{
    .english = "DB Record Number:%d", .japanese = "DBﾚｺｰﾄﾞﾅﾝﾊﾞｰ:%d", .chinese = "数据記録番号:%d"};
constexpr core::LocalText kSeriesNumber{
    .english = "DB Series Number:%d", .japanese = "DBｼﾘｰｽﾞﾅﾝﾊﾞｰ:%d", .chinese = "数据連続番号:%d"};

namespace {

// The weighing editions have no Chinese texts: their panel speaks English there and shows no header.
core::LocalText ForEdition(core::LocalText text, const FormulaPanelStyle& style) {
  // text is a copy, so the shared constant keeps its Chinese string.
  if (style.weighing) text.chinese = {};
  return text;
}

}  // namespace

std::string FormulaPanelHeader(int step, int language, const FormulaPanelStyle& style) {
  const std::string_view header = ForEdition(step < 0    ? kCandidateHeader
                                             : step == 0 ? kFirstHeader
                                                         : kCorrectionHeader,
                                             style)
                                      .Own(language);
  if (header.empty()) return {};
  // Step 2 in English gives "HISTORY    :C2". data() is used as a C format string, so the texts
  // must stay whole literals that end in a null character.
  return step > 0 ? Format(header.data(), step) : std::string(header);
}

// Picks the record to show, turns the coat type into layers of groups, and then walks the groups
// with one running row.
void PaintFormulaPanel(gfx::Canvas& dc, gfx::Size client, const FormulaPanelStyle& style) {
  const int saved = dc.SaveDC();
  graphs::graph_paint::Begin(dc, client);
  const int language = core::CurrentLanguage;
  const int step = core::CurrentHistoryStep;
  // A step outside the history falls back to the candidate, which also keeps step a valid index
  // wherever HistoryTable is read below.
  const bool candidate = step < 0 || step >= core::kHistorySteps;
  const int out = std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1);
  // Formula, additives and slots must come from the same record, so their choices hang on the same
  // flag.
  const core::GroupedFormula& f = candidate ? core::OutputTable[out].Formula : core::HistoryTable[step].Formula;
  const std::int16_t* extra_ids = candidate ? core::OutputTable[out].ExtraIds : core::HistoryTable[step].ExtraIds;
  const float* extra_amounts = candidate ? core::OutputTable[out].ExtraAmounts : core::HistoryTable[step].ExtraAmounts;
  const int left = client.cx * 2 / 100;
  const auto font = [&](int width) {
    dc.SelectFont(
        gfx::Font::Create(18, width, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  };
  dc.SetBkColor(kBlack);
  dc.SetBkMode(gfx::OPAQUE);
  font(18);
  dc.SetTextColor(RGB(220, 220, 30));
  // Passes -1 for a candidate, so a step beyond the history gets the candidate header too.
  dc.TextOut(left + 15, 6, FormulaPanelHeader(candidate ? -1 : step, language, style));

  // A group: (category, first slot, last slot) of the grouped formula; category 4 additives.
  struct Group {
    int category, first, last;
  };
  using Layer = std::vector<Group>;
  std::vector<Layer> layers;
  const core::SlotFormula& slots = candidate ? core::OutputTable[out].Slots : core::HistoryTable[step].Slots;
  // A weighed candidate brings its own coat type; otherwise, history steps included, the current
  // work's type decides the layout.
  const int coat = style.weighing && candidate
                       ? core::OutputTable[out].OutputMark1
                       : core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)].CoatType;
  // The groups of a paint layer that hold colorants, then its additives.
  const auto groups_of = [](const core::CoatLayer& l) {
    // Ranges in the layout end one past their last slot, so a range from 3 to 6 becomes slots 3 to
    // 5. An empty class is left out; the additives go in regardless, and an empty range there
    // makes no rounds.
    Layer groups;
    for (int c = 0; c < 4; ++c)
      if (!l.kinds[c].Empty()) groups.push_back({c, l.kinds[c].from, l.kinds[c].to - 1});
    groups.push_back({4, l.additives.from, l.additives.to - 1});
    return groups;
  };
  // A coat type that fits neither test leaves layers empty, and unless the slot layout below fills
  // them the panel has no lines and no totals.
  if (core::IsSingleLayerGrouped(coat))
    layers = {groups_of(core::kWholeGroupedLayer)};
  else if (core::IsLayeredGrouped(coat))
    layers = {groups_of(core::CoatLayoutOf(coat).layer[0]), groups_of(core::CoatLayoutOf(coat).layer[1])};
  const bool slot_layout = style.weighing && core::IsWorkSlotCoatType(coat);
  // Replaces what was chosen above. Both layers walk the same slots and are told apart by category
  // 5 or 6, and the ten additives are split five and five.
  if (slot_layout) layers = {{{5, 0, core::kSlotCount - 1}, {4, 0, 4}}, {{6, 0, core::kSlotCount - 1}, {4, 5, 9}}};
  // Where each class starts in the grouped formula's arrays; the slots in a Group count from the
  // start of their class.
  static constexpr int kFirst[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
  int row = 2;
  // Colour strips beside the listed colorants (not the additives), at most 15 a formula.
  constexpr int kMostStrips = 15;
  int strips = 0;
  const panels::FormulaStripStyle strip_style{24.0,  left + 5, left + 25, 0, core::MeasureConditions.GeometryCount,
                                              kBlack};
  font(10);
  for (const Layer& layer : layers) {
    // Number and total start afresh with a layer, while row runs on down the panel.
    int number = 1;
    double total = 0;
    for (const Group& g : layer)
      for (int k = g.first; k <= g.last; ++k) {
        int id;
        double amount;
        const char* name;
        int strip_class = -1;  // additives have no strip
        if (g.category == 4) {
          id = extra_ids[k], amount = extra_amounts[k];
          name = id >= 0 && id < core::kColorantSlots ? core::ColorantName[core::kFlopControl][id] : "";
        } else if (g.category >= 5) {
          // The slot formula by layer: the first group every slot not in layer 1, the second
          // every slot not in layer 0.
          if (slots.Layers[k] == (g.category == 5 ? 1 : 0)) continue;
          id = slots.Ids[k], amount = slots.Amounts[k];
          const int cls = slots.Classes[k];
          // A slot with a class outside 0 to 3 is still listed with its amount, but without name
          // or strip.
          name = id >= 0 && id < core::kColorantSlots && cls >= 0 && cls < 4 ? core::ColorantName[cls][id] : "";
          strip_class = cls >= 0 && cls < 4 ? cls : -1;
        } else {
          id = f.Ids[kFirst[g.category] + k], amount = f.Amounts[kFirst[g.category] + k];
          name = id >= 0 && id < core::kColorantSlots ? core::ColorantName[g.category][id] : "";
          strip_class = g.category;
        }
        // Unused places take no number and no row.
        if (id < 0 || id >= core::kColorantSlots || amount == 0) continue;
        // Past the limit a line is still written, just without its strip.
        if (strip_class >= 0 && strips < kMostStrips) {
          panels::PaintFormulaStrip(dc, &panels::FormulaStripSet(strip_class, id, core::IsSolid(coat)), row,
                                    strip_style);
          ++strips;
        }
        // The master name is shown from its fourth character on.
        const std::string full = std::string(name, ::strnlen(name, 64));
        // ABCDE shows as DE; a name of three characters or fewer leaves the column blank.
        const std::string display = full.size() > 3 ? full.substr(3) : std::string();
        dc.SetTextColor(RGB(80, 200, 200));
        // Amounts print at ten times the stored figure: 12.34 shows as 123.4g. The total is summed
        // unscaled and multiplied once when it is printed.
        dc.TextOut(left + 29, row * 24, Format("%02d:%-22s %6.1fg", number++, display.c_str(), amount * 10));
        total += amount;
        ++row;
      }
    // The slot layout's second total only follows a listed line.
    if (slot_layout && &layer == &layers.back() && number == 1) break;
    dc.SetTextColor(RGB(55, 210, 55));
    dc.TextOut(left + 29, row * 24, Format(ForEdition(kPanelTotal, style).For(language).data(), total * 10));
    ++row;
  }
  // out also indexes the hit table here, so it is checked against that table's capacity as well.
  if (::database::UserDbEditMode == 1 && out < ::database::kHitCapacity) {
    font(0);
    dc.SetTextColor(RGB(210, 210, 55));
    // The table counts from 0, the numbers on screen from 1.
    const int record = ::database::DBHitTable.entry[out] + 1;
    const int series = ::database::DBHitTable.step[out] + 1;
    dc.TextOut(left + 50, 360, Format(ForEdition(kRecordNumber, style).For(language).data(), record));
    dc.TextOut(left + 50, 384, Format(ForEdition(kSeriesNumber, style).For(language).data(), series));
  }
  dc.RestoreDC(saved);
}

void DrawFormulaPanel(platform::ui::Window panel, const FormulaPanelStyle& style) {
  const gfx::Rect r = panel.GetClientRect();
  auto dc = panel.GetDC();
  PaintFormulaPanel(*dc, {r.right, r.bottom}, style);
}

// --- the busy animation

void RunBusyAnimation(platform::ui::Window area) {
  const gfx::Rect r = area.GetClientRect();
  auto dc = area.GetDC();
  // Filled before the mapping changes, as r is in pixels.
  dc->FillSolidRect(r, kBlack);
  // The mode has to be set before the extents, which GDI ignores in its default mode.
  dc->SetMapMode(gfx::MM_ANISOTROPIC);
  dc->SetWindowOrg(0, 0);
  dc->SetWindowExt(400, 200);
  // The negative height turns y upwards; with the origin in the middle the picture runs from -200
  // to 200 across and from -100 to 100 upwards.
  dc->SetViewportExt(r.right, -r.bottom);
  dc->SetViewportOrg(r.right / 2, r.bottom / 2);
  static constexpr gfx::Color kHands[5] = {RGB(50, 50, 200), RGB(0, 255, 255), RGB(30, 240, 20), RGB(220, 220, 0),
                                           RGB(220, 50, 30)};
  constexpr double kPi = 3.1415926;
  // 72 steps of 5 degrees make a turn, so the 145 frames are two turns and a closing frame at 720
  // degrees in the third colour.
  for (int frame = 0, c = 0; frame < 145; ++frame, c += 5) {
    dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 0, RGB(100, 100, 100)});
    dc->SelectBrush(gfx::Brush::Solid(kBlack));
    dc->MoveTo(-99, 0), dc->LineTo(99, 0);
    dc->MoveTo(0, -99), dc->LineTo(0, 99);
    // The black filling of the larger circle hides the middle of the axes and the last hand up to
    // radius 70; the smaller circle must follow or it would be covered. The hand's end from 70 to
    // 90 is not wiped and stays as a trail.
    dc->Ellipse(-70, -70, 70, 70);
    dc->Ellipse(-60, -60, 60, 60);
    // The first angle is -270 degrees, straight up, and c = 90 gives 0, to the right: the hand
    // turns clockwise.
    const double a = -((c + 270) % 360) * kPi / 180.0;
    dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 0, kHands[(c / 360) % 5]});
    dc->MoveTo(0, 0);
    dc->LineTo(static_cast<int>(90 * std::cos(a)), static_cast<int>(90 * std::sin(a)));
    // GDI may hold strokes back in a batch; flushing brings the frame to the screen before the
    // wait.
    dc->Flush();
    // The wait holds up the calling thread: 10 ms a frame adds up to about 1.5 seconds.
    if (core::BusyFrameMilliseconds > 0)
      platform::thread::SleepMs(static_cast<std::uint32_t>(core::BusyFrameMilliseconds));
  }
}

}  // namespace gui::database::dbpaint
