#pragma once
// What the eight-language window does differently in the two editions it serves: edition 5
// with its three paint lines and four coat kinds, and edition 13 (the plant) with four lines,
// the two-coat and solid kinds and its own page, caption and commands. One constant row per
// edition; any other code gets a row that keeps the window's edition-5 face without any of
// either edition's own rules.

#include <cstdint>
#include <span>
#include <string>

#include "core/data/work_tables.h"

namespace app::rd {

// A paint line of the "Paint Type" combo.
struct RdPaintLine {
  const char* name;
  bool no_binder = false;    // colorants only: the binder share is not shown or entered
  bool keeps_solid = false;  // the "Coat" region leaves its works solid
};

// A coat kind of the window (its index is the kind): the coat type a work of the kind has and
// its correction type, 1 when the kind is told apart by "APPEND" alone.
struct RdCoatKindRow {
  int coat_type;
  int correction_type;
  const char* bitmap = "";  // the kind's picture in the edition folder, drawn over the formula panel
};

enum class RdCorrectionModeDialog : std::uint8_t { kNone, kFirst, kSecond };

struct RdEditionPolicy {
  std::int32_t edition = -1;
  std::span<const RdPaintLine> paint_lines = {};
  std::span<const RdCoatKindRow> coat_kinds = {};
  bool coat_kind_region = false;           // the "Coat" region steps through the kinds
  bool plant_face = false;                 // the plant's page picture; no binder and maker fields
  bool prints_two_coat_additives = false;  // a two-coat formula sheet lists the additives too
  const char* print_title = "";
  // The caption of the window for the shown work.
  std::string (*caption)(const core::WorkRecord& w, int language) = nullptr;
  bool compact_measurement = false;  // targets and trials are read in the compact dialog
  bool full_measurement = false;     // otherwise they are read in the measurement window
  RdCorrectionModeDialog correction_mode_dialog = RdCorrectionModeDialog::kNone;
  bool batch_weighs_step = false;  // a new batch quantity is also the shown step's weights
  bool solid_ccm_region = true;    // region 16 runs the solid formulation
  bool csv_regions = false;        // regions 21 and 22 import and export formula files
  bool plant_correction = false;   // the calculation press sets the plant's correction classes
};

// The plant's calculation press: the work's corrections append, and the colorant classes a
// correction may change in each layer follow the coat type (a two-coat work fixed to its effect
// values corrects only its absorption and flop-control colorants).
void SetPlantCorrectionClasses(core::WorkRecord& w);

// The row of an edition code.
const RdEditionPolicy& RdPolicyFor(std::int32_t edition);

}  // namespace app::rd
