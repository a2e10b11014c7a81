// Screen 2's result list: the three result columns, their scrolling and the acceptance of a
// result as the work's candidate.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "app/editions/touch/hrw_dialog02.h"
#include "app/editions/touch/hrw_dialog05.h"
#include "app/editions/touch/touch_result_panels.h"
#include "app/editions/touch/touch_rules.h"
#include "app/editions/touch/touch_search_steps.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/global_objects.h"
#include "core/data/records/history_files.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/language_table.h"
#include "core/data/tables/local_text.h"
#include "core/data/touch_state.h"
#include "engine/recipe/formula_objectives.h"
#include "engine/recipe/job_fields.h"
#include "engine/recipe/layer_plan.h"
#include "engine/texture/texture_prediction.h"
#include "gui/graphs/appearance_pair_painter.h"
#include "gui/graphs/flake_painters.h"
#include "gui/graphs/formula_text_painter.h"
#include "instruments/model_traits.h"
#include "platform/text/text.h"

namespace app::touch {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using platform::text::Format;

int ResultScrollBar::ThumbAt(int p) const {
  const int x = whole_thumb_step ? first + p * ((last - first) / positions)
                                 : static_cast<int>(first + p * (static_cast<float>(last - first) / positions));
  if (x < first) return first;
  if (p == positions - 1 || x + thumb > last) return last - thumb;
  return x;
}

int ResultScrollBar::PositionAt(int v) const {
  if (v < first) return 0;
  if (v + thumb > last) return positions - 1;
  const float step = static_cast<float>(last - first) / positions;
  for (int i = 0; i + 1 < positions; ++i)
    if (static_cast<int>(first + i * step) <= v && v < static_cast<int>(first + (i + 1) * step)) return i;
  return positions - 1;
}

int ResultScrollBar::Step(int v, int p) const {
  if (v < first) return std::max(p - 1, 0);
  if (v > last) return std::min(p + 1, positions - 1);
  return PositionAt(v);
}

ResultScrollBar ResultColumnBar(int thumb) { return {363, 1209, 98, thumb, false}; }
ResultScrollBar ResultLineBar(int thumb) { return {284, 432, 10, thumb, true}; }

double ResultLayerFactor(int layer) {
  // The list shows every result at the settings' default quantities, whatever the work holds.
  const float quantity = layer == 0 ? core::SettingsBlock.DefaultQuantity : core::SettingsBlock.SecondDefaultQuantity;
  return quantity != 0 ? quantity / 100.0 : 10.0;
}

std::vector<ResultLine> ResultLayerLines(const core::OutputRecord& o, int coat_type, int layer, double base_factor,
                                         double top_factor) {
  std::vector<ResultLine> lines;
  const engine::LayerPlan plan(coat_type);
  if (layer >= plan.layers()) return lines;
  engine::StepFormula f;
  f.grouped = o.Formula;
  f.slots = o.Slots;
  std::copy(std::begin(o.ExtraIds), std::end(o.ExtraIds), f.additive_ids);
  std::copy(std::begin(o.ExtraAmounts), std::end(o.ExtraAmounts), f.additives);
  const double factor = layer == 0 ? base_factor : top_factor;
  // Class by class; within a class in the formula's order.
  for (int category = 0; category < 4; ++category)
    plan.ForEachColorantEntry(f, layer, [&](int entry, int c) {
      if (c != category) return;
      const int id = plan.slots() ? f.slots.Ids[entry] : f.grouped.Ids[entry];
      lines.push_back({category, id, plan.Amount(f, entry) * factor});
    });
  const core::CoatRange range = core::CoatLayoutOf(coat_type).layer[layer].additives;
  for (int i = range.from; i < range.to; ++i)
    if (f.additive_ids[i] != -1) lines.push_back({4, f.additive_ids[i], f.additives[i] * factor});
  return lines;
}

namespace {

constexpr int kColumnLeft[3] = {346, 645, 944};
constexpr int kLineBarLeft[3] = {611, 910, 1209};
// The arrows' press zones of the three line bars, 16 pixels wide from these.
constexpr int kLineBarPressLeft[3] = {612, 910, 1209};
constexpr gfx::Color kListText = gfx::RGB(220, 220, 220);
constexpr gfx::Color kLineText = gfx::RGB(250, 250, 250);
constexpr gfx::Color kListBack = gfx::RGB(55, 52, 52);
constexpr gfx::Color kValueBack = gfx::RGB(25, 24, 25);
constexpr gfx::Color kToolbarBack = gfx::RGB(98, 97, 96);

// The Japanese faces draw bold enough at their normal weight.
constexpr core::LocalChoice<int> kListWeight{500, 400};
constexpr core::LocalText kSparkle15{"15°SPARKLE", "15°ｷﾗｷﾗ感"};
constexpr core::LocalText kSparkle45{"45°SPARKLE", "45°ｷﾗｷﾗ感"};
constexpr core::LocalText kGrain{"GRIN:%6.1f", "粗さ:%6.1f"};
constexpr core::LocalText kSparkleValue{"SPRC:%6.1f", "ｷﾗｷﾗ:%6.1f"};
constexpr core::LocalText kDifference{"DLTA:%6.2f", "色差:%6.2f"};
// The list's four fonts: the header number, the values and lines, the comments and picture
// labels, the source letter.
gfx::Font NumberFont() { return TouchFont("Meiryo UI", 18, 8, 700); }
gfx::Font ValueFont() { return TouchFont("MS Gothic", 14, 6, kListWeight.Current()); }
gfx::Font CommentFont() { return TouchFont("MS Gothic", 14, 5, kListWeight.Current()); }
gfx::Font LetterFont() { return TouchFont("MS Gothic", 20, 20, 700); }

// A line's chip: the colorant's reference reflectance, for a solid result the absorption
// colorant's step series.
const core::AngleSpectra* LineChip(int category, int id, int coat_type) {
  if (category == core::kAbsorption && core::IsSolid(coat_type))
    return id >= 0 && id < core::kColorantSlots ? &core::ClStepSpectraW[id][2] : nullptr;
  return gui::graphs::ColorantLevelSpectra(category, id, 1);
}

std::string FieldOf(const char* field, std::size_t width) { return std::string(field, ::strnlen(field, width)); }

const char* CoatTypeLine(int coat_type) {
  static constexpr Text3 kLines[] = {{"COATING TYPE: 2-COAT", "コートタイプ: 2コート", "LOAI SON : 2 LOP AO"},
                                     {"COATING TYPE: SOLID", "コートタイプ: ソリッド", "LOAI SON : SOLID"},
                                     {"COATING TYPE: 3-COAT", "コートタイプ: 3コート", "LOAI SON : 3 LOP AO"},
                                     {"COATING TYPE: CANDY", "コートタイプ: キャンディ", "LOAI SON : CANDY"},
                                     {"COATING TYPE: DOUBLE", "コートタイプ: ダブル", "LOAI SON : DOUBLE"}};
  const TouchCoatItem item = CoatItemOf(coat_type);
  return item == kNoCoatItem ? "" : kLines[item - kTwoCoatItem].Current().data();
}

bool HasFormula(const core::OutputRecord& o) {
  return o.Formula.Ids[0] != -1 || o.Formula.Ids[core::kMetallicSlot0] != -1 ||
         o.Formula.Ids[core::kPearlSlot0] != -1 || o.Formula.Ids[core::kFlopSlot0] != -1 || o.Slots.Ids[0] != -1;
}

// The shown colour difference: half the optimisers' objective when both the target and the
// result have their first two geometries, else 0.
double ResultDifference(const core::AngleSpectra& target, const core::AngleSpectra& result) {
  const core::AngleSpectra& a = target[0][0] != 0.0 ? target : result;
  if (a[0][0] == 0.0 || a[1][0] == 0.0 || result[0][0] == 0.0 || result[1][0] == 0.0) return 0.0;
  double de[10] = {};
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  for (int g = 0; g < geometries; ++g)
    de[g] = core::DeltaEab(core::SpectrumToLab(result[g], 99, 99), core::SpectrumToLab(a[g], 99, 99));
  return 0.5 * engine::FormulaObjective(de, a, result);
}

// The result's own texture by the model, as the work would have it with the result's coat type
// and without the reference correction; both are the work's again afterwards.
core::TextureValues PredictedResultTexture(const core::OutputRecord& o) {
  core::WorkRecord& work = core::WorkTable[core::CurrentWork];
  const std::int32_t kept_correction = core::ReferenceCorrectionSwitch.exchange(0);
  const std::int32_t kept_coat = work.CoatType;
  work.CoatType = o.OutputMark1;
  core::TextureValues values{};
  const double* reference = work.SubstrateSpectra[2].data();
  if (core::IsWorkSlotCoatType(o.OutputMark1))
    engine::PredictTextureSlots(o.Slots.Ids, o.Slots.Amounts, o.Slots.Layers, o.Slots.Classes, values, reference);
  else
    engine::PredictTexture(engine::GroupsOf(o.Formula), values, reference);
  work.CoatType = kept_coat;
  core::ReferenceCorrectionSwitch = kept_correction;
  return values;
}

}  // namespace

std::string ResultPersonText(const core::OutputRecord& o) {
  // A calculated result and a general-database hit name no person; a cleared output has set 0.
  const int set = o.OutputMark2 >= 0 ? o.OutputMark4 : -1;
  if (set <= 0) return {};
  const std::string in_charge = CandidatePerson(o, 0), origin = CandidatePerson(o, 1);
  if (!in_charge.empty() && !origin.empty()) return in_charge + "[" + origin + "]";
  return !in_charge.empty() ? in_charge : origin;
}

double ResultCost(const std::vector<ResultLine>& lines) {
  // Unit prices per kilogram; the additional materials are priced as flop-control colorants.
  double cost = 0.0;
  for (const ResultLine& line : lines)
    if (line.id >= 0 && line.id < core::kColorantSlots)
      cost += double{core::ColorantCost[line.category == 4 ? 3 : line.category][line.id]} * line.grams;
  return cost / 1000.0;
}

void HRWDialog02::PaintResultAppearance(gfx::Canvas& dc, int x, int r) {
  const core::WorkRecord& work = core::WorkTable[core::CurrentWork];
  const core::OutputRecord& o = core::OutputTable[r];
  const bool sparkle = instruments::DeliversSparkle(core::CurrentInstrumentModel);
  const bool solid = core::IsSolid(o.OutputMark1) || core::IsSolid(work.CoatType);
  // The instruments that measure texture compare the target's with the result's own.
  // The others' are the model's prediction of the result, on both sides of the pair.
  core::TextureValues textures[2]{};
  core::TextureValues predicted{};
  if (sparkle && !core::IsSolid(o.OutputMark1)) {
    std::copy(std::begin(work.TextureValues), std::begin(work.TextureValues) + 6, textures[0].begin());
    std::copy(std::begin(o.TextureValues), std::begin(o.TextureValues) + 6, textures[1].begin());
  } else if (!core::IsSolid(o.OutputMark1)) {
    predicted = PredictedResultTexture(o);
    std::copy(predicted.begin(), predicted.begin() + 6, textures[0].begin());
    textures[1] = textures[0];
  }
  if (result_panel_mode_ == 0) {
    const core::AngleSpectra pair[2] = {work.TargetSpectra[0][0] != 0.0 ? work.TargetSpectra : o.PredictedSpectra,
                                        o.PredictedSpectra};
    core::ColourTriple triples[2][10] = {};
    const int horizontal[2] = {x, x + 199}, vertical[2] = {109, 262};
    gui::graphs::PaintAppearancePair(*this, gfx::Rect{0, 768, 1280, 0}, 1, 1, 1, 1.0f, 1.0f, horizontal, vertical, 500,
                                     pair, triples, 0, textures, core::AppearanceRenderMode, 0);
  } else if (instruments::IsTriEffect(core::CurrentInstrumentModel)) {
    gui::panels::SamplePictures result;
    gui::panels::LoadSamplePictures(result, gui::panels::PictureSource::kCandidate, core::CurrentWork, r,
                                    core::MeasureConditions.MeasureType, screen2::kPictureViews);
    dc.SelectFont(CommentFont());
    dc.SetBkMode(gfx::OPAQUE);
    dc.SetBkColor(gfx::RGB(0, 0, 0));
    dc.SetTextColor(gfx::RGB(240, 240, 240));
    // Quadrants of 99 x 76 pixels: the target's 15 and 45 degree pictures, the result's beside.
    for (int k = 0; k < 2; ++k) {
      const auto slot = static_cast<std::size_t>(2 * k);
      const char* label = k == 0 ? "15 deg." : "45 deg.";
      const int top = 109 + 76 * k;
      PaintCentredPicture(dc, target_pictures_.loaded[slot] == 1 ? &target_pictures_.images[slot] : nullptr,
                          gfx::Rect{x, top, x + 99, top + 76}, label);
      PaintCentredPicture(dc, result.loaded[slot] == 1 ? &result.images[slot] : nullptr,
                          gfx::Rect{x + 99, top, x + 198, top + 76}, label);
    }
  }
  dc.SelectFont(ValueFont());
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(kValueBack);
  dc.SetTextColor(kListText);
  if (!solid && sparkle) {
    const auto difference = [&](int k) {
      return o.TextureValues[k] == 0.0f ? 0.0 : double{o.TextureValues[k]} - double{work.TextureValues[k]};
    };
    dc.TextOut(x + 203, 136, kSparkle15.Current());
    dc.TextOut(x + 203, 156, Format("  %6.2f", difference(core::kTextureSg15)));
    dc.TextOut(x + 203, 176, kSparkle45.Current());
    dc.TextOut(x + 203, 196, Format("  %6.2f", difference(core::kTextureSg45)));
  } else if (!solid) {
    const double grain = std::max(0.0, double{predicted[9]});
    const double sparkle_value = std::max(0.0, double{predicted[0]});
    dc.TextOut(x + 203, 136, Format(kGrain.Current().data(), grain));
    dc.TextOut(x + 203, 156, Format(kSparkleValue.Current().data(), sparkle_value));
  }
  // Where the result came from: a letter for its database set, a blank for a calculated one.
  static constexpr struct {
    const char* letter;
    gfx::Color colour;
  } kSources[] = {{" ", gfx::RGB(25, 24, 25)},
                  {"G", gfx::RGB(220, 220, 220)},
                  {"P", gfx::RGB(50, 250, 250)},
                  {"U", gfx::RGB(250, 250, 50)},
                  {"C", gfx::RGB(50, 250, 50)}};
  const int set = o.OutputMark2 >= 0 ? o.OutputMark4 : -1;
  if (set >= -1 && set <= 3) {
    dc.SelectFont(LetterFont());
    dc.SetTextColor(kSources[set + 1].colour);
    dc.TextOut(x + 230, 221, kSources[set + 1].letter);
  }
}

void HRWDialog02::PaintResultList() {
  auto dc = Canvas();
  if (ScreenImage().IsNull())
    dc->FillSolidRect(gfx::Rect{321, 34, 1248, 629}, gfx::RGB(40, 38, 38));
  else
    DrawScreenBlock(*dc, 321, 34, 927, 595, 321, 34);
  // The worker fills the output table meanwhile.
  if (core_.Calc().Active()) return;
  std::array<std::string, screen2::kResultColumns> costs;
  for (int j = 0; j < screen2::kResultColumns; ++j)
    if (!PaintResultColumn(*dc, j, costs[static_cast<std::size_t>(j)])) break;
  PaintResultToolbar(*dc);
  PaintResultScrollBars(*dc);
  // A cost's last digit reaches over the top of its line bar's strip, which the restore above
  // would cut; the cost goes on after the bars so that the whole figure shows.
  dc->SelectFont(ValueFont());
  dc->SetBkMode(gfx::OPAQUE);
  dc->SetBkColor(kValueBack);
  dc->SetTextColor(kListText);
  for (int j = 0; j < screen2::kResultColumns; ++j)
    if (!costs[static_cast<std::size_t>(j)].empty())
      dc->TextOut(kColumnLeft[j] + 203, 246, costs[static_cast<std::size_t>(j)]);
}

// A result column: its header, colour difference, appearance, formulation lines and details;
// `cost` takes its cost line, painted after the bars. False past the last result.
bool HRWDialog02::PaintResultColumn(gfx::Canvas& dc, int j, std::string& cost) {
  const core::WorkRecord& work = core::WorkTable[core::CurrentWork];
  const double base_factor = ResultLayerFactor(0), top_factor = ResultLayerFactor(1);
  const int r = first_column_ + j;
  if (r >= core::kOutputCount) return false;
  const int x = kColumnLeft[j];
  const core::OutputRecord& o = core::OutputTable[r];
  const gfx::Color header = r == selected_ ? gfx::RGB(250, 180, 30) : gfx::RGB(110, 110, 110);
  dc.FillSolidRect(gfx::Rect{x, 76, x + 280, 104}, header);
  dc.SelectFont(NumberFont());
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(header);
  dc.SetTextColor(gfx::RGB(50, 50, 50));
  dc.TextOut(x + 134, 81, Format("%d", r + 1));
  dc.SelectFont(ValueFont());
  dc.SetBkColor(kValueBack);
  dc.SetTextColor(kListText);
  dc.TextOut(x + 203, 116,
             Format(kDifference.Current().data(), ResultDifference(work.TargetSpectra, o.PredictedSpectra)));
  PaintResultAppearance(dc, x, r);
  // The formulation lines of the shown layer, scrolled; the total counts them all. An empty
  // result has no coat type and so no lines.
  const int coat = o.PredictedSpectra[0][0] != 0.0 || HasFormula(o) ? o.OutputMark1 : core::kCoatFree;
  const std::vector<ResultLine> lines = ResultLayerLines(o, coat, layer_view_, base_factor, top_factor);
  dc.SelectFont(ValueFont());
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(kValueBack);
  dc.SetTextColor(kListText);
  if (core::SettingsBlock.WorkScreenChoices[0] == 0) {
    std::vector<ResultLine> all = ResultLayerLines(o, coat, 0, base_factor, top_factor);
    const std::vector<ResultLine> top = ResultLayerLines(o, coat, 1, base_factor, top_factor);
    all.insert(all.end(), top.begin(), top.end());
    cost = Format(std::string(Text3{"COST:%6.1f", "価格:%6.1f", "GIA:%6.1f"}.Current()).c_str(), ResultCost(all));
  }
  const double total = PaintResultLines(dc, x, r, coat, lines);
  PaintResultDetails(dc, j, r, coat, total);
  return true;
}

// The shown layer's formulation lines from the column's line scroll; answers the total of all
// the lines (a solid's past the last row left out).
double HRWDialog02::PaintResultLines(gfx::Canvas& dc, int x, int r, int coat, const std::vector<ResultLine>& lines) {
  dc.SetBkColor(kListBack);
  dc.SetTextColor(kLineText);
  const int limit = core::IsSolid(coat) ? 8 : 10;
  const int skip = line_scroll_[static_cast<std::size_t>(r)];
  double total = 0;
  int row = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const ResultLine& line = lines[k];
    if (static_cast<int>(k) < skip) {
      total += line.grams;
      continue;
    }
    if (row >= limit) {
      if (!core::IsSolid(coat)) total += line.grams;
      continue;
    }
    total += line.grams;
    const int y = 276 + 17 * row++;
    const int category = line.category == 4 ? 3 : line.category;
    const std::string name = line.id >= 0 && line.id < core::kColorantSlots
                                 ? FieldOf(core::ColorantName[category][line.id], 64)
                                 : std::string();
    // An additional material has no colour of its own: its swatch is the list's background.
    const core::AngleSpectra* chip = line.category != 4 ? LineChip(line.category, line.id, coat) : nullptr;
    if (chip != nullptr)
      gui::graphs::PaintFlakeChip(dc, *chip, x + 3, x + 22, y, y + 15);
    else
      dc.FillSolidRect(gfx::Rect{x + 3, y, x + 22, y + 15}, kListBack);
    dc.SetBkColor(kListBack);
    // A longer name is cut at its padded width, which keeps the amount beside it and off the
    // line bar.
    dc.TextOut(x + 25, y, Format("%2d:%-27.27s %6.1fg", static_cast<int>(k) + 1, name.c_str(), line.grams));
  }
  // The rows below the last line are blanked; an empty result draws no rows at all.
  if (coat != core::kCoatFree)
    for (; row < 10; ++row) {
      const int y = 276 + 17 * row;
      dc.FillSolidRect(gfx::Rect{x + 3, y, x + 22, y + 15}, kListBack);
      dc.TextOut(x + 25, y, std::string(38, ' '));
    }
  return total;
}

