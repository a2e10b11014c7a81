/*
 * Draws one panel's comparison band and works out the figures behind it. PaintDifferenceArea is
 * the way in: it leaves at once for an entry without a spectrum, then picks the painter by the
 * shared DifferenceViewMode. The painters fetch the entry through EntrySpectra, which reads the
 * history or the output table according to the list's mode and falls back to zeros. A first value
 * of 0.0 therefore serves throughout as the mark for no data. The table view is built as text
 * lines first, and PaintTable relies on their order for colour and spacing.
 */
#include "gui/candidates/weighing_difference_area.h"

#include <algorithm>
#include <span>
#include <vector>

#include "core/colour/delta_e.h"
#include "core/colour/metamerism.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/candidate_targets.h"
#include "core/data/state/candidate_words.h"
#include "core/data/state/dialog_words.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "database/store/control_state.h"
#include "gui/graphs/flake_painters.h"
#include "instruments/model_traits.h"
#include "platform/fs/fs.h"
#include "platform/gfx/image.h"
#include "platform/text/text.h"

namespace gui::candidates {
namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

const core::AngleSpectra kNoSpectra{};
const float kNoTexture[10] = {};

bool History() { return core::CandidateDialogMode == 1; }

// An index out of range yields kNoSpectra, whose first value is 0.0, so callers need only the one
// test on [0][0].
const core::AngleSpectra& EntrySpectra(int e) {
  if (History()) return e >= 0 && e < core::kHistorySteps ? core::HistoryTable[e].TrialSpectra : kNoSpectra;
  return e >= 0 && e < core::kOutputCount ? core::OutputTable[e].PredictedSpectra : kNoSpectra;
}

const float* EntryTexture(int e) {
  if (History()) return e >= 0 && e < core::kHistorySteps ? core::HistoryTable[e].TextureValues : kNoTexture;
  return e >= 0 && e < core::kOutputCount ? core::OutputTable[e].TextureValues : kNoTexture;
}

// Clamped, so a current work of -1 reads record 0 instead of memory before the table.
core::WorkRecord& Work() { return core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)]; }

// The tri-effect instruments and the BYK mac i (not its MA68 compatible mode).
bool TextureInstrument() {
  const int m = core::CurrentInstrumentModel;
  return instruments::IsTriEffect(m) || instruments::IsBykMacI(m);
}

int Bands() { return std::clamp(core::MeasureConditions.BandCount, 0, 31); }

// Sets a logical space of wx by wy over the whole client area, with the origin at the fractions
// fx, fy. The negative vertical extent makes y grow upwards: with wy 800 and fy 1.0, y = 0 is the
// bottom edge and 800 the top. The mapping mode has to come first, since extents take effect only
// in a scalable mode.
void Mapping(gfx::Canvas& dc, gfx::Size client, int wx, int wy, double fx, double fy) {
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(wx, wy);
  dc.SetViewportExt(client.cx, -client.cy);
  dc.SetViewportOrg(static_cast<int>(client.cx * fx), static_cast<int>(client.cy * fy));
}

