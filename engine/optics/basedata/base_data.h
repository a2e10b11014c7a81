#pragma once
// The base-data calculation: the optical constants of every colorant from its calibration
// panels (the primary data loaded in core/data), for the tables of optical_tables.h.
//
// A run conditions the loaded calibration readings (smoothing, near-specular excess,
// substrates without their surface) in the colorant tables, then moves them into the
// engine's copies (conditioned_readings.h), where the reflectance models read them, and
// puts the readings as loaded back: the colorant tables hold the load after every run, so
// a save of the primary data writes what was read. Every run starts from the tables as
// they are, so a second run, a run after a stopped one or after a reload gives exactly the
// constants of a single run on that load.
//
// Predictions of calibration formulas inside the run use the formula amounts unweighted
// (core::BaseDataInProgress is 1) and without the reference correction, which is switched off
// for the run and restored after it.

#include <functional>
#include <stop_token>

#include "core/data/state/calculation_state.h"

namespace engine {

// Asked between colorants and stages; true ends the run at that point.
using BaseDataStopCheck = std::function<bool()>;

// Runs the whole calculation; the colorants whose constants do not depend on each other are
// spread over the machine's cores, the caller's thread among them.
void CalculateBaseData();

// The same, ending early when a stop is requested. True when the run finished; false when
// it was stopped, in which case the constants are incomplete, core::BaseDataReady is 0 and the
// calibration readings are back as loaded. `threads` counts the caller's thread: 0 takes the
// machine's cores, 1 runs everything on the caller's thread; the constants are the same
// to the bit either way.
bool CalculateBaseData(const BaseDataStopCheck& stop_requested, int threads = 0);
bool CalculateBaseData(std::stop_token stop);

// The calculation itself, as CalculateBaseData runs it, without touching core::BaseDataReady.
bool RecalculateOpticalConstants(const BaseDataStopCheck& stop_requested = {}, int threads = 0);

// A shorter second pass over the absorption-solid constants only, on the readings as a
// finished run left them: the white's scattering from the standard TiO2 colorant, each
// series' level-0 hiding reflectance raised by its levels' largest excess, and the mixture
// with the standard black acting from band 16. Afterwards the four excess tables hold the
// readings themselves. Nothing in the system calls it.
void RecalculateSolidOpticalConstants();

}  // namespace engine