// A column's total and details, or its comment.
void HRWDialog02::PaintResultDetails(gfx::Canvas& dc, int j, int r, int coat, double total) {
  const int x = kColumnLeft[j];
  const core::OutputRecord& o = core::OutputTable[r];
  if (show_comment_ == 0) {
    dc.TextOut(x + 178, 488,
               Format(std::string(Text3{"TOTAL:%6.1fg", "合計 :%6.1fg", "TOAN BO:%6.1fg"}.Current()).c_str(), total));
    const std::string* texts = core::HitDisplayRows[r];
    const std::string details[6] = {
        Format(Text3{"CAR MAKER   : %s", "カーメーカー: %s", "HANG XE HOI : %s"}.Current().data(), texts[1].c_str()),
        Format(Text3{"COLOR CODE  : %s", "カラーコード: %s", "MA MAU : %s"}.Current().data(), texts[2].c_str()),
        CoatTypeLine(coat),
        Format(Text3{"Unique Code : %s", "vor番号     : %s", "Vor : %s"}.Current().data(),
               texts[layer_view_ == 0 ? 4 : 5].c_str()),
        Format(Text3{"Model NAME  : %s", "車種        : %s", "Mau xe : %s"}.Current().data(),
               texts[kHitModelRow.Current()].c_str()),
        Format(Text3{"Person      : %s", "担当        : %s", "Cong nhan   : %s"}.Current().data(),
               ResultPersonText(o).c_str())};
    dc.SetTextColor(kListText);
    for (int d = 0; d < 6; ++d) {
      gfx::Rect box{347 + 299 * j, 507 + 20 * d, 628 + 299 * j, 527 + 20 * d};
      dc.DrawText(details[d], box, gfx::DT_LEFT | gfx::DT_SINGLELINE);
    }
  } else {
    gfx::Rect box{347 + 299 * j, 502, 628 + 299 * j, 643};
    const std::string& comment =
        core::HitDisplayRows[r][(layer_view_ == 0 ? kHitCommentRow : kHitTopCommentRow).Current()];
    dc.SelectFont(CommentFont());
    dc.SetBkMode(gfx::TRANSPARENT);
    dc.SetTextColor(kListText);
    dc.DrawText(comment, box, gfx::DT_LEFT | gfx::DT_WORDBREAK);
  }
}

