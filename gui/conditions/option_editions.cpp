/*
 * Constant tables that decide what the option dialog lists and shows in editions 2, 5, 8, 10 and
 * 13. The entry arrays come first, each row of the policy table points into them, and the two
 * lookups at the end hand out a row or its instrument list. Nothing here changes at run time, so
 * pointers and spans given to callers stay valid for the whole program. An entry's value, not its
 * place in the list, is what gets stored, except for paint systems, where the place itself is the
 * number.
 */
#include "gui/conditions/option_editions.h"

#include "instruments/instrument_models.h"

namespace gui::conditions {
namespace {

constexpr OptionEntry kInstruments2[] = {
    {"BYK 3 Angle (15/45/105)", 20}, {"micro TRI color", 34}, {"micro TRI effect", 42}};
constexpr OptionEntry kInstruments5[] = {
    {"BYK 3 Angle (15/45/105)", 20}, {"BYK micro TRI color", 34}, {"BYK micro TRI effect", 42}};
// Same captions as in editions 2 and 5 but other values: "BYK 3 Angle" is 19 here and 20 there, so
// the lists cannot be shared. The -1 entry has to stay last, because unknown_instrument_last
// selects by position.
constexpr OptionEntry kTabletInstruments0[] = {{"BYK 3 Angle (15/45/105)", 19},
                                               {"BYK micro TRI color", 33},
                                               {"BYK micro TRI effect", 41},
                                               {"Unknown Need Setting", -1}};
// Variant 1 adds one model, 12. It goes before the -1 entry for the same reason as above.
constexpr OptionEntry kTabletInstruments1[] = {{"BYK 3 Angle (15/45/105)", 19},
                                               {"BYK micro TRI color", 33},
                                               {"BYK mac i", 12},
                                               {"BYK micro TRI effect", 41},
                                               {"Unknown Need Setting", -1}};
constexpr OptionEntry kInstruments13[] = {
    {"BYK 3 Angle (15/45/105)", 20}, {"BYK mac/BYK color", 13},   {"X-Rite MA98", 18}, {"X-Rite i7", 9},
    {"BYK micro TRI color", 34},     {"BYK micro TRI effect", 42}};

// The stored value is the model constant, so entries can be reordered without changing what a
// saved setting means.
constexpr OptionEntry kScales5[] = {{"NO USE", instruments::kNoScale},
                                    {"METTLER", instruments::kScaleMettler},
                                    {"SARTORIUS(Entris)", instruments::kScaleSartoriusEtrs},
                                    {"CAS(XE)", instruments::kScaleCas}};
constexpr OptionEntry kTabletScales[] = {{"NO USE", instruments::kNoScale},
                                         {"METTLER", instruments::kScaleMettler},
                                         {"SARTORIUS(PMA)", instruments::kScaleSartoriusPma},
                                         {"GIBERTINI", instruments::kScaleGibertini},
                                         {"A AND D", instruments::kScaleAnd}};
constexpr OptionEntry kScales13[] = {{"NO USE", instruments::kNoScale},
                                     {"METTLER", instruments::kScaleMettler},
                                     {"SARTORIUS(Entris)", instruments::kScaleSartoriusEtrs}};

constexpr OptionEntry kLanguages2[] = {{"English", 0}, {"Italian", 1}, {"French", 2}, {"German", 3}, {"Spanish", 4}};
// Language codes are common to all editions, while positions are not: Spanish is code 4 in both
// long lists, but entry 4 in edition 2 and entry 6 here. Code that turns a selection into a
// language must therefore go through the value.
constexpr OptionEntry kLanguages5[] = {{"English", 0}, {"Korean", 6},  {"Russian", 7}, {"Turkey", 8},
                                       {"Chinese", 9}, {"Alabic", 10}, {"Spanish", 4}, {"Japanese", 5}};
constexpr OptionEntry kLanguages13[] = {{"English", 0}, {"Korean", 6}};

// The index of an entry is the paint system number that OK commits, so inserting or reordering
// entries changes the meaning of stored settings. With folder 0 ending in "\HYDRO" the first entry
// reads "HYDRO"; without that folder it reads "PAINT 1". A -1 fixes only the caption: the commit
// still looks up a folder for the entry's index, here 2 for "TEST".
constexpr PaintSystemName kPaintSystems5[] = {{0, "PAINT 1"}, {1, "PAINT 2"}, {-1, "TEST"}};
constexpr PaintSystemName kTabletPaintSystems[] = {{-1, "TL_DATA1"}, {-1, "TL_DATA2"}};
constexpr PaintSystemName kPaintSystems13[] = {{-1, "1K"}, {-1, "2K"}, {-1, "TEMP"}, {3, "PAINT 4"}};

constexpr OptionEntry kLanguageFiles2[] = {{"01.txt", 0}, {"39.txt", 1}, {"33.txt", 2}, {"49.txt", 3}, {"33.txt", 4}};

constexpr const char* kIndicators2[] = {"Traffic Light", "Percentage Indicator", "Numerical Display"};
constexpr const char* kTabletIndicators[] = {"Hit Quality(%)", "DE* Graph"};

// Default members make kNever off with no flags, and kAlways on with both flags at -1, which means
// no switch to ask.
constexpr OptionShown kNever{}, kAlways{true};
constexpr OptionShown WithFlag(int flag, int second_flag = -1) { return {true, flag, second_flag}; }

// The tablet editions share one dialog, whose groups follow the edition's feature switches.
constexpr OptionEditionPolicy Tablet(int edition) {
  // Only the edition number differs between the tablet rows, so a change here reaches both 8 and
  // 10. Members not named keep their defaults: the plain instrument list stays empty because
  // by_variant picks from the pair, and instrument_ports stays 0 because that group never shows.
  // The indicator group depends on two switches, 5 and 10, whereas the cost group needs just 5.
  return {.edition = edition,
          .by_variant = true,
          .variant_instruments = {kTabletInstruments0, kTabletInstruments1},
          .unknown_instrument_last = true,
          .languages = kLanguages5,
          .scales = kTabletScales,
          .scale_ports = 30,
          .paint_systems = kTabletPaintSystems,
          .indicator_styles = kTabletIndicators,
          .decimals = true,
          .saves_costs = true,
          .any_language_file = "01.txt",
          .shown = {.instrument = WithFlag(8),
                    .instrument_port = kNever,
                    .language = WithFlag(11),
                    .paint_system = WithFlag(12),
                    .indicator = WithFlag(5, 10),
                    .scale = WithFlag(10),
                    .decimals = WithFlag(14),
                    .cost = WithFlag(5),
                    .network_address = kAlways,
                    .wifi = WithFlag(8),
                    .web_update = WithFlag(16)}};
}

// Designated initializers must follow the member order of OptionEditionPolicy, and a member left
// out takes its default. Edition 2, for example, names no scales and no paint_systems: its scale
// group is hidden and its paint list comes from the lines found on disk.
constexpr OptionEditionPolicy kRows[] = {
    {.edition = 2,
     .instruments = kInstruments2,
     .languages = kLanguages2,
     .detected_paint_lines = true,
     .indicator_styles = kIndicators2,
     .language_files = kLanguageFiles2,
     .shown = {.instrument = kAlways,
               .instrument_port = kNever,
               .language = kAlways,
               .paint_system = kAlways,
               .indicator = kAlways,
               .scale = kNever,
               .decimals = kNever,
               .cost = kNever,
               .network_address = kAlways,
               .wifi = kAlways,
               .web_update = kNever}},
    {.edition = 5,
     .instruments = kInstruments5,
     .languages = kLanguages5,
     .scales = kScales5,
     .instrument_ports = 40,
     .scale_ports = 30,
     .paint_systems = kPaintSystems5,
     .saves_costs = true,
     .any_language_file = "01.txt",
     .shown = {.instrument = kAlways,
               .instrument_port = kNever,
               .language = kAlways,
               .paint_system = kAlways,
               .indicator = kNever,
               .scale = kAlways,
               .decimals = kNever,
               .cost = kAlways,
               .network_address = kNever,
               .wifi = kNever,
               .web_update = kNever}},
    Tablet(8),
    Tablet(10),
    {.edition = 13,
     .instruments = kInstruments13,
     .languages = kLanguages13,
     .scales = kScales13,
     .instrument_ports = 40,
     .scale_ports = 30,
     .paint_systems = kPaintSystems13,
     .saves_costs = true,
     .shown = {.instrument = kAlways,
               .instrument_port = kAlways,
               .language = kAlways,
               .paint_system = kAlways,
               .indicator = kNever,
               .scale = kAlways,
               .decimals = kNever,
               .cost = kNever,
               .network_address = kAlways,
               .wifi = kAlways,
               .web_update = kNever}},
};

}  // namespace

// The result points into the constant table; the caller neither owns nor frees it. Edition numbers
// are unique in the table, so the order of rows does not matter.
const OptionEditionPolicy* OptionEditionOf(int edition) {
  for (const OptionEditionPolicy& row : kRows)
    if (row.edition == edition) return &row;
  // Callers have to test for this: the commit then skips the start-up copy, and the language file
  // lookup answers with an empty name.
  return nullptr;
}

std::span<const OptionEntry> OptionInstruments(const OptionEditionPolicy& policy, int variant) {
  // A row with a single list ignores the variant altogether, so any number may be passed for it.
  if (!policy.by_variant) return policy.instruments;
  // The test keeps the index inside the two-element array; variant 2 gets the empty span below,
  // not an out-of-range read.
  if (variant == 0 || variant == 1) return policy.variant_instruments[variant];
  return {};
}

}  // namespace gui::conditions
