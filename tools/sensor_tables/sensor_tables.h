#pragma once
// A complete, plausible set of the colour-sensor library's data files for one instrument
// unit and one white tile: identity channel matrices, channel centres at 360 + 10n nm, unit
// white vectors, a ceramic white tile's reflectance, the CIE 1964 colour-matching functions,
// empty calibration record files of their full size and a condition record.

#include <filesystem>
#include <string>

namespace tools {

struct SensorTableOptions {
  std::string unit_id = "K0000001";
  std::string white_tile_id = "00000001";
  char correction_switch = 'A';
};

// The certified SCI (component 0) and SCE (component 1) reflectance of the generated white
// tile at 360 + 10k nm, in percent.
double WhiteTileReflectance(int component, int k);

// Writes every file into `folder` (created when missing); false when a file cannot be written.
bool WriteSensorTables(const std::filesystem::path& folder, const SensorTableOptions& options = {});

}  // namespace tools