// MS Gothic has a fixed pitch, which keeps the space-padded columns of the table lines under their
// headers.
gfx::Font Gothic(int height) {
  return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

void Segment(gfx::Canvas& dc, int x0, int y0, int x1, int y1) {
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}

// The centre 124 x 64 of a sample picture, 444 pixels above the panel's bottom edge.
void PaintPictureCut(gfx::Canvas& dc, gfx::Size client, const std::string& path, int x) {
  // The position is in device pixels, so the canvas passed in must not have been through Mapping.
  // An empty path or a picture that fails to load draws nothing.
  gfx::Image picture;
  if (path.empty() || !picture.Load(platform::fs::HostPath(path))) return;
  dc.BitBlt(x, client.cy - 444, 124, 64, picture, (picture.Width() - 124) / 2, (picture.Height() - 64) / 2,
            gfx::SRCCOPY);
}

void PaintAppearance(platform::ui::Window panel, gfx::Size client, int e) {
  // A history step names no database entry, so the history list keeps the work's own target.
  const bool edit = database::UserDbEditMode == 1 && !History();
  // In the database edit mode each candidate brings its own target; an index out of range falls
  // back to the work's.
  const core::AngleSpectra& target =
      edit && e >= 0 && e < core::kOutputCount ? core::CandidateTargetSpectra[e] : Work().TargetSpectra;
  const core::AngleSpectra& entry = EntrySpectra(e);
  const int y0 = instruments::IsTriEffect(core::CurrentInstrumentModel) ? 622 : 550, y1 = 765;
  const gfx::Rect rect{0, 0, client.cx, client.cy};
  const core::AngleSpectra* halves[2] = {&target, &entry};
  for (int h = 0; h < 2; ++h) {
    // The target takes logical x 0 to 400 and the entry 400 to 800, so the halves meet without a
    // gap.
    const int x0 = 400 * h, x1 = 400 * h + 400;
    // Only the target can be empty here, because PaintDifferenceArea has already turned away an
    // empty entry. Its half becomes a plain dark field in the same 800 by 800 space that the strip
    // layout below uses.
    if ((*halves[h])[0][0] == 0.0) {
      auto dc = panel.GetDC();
      if (!dc) return;
      Mapping(*dc, client, 800, 800, 0.0, 1.0);
      dc->FillSolidRect(gfx::Rect{x0, y0, x1, y1}, gfx::RGB(39, 37, 40));
      continue;
    }
    const graphs::FlakeImageLayout layout = graphs::FlakeStripLayout(rect, 800, 800, 0.0f, 1.0f, x0, x1, y0, y1, 600);
    graphs::PaintFlakeImage(panel, layout, std::span<const core::Spectrum31>(*halves[h]), {}, 0, 0);
  }
  if (!TextureInstrument()) return;
  // A fresh canvas in device pixels, taken after the strips so that the picture cuts lie on top
  // wherever they meet. The second cut starts at 124, the width of the first.
  auto dc = panel.GetDC();
  if (!dc) return;
  PaintPictureCut(*dc, client, core::BuildSampleImagePath(core::kImageSourceWork, 0, core::CurrentWork, 0, 0, 0), 0);
  PaintPictureCut(*dc, client,
                  core::BuildSampleImagePath(core::kImageSourceWork, History() ? 2 : 1, core::CurrentWork, e, 0, 0),
                  124);
}

void PaintCurves(gfx::Canvas& dc, gfx::Size client, int e) {
  const core::AngleSpectra& target = Work().TargetSpectra;
  const core::AngleSpectra& entry = EntrySpectra(e);
  dc.SelectFont(Gothic(70));
  // The graph frame is 300 by 1000 units. Its 1000 units take about 26 % of the height (1000 /
  // 3820), upwards from the point 33 % down.
  Mapping(dc, client, 340, 3820, 0.05, 0.33);
  dc.SelectPen({gfx::PS_SOLID, 1, gfx::RGB(50, 50, 200)});
  for (int i = 1; i <= 14; ++i) Segment(dc, 20 * i, 0, 20 * i, 1000);
  for (int i = 1; i <= 9; ++i) Segment(dc, 0, 100 * i, 300, 100 * i);
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = Bands();
  // Leaves out geometries 0, 2 and 4: with six geometries, 1, 3 and 5 are drawn.
  auto drawn = [](int g) { return g >= 1 && g != 2 && g != 4; };
  // The scale follows the target alone, so an entry that reflects much more can run above the
  // frame. A target peak of 0.42 gives m = 42 and a full scale of 50, which puts the peak at about
  // 840 of 1000.
  double m = 0.0;
  for (int g = 0; g < geometries; ++g)
    if (drawn(g))
      for (int b = 0; b < bands; ++b) m = std::max(m, target[g][b] * 100.0);
  const double s = DifferenceAreaScale(m);
  const core::AngleSpectra* curves[2] = {&target, &entry};
  constexpr gfx::Color kPens[2] = {gfx::RGB(50, 250, 10), gfx::RGB(220, 220, 0)};
  for (int c = 0; c < 2; ++c) {
    dc.SelectPen({gfx::PS_SOLID, 1, kPens[c]});
    for (int g = 0; g < geometries; ++g) {
      if (!drawn(g)) continue;
      // Each segment joins two neighbouring bands, so fewer than two bands draw nothing. With 31
      // bands the last point is at x = 300, the frame's right edge.
      for (int b = 0; b + 1 < bands; ++b)
        Segment(dc, 10 * b, static_cast<int>((*curves[c])[g][b] * 100000 / s), 10 * (b + 1),
                static_cast<int>((*curves[c])[g][b + 1] * 100000 / s));
    }
  }
  // The frame comes after the grid and the curves so that they do not cover it.
  dc.SelectPen({gfx::PS_SOLID, 1, gfx::RGB(0, 255, 255)});
  const gfx::Point frame[5] = {{0, 0}, {0, 1000}, {300, 1000}, {300, 0}, {0, 0}};
  dc.Polyline(frame);
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetTextColor(gfx::RGB(255, 0, 0));
  // Text hangs down from its y, so with a font height of 70 it spans 1090 to 1020 and clears the
  // frame's top at 1000.
  dc.TextOut(0, 1090, Format("SCALE:%4.1f", s));
}

void PaintTable(gfx::Canvas& dc, gfx::Size client, int e) {
  const std::vector<std::string> lines = DifferenceAreaTable(e);
  if (lines.empty()) return;
  dc.SelectFont(Gothic(88));
  Mapping(dc, client, 350, 3850, 0.03, 0.33);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  // Line groups: colour header and three geometries, the texture header and two angles on
  // the texture instruments, the metamerism header and its line.
  const bool texture = TextureInstrument();
  // Lines are 100 units apart with 50 more before each new group. With texture lines the groups
  // start at 1000, 550 and 200; without them at 1000 and 550.
  int y = 1000;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool texture_block = texture && i >= 4 && i < 7;
    // These indices mirror the order in which DifferenceAreaTable pushes its lines: four for
    // colour, three for texture if present, two for metamerism. Change both together.
    const bool mi_block = i >= (texture ? 7u : 4u);
    if (i == 4 || (texture && i == 7)) y -= 50;
    dc.SetTextColor(mi_block        ? gfx::RGB(240, 240, 180)
                    : texture_block ? gfx::RGB(180, 180, 240)
                                    : gfx::RGB(240, 240, 240));
    dc.TextOut(0, y, lines[i]);
    y -= 100;
  }
}

}  // namespace

