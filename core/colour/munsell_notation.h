#pragma once
// Munsell hue designations: hue number 0..100 (family k of MunsellPageNames covers the
// numbers above 10k up to 10k + 10; 15 is 5YR, 20 is 10YR) to and from text such as 5.00YR.

#include "core/colour/colour_types.h"

namespace core {

inline constexpr int kNotationTextSize = 16;  // at most 15 characters and the terminator

inline constexpr int kHueTextParse = 0;      // read the text, set H, rewrite the text as "%5.2f%s"
inline constexpr int kHueTextFormat = 1;     // the hue text of H; near-neutral forms below chroma 1
inline constexpr int kHueTextWholeStep = 2;  // the hue text of H with a whole-number step

// hvc is H, V, C; the text buffer is read in mode 0 and written (all 16 bytes) on success.
// 0, or -1 with the text unchanged: no family letters or a hue above 100 (mode 0), a hue of
// 100 or more (modes 1 and 2, unless the chroma makes the colour neutral), an unknown mode.
int MunsellNotationText(ColourTriple& hvc, char (&text)[kNotationTextSize], int mode);

}  // namespace core
