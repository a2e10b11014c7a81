/*
 * Builds and paints one panel of the list: formula lines with totals, notes, a match indicator and
 * flake images. CommandFilePanel turns the core tables into a QdPanel, a description made of
 * positioned texts and marks, without touching a window. PaintCommandFilePanel asks for that
 * description, draws it and adds the swatches and flake images from the tables. Both read the
 * current work, the history mode and the tables as globals, so these have to stay unchanged while
 * a panel is painted. An entry that can't be shown comes back with drawn false, and nothing is
 * painted for it.
 */
#include "gui/candidates/command_file_panels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/colour/cielab.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/candidate_words.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "database/exchange/formula_csv_export.h"
#include "engine/recipe/match_grades.h"
#include "gui/candidates/candidate_list.h"
#include "gui/candidates/match_indicators.h"
#include "gui/graphs/flake_painters.h"
#include "gui/panels/formula_list_panel.h"
#include "platform/text/text.h"

namespace gui::candidates {

namespace gfx = platform::gfx;
using platform::text::Format;
using platform::text::FromField;

namespace {

// The bar's fade in PaintCommandFilePanel has these three numbers written out as 39, 37 and 40, so
// both places must change together.
constexpr gfx::Color kPanel = gfx::RGB(39, 37, 40);
constexpr gfx::Color kLine = gfx::RGB(80, 200, 200);
constexpr gfx::Color kTop = gfx::RGB(200, 200, 80);
constexpr gfx::Color kTotal = gfx::RGB(55, 210, 55);
constexpr gfx::Color kInfo = gfx::RGB(150, 150, 150);
// Shadow texts are added just before the bright ones and lie 2 pixels right and down; the order of
// the lines keeps the bright text on top.
constexpr gfx::Color kShadow = gfx::RGB(50, 50, 50);
constexpr gfx::Color kBright = gfx::RGB(240, 240, 240);

// Apart from first, these are format strings. A translation must keep the conversion of its
// column, an integer for candidate and correction, a floating value for total and a string for the
// rest, or Format would read the wrong kind of argument.
struct LanguageTexts {
  const char *candidate, *first, *correction, *total, *maker, *colour, *cb, *notes;
};
constexpr LanguageTexts kTexts[5] = {
    {"FORMULATION : %02d", "HISTORY    :F", "HISTORY    :C%d", "    Total %6.1f(G)", "  CAR MAKER:%s", " COLOR CODE:%s",
     "    CB CODE:%s", "      NOTES:%s"},
    {"    FORMULA : %02d", "STORIA     :F", "STORIA     :C%d", "   Totale %6.1f(G)", "  PROD.AUTO:%s", "COD. COLORE:%s",
     "    CB COD.:%s", "       NOTE:%s"},
    {"    FORMULE : %02d", "HISTOIRE   :F", "HISTOIRE   :C%d", "    Total %6.1f(G)", "CONSTR.AUT.:%s", " CODE COUL.:%s",
     "    CB COD.:%s", "      NOTES:%s"},
    {"   KANDIDAT : %02d", "HISTORIE   :F", "HISTORIE   :C%d", "    Summe %6.1f(G)", " PKW-HERST.:%s", "   FARBCODE:%s",
     "    CB COD.:%s", "    ANMERK.:%s"},
    {"FORMULACION : %02d", "HISTORIE   :F", "HISTORIE   :C%d", "    Total %6.1f(G)", "FABRIC.AUT.:%s", "CODIGO COL.:%s",
     "    CB COD.:%s", "      NOTES:%s"},
};

const LanguageTexts& Texts() {
  const int l = core::CurrentLanguage;
  // A language outside 0 to 4 falls back to the first row, the English texts.
  return kTexts[l >= 0 && l <= 4 ? l : 0];
}

// The amount a panel shows for slot s: the stored one, or in history mode a difference.
double ShownAmount(bool history, int e, int s) {
  if (!history) return core::OutputTable[e].Formula.Amounts[s];
  const double own = core::HistoryTable[e].Formula.Amounts[s];
  // Only entries 0 to 2 have a mode; later steps show their own amounts.
  const int m = e < 3 ? core::CandidatePanelMode[e] : 0;
  // Mode 1 subtracts the step before, so step 0, which has none, is left out. With 12.5 in step 2
  // and 10.0 in step 1 the result is 2.5, which Lines prints as 25.0.
  if ((e == 1 || e == 2) && m == 1) return own - core::HistoryTable[e - 1].Formula.Amounts[s];
  // Mode 2 subtracts the output the work is based on. If CurrentOutput is no valid index, the
  // step's own amount is shown instead.
  if ((e == 1 || e == 2) && m == 2 && core::CurrentOutput >= 0 && core::CurrentOutput < core::kOutputCount)
    return own - core::OutputTable[core::CurrentOutput].Formula.Amounts[s];
  return own;
}

std::string Cut(const std::string& s, std::size_t from, std::size_t bytes) {
  // Besides giving an empty piece for short text, this keeps substr from throwing on a start
  // beyond the end. Both cuts go through FitOnBoundary, so a second piece cut at 16 starts where
  // the first one was ended.
  if (from >= s.size()) return {};
  const std::string rest = s.substr(platform::text::FitOnBoundary(s, from));
  return rest.substr(0, platform::text::FitOnBoundary(rest, bytes));
}

// Colorant lines of `slots` from `row` on at `pitch`, numbered from 1; the sum of their amounts.
double Lines(QdPanel& p, bool history, int e, const core::LayerSlotList& slots, int& row, int pitch, int numbered_from,
             gfx::Color colour) {
  const core::GroupedFormula& f = history ? core::HistoryTable[e].Formula : core::OutputTable[e].Formula;
  double sum = 0;
  for (int s : slots) {
    const int id = f.Ids[s], category = CategoryOfSlot(s);
    // An empty slot takes neither a row nor a number, so the lines stay closed up.
    if (id == -1) continue;
    const double a = ShownAmount(history, e, s);
    const std::string name = ValidColorant(category, id) ? panels::FormulaColorantName(category, id) : "";
    // Amounts are printed times ten, while the returned sum stays unscaled and is multiplied by
    // the caller. The number is relative: row 13 with numbered_from 12 prints 01.
    QdLine line{29, pitch * row, colour, Format("%02d:%6s %6.1f(G)", row - numbered_from, name.c_str(), a * 10.0)};
    // Only a valid colorant gets the swatch fields; otherwise category stays negative and the
    // painter skips the swatch. The line still takes a row and its amount still counts in the sum.
    if (ValidColorant(category, id)) line.category = category, line.id = id, line.row = row, line.pitch = pitch;
    p.lines.push_back(line);
    sum += a;
    ++row;
  }
  return sum;
}

}  // namespace

// Matches the name against the same array the dialog loads from, so the result can index its
// ratings. An unknown name gives -1, and the painter then draws no picture.
int RatingPictureIndex(const char* file) {
  for (int i = 0; i < 4; ++i)
    if (std::strcmp(kRatingPictures[i], file) == 0) return i;
  return -1;
}

QdPanel CommandFilePanel(int e) {
  QdPanel p;
  const bool history = CandidateListBase::HistoryMode();
  if (e < 0 || e >= (history ? core::kHistorySteps : core::kOutputCount)) return p;
  const int w = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  const core::WorkRecord& work = core::WorkTable[w];
  // In history mode all steps share the work's coat type; a candidate carries its own, which can
  // differ from one entry to the next.
  const int coat = history ? work.CoatType : core::OutputTable[e].OutputMark1;
  if (!core::IsGroupedCoatType(coat)) return p;
  p.drawn = true;
  const bool layered = core::IsLayeredGrouped(coat);
  const LanguageTexts& t = Texts();
  // Candidates are numbered from 1. Step 0 has a title without a number, and the corrections after
  // it use their index, so step 1 reads C1.
  const std::string title = !history ? Format(t.candidate, e + 1) : e == 0 ? t.first : Format(t.correction, e);
  p.lines.push_back({15, 6, gfx::RGB(220, 220, 30), title, 0});

  if (!layered) {
    int row = 13;
    // Lines moves row past the last colorant, so the total lands directly below it. With three
    // colorants in rows 13 to 15 the total stands in row 16, at y 288.
    const double sum = Lines(p, history, e, core::GroupedLayerSlots(coat, 0), row, 18, 12, kLine);
    p.lines.push_back({29, 18 * row, kTotal, Format(t.total, sum * 10.0)});
  } else {
    int row = 16;
    const double base = Lines(p, history, e, core::GroupedLayerSlots(coat, 0), row, 15, 15, kLine);
    // The row of the base total also serves as the zero for numbering the top layer. With base
    // lines in rows 16 to 18 the total is in row 19, and the first top line, in row 20, is
    // numbered 01.
    const int base_total_row = row++;
    p.lines.push_back({29, 15 * base_total_row, kTotal, Format(t.total, base * 10.0)});
    double top = Lines(p, history, e, core::GroupedLayerSlots(coat, 1), row, 15, base_total_row, kTop);
    // The balance component fills the top layer up to 100 and never goes below zero: a top sum of
    // 62.5 gives 37.5, printed as 375.0, and a total of 1000.0. A sum of 104 gives 0 and a total
    // of 1040.0.
    const double balance = std::max(0.0, 100.0 - top);
    const int system = std::clamp<int>(core::CurrentPaintSystem, 0, 2);
    p.lines.push_back({29, 15 * row, kTop,
                       Format("%02d:%6s %6.1f(G)", row - base_total_row,
                              std::string(database::kBalanceComponentCodes[system]).c_str(), balance * 10.0)});
    top += balance;
    ++row;
    p.lines.push_back({29, 15 * row, kTotal, Format(t.total, top * 10.0)});
  }

  const int style = core::CurrentIndicator;
  if (!history) {
    const core::OutputRecord& o = core::OutputTable[e];
    const std::string notes = FromField(o.Comment);
    // A single-layer candidate leaves these lines out in style 2, because the difference tables
    // take the same space. Rows 41 to 45 give y 456 to 500.
    if (!layered && style != 2) {
      const std::string texts[5] = {
          Format(t.maker, FromField(o.HeaderText1).c_str()), Format(t.colour, FromField(o.HeaderText3).c_str()),
          Format(t.cb, FromField(o.HeaderText4).c_str()), Format(t.notes, Cut(notes, 0, 16).c_str()),
          Format("            %s", Cut(notes, 16, 16).c_str())};
      for (int r = 41; r <= 45; ++r) p.lines.push_back({0, 11 * r + 5, kInfo, texts[r - 41], 2});
    } else if (layered) {
      // The layered panel has one line less, so only the first piece of the notes is shown, and
      // the lines begin at y 473.
      const std::string texts[4] = {
          Format(t.maker, FromField(o.HeaderText1).c_str()), Format(t.colour, FromField(o.HeaderText3).c_str()),
          Format(t.cb, FromField(o.HeaderText4).c_str()), Format(t.notes, Cut(notes, 0, 16).c_str())};
      for (int r = 43; r <= 46; ++r) p.lines.push_back({0, 11 * r, kInfo, texts[r - 43], 2});
    }
  }
  if (!layered && (history || style == 2)) {
    // The labels are all 14 characters long, so each covers the same width when drawn opaque. A
    // mode outside 0 to 2 shows the blank one.
    static const char* const kLabels[3] = {"              ", "Delta Previous", " Delta Search "};
    const int m = e < 3 ? core::CandidatePanelMode[e] : 0;
    // Written before the swatches: opaque, from the panel's shifted origin like the lines.
    p.lines.push_back({115, 467, gfx::RGB(150, 200, 150), kLabels[m >= 0 && m <= 2 ? m : 0], 2});
  }

  // The colour values against the work's target.
  const bool from_steps = core::CurrentHistoryStep != -1;
  // This follows CurrentHistoryStep, not the list's mode, so e may be an index that was only
  // checked against the outputs; the limit keeps it inside HistoryTable.
  const core::AngleSpectra& source = from_steps ? core::HistoryTable[std::min(e, core::kHistorySteps - 1)].TrialSpectra
                                                : core::OutputTable[e].PredictedSpectra;
  const double(&block)[10][4] = from_steps ? core::HistoryTable[std::min(e, core::kHistorySteps - 1)].ColourValues
                                           : core::OutputTable[e].ColourValues;
  // present is 1 if target and entry both have spectra, judged by their first value, 0 if one is
  // missing, and -1 if no rating may be shown at all.
  int present = work.TargetSpectra[0][0] != 0.0 && source[0][0] != 0.0 ? 1 : 0;
  // A step measured after a search result shows no rating, whatever its spectra.
  if (from_steps && (e == 1 || e == 2) && core::HistoryTable[e - 1].TrialKind == 2 &&
      core::HistoryTable[e].TrialKind == 1)
    present = -1;
  double delta_e[10] = {};
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  // Column 3 of each geometry holds its colour difference. Geometries beyond the count stay 0, and
  // the clamp keeps the loop inside the ten rows.
  for (int g = 0; g < geometries; ++g) delta_e[g] = block[g][3];

  if (style == 0 && present != -1) {
    // Without spectra the first picture is used. A rating whose file is not in the list gives -1,
    // which draws nothing.
    p.picture = present == 1 ? RatingPictureIndex(TrafficLightPicture(TrafficLightRating(delta_e, work.CoatType))) : 0;
    p.picture_at = {95, layered ? 422 : 407};
  } else if (style == 1 && present != -1) {
    p.bar = true;
    if (present == 1) {
      // The display has a floor of 60: a match of 45 percent is shown as 60% and also gets the bar
      // colour for 60.
      const double percent = std::max(60.0, engine::MatchPercent(delta_e, work.CoatType));
      p.bar_colour = PercentBarColour(percent), p.bar_strips = 28, p.bar_left = 130;
      p.lines.push_back({82, 432, kShadow, Format("%3.0f%%", percent), 0, true});
      p.lines.push_back({80, 430, kBright, Format("%3.0f%%", percent), 0, true});
    } else {
      p.bar_colour = gfx::RGB(180, 180, 180), p.bar_strips = 30, p.bar_left = 100;
      p.lines.push_back({82, 432, kShadow, "---%", 0, true});
      p.lines.push_back({80, 430, kBright, "---%", 0, true});
    }
  } else if (style == 2 && !layered) {
    core::ColourTriple target_lab[5] = {}, entry_lab[5] = {};
    // The table has rows for the geometries at indexes 0, 2 and 4, labelled 15, 45 and 105; the
    // other entries of the two arrays stay zero and are not used.
    for (int g : {0, 2, 4}) {
      core::ColourTriple xyz;
      core::SpectrumToXYZ(work.TargetSpectra[g], xyz, 99, 99);
      core::XYZToLab(xyz, target_lab[g], 99, 99);
      core::SpectrumToXYZ(source[g], xyz, 99, 99);
      core::XYZToLab(xyz, entry_lab[g], 99, 99);
    }
    p.lines.push_back({3, 433, gfx::RGB(160, 160, 160), "       DL*     Da*    Db*    DE*", 3, true});
    const char* const kRows[3] = {" 15: %6.2f  %6.2f  %6.2f ", " 45: %6.2f  %6.2f  %6.2f ",
                                  "105: %6.2f  %6.2f  %6.2f "};
    const int geometry[3] = {0, 2, 4};
    for (int i = 0; i < 3; ++i) {
      const int g = geometry[i];
      // Differences are entry minus target, so a positive first value means the entry is lighter
      // than the target.
      const double dl = entry_lab[g][0] - target_lab[g][0], da = entry_lab[g][1] - target_lab[g][1],
                   db = entry_lab[g][2] - target_lab[g][2];
      p.lines.push_back({3, 444 + 11 * i, gfx::RGB(160, 160, 160), Format(kRows[i], dl, da, db), 3, true});
      // The total is worked out here from the three differences rather than taken from
      // ColourValues: 1, 2 and 2 give 3.00.
      p.lines.push_back({172, 444 + 11 * i, gfx::RGB(200, 200, 150),
                         Format(" %5.2f ", std::sqrt(dl * dl + da * da + db * db)), 3, true});
    }
    const float* tv =
        from_steps ? core::HistoryTable[std::min(e, 9)].TextureValues : core::OutputTable[e].TextureValues;
    // A zero in this one value stands for a missing texture measurement. The message then takes
    // the place of the first table row, at y 491.
    if (tv[core::kTextureSg15] == 0.0f) {
      p.lines.push_back({3, 491, gfx::RGB(200, 150, 150), "         No Data", 3, true});
    } else {
      const float* wt = work.TextureValues;
      p.lines.push_back({3, 480, gfx::RGB(150, 150, 200), "       DSg     DSa    DSi", 3, true});
      // Two rows, for 15 and 45, at y 491 and 502, again entry minus target.
      for (int a = 0; a < 2; ++a) {
        const int sg = a == 0 ? core::kTextureSg15 : core::kTextureSg45;
        const int sa = a == 0 ? core::kTextureSa15 : core::kTextureSa45;
        const int si = a == 0 ? core::kTextureSi15 : core::kTextureSi45;
        p.lines.push_back({3, 491 + 11 * a, gfx::RGB(150, 150, 200),
                           Format(a == 0 ? " 15: %6.2f  %6.2f  %6.2f " : " 45: %6.2f  %6.2f  %6.2f ", tv[sg] - wt[sg],
                                  tv[sa] - wt[sa], tv[si] - wt[si]),
                           3, true});
      }
    }
  }
  // The class letter belongs to candidates only. A single-layer panel in style 2 leaves it out,
  // since the difference table begins at the same height.
  if (!history && (layered || style != 2)) {
    const char* letter = SparkleClass(core::OutputTable[e].TextureValues[core::kTextureSi15],
                                      layered ? SparkleScale::kFive : SparkleScale::kFour);
    p.lines.push_back({32, 432, kShadow, letter, 0, true});
    p.lines.push_back({30, 430, kBright, letter, 0, true});
  }
  return p;
}

void PaintCommandFilePanel(platform::ui::Window window, int e, const gfx::Image (&ratings)[4]) {
  const QdPanel p = CommandFilePanel(e);
  if (!p.drawn) return;  // the panel keeps what was drawn under it
  const gfx::Rect client = window.GetClientRect();
  const bool history = CandidateListBase::HistoryMode();
  const int w = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  {
    // The canvas lives only inside this block, so it is released before the flake images are
    // painted through the window itself.
    platform::ui::ClientDC dc(window);
    dc.FillSolidRect({client.left - 1, client.top - 1, client.right + 1, client.bottom + 1}, kPanel);
    // Two percent of the width, cut to whole pixels: a client area 236 wide gives 4.
    const int shift = static_cast<int>(0.02 * client.right);
    dc.SetBkColor(kPanel);
    // Only a panel of a grouped type has strips, so its own coat type tells whether it is layered.
    const bool solid = core::IsSolid(core::WorkTable[w].CoatType);
    const bool layered =
        core::IsLayeredGrouped(!history ? core::OutputTable[e].OutputMark1 : core::WorkTable[w].CoatType);
    // Created at the first paint and kept for later ones. The order is that of QdLine::font, which
    // is clamped to it when a line is drawn.
    static const gfx::Font kFonts[4] = {
        gfx::Font::Create(12, 12, 0, 0, gfx::FW_NORMAL, false, false, false, 128, "MS Gothic"),
        gfx::Font::Create(12, 10, 0, 0, gfx::FW_NORMAL, false, false, false, 128, "MS Gothic"),
        gfx::Font::Create(10, 8, 0, 0, gfx::FW_NORMAL, false, false, false, 128, "MS Gothic"),
        gfx::Font::Create(12, 0, 0, 0, gfx::FW_NORMAL, false, false, false, 0, "MS Gothic")};
    // Called twice, once for each kind of text. The origin is set for each line, because opaque
    // lines use the shifted one and transparent lines the panel's own.
    auto texts = [&](bool transparent) {
      for (const QdLine& l : p.lines) {
        if (l.transparent != transparent) continue;
        dc.SetViewportOrg(l.transparent ? 0 : shift, 0);
        dc.SelectFont(kFonts[std::clamp(l.font, 0, 3)]);
        dc.SetBkMode(l.transparent ? gfx::TRANSPARENT : gfx::OPAQUE);
        dc.SetTextColor(l.colour);
        dc.TextOut(l.x, l.y, l.text);
      }
    };
    // The opaque texts first, then the swatches over them, then the indicator texts.
    texts(false);
    dc.SetViewportOrg(shift, 0);
    for (const QdLine& l : p.lines) {
      if (l.category < 0) continue;
      const core::AngleSpectra& set = panels::FormulaStripSet(l.category, l.id, solid && !layered);
      // Row and pitch are those of the text line, which keeps the swatch level with its colorant.
      // At most five geometries are drawn.
      panels::PaintFormulaStrip(
          dc, &set, l.row,
          {static_cast<double>(l.pitch), 5, 25, 0, std::clamp(core::MeasureConditions.GeometryCount, 0, 5), kPanel});
    }
    texts(true);
    dc.SetViewportOrg(0, 0);
    if (p.picture >= 0 && !ratings[p.picture].IsNull()) {
      const gfx::Image& image = ratings[p.picture];
      dc.BitBlt(p.picture_at.x, p.picture_at.y, image.Width(), image.Height(), image, 0, 0, gfx::SRCCOPY);
    }
    if (p.bar) {
      const int r = gfx::GetRValue(p.bar_colour), g = gfx::GetGValue(p.bar_colour), b = gfx::GetBValue(p.bar_colour);
      // Each strip is one pixel high and starts one pixel further left than the one above, so the
      // bar slants. Its colour starts at the panel colour and gains a fiftieth of the way per
      // strip: a red part of 180 is 39 at k 0 and 109 at k 25.
      for (int k = 0; k < p.bar_strips; ++k)
        dc.FillSolidRect({p.bar_left - k, 425 + k, 200 - k, 426 + k},
                         gfx::RGB((r - 39) * k / 50 + 39, (g - 37) * k / 50 + 37, (b - 40) * k / 50 + 40));
      // The bar lies under the percentage text: draw the text again over it.
      dc.SetBkMode(gfx::TRANSPARENT);
      dc.SelectFont(kFonts[0]);
      // The positions 80 and 82 pick out the percentage and its shadow; the class letter uses the
      // same font but stands at 30 and 32.
      for (const QdLine& l : p.lines)
        if (l.font == 0 && l.transparent && (l.x == 80 || l.x == 82))
          dc.SetTextColor(l.colour), dc.TextOut(l.x, l.y, l.text);
    }
  }
  const core::AngleSpectra& target = core::WorkTable[w].TargetSpectra;
  const core::AngleSpectra& entry =
      history ? core::HistoryTable[std::min(e, 9)].TrialSpectra : core::OutputTable[e].PredictedSpectra;
  // On a scale 800 wide the target takes the left half and the entry the right half, side by side
  // for comparison. They come after the panel fill, which would otherwise cover them.
  graphs::FlakeImageLayout layout{client, 800, 800, 0, 0.0f, 1.0f, 0, 400, 450, 765, 600};
  if (target[0][0] != 0.0) graphs::PaintFlakeImage(window, layout, target, {}, 0, 0);
  layout.x_left = 400, layout.x_right = 800;
  // As with the target, a zero first value means there are no spectra, and that half keeps the
  // panel colour.
  if (entry[0][0] != 0.0) graphs::PaintFlakeImage(window, layout, entry, {}, 0, 0);
}

}  // namespace gui::candidates
