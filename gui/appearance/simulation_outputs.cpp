// The Simulation dialog's outputs: the simulated colour handed to the shader viewer, the
// database's 3D and 2D views and the CG material export.

#include <algorithm>
#include <vector>

#include "appearance/cg/cg_output.h"
#include "appearance/layer_simulation.h"
#include "core/colour/cielab.h"
#include "core/data/records/image_stores.h"
#include "core/data/settings_block.h"
#include "core/data/state/appearance_simulation.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/scatter_state.h"
#include "core/data/state/scatter_view_state.h"
#include "core/data/state/search_target.h"
#include "database/exchange/shader_viewer_launch.h"
#include "database/store/search_types.h"
#include "gui/appearance/simulation_dialog.h"
#include "gui/appearance/simulation_dialog_parts.h"
#include "gui/colourtools/open.h"
#include "gui/database/open.h"
#include "instruments/model_traits.h"

namespace gui::appearance {

namespace ui = platform::ui;
namespace model = ::appearance;
using namespace sim;

void CZQSimulate3::OnShader() {
  core::AppearanceSimulationState& s = S();
  const int n = N();
  const int layer = DisplayRow();
  // As OK does: a colour that is not finite at every angle fits no spectrum, and the shader
  // would be started on input files of NaN values.
  if (!model::FitLayerSpectra(s, layer, n)) {
    MessageBox("The simulated colour is not a valid colour at every angle.", "", platform::prompt::MB_OK);
    return;
  }
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  core::AngleSpectra before{}, after{};
  for (int g = 0; g < n; ++g)
    for (int b = 0; b < bands; ++b) {
      before[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] = s.SimStandardSpectra[g][b];
      after[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] = s.SimSpectra[g][b];
    }
  // The works keep no rendering values in this build: both samples go with 0.
  ::database::LaunchShaderViewer(before, after, s.SimMeasuredSparkle[layer], model::SparkleSet(s, layer), 0.0f, 0.0f);
}

namespace {

// The simulated Final colour as it stands now, fitted for a database view alone: the working
// spectra stay as they are. False when the colour is not valid at every angle.
bool FittedFinalColour(core::AppearanceSimulationState& s, int n, core::AngleSpectra& out) {
  const int bands = FittedBands();
  n = std::clamp(n, 0, 10);
  double working[core::kSimAngles][core::kSimBands];
  std::copy(&s.SimSpectra[0][0], &s.SimSpectra[0][0] + core::kSimAngles * core::kSimBands, &working[0][0]);
  const bool fitted = model::FitLayerSpectra(s, model::kLayerFinal, n);
  out = {};
  for (int g = 0; g < n && fitted; ++g)
    for (int b = 0; b < bands && b < core::kSimBands; ++b)
      out[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] = s.SimSpectra[g][b];
  std::copy(&working[0][0], &working[0][0] + core::kSimAngles * core::kSimBands, &s.SimSpectra[0][0]);
  return fitted;
}

}  // namespace

void CZQSimulate3::OnDbDisplay3D() {
  if (::database::DBHitTable.count == 0) {
    MessageBox("Need Database Reading.", "", platform::prompt::MB_OK);
    return;
  }
  // The simulated Final colour is the view's target, as both of its colour sets.
  core::AppearanceSimulationState& s = S();
  core::ScatterTargetRecord& t = core::ScatterTarget;
  t = core::ScatterTargetRecord{};
  if (!FittedFinalColour(s, N(), t.spectra[0])) {
    t = core::ScatterTargetRecord{};
    MessageBox("The simulated colour is not a valid colour at every angle.", "", platform::prompt::MB_OK);
    return;
  }
  t.number = 1;
  t.spectra[1] = t.spectra[0];
  const core::TextureValues effects = model::SparkleSet(s, model::kLayerFinal);
  std::copy(effects.begin(), effects.end(), t.texture);
  std::copy_n(t.texture, 10, t.texture + 10);
  core::PaletteMode = 1;
  database::RunColourCoordinateView();
}

void CZQSimulate3::OnDbDisplay2D() {
  if (::database::DBHitTable.count == 0) {
    MessageBox("Need Database Reading.", "", platform::prompt::MB_OK);
    return;
  }
  // The palette marks the simulated Final colour among the hits as its reference.
  core::AngleSpectra fitted{};
  if (!FittedFinalColour(S(), N(), fitted)) {
    MessageBox("The simulated colour is not a valid colour at every angle.", "", platform::prompt::MB_OK);
    return;
  }
  core::SearchTargetState.flag = 1;
  core::SearchTargetState.first = fitted;
  core::SearchTargetState.second = fitted;
  colourtools::RunColourPalette(1);
}

void CZQSimulate3::OnCgOutput() {
  const int layer = DisplayRow();
  static model::MeasurementRow spectra[model::kCgRows];
  static core::ColourTriple xyz[model::kCgRows];
  std::fill(std::begin(spectra), std::end(spectra), model::MeasurementRow{});
  std::fill(std::begin(xyz), std::end(xyz), core::ColourTriple{});
  const float image_bands[3][7] = {};
  // The reading's own bands, those of the instrument.
  const int bands = std::clamp(core::MeasureConditions.InstrumentBandCount, 0, 31);
  for (int g = 0; g < N(); ++g) {
    if (core::MeasurementResult.Spectra[0][0] != 0) {
      for (int b = 0; b < bands; ++b) spectra[g][b] = core::MeasurementResult.Spectra[g][b];
    } else if (core::ResultLab[0][0] != 0) {
      core::LabToXYZ({core::ResultLab[g][0], core::ResultLab[g][1], core::ResultLab[g][2]}, xyz[g],
                     core::kIlluminantCurrent, core::kObserverCurrent);
    }
  }
  const core::TextureValues effects = model::SparkleSet(S(), layer);
  const bool scale = instruments::DeliversSurfaceMaps(core::CurrentInstrumentModel) && S().SimActive == 1;
  std::vector<std::uint8_t> reflection, topography;
  if (scale) {
    reflection.assign(core::DaBBuffer, core::DaBBuffer + core::kDaImageSize);
    topography.assign(core::DaCBuffer, core::DaCBuffer + core::kDaImageSize);
    model::ScaleSurfaceGrids(S().SimSurfaceGain[0] / 1000.0f, S().SimSurfaceGain[1] / 1000.0f);
  }
  model::CgSample sample{spectra, xyz, &image_bands[0][0], effects.data()};
  model::ExportCgMaterial(sample);
  if (scale) {
    std::copy(reflection.begin(), reflection.end(), core::DaBBuffer);
    std::copy(topography.begin(), topography.end(), core::DaCBuffer);
  }
}

}  // namespace gui::appearance
