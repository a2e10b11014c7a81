/*
 * Turns an edition code into a constant row of paint lines, coat kinds, texts and switches. The
 * rows refer to the tables and caption functions of the unnamed namespace, which have static
 * lifetime, so RdPolicyFor can hand out references that stay valid for the whole run.
 * SetPlantCorrectionClasses stands apart from the lookup and writes the correction settings
 * straight into the work it is given.
 */
#include "app/editions/eight_language/rd_policy.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/local_text.h"
#include "platform/text/text.h"

namespace app::rd {

namespace {

using platform::text::Format;

// The standard caption names the languages the edition has a mode for; the others show none.
constexpr core::LocalText kStandardMode{.english = "ENGLISH",
                                        .japanese = "JAPANESE",
                                        .spanish = "SPANISH",
                                        .korean = "KOREAN",
                                        .russian = "RUSSINAN",
                                        .turkish = "TURKEY",
                                        .chinese = "CHINESE",
                                        .albanian = "ALABIC"};
// The plant's caption names English and Korean alone.
constexpr core::LocalText kPlantMode{.english = "ENGLISH MODE ", .korean = "KOREAN MODE "};

// The work is unnamed because this caption ignores it; the parameter stays so that the function
// fits the caption pointer shared with PlantCaption.
std::string StandardCaption(const core::WorkRecord&, int language) {
  const std::string_view mode = kStandardMode.Own(language);
  // Null data marks a language without a text, and the caption then ends at the version instead of
  // showing a bare "MODE".
  if (mode.data() == nullptr) return "RDM Velmora Ver 1.7.0.11";
  return Format("RDM Velmora Ver 1.7.0.11 %s MODE", std::string(mode).c_str());
}

// The plant's caption names the work's correction type and whether it is corrected in the
// laboratory or for the batch.
std::string PlantCaption(const core::WorkRecord& w, int language) {
  // Values other than 0 and 1 give an empty word. With the English text, CorrectionType 1 and
  // JobMode 0 end the caption in "ENGLISH MODE APPEND for Labo."
  const char* first = w.CorrectionType == 0 ? "REMAKE" : w.CorrectionType == 1 ? "APPEND" : "";
  const char* second = w.JobMode == 0 ? "for Labo." : w.JobMode == 1 ? "for Batch Produce" : "";
  // The mode texts bring their own trailing space, so a language without one adds nothing here.
  return Format("RDM Velmora PRODUCT Ver 1.7.0.11 %s%s %s", std::string(kPlantMode.Own(language)).c_str(), first,
                second);
}

constexpr RdPaintLine kStandardLines[] = {{.name = "Quenlo"}, {.name = "VELBAR"}, {.name = "TEST", .no_binder = true}};
constexpr RdPaintLine kPlantLines[] = {
    {.name = "1K"}, {.name = "2K", .keeps_solid = true}, {.name = "TEMP"}, {.name = "PX318", .keeps_solid = true}};
// The names of edition 5, but "TEST" keeps its binder here.
constexpr RdPaintLine kOtherLines[] = {{.name = "Quenlo"}, {.name = "VELBAR"}, {.name = "TEST"}};

// Two-coat, three-coat, double effect and the two-coat remake; two-coat and solid.
constexpr RdCoatKindRow kStandardKinds[] = {{0, 0, "2C.BMP"}, {4, 0, "3C.BMP"}, {108, 0, "DE.BMP"}, {0, 1, "RM.BMP"}};
constexpr RdCoatKindRow kPlantKinds[] = {{0, 0, "2C.BMP"}, {3, 0, "SLD.BMP"}};
// Same order as kStandardKinds: the row index is the kind, and the print and the search both test
// for kind 3 as the remake.
constexpr RdCoatKindRow kOtherKinds[] = {{0, 0}, {4, 0}, {108, 0}, {0, 1}};

// Fields left out take the defaults of RdEditionPolicy, and designated initializers must follow
// its declaration order.
constexpr RdEditionPolicy kPolicies[] = {
    {.edition = 5,
     .paint_lines = kStandardLines,
     .coat_kinds = kStandardKinds,
     .coat_kind_region = true,
     .print_title = "RDM Velmora  Formulation",
     .caption = StandardCaption,
     .compact_measurement = true,
     .correction_mode_dialog = RdCorrectionModeDialog::kFirst,
     .batch_weighs_step = true},
    {.edition = 13,
     .paint_lines = kPlantLines,
     .coat_kinds = kPlantKinds,
     .coat_kind_region = true,
     .plant_face = true,
     .prints_two_coat_additives = true,
     .print_title = "RDM Draxel  Formulation",
     .caption = PlantCaption,
     .full_measurement = true,
     .correction_mode_dialog = RdCorrectionModeDialog::kSecond,
     .solid_ccm_region = false,
     .csv_regions = true,
     .plant_correction = true},
};
// The caption stays null in this row, so it has to be tested before it is called.
constexpr RdEditionPolicy kOtherEdition{.paint_lines = kOtherLines, .coat_kinds = kOtherKinds};

}  // namespace

void SetPlantCorrectionClasses(core::WorkRecord& w) {
  w.CorrectionType = 1;
  w.AppendMode = 0;
  // Absorption, metallic, pearl and flop control.
  using Classes = std::array<std::int16_t, 4>;
  constexpr Classes kAll{1, 1, 1, 1}, kAbsorptionFlop{1, 0, 0, 1};
  const int c = w.CoatType;
  // An empty optional means that the layer's list is left as it was.
  std::optional<Classes> base, top;
  if (core::IsTwoCoat(c)) {
    base = core::FixControl(w)[4] == core::kFixValue ? kAbsorptionFlop : kAll;
  } else if (core::IsSolid(c)) {
    base = kAbsorptionFlop;
  } else if (core::IsThreeCoat(c) || core::IsThreeCoatVariant(c)) {
    // Candy below uses the same two sets with the layers swapped.
    base = kAbsorptionFlop, top = kAll;
  } else if (core::IsCandy(c)) {
    base = kAll, top = kAbsorptionFlop;
  } else if (core::IsMultiLayer(c)) {
    base = top = kAll;
  }
  // A solid work rewrites list 1 alone; a coat type that matches no branch changes neither list.
  if (base) std::copy(base->begin(), base->end(), w.ClassLists[1]);
  if (top) std::copy(top->begin(), top->end(), w.ClassLists[3]);
}

const RdEditionPolicy& RdPolicyFor(std::int32_t edition) {
  for (const RdEditionPolicy& p : kPolicies)
    if (p.edition == edition) return p;
  return kOtherEdition;
}

}  // namespace app::rd