double DifferenceAreaScale(double m) {
  static constexpr double kSteps[13] = {0, 10, 20, 30, 40, 50, 80, 100, 120, 150, 200, 250, 300};
  // Open below and closed above: 50 stays at 50, while 50.1 goes to 80. Zero matches no interval
  // and so ends at 300. The loop stops at 11 because it reads kSteps[k + 1].
  for (int k = 0; k < 12; ++k)
    if (kSteps[k] < m && m <= kSteps[k + 1]) return kSteps[k + 1];
  return 300.0;
}

std::vector<std::string> DifferenceAreaTable(int e) {
  std::vector<std::string> lines;
  const core::AngleSpectra& entry = EntrySpectra(e);
  if (entry[0][0] == 0.0) return lines;
  const core::AngleSpectra& target = Work().TargetSpectra;
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  // Zeroed because the rows below read geometries 1, 3 and 5 whatever the count: with four
  // geometries the [105] row shows 0.00.
  core::ColourTriple t[10] = {}, s[10] = {};
  double de[10] = {}, mi[10] = {};
  for (int g = 0; g < geometries; ++g) {
    t[g] = core::SpectrumToLab(target[g]);
    s[g] = core::SpectrumToLab(entry[g]);
    de[g] = core::DeltaEab(s[g], t[g]);
    mi[g] = core::MetamerismIndexPair(0, target[g].data(), entry[g].data());
  }
  lines.push_back("       ⊿L*    ⊿a*    ⊿b*    ⊿E*");
  constexpr int kRows[3] = {1, 3, 5};
  constexpr const char* kLabels[3] = {"[ 15]", "[ 45]", "[105]"};
  for (int r = 0; r < 3; ++r) {
    const int g = kRows[r];
    // The differences are entry minus target, so a positive first figure means the entry is
    // lighter.
    lines.push_back(Format("%s %6.2f  %6.2f  %6.2f  %6.2f", kLabels[r], s[g][0] - t[g][0], s[g][1] - t[g][1],
                           s[g][2] - t[g][2], de[g]));
  }
  // Uses the same test as PaintTable, which counts on these three lines being there exactly when
  // it holds.
  if (TextureInstrument()) {
    const float* ts = Work().TextureValues;
    const float* es = EntryTexture(e);
    auto d = [&](int k) { return static_cast<double>(es[k] - ts[k]); };
    lines.push_back("       ⊿Si    ⊿Sa            ⊿SG");
    lines.push_back(Format("[ 15] %6.2f  %6.2f          %6.2f", d(core::kTextureSi15), d(core::kTextureSa15),
                           d(core::kTextureSg15)));
    lines.push_back(Format("[ 45] %6.2f  %6.2f          %6.2f", d(core::kTextureSi45), d(core::kTextureSa45),
                           d(core::kTextureSg45)));
  }
  lines.push_back("       [ 15]   [ 45]   [105]");
  lines.push_back(Format("[ MI] %6.2f  %6.2f  %6.2f", mi[1], mi[3], mi[5]));
  return lines;
}

void PaintDifferenceArea(platform::ui::Window panel, int e) {
  if (EntrySpectra(e)[0][0] == 0.0) return;
  const gfx::Rect r = panel.GetClientRect();
  const gfx::Size client{r.Width(), r.Height()};
  // The appearance view is handed the window rather than a canvas, because PaintFlakeImage draws
  // on the window itself; the other two views share one canvas. A mode other than 0, 1 or 2 draws
  // nothing.
  if (core::DifferenceViewMode == 0) {
    PaintAppearance(panel, client, e);
    return;
  }
  auto dc = panel.GetDC();
  if (!dc) return;
  if (core::DifferenceViewMode == 1) PaintCurves(*dc, client, e);
  if (core::DifferenceViewMode == 2) PaintTable(*dc, client, e);
}

}  // namespace gui::candidates
