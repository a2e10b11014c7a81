/*
 * Connects the running simulation with the tool windows and pickers around it. Most functions copy
 * the simulation's formula, spectra, texture or substrate into a shared core record or a local
 * sample and then start the tool, so the filling has to come before the run. Measuring a substrate
 * and picking a colorant also bring a result back, which is taken over only when the window ends
 * with IDOK. The functions at the end set up the view's scroll bars and turn scroll codes into
 * target positions.
 */
#include "gui/simulation/companions.h"

#include <algorithm>
#include <vector>

#include "appearance/cg/cg_output.h"
#include "core/data/measured_part.h"
#include "core/data/settings_block.h"
#include "core/data/state/accuracy_check_state.h"
#include "core/data/state/colorant_selection_state.h"
#include "core/data/state/master_picker.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"
#include "database/exchange/shader_viewer_launch.h"
#include "engine/recipe/job_fields.h"
#include "gui/colourtools/open.h"
#include "gui/common/select_materials.h"
#include "gui/measurement/open.h"
#include "gui/pickers/category_list.h"
#include "gui/pickers/open.h"
#include "gui/primarydata/open.h"
#include "gui/selection/open.h"
#include "platform/ui/dialog.h"

namespace gui::simulation {

void OpenBaseDataPalette() { colourtools::RunColourPalette(0); }

void OpenCorrectionRisk(const core::ManualSimulationState& s) {
  // The copies below overwrite only as many entries as the simulation has slots. Clearing the
  // whole record first, with -1 as the id of an empty entry, keeps a formula from an earlier call
  // out of the remainder.
  std::fill(std::begin(core::RiskFormula.Ids), std::end(core::RiskFormula.Ids), -1);
  std::fill(std::begin(core::RiskFormula.Amounts), std::end(core::RiskFormula.Amounts), 0.0);
  std::copy(std::begin(s.SlotIds), std::end(s.SlotIds), std::begin(core::RiskFormula.Ids));
  std::copy(std::begin(s.SlotPercent), std::end(s.SlotPercent), std::begin(core::RiskFormula.Amounts));
  selection::RunCorrectionRisk();
}

void LaunchSimulationShader(const core::ManualSimulationState& s) {
  // Mode 1 shows the prediction on white, mode 2 the one on black, and any other value falls back
  // to 0, the measured substrate. The same index picks the predicted texture below, so colour and
  // texture belong to one background.
  const int k = s.BackgroundMode >= 1 && s.BackgroundMode <= 2 ? s.BackgroundMode : 0;
  const core::AngleSpectra* shown[3] = {&s.PredictedOnMeasured, &s.PredictedOnWhite, &s.PredictedOnBlack};
  core::WorkRecord& work = engine::CurrentJob();
  core::TextureValues target{};
  std::copy(std::begin(work.TextureValues), std::end(work.TextureValues), target.begin());
  // The shader is handed the measuring range's bands (the instrument's count); bands past it
  // stay 0 where the calculation range is the longer one.
  core::AngleSpectra target_rows{}, shown_rows{};
  const int geometries = core::MeasureConditions.GeometryCount;
  const int bands = core::MeasureConditions.InstrumentBandCount;
  core::CopyMeasuredPart(work.TargetSpectra, target_rows, geometries, bands);
  core::CopyMeasuredPart(*shown[k], shown_rows, geometries, bands);
  database::LaunchShaderViewer(target_rows, shown_rows, target, s.PredictedTexture[k], work.ImageValues[0],
                               s.PredictedGloss[0]);
}

void ExportSimulationToCg(const core::ManualSimulationState& s, const core::TextureValues* texture_values) {
  // The rows start value-initialised and only the measured geometries and bands are filled, so the
  // rest keep that default. The clamps hold the loops to 10 geometries and 31 bands whatever the
  // conditions say.
  std::vector<appearance::MeasurementRow> spectra(appearance::kCgRows, appearance::MeasurementRow{});
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b) spectra[g][b] = s.PredictedOnMeasured[g][b];
  float image_bands[3][7];
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 7; ++b) image_bands[a][b] = s.PredictedImageBands[0][a][b];
  // The gloss takes the place of the first image band value. It goes into the local copy, so the
  // simulation's own bands stay as they are.
  image_bands[0][0] = s.PredictedGloss[0];
  float texture[10];
  // Without texture values from the caller, the prediction on the measured substrate supplies
  // them, matching the spectra exported above.
  const core::TextureValues& from = texture_values ? *texture_values : s.PredictedTexture[0];
  std::copy(from.begin(), from.end(), texture);
  appearance::CgSample sample;
  // The sample holds pointers into this function's local buffers and owns nothing, so these must
  // stay alive until the export call returns.
  sample.spectra = spectra.data();
  sample.image_bands = &image_bands[0][0];
  sample.texture = texture;
  appearance::ExportCgMaterial(sample);
}

