#pragma once
// The gamut viewer's settings and pigment selection, kept for the program run. User-interface
// thread.

#include <cstdint>

namespace core {

// The dialog's settings, kept for the program run; the opening resets them.
struct GamutViewStateRecord {
  std::int32_t angleShown[10] = {};
  std::int32_t displayFlags[5] = {};  // target, gamut, optimal line, optimal colour, hiding
  std::int32_t faceShown[4] = {};
  std::int32_t coating = 0;
  std::int32_t lightnessCursor = 0;
  std::int32_t background = 0;
  std::int32_t firstAngle = 0;
  double targetLab[10][3] = {};
};
extern GamutViewStateRecord GamutViewState;

// Colorant numbers of their categories, -1 none.
struct GamutSelection {
  int absorption[3] = {-1, -1, -1};
  int metallic = -1;
  int pearl = -1;
};

// The pigment selection (colorant numbers, -1 none); cleared at every opening. It lives in the
// Re-Input exchange record, in its first three absorption places and its first metallic and
// pearl places: the main windows fill that record afresh before every Re-Input dialog, so the
// viewer's picks never reach one.
GamutSelection GamutPigments();
void SetGamutPigments(const GamutSelection& selection);

}  // namespace core
