#pragma once
// What the eight-language editions' Re-Input faces differ in, one constant row per edition:
// their instruction pictures and the paint system whose entry takes no other paint materials.

#include <algorithm>
#include <cstdint>
#include <span>

#include "core/data/tables/edition_profile.h"

namespace gui::reinput {

struct ReinputEditionFace {
  std::int32_t edition = -1;
  // The two-coat and solid face's picture: the name before the language suffix, in the
  // languages it has a picture in; any other language shows the English one.
  const char* picture = "";
  // The three-coat face's picture, which exists only in its languages.
  const char* three_coat_picture = "";
  std::span<const std::int32_t> picture_languages = {};
  // The paint system whose formulas take no other paint materials (-1: none).
  int paint_system_without_others = -1;
  // The first batch of an addition work opens as its formula in quantities.
  bool first_addition_as_formula = false;
};

namespace reinput_detail {
inline constexpr std::int32_t kEnglishKorean[] = {0, 6};
}  // namespace reinput_detail

inline constexpr ReinputEditionFace kReinputEditionFaces[] = {
    // The edition's texts and its pictures come in the same languages; its third paint system
    // is the test paint.
    {.edition = 5,
     .picture = "RE-INPUT_",
     .three_coat_picture = "RE-INPUT_3C_",
     .picture_languages = core::ProfileFor(5).languages,
     .paint_system_without_others = 2},
    {.edition = 13,
     .picture = "RE-INPUT2_",
     .three_coat_picture = "RE-INPUT_3C2_",
     .picture_languages = reinput_detail::kEnglishKorean,
     .first_addition_as_formula = true},
};

// The row of an edition; nullptr for one without the faces.
constexpr const ReinputEditionFace* ReinputEditionFaceOf(std::int32_t edition) {
  for (const ReinputEditionFace& row : kReinputEditionFaces)
    if (row.edition == edition) return &row;
  return nullptr;
}

constexpr bool HasPictureIn(const ReinputEditionFace& face, std::int32_t language) {
  return std::ranges::find(face.picture_languages, language) != face.picture_languages.end();
}

}  // namespace gui::reinput
