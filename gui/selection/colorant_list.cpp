/*
 * Paints a scrolling list of colorants on black, each row a text in the colour of its state and a
 * vertical strip showing how the colorant looks across five geometries. PaintColorantList first
 * resolves the visible positions to colorant ids and draws all texts, then takes five display
 * colours per row from ListRowColours and blends them into sixty bands with StripBandColour. The
 * spectra behind the colours depend on the category and, for absorption colorants, on the coat
 * type. Apart from the canvas and the caller's parameters, it reads the shared colorant tables and
 * the current instrument model.
 */
#include "gui/selection/colorant_list.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/colour/screen_colours.h"
#include "core/data/settings_block.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "gui/pickers/picker_base.h"
#include "instruments/model_traits.h"
#include "platform/text/text.h"

namespace gui::selection {

namespace gfx = platform::gfx;

namespace {

// Over white is a colorant's first effect-data record, over black its second.
const core::AngleSpectra* StripSpectra(int category, int coat_type, int id, bool solid_blocks) {
  switch (category) {
    case core::kAbsorption:
      return solid_blocks && (core::IsSolid(coat_type) || core::IsThreeCoat(coat_type)) ? &core::ClStepSpectraW[id][2]
                                                                                        : &core::ClLevelSpectraW[id][0];
    case core::kMetallic:
      return &core::EmLevelSpectraW[id][2];
    case core::kPearl:
      return &core::EpLevelSpectraB[id][2];
    default:
      // Any category not named above also ends here. The id is not checked; PaintColorantList
      // drops ids outside the slots before asking.
      return &core::FfLevelSpectraB[id][0];
  }
}

gfx::Color StateColour(int state) {
  switch (state) {
    case 1:
      return gfx::RGB(0, 255, 255);
    case 2:
      return gfx::RGB(255, 255, 0);
    case 3:
      return gfx::RGB(255, 0, 255);
    default:
      return gfx::RGB(150, 150, 150);
  }
}

}  // namespace

void ListRowColours(int category, int coat_type, int id, int colours[5][3], bool solid_blocks, int first_geometry) {
  // A start outside 0 to 5, such as -1, means the instrument's own. Five geometries in a row are
  // read from there, so a start of 5 reads 5 to 9.
  const int first = first_geometry >= 0 && first_geometry <= 5
                        ? first_geometry
                        : instruments::FirstStandardGeometry(core::CurrentInstrumentModel);
  const core::AngleSpectra* spectra = StripSpectra(category, coat_type, id, solid_blocks);
  for (int k = 0; k < 5; ++k) core::SpectrumToDisplayRGB((*spectra)[first + k].data(), colours[k]);
}

gfx::Color StripBandColour(const int (*colours)[3], int band) {
  // Segment k blends from the colour of geometry kFrom[k] to that of kTo[k].
  static constexpr int kFrom[6] = {4, 3, 2, 1, 0, 1}, kTo[6] = {3, 2, 1, 0, 1, 2};
  // Ten bands to a segment: band 25 is k = 2, j = 5, halfway from colour 2 to colour 1. Each
  // segment starts from the colour the one before leads to, so the strip has no jumps.
  const int k = std::clamp(band, 0, 59) / 10, j = std::clamp(band, 0, 59) % 10;
  int rgb[3];
  for (int ch = 0; ch < 3; ++ch)
    rgb[ch] = static_cast<int>(colours[kFrom[k]][ch] * (10 - j) / 10.0 + colours[kTo[k]][ch] * j / 10.0);
  return gfx::RGB(rgb[0], rgb[1], rgb[2]);
}

void PaintColorantList(gfx::Canvas& dc, const gfx::Rect& client, const ColorantListParams& p) {
  dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  // Kept fractional so that rounding does not add up down the list; p.rows must be above zero.
  const double h = static_cast<double>(client.bottom - client.top) / p.rows;
  const gfx::Font old = dc.SelectFont(pickers::ScriptFont(static_cast<int>(0.9 * h)));
  // Every row's text first, then the strips (a fill leaves its colour as the background).
  int ids[60];
  const int rows = std::min(p.rows, 60);
  for (int i = 0; i < rows; ++i) {
    const int position = p.first + i;
    ids[i] = position >= 0 && position < 200 ? p.order[position] : -1;
    // Positions past the hundredth colorant show nothing.
    if (ids[i] < 0 || ids[i] >= core::kColorantSlots) ids[i] = -1;
  }
  for (int i = 0; i < rows; ++i) {
    const int id = ids[i];
    if (id < 0) continue;
    const int state = p.states[id];
    const bool own = state == 0 || state == 1 || state == 2 || (state == 3 && p.state_three_colour);
    // A state without a colour of its own is drawn grey, or, if the caller asks for it, in the
    // colour the row above left selected.
    if (own || !p.other_states_keep_colour) dc.SetTextColor(StateColour(own ? state : 0));
    // The name field may fill all 64 bytes without a terminator, so its length is bounded.
    const std::string name(core::ColorantName[p.category][id], strnlen(core::ColorantName[p.category][id], 64));
    dc.TextOut(client.left + 4, client.top + static_cast<int>(i * h) + 2,
               p.row_text ? p.row_text(id) : platform::text::Format("%03d: %s", id + 1, name.c_str()));
  }
  for (int i = 0; i < rows; ++i) {
    const int id = ids[i];
    if (id < 0) continue;
    int c[5][3];
    ListRowColours(p.category, p.coat_type, id, c, p.solid_blocks, p.first_geometry);
    for (int b = 0; b < 60; ++b) {
      const int y0 = client.top + static_cast<int>(h * (i + b / p.band_divisor));
      // Same expression as the next band's y0, so truncation leaves neither gaps nor overlaps
      // between bands.
      const int y1 = client.top + static_cast<int>(h * (i + (b + 1) / p.band_divisor));
      dc.FillSolidRect(gfx::Rect{client.left + p.strip_left, y0, client.left + p.strip_right, y1},
                       StripBandColour(c, b));
    }
  }
  dc.SelectFont(old);
}

}  // namespace gui::selection