// The toolbar: the count of results, the shown layer and view.
void HRWDialog02::PaintResultToolbar(gfx::Canvas& dc) {
  dc.SelectFont(ValueFont());
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(kListBack);
  dc.SetTextColor(kListText);
  // The results up to the last that holds a formula, counted as they are painted, so that a
  // calculation's results count as a search's do.
  int count = core::kOutputCount;
  while (count > 0 && !SearchCaptionLit(core::OutputTable[count - 1])) --count;
  dc.TextOut(
      1160, 13,
      Format(std::string(Text3{"SEARCH RESULT:%d", "  検索結果:%d 件", "      KET QUA:%d"}.Current()).c_str(), count));
  dc.SetBkColor(kToolbarBack);
  dc.TextOut(322, 13,
             layer_view_ == 0 ? Text3{"BASE COAT", "ベースコート", "BASE"}.Current()
                              : Text3{"TOP COAT ", "トップコート", "TOP"}.Current());
  dc.TextOut(450, 13,
             show_comment_ == 0 ? Text3{"Detail", "詳細情報", "Chi tiet"}.Current()
                                : Text3{"Comment", "コメント", "Nhan xet"}.Current());
  if (core::WorkNameInTitle != 0) dc.TextOut(590, 13, "JOB ID");
}

// The scroll bars: the column bar, then one line bar under each column.
void HRWDialog02::PaintResultScrollBars(gfx::Canvas& dc) {
  const int h_thumb = scroll_h_.IsNull() || scroll_h_.Height() <= 0 ? 0 : scroll_h_.Width() * 16 / scroll_h_.Height();
  const int v_thumb = scroll_v_.IsNull() || scroll_v_.Width() <= 0 ? 0 : scroll_v_.Height() * 16 / scroll_v_.Width();
  const ResultScrollBar h = ResultColumnBar(h_thumb), v = ResultLineBar(v_thumb);
  // The bars' tracks come back from the screen picture, which erases the old thumbs.
  const auto restore = [&](int left, int top, int right, int bottom) {
    if (ScreenImage().IsNull())
      dc.FillSolidRect(gfx::Rect{left, top, right, bottom}, gfx::RGB(80, 80, 84));
    else
      DrawScreenBlock(dc, left, top, right - left, bottom - top, left, top);
  };
  restore(h.first - h_thumb, 52, h.last + h_thumb, 68);
  if (h_thumb > 0)
    dc.StretchBlt(h.ThumbAt(first_column_), 52, h_thumb, 16, scroll_h_, 0, 0, scroll_h_.Width(), scroll_h_.Height(),
                  gfx::SRCCOPY);
  for (int j = 0; j < screen2::kResultColumns; ++j) {
    const int left = kLineBarLeft[j];
    restore(left, v.first - v_thumb, left + 16, v.last + v_thumb);
    const int r = std::min(first_column_ + j, core::kOutputCount - 1);
    if (v_thumb > 0)
      dc.StretchBlt(left, v.ThumbAt(line_scroll_[static_cast<std::size_t>(r)]), 16, v_thumb, scroll_v_, 0, 0,
                    scroll_v_.Width(), scroll_v_.Height(), gfx::SRCCOPY);
  }
}

