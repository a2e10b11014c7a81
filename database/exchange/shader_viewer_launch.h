#pragma once
// Hands two samples (side A and side B) to the outside shader viewer: their spectra and
// flake settings go into the two fixed exchange files, then the viewer starts without
// arguments and without being waited for; it reads the files itself.

#include <optional>
#include <string>

#include "core/data/spectra.h"
#include "core/data/texture_values.h"
#include "database/exchange/measurement_csv.h"
#include "platform/process/process.h"

namespace database {

inline constexpr const char* kShaderViewerProgram = "C:\\Corvane\\Shader\\Lumvue.exe";
inline constexpr const char* kShaderViewerVariantProgram = "C:\\Corvane\\Shader\\LumvueI.exe";  // editions 8, 12

// The viewer of the current EditionCode.
std::string ShaderViewerProgram();

// Writes "Rlzd_A.csv" then "Rlzd_B.csv" (each overwritten; a file that cannot be written is
// reported and the launch goes on) and starts the viewer. The started viewer, or nullopt
// after a message when it cannot be started. `extra_a`/`extra_b`: each side's surface value.
// The sides hold one spectrum a geometry row in use, up to 100.
std::optional<platform::process::Process> LaunchShaderViewer(MeasurementRows side_a, MeasurementRows side_b,
                                                             const core::TextureValues& texture_a,
                                                             const core::TextureValues& texture_b, float extra_a,
                                                             float extra_b);

}  // namespace database
