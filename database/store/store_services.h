#pragma once
// Services of other subsystems that the database store and its searches call, reached
// through call points that their owners fill at start-up: the formulation maths' scores
// and slot counter, the measurement tool's samples, the car-maker names of the data
// model's masters and the program's edition code. Until a service is installed its call point answers as documented here.

#include <cstdint>
#include <string>

#include "core/data/spectra.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"

namespace database {

// `FormulaObjective`(colour difference per geometry, target, predicted): the colour match
// score of the colour searches. Not installed: the score stays 0.
using FormulaObjectiveFn = double (*)(const double* colour_difference, const core::AngleSpectra& target,
                                      const core::AngleSpectra& predicted);
// `DbMatchScore`(colour difference per geometry, target, trial, target texture, trial
// texture), used when the work judges by its criterion. Not installed: the score from
// FormulaObjective stands.
using DbMatchScoreFn = double (*)(const double* colour_difference, const core::AngleSpectra& target,
                                  const core::AngleSpectra& trial, const core::TextureValues& target_texture,
                                  const core::TextureValues& trial_texture);
// `CountSlotsByClass`(source, index, effect kinds): with source 2 the layer structure of
// the slot view of the database step read last. Not installed: -1 (no slot counted), so a
// coat-type filter passes no slot-view step.
using CountSlotsByClassFn = int (*)(unsigned source, int index, int (&effect_kinds)[2]);
// `CarMakerNameByRegion`(code, region): the car-maker name of a code. Not installed: "".
using CarMakerNameByRegionFn = std::string (*)(const std::string& code, const std::string& region);

// One sample of the appearance-measurement tool (slot 0 sample A, slot 1 sample B).
struct MeasureToolSample {
  const double* rows = nullptr;  // 35 doubles per geometry, the first 31 the bands
  const core::ImageStatFields* images = nullptr;
  core::TextureValues texture{};  // in the order of core/data/texture_values.h
  float imageValues[6] = {};
};
// Fills `sample` for slot 0 or 1; false when the tool holds no such sample. Not
// installed: false, and ops 8 and 9 of ManageDatabaseEntry fail with -1.
using MeasureToolSampleFn = bool (*)(int slot, MeasureToolSample& sample);

struct DatabaseServices {
  FormulaObjectiveFn formulaObjective = nullptr;
  DbMatchScoreFn dbMatchScore = nullptr;
  CountSlotsByClassFn countSlotsByClass = nullptr;
  CarMakerNameByRegionFn carMakerNameByRegion = nullptr;
  MeasureToolSampleFn measureToolSample = nullptr;
  std::int32_t editionCode = 17;  // the EditionCode fixed at start-up
};

// Installs the services; the start-up fills every member it has.
void InstallDatabaseServices(const DatabaseServices& services);
const DatabaseServices& InstalledDatabaseServices();

}  // namespace database