void HRWDialog02::SelectResultColumn(int column) {
  const int r = first_column_ + column;
  if (r < 0 || r >= core::kOutputCount || r == selected_) return;
  const core::HistoryRecord& h0 = core::HistoryTable[0];
  // The refusals speak the edition's three languages; any other refuses without a word.
  const auto refuse = [](Text3 text, bool error) {
    const int l = core::CurrentLanguage;
    if (l != 0 && l != 5 && l != 12) return;
    TouchMessage(text.For(l), platform::prompt::MB_OK |
                                  (error ? platform::prompt::MB_ICONERROR : platform::prompt::MB_ICONINFORMATION));
  };
  if (h0.TrialKind == 2)
    return refuse(
        {"Actual color measure already completed.", "実績色が既に登録されています。", "Mau thuc te da duoc dang ky."},
        true);
  if (h0.TrialKind == 1)
    return refuse({"Calculationy completed.", "計算登録されています。", "Tinh toan da dc ghi lai."}, true);
  if (h0.SideInt16[0] >= 1 || h0.SideInt16[1] >= 1)
    return refuse({"Already Weighted.", "既に計量されています。", "Da co trong luong."}, true);
  const core::OutputRecord& o = core::OutputTable[r];
  if (!HasFormula(o)) return refuse({"No formulation.", "配合がありません", "Khong co cong thuc."}, false);
  // While a calculation writes the results none is taken: the one read could be half written.
  if (core_.Gate().Busy()) return;
  selected_ = r;
  core::CurrentOutput = r;
  core::HistoryTable[0].StepValue = r;
  core::AccessHistoryData(core::CurrentWork, 0, core::kHistoryWrite);
  const int w = core::CurrentWork;
  // The taken coat type also counts as chosen, which the text leaves out: the list shows it,
  // and without the mark the screen's next showing would blank the list and screen three would
  // ask for a coat type the list showed.
  TakeResultCoatType(w, r);
  std::string person = TakeResultTexts(w, r);
  // A text the field cannot hold is the work's person alone.
  if (person.size() > 31) person = FieldOf(core::WorkPersonInCharge(w), 32);
  platform::text::CopyToField(person, std::span<char>(core::WorkPersonText(w, 2), 32));
  platform::text::CopyToField(person, std::span<char>(core::WorkPersonText(w, 0), 32));
  ExchangeToControls();
  {
    const core::ScopedMeasureType first_image(1);
    core::AccessTargetData(w, core::kTargetWrite);
  }
  Invalidate(false);
}

