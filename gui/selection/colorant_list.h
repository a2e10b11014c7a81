#pragma once
// The colorant list of the selection dialogs: thirty rows of "%03d: name" in the colour of
// the colorant's selection state, each with a strip of its display colours at five geometries.
// One painter for every selection dialog; its parameters say which colorants and states it shows.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/gfx/canvas.h"

namespace gui::selection {

struct ColorantListParams {
  int category = 0;
  const std::int32_t* order = nullptr;   // list position -> colorant id
  int first = 0;                         // list position of row 0
  const std::int32_t* states = nullptr;  // state per colorant id (100)
  int coat_type = 0;
  int rows = 30;
  int strip_left = 190, strip_right = 220;
  double band_divisor = 65.0;  // a band's height is 1 / band_divisor of a row
  // Absorption strips of the solid and three-coat types from the solid model's panels (the new
  // formulation's lists); else always from the effect data over white.
  bool solid_blocks = true;
  // The strip's first geometry: -1 by the instrument (one further on instruments whose list
  // starts with an extra geometry), else that geometry.
  int first_geometry = -1;
  // State 3 has a colour of its own (magenta); with `other_states_keep_colour` every state
  // without one (3 too when `state_three_colour` is off) keeps the row before's colour.
  bool state_three_colour = true;
  bool other_states_keep_colour = false;
  // The text of a row's colorant; by default its number and name.
  std::function<std::string(int id)> row_text;
};

// The five display colours of a colorant's strip (geometries 1..5 on instruments whose list
// starts with an extra geometry, else 0..4; from `first_geometry` when it is not -1).
void ListRowColours(int category, int coat_type, int id, int colours[5][3], bool solid_blocks = true,
                    int first_geometry = -1);

// Band `band` (0..59) of a colour strip: six segments of ten running through the colours of
// geometries 4, 3, 2, 1, 0, 1, 2 (`colours` indexed by geometry).
platform::gfx::Color StripBandColour(const int (*colours)[3], int band);

// Paints the list into `dc` over the panel's client rectangle `client`.
void PaintColorantList(platform::gfx::Canvas& dc, const platform::gfx::Rect& client, const ColorantListParams& p);

}  // namespace gui::selection