// The work's part of the input as every opener hands it, with the simulation's formula and
// substrate.
void FillAccuracyFromSimulation(const core::ManualSimulationState& s) {
  core::GroupedFormula formula{};
  for (int i = 0; i < core::kGroupedSlots; ++i) formula.Ids[i] = s.SlotIds[i], formula.Amounts[i] = s.SlotPercent[i];
  // The simulation's substrate as it stands: a first value of 0 there tells the check to use the
  // calibration substrate, which the work's own substrate must not replace.
  primarydata::FillAccuracyFromWork(&formula, &s.MeasuredSubstrate);
  // Other coat types are described by the grouped formula alone. For slot types the loop runs
  // after the fill from the work, so the simulation's slots are the ones that stand in the input.
  if (!core::IsWorkSlotCoatType(engine::CurrentJob().CoatType)) return;
  core::AccuracyInputRecord& in = core::AccuracyInput;
  for (int k = 0; k < core::kSlotCount; ++k) {
    in.SlotIds[k] = s.SlotFormulaIds[k];
    in.SlotLayers[k] = s.SlotFormulaLayer[k];
    in.SlotClasses[k] = s.SlotFormulaClass[k];
    in.SlotAmounts[k] = s.SlotFormulaPercent[k];
  }
}

void OpenAccuracyCheck(const core::ManualSimulationState& s) {
  FillAccuracyFromSimulation(s);
  primarydata::RunAccuracyCheck();
}

bool MeasureSubstrate(core::AngleSpectra& spectra) {
  static std::int16_t histogram[20][20][20];
  float ranges[3][2] = {}, grid[4][7][14] = {}, rows[4][8] = {};
  char name[64] = {};
  // A static array keeps its contents between calls, so it is cleared each time; 8000 is 20 * 20 *
  // 20 entries.
  std::fill(&histogram[0][0][0], &histogram[0][0][0] + 8000, std::int16_t{0});
  // The exchange gets a copy, so the caller's spectra change only after IDOK and survive a
  // cancelled measurement untouched.
  core::AngleSpectra start = spectra;
  core::ExchangeMeasurementData(2, start, histogram, ranges, grid, rows, name, 0, 0);
  if (measurement::RunMeasurementWindow() != platform::ui::IDOK) return false;
  spectra = core::MeasurementResult.Spectra;
  return true;
}