void HRWDialog02::ToggleCoatLayerView() {
  layer_view_ = layer_view_ == 1 ? 0 : 1;
  PaintResultList();
}

void HRWDialog02::ToggleCommentView() {
  show_comment_ = show_comment_ == 0 ? 1 : 0;
  PaintResultList();
}

namespace {

int ThumbOf(const gfx::Image& image, bool horizontal) {
  if (image.IsNull()) return 0;
  if (horizontal) return image.Height() > 0 ? image.Width() * 16 / image.Height() : 0;
  return image.Width() > 0 ? image.Height() * 16 / image.Width() : 0;
}

}  // namespace

void HRWDialog02::OnLButtonDown(unsigned, ui::Point pt) {
  drag_ = -1;
  const ResultScrollBar h = ResultColumnBar(ThumbOf(scroll_h_, true)), v = ResultLineBar(ThumbOf(scroll_v_, false));
  if (pt.x >= 347 && pt.x <= 1225 && pt.y >= 52 && pt.y <= 68 && (pt.x < h.first || pt.x > h.last)) {
    press_timer_ = 2;
    press_ = pt;
    SetTimer(press_timer_, 200);
    return;
  }
  for (int j = 0; j < screen2::kResultColumns; ++j) {
    const int left = kLineBarPressLeft[j];
    if (pt.x >= left && pt.x <= left + 16 && pt.y >= 267 && pt.y <= 484 && (pt.y < v.first || pt.y > v.last)) {
      press_timer_ = 3 + static_cast<std::uintptr_t>(j);
      press_ = pt;
      SetTimer(press_timer_, 200);
      return;
    }
  }
  // A drag starts with the press on a thumb: the platform has no drag detection that waits for
  // the pointer to move, and a press that never moves changes nothing before the release.
  const int hx = h.ThumbAt(first_column_);
  if (pt.x > hx && pt.x < hx + h.thumb && pt.y > 52 && pt.y < 68) {
    drag_ = 99;
    return;
  }
  for (int j = 0; j < screen2::kResultColumns; ++j) {
    const int r = first_column_ + j;
    const int t = v.ThumbAt(line_scroll_[static_cast<std::size_t>(std::min(r, core::kOutputCount - 1))]);
    if (pt.x > kLineBarLeft[j] && pt.x < kLineBarLeft[j] + 16 && pt.y > t && pt.y < t + v.thumb) {
      if (r < core::kOutputCount) drag_ = r;
      return;
    }
  }
}

void HRWDialog02::OnMouseMove(unsigned, ui::Point pt) {
  if (drag_ == -1) return;
  if (drag_ == 99)
    first_column_ = ResultColumnBar(ThumbOf(scroll_h_, true)).PositionAt(pt.x);
  else
    line_scroll_[static_cast<std::size_t>(drag_)] = ResultLineBar(ThumbOf(scroll_v_, false)).PositionAt(pt.y);
  PaintResultList();
}

void HRWDialog02::OnTimer(std::uintptr_t id) {
  if (id == 2) {
    const int p = ResultColumnBar(ThumbOf(scroll_h_, true)).Step(press_.x, first_column_);
    if (p != first_column_) {
      first_column_ = p;
      PaintResultList();
    }
  } else if (id >= 3 && id <= 5) {
    const int r = std::min(first_column_ + static_cast<int>(id) - 3, core::kOutputCount - 1);
    int& scroll = line_scroll_[static_cast<std::size_t>(r)];
    const int p = ResultLineBar(ThumbOf(scroll_v_, false)).Step(press_.y, scroll);
    if (p != scroll) {
      scroll = p;
      PaintResultList();
    }
  }
}

}  // namespace app::touch
