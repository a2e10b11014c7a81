/*
 * Writes one CSV file for each of two samples and then starts the viewer program on them. Each
 * side's texture values are converted to flake parameters and exported together with its
 * measurement rows. The process is started last, so both exports have been attempted by the time
 * it runs.
 */
#include "database/exchange/shader_viewer_launch.h"

#include "core/data/tables/edition_profile.h"
#include "database/exchange/measurement_csv.h"
#include "engine/texture/texture_render.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"

namespace database {

std::string ShaderViewerProgram() {
  return core::CurrentEdition().shader_viewer_variant ? kShaderViewerVariantProgram : kShaderViewerProgram;
}

std::optional<platform::process::Process> LaunchShaderViewer(MeasurementRows side_a, MeasurementRows side_b,
                                                             const core::TextureValues& texture_a,
                                                             const core::TextureValues& texture_b, float extra_a,
                                                             float extra_b) {
  // One record for both sides: side B's values overwrite side A's, positions 5..8 carry over.
  engine::FlakeRenderParameters parameters{};
  engine::TextureToRenderParameters(texture_a, &extra_a, parameters);
  ExportMeasurementCsv(side_a, parameters, -1, kShaderInputA, -1, "");
  // Must stay below side A's export: the conversion writes into the same record, and side A's file
  // would otherwise get side B's values.
  engine::TextureToRenderParameters(texture_b, &extra_b, parameters);
  ExportMeasurementCsv(side_b, parameters, -1, kShaderInputB, -1, "");
  const std::string program = ShaderViewerProgram();
  std::string error;
  auto viewer = platform::process::Process::Start(platform::fs::HostPath(program), {}, {}, &error);
  if (!viewer) platform::prompt::MessageBox("The shader viewer cannot be started: " + program);
  return viewer;
}

}  // namespace database
