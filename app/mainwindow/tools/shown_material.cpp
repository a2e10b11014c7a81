/*
 * Gathers the spectra, image values and texture of a shown trial or candidate for two outputs. The
 * export path picks the record by step and candidate number and copies it into a bounded material;
 * the shader path takes the sample the graphs currently show and sets it beside the work's target.
 * Both return false before any output when there is no sample.
 */
#include "app/mainwindow/tools/shown_material.h"

#include <algorithm>

#include "appearance/cg/cg_output.h"
#include "core/data/settings_block.h"
#include "core/data/work_tables.h"
#include "database/exchange/shader_viewer_launch.h"
#include "gui/graphs/enlarged_graph_painters.h"

namespace app {

std::optional<ShownMaterial> ShownMaterialOf(int step, int candidate, int bands, int replaced_angle) {
  const core::AngleSpectra* spectra = nullptr;
  const core::ImageStatFields* stats = nullptr;
  const float* image_values = nullptr;
  const float* texture = nullptr;
  // Generic because history and output records are different types that name their spectra
  // differently. It only keeps pointers into the tables; the values are copied further down.
  auto take = [&](const auto& record, const core::AngleSpectra& its_spectra) {
    spectra = &its_spectra;
    stats = &record.ImageStats;
    image_values = record.ImageValues;
    texture = record.TextureValues;
  };
  if (step >= 0 && step < core::kHistorySteps) {
    const core::HistoryRecord& h = core::HistoryTable[step];
    take(h, h.TrialSpectra);
  } else if (step == -1 && candidate >= 0 && candidate < core::kOutputCount) {
    const core::OutputRecord& o = core::OutputTable[candidate];
    take(o, o.PredictedSpectra);
  } else {
    return std::nullopt;
  }
  ShownMaterial m;
  m.spectra.assign(appearance::kCgRows, appearance::MeasurementRow{});
  m.colours.assign(appearance::kCgRows, core::ColourTriple{});
  // Geometries stop at 10 and bands at 31. Entries past the counts keep their initial values:
  // bands = 16 fills bands 0 to 15 only.
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  bands = std::clamp(bands, 0, 31);
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b)
      m.spectra[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] =
          (*spectra)[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)];
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 7; ++b) m.image_bands[a][b] = stats->Rows[a][3][b];
  // Must follow the band copy, which would overwrite it. An index outside 0 to 2, such as -1,
  // replaces nothing.
  if (replaced_angle >= 0 && replaced_angle < 3) m.image_bands[replaced_angle][0] = image_values[0];
  std::copy_n(texture, 10, m.texture);
  return m;
}

bool ExportShownMaterial(int step, int candidate, int bands, int replaced_angle) {
  const std::optional<ShownMaterial> m = ShownMaterialOf(step, candidate, bands, replaced_angle);
  if (!m) return false;
  appearance::ExportCgMaterial({m->spectra.data(), m->colours.data(), &m->image_bands[0][0], m->texture});
  return true;
}

bool ShowShownInShader() {
  const gui::graphs::ShownSample shown = gui::graphs::CurrentShownSample();
  if (shown.spectra == nullptr) return false;
  const core::WorkRecord& w = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)];
  core::TextureValues target_texture{};
  std::copy(std::begin(w.TextureValues), std::end(w.TextureValues), target_texture.begin());
  database::LaunchShaderViewer(w.TargetSpectra, *shown.spectra, target_texture, shown.texture, w.ImageValues[0],
                               shown.gloss);
  return true;
}

}  // namespace app
