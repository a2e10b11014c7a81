#pragma once
// What a detail pop-up shows of its item, taken once when it opens (and again after its own
// edit), whatever the source: a database hit, a record of the measured-data list or of the
// measure-and-formulation file, a history step or an output of the current work. The
// pop-up never reads another window's buffers at paint time.

#include <array>
#include <cstdint>
#include <string>

#include "core/data/spectra.h"
#include "gui/database/detail_item.h"

namespace gui::database {

struct DetailItemData {
  int source = 0;
  int index = -1;
  int entry = -1, step = -1;  // the database entry and step; -1 for the other sources
  core::AngleSpectra standard{}, sample{};
  core::AngleSpectra colour{};  // the spectra of the colour table: the sample, else the standard
  float standard_texture[10] = {}, sample_texture[10] = {};  // in-memory order (texture_values.h)
  float standard_six[6] = {}, sample_six[6] = {};            // the image values beside them
  float cg_image_bands[3][7] = {};  // per image angle, the sample's band values for the CG output
  // The record layout: the database coat code (0/1 two-coat or solid, 2 three-coat, 3 candy,
  // others the fifteen slots).
  int coat_code = 0;
  bool has_formula = false;
  std::int32_t group_ids[15];
  double group_amounts[15] = {};
  std::int16_t slot_ids[15];
  std::uint8_t slot_layers[15] = {}, slot_classes[15] = {};
  double slot_amounts[15] = {};
  double batch = 100;
  bool has_headers = false;
  std::string headers[5];     // in header-record order
  bool named_record = false;  // a measured-data list record: name and comment instead
  std::string name, comment;
  int history_step = -1;        // database hits only
  int self_learning_word = -1;  // -1 none; 0 marks the step as not used for self-learning

  DetailItemData();
};

// The item's data from its source; false when its record cannot be read (the source's own
// routine has said so).
bool ReadDetailItemData(const DetailItem& item, DetailItemData& data);

// The image files of the pop-up's eight slots (0..3 the standard, 4..7 the sample) for the
// image variation; empty where the variation has no image or the source keeps none.
std::array<std::string, 8> DetailImagePaths(const DetailItemData& data, int measure_type);

}  // namespace gui::database
