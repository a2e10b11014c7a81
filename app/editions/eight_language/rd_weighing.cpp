// The eight-language window's weighing and measurement: the two weighing places beside the
// formula panel's layer blocks, and the target, trial and substrate readings in the dialog the
// edition and instrument measure in.

#include <string>
#include <string_view>

#include "app/editions/eight_language/rd_window.h"
#include "app/editions/eight_language/rd_window_shared.h"
#include "app/mainwindow/tools/measure_take.h"
#include "core/data/records/target_files.h"
#include "instruments/model_traits.h"

namespace app {

using rd::Policy;
using rd::Work;

namespace {

// The three-angle instrument in its own geometries and edition 5 measure in the compact dialog,
// edition 13 in the measurement window (which compares every stored step with the new target
// again).
bool CompactMeasurement() {
  return instruments::IsOwnGeometryThreeAngle(core::CurrentInstrumentModel) || Policy().compact_measurement;
}

}  // namespace

void COrbanthDlgRD::OnMeasureTarget() {
  const bool compact = CompactMeasurement();
  if (!compact && !Policy().full_measurement) return;
  char measured[64] = {};
  if (!MeasureWorkTarget(Work(), compact ? hooks_.measure_compact : hooks_.measure_full, !compact, measured, true))
    return;
  core::AccessTargetData(Work(), core::kTargetWrite);
  Invalidate();
}

void COrbanthDlgRD::OnMeasureTrial() {
  const bool compact = CompactMeasurement();
  if (!compact && !Policy().full_measurement) return;
  TrialMeasurePolicy policy;
  policy.copied_first_batch_amount_from_work = true;
  const std::string picture = ShownSamplePicturePath(Work());
  policy.sample_name = picture;
  if (MeasureShownTrial(Work(), compact ? hooks_.measure_compact : hooks_.measure_full, policy) ==
      TrialMeasure::kCancelled)
    return;
  UpdateTrialButtons();
  Invalidate();
}

void COrbanthDlgRD::OnSubstrate() {
  if (!MeasureWorkSubstrate(Work(), hooks_.measure_compact)) return;
  DrawColourDifferencePanel();
  DrawSpectralGraph();
}

void COrbanthDlgRD::OnWeighFirst() { WeighLayer(0); }

void COrbanthDlgRD::OnWeighSecond() { WeighLayer(1); }

void COrbanthDlgRD::WeighLayer(int layer) {
  LaunchWeighing(kRdWeighing, layer,
                 {hooks_.weigh, [this](std::string_view text) { MessageBox(text); }, [this] { Invalidate(); }});
  UpdateTrialButtons();
  Invalidate();
}

}  // namespace app
