#pragma once
// What the option dialog offers in each edition that has one: its lists, the control groups
// it shows, how its paint-system list is made and what OK saves. One constant row per edition;
// an edition without a row fills no list, keeps the template's controls and commits only the
// data-folder copy.

#include <span>

namespace gui::conditions {

// A list entry: its caption and the value choosing it pends.
struct OptionEntry {
  const char* caption;
  int value;
};

// Whether a group of controls shows: never, always, or only while the tablet edition's feature
// switch `flag` (and `second_flag` when there is one) is on.
struct OptionShown {
  bool on = false;
  int flag = -1;
  int second_flag = -1;
};

// A paint-system entry: a fixed caption, or the last name of the folder of paint system
// `folder` with the caption when there is no such folder.
struct PaintSystemName {
  int folder = -1;  // -1: the caption itself
  const char* caption = "";
};

struct OptionGroups {
  OptionShown instrument, instrument_port, language, paint_system, indicator, scale, decimals, cost, network_address,
      wifi, web_update;
};

struct OptionEditionPolicy {
  int edition = -1;
  // The instrument list, or one list for each EditionVariant 0 and 1 when `by_variant` (any
  // other variant gets an empty list).
  std::span<const OptionEntry> instruments = {};
  bool by_variant = false;
  std::span<const OptionEntry> variant_instruments[2] = {};
  // A model the list does not hold selects the last entry ("Unknown Need Setting"), not none.
  bool unknown_instrument_last = false;
  std::span<const OptionEntry> languages = {};
  std::span<const OptionEntry> scales = {};
  int instrument_ports = 0;  // entries "COM 1" up to "COM n"; 0: the list stays empty
  int scale_ports = 0;
  // The paint lines found on disk make up the list (DetectPaintLines), and an entry stands for
  // its line; otherwise `paint_systems`, entry index = paint system.
  bool detected_paint_lines = false;
  std::span<const PaintSystemName> paint_systems = {};
  // The indicator styles; choosing one sets the style only in an edition that lists them.
  std::span<const char* const> indicator_styles = {};
  bool decimals = false;     // the "0.1" / "0.01" list
  bool saves_costs = false;  // OK saves the colorant cost table with the start-up copy
  // The file the hidden "Sp Language" button sends to the instrument: by the pending language
  // (caption = file, value = language), or `any_language_file` whatever the language; neither
  // sends nothing.
  std::span<const OptionEntry> language_files = {};
  const char* any_language_file = nullptr;
  OptionGroups shown = {};
};

// The row of an edition; nullptr for one without the dialog's lists.
const OptionEditionPolicy* OptionEditionOf(int edition);

// The instrument list of the row for an EditionVariant.
std::span<const OptionEntry> OptionInstruments(const OptionEditionPolicy& policy, int variant);

}  // namespace gui::conditions
