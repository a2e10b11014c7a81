/*
 * Draws five columns of CIECAM02 values for a compared pair, with target and trial side by side
 * for each shown geometry. PaintCiecam02Table walks the geometries, has Appearance turn the two
 * spectra of each into result records, and prints the lines listed in kRows from that pair. The
 * layout is data, so a line can be added or moved in kRows without touching the paint loop.
 * Nothing is cached: the model runs again for both samples on every paint.
 */
#include "gui/colordiff/common/ciecam02_table.h"

#include <algorithm>

#include "core/colour/ciecam02.h"
#include "core/colour/tristimulus.h"
#include "gui/colordiff/common/plot_pen.h"
#include "platform/text/text.h"

namespace gui::colordiff {

namespace gfx = platform::gfx;
using platform::text::Format;
using Record = core::CIECAM02ResultRecord;

namespace {

// The member pointer reads the same field from both records, so each format must take exactly two
// doubles, target first. The unused line numbers 6 and 26 leave the blank gaps between the groups,
// and group indexes kGroupColours, so it must stay within 0..2.
struct Row {
  int line;
  const char* format;
  double Record::*field;
  int group;  // 0 inputs, 1 correlates, 2 viewing conditions
};

// clang-format off
const Row kRows[] = {
    {0, "X   :%6.2f %6.2f", &Record::X, 0},    {1, "Y   :%6.2f %6.2f", &Record::Y, 0},
    {2, "Z   :%6.2f %6.2f", &Record::Z, 0},    {3, "Xw  :%6.2f %6.2f", &Record::Xw, 0},
    {4, "Yw  :%6.2f %6.2f", &Record::Yw, 0},   {5, "Zw  :%6.2f %6.2f", &Record::Zw, 0},
    {7, "a   :%6.2f %6.2f", &Record::a, 1},    {8, "b   :%6.2f %6.2f", &Record::b, 1},
    {9, "h   :%6.2f %6.2f", &Record::h, 1},    {10, "H   :%6.2f %6.2f", &Record::H, 1},
    {11, "e   :%6.1f %6.1f", &Record::e, 1},   {12, "A   :%6.2f %6.2f", &Record::A, 1},
    {13, "Aw  :%6.2f %6.2f", &Record::Aw, 1},  {14, "J   :%6.2f %6.2f", &Record::J, 1},
    {15, "Q   :%6.2f %6.2f ", &Record::Q, 1},  {16, "t   :%6.2f %6.2f ", &Record::t, 1},
    {17, "C   :%6.2f %6.2f ", &Record::C, 1},  {18, "M   :%6.2f %6.2f ", &Record::M, 1},
    {19, "s   :%6.2f %6.2f ", &Record::s, 1},  {20, "ac  :%6.2f %6.2f ", &Record::aC, 1},
    {21, "bc  :%6.2f %6.2f ", &Record::bC, 1}, {22, "aM  :%6.2f %6.2f ", &Record::aM, 1},
    {23, "bM  :%6.2f %6.2f ", &Record::bM, 1}, {24, "as  :%6.2f %6.2f ", &Record::as, 1},
    {25, "bs  :%6.2f %6.2f ", &Record::bs, 1}, {27, "La  :%6.2f %6.2f ", &Record::LA, 2},
    {28, "Yb  :%6.2f %6.2f ", &Record::Yb, 2}, {29, "c   :%6.2f %6.2f ", &Record::c, 2},
    {30, "Nc  :%6.2f %6.2f ", &Record::Nc, 2}, {31, "D   :%6.2f %6.2f ", &Record::D, 2},
    {32, "k   :%6.2f %6.2f", &Record::k, 2},   {33, "FL  :%6.2f %6.2f", &Record::FL, 2},
    {34, "n   :%6.2f %6.2f", &Record::n, 2},   {35, "Nbb :%6.2f %6.2f", &Record::Nbb, 2},
    {36, "Ncb :%6.2f %6.2f", &Record::Ncb, 2}, {37, "z   :%6.2f %6.2f", &Record::z, 2},
};
// clang-format on

const gfx::Color kGroupColours[3] = {gfx::RGB(50, 200, 50), gfx::RGB(150, 150, 200), gfx::RGB(200, 150, 200)};

// The model leaves its answer in the global core::CIECAM02Result, so the record is returned by
// value. A reference would let the trial's run replace the target's numbers before they are
// printed.
Record Appearance(const core::Spectrum31& spectrum) {
  core::ColourTriple xyz{};
  core::SpectrumToXYZ(spectrum, xyz, core::kIlluminantCurrent, core::kObserverCurrent);
  core::ComputeCIECAM02(xyz, core::kIlluminantCurrent, core::kObserverCurrent, kViewerAdaptingLuminance, 0, 0, 0, 0);
  return core::CIECAM02Result;
}

}  // namespace

// The background is filled before the data check, so a missing or uncompared record leaves a black
// area rather than stale text.
void PaintCiecam02Table(gfx::Canvas& dc, const gfx::Rect& client, const Ciecam02TableInput& in) {
  dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
  if (!in.data || !in.data->Compared) return;
  const int saved = dc.SaveDC();
  dc.SelectFont(GothicFont(14));
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(90, 90, 90)});
  // Keeps g within 0..9 whatever count the caller passes.
  const int count = std::clamp(in.geometry_count, 0, 10);
  for (int j = 0; j < 5; ++j) {
    const int g = in.first_shown + j, x0 = client.left + 150 * j + 10, y0 = client.top;
    const gfx::Point box[5] = {{x0, y0 + 26}, {x0 + 144, y0 + 26}, {x0 + 144, y0 + 700}, {x0, y0 + 700}, {x0, y0 + 26}};
    dc.Polyline(box);
    // The frame is already drawn, so a column without a geometry stays as an empty box. With
    // first_shown 3 and a count of 5, columns 0 and 1 show geometries 3 and 4 and the other three
    // are empty.
    if (g < 0 || g >= count) continue;
    const Record target = Appearance(in.data->TargetSpectra[g]);
    const Record trial = Appearance(in.data->TrialSpectra[g]);
    dc.SetTextColor(kGroupColours[0]);
    dc.TextOut(x0 + 15, y0 + 10, Format("Angle %3d", in.angles ? static_cast<int>(in.angles[g]) : 0));
    for (const Row& row : kRows) {
      dc.SetTextColor(kGroupColours[row.group]);
      dc.TextOut(x0 + 4, y0 + 17 * row.line + 30, Format(row.format, target.*row.field, trial.*row.field));
    }
  }
  dc.RestoreDC(saved);
}

}  // namespace gui::colordiff