// Returns 0 when the row has no pick target, the class question is declined or the picker is not
// confirmed; otherwise the result of PickColorant.
unsigned PickRowColorant(ManualSimulationCore& core, int row, SlotPicker picker) {
  const auto target = PickRowOf(core.coat_type(), row, core.policy().database_slot_codes);
  if (!target) return 0;
  core::ManualSimulationState& s = core.state();
  auto& args = core::MasterPickerArgs;
  int answer = platform::ui::IDCANCEL;
  if (!target->slot_form) {
    args.Kind = target->category;
    answer = pickers::RunMasterPicker();
    // The kind was fixed by the request, so it is written back for PickColorant. The two pickers
    // that span several kinds skip this, and PickedKind is used as it stands after they return.
    args.PickedKind = target->category;
  } else if (picker == SlotPicker::kAllMaterials) {
    args.Kind = pickers::kCategoryAll;
    answer = pickers::RunAllBasesPicker();
  } else if (picker == SlotPicker::kEveryKind) {
    args.Kind = core::kMasterPickAll;
    answer = pickers::RunMasterPicker();
  } else {
    // A filled slot supplies its own class, capped at 3, so a stored 5 opens the picker with 3. An
    // empty slot gives -1 whatever class it has stored, so the question is asked again each time.
    int cls = s.SlotFormulaIds[target->slot] != -1 ? std::min<int>(s.SlotFormulaClass[target->slot], 3) : -1;
    if (cls < 0) {
      // The class asked for an empty slot stays with it, even when no colorant is picked.
      cls = AskColorantClass();
      if (cls < 0) return 0;
      s.SlotFormulaClass[target->slot] = static_cast<std::uint8_t>(cls);
    }
    // The picker marks the colorant the slot holds (none for an empty slot); the mark stays
    // for the pickers opened after it.
    core::MarkedColorant = s.SlotFormulaIds[target->slot];
    args.Kind = cls;
    answer = pickers::RunMasterPicker();
    args.PickedKind = cls;
  }
  if (answer != platform::ui::IDOK) return 0;
  return core.PickColorant(*target, args.PickedNumber, args.PickedKind);
}

void RunTool(int id, const core::ManualSimulationState& s) {
  switch (id) {
    case kToolPalette:
      OpenBaseDataPalette();
      break;
    case kToolRisk:
      OpenCorrectionRisk(s);
      break;
    case kToolShader:
      LaunchSimulationShader(s);
      break;
    case kToolCg:
      ExportSimulationToCg(s);
      break;
    case kToolDetail:
      primarydata::RunBaseDataDetail();
      break;
    case kToolAccuracy:
      OpenAccuracyCheck(s);
      break;
    default:
      break;
  }
}

std::optional<int> ViewBarTarget(bool image_bar, int code, int pos, int current, int last) {
  // The image bar gives no target for a jump to either end; the angle bar passes those codes on.
  if (image_bar && (code == platform::ui::SB_TOP || code == platform::ui::SB_BOTTOM)) return std::nullopt;
  return platform::ui::ScrollTarget(code, pos, current, image_bar ? 1 : 2, last);
}

std::optional<int> ViewBarTargetOf(bool image_bar, int code, int pos, platform::ui::ScrollBar bar) {
  platform::ui::ScrollInfo info;
  bar.GetScrollInfo(&info);
  return ViewBarTarget(image_bar, code, pos, info.nPos, info.nMax);
}

std::optional<int> AmountBarTarget(int code, int pos, platform::ui::ScrollBar bar, int end) {
  return platform::ui::ScrollTarget(code, pos, bar.GetScrollPos(), 10, end);
}

void InitViewBars(platform::ui::ScrollBar angle, platform::ui::ScrollBar image) {
  platform::ui::ScrollInfo a;
  // Positions count from 0, so 6 geometries give a maximum of 5; with no geometries the maximum
  // stays 0 instead of becoming -1.
  a.nMax = std::max(core::MeasureConditions.GeometryCount - 1, 0);
  a.nPage = 5;
  angle.SetScrollInfo(a);
  const int type = core::MeasureConditions.MeasureType;
  platform::ui::ScrollInfo i;
  // Types up to 2 leave the image bar a single position, types 6 and 8 give it three (0 to 2), and
  // the others two.
  i.nMax = type <= 2 ? 0 : type == 6 || type == 8 ? 2 : 1;
  i.nPage = 1;
  image.SetScrollInfo(i);
}

}  // namespace gui::simulation
