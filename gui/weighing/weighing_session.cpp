/*
 * Runs the scale for the weighing dialogs and turns the grams in the cup into a predicted colour.
 * The reader thread and the direct commands share one scale port, so the reader is stopped and the
 * port closed before a tare or a display text opens it, and the reader starts again afterwards.
 * The waits block the calling thread. On the colour side, WeighingRun supplies percents, and the
 * coat type decides whether they become a grouped or a slot formula for the engine. The remaining
 * functions map zones, codes and colorants to colours, spectra and fonts.
 */
#include "gui/weighing/weighing_session.h"

#include <algorithm>
#include <atomic>

#include "core/data/settings_block.h"
#include "core/data/state/device_exchange.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/texture/texture_prediction.h"
#include "instruments/device_ports.h"
#include "instruments/instrument_models.h"
#include "instruments/scale_protocol.h"
#include "platform/thread/thread.h"

namespace gui::weighing {

namespace {
// Both waits are shared by every ScaleLink. The settling wait follows the zero command; the step
// wait follows the fresh read, the closing of the port and each display command.
int tare_settle_ms = 200;
int tare_step_ms = 200;

// An index outside the work table is clamped, so -1 gives the first work.
const core::WorkRecord& CurrentWorkRecord() {
  return core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)];
}

// The texture models read the substrate from its third geometry on.
constexpr int kTextureSubstrateGeometry = 2;

// Fills `out` only for a grouped or a work-slot coat type. Any other type leaves it untouched, so
// both callers reset it to zero first.
void Predict(const WeighingRun& run, const double (&p)[kSteps], CupColour& out) {
  const core::WorkRecord& w = CurrentWorkRecord();
  const double* substrate = w.SubstrateSpectra[kTextureSubstrateGeometry].data();
  const int coat = run.CoatType();
  if (core::IsGroupedCoatType(coat)) {
    core::GroupedFormula f;
    run.FillGrouped(coat, p, f);
    const auto groups = engine::GroupsOf(f);
    // A work of no coat type is weighed by its candidate's, which the work's dispatch misses.
    if (coat == w.CoatType)
      engine::SimulateFormulaReflectance(groups, out.spectra, w.SubstrateSpectra);
    else
      engine::SimulateReflectanceByCoatType(groups, out.spectra, w.SubstrateSpectra, coat);
    // A grouped type that is none of the three kinds below keeps these zeros as its texture.
    out.texture.fill(0.0f);
    if (core::IsSingleLayerGrouped(coat))
      engine::PredictTextureTwoCoat(groups, out.texture, substrate);
    else if (core::IsThreeCoat(coat))
      engine::PredictTextureThreeCoat(groups, out.texture, substrate);
    else if (core::IsCandy(coat))
      engine::PredictTextureCandy(groups, out.texture, substrate);
  } else if (core::IsWorkSlotCoatType(coat)) {
    // The call takes both kinds of formula, so the grouped one is passed empty, with ids of -1 and
    // no amounts.
    core::GroupedFormula none;
    std::fill(std::begin(none.Ids), std::end(none.Ids), -1);
    std::fill(std::begin(none.Amounts), std::end(none.Amounts), 0.0);
    core::SlotFormula s;
    run.FillSlots(p, s);
    engine::SimulateStoredFormulaReflectance(coat, none, s, out.spectra, w.SubstrateSpectra);
    engine::PredictTextureSlots(s.Ids, s.Amounts, s.Layers, s.Classes, out.texture, substrate);
  }
}

// The preset and the text go to a display scale on a port of their own opening.
void SendToDisplay(double preset, const std::string& text, int wait_ms) {
  if (instruments::OpenScalePort() != 1) return;
  // ScaleCommand carries only a model and a command, so the value is put into the exchange area
  // before the command that sends it; the text below follows the same order.
  core::SetScalePresetWeight(preset);
  instruments::ScaleCommand(core::CurrentScaleModel, instruments::kScalePreset);
  platform::thread::SleepMs(wait_ms);
  core::SetScaleDisplayText(text.c_str());
  instruments::ScaleCommand(core::CurrentScaleModel, instruments::kScaleDisplayText);
  platform::thread::SleepMs(wait_ms);
  instruments::CloseScalePort();
}
}  // namespace

// Run frees the port for the display commands. Each of the two is followed by twice the step wait,
// 400 ms by default. Without `restart`, the reader and the timer stay stopped.
void ScaleLink::ShowOnScale(platform::ui::Dialog& dialog, double preset, const std::string& text, bool restart) {
  Run(dialog, false);
  SendToDisplay(preset, text, 2 * tare_step_ms);
  if (!restart) return;
  // The mode is set before the thread starts, so the new reader finds it from its first look.
  core::ScaleThreadMode.store(1, std::memory_order_release);
  Run(dialog, true);
}

void ScaleLink::SetTareWaits(int settle_ms, int step_ms) { tare_settle_ms = settle_ms, tare_step_ms = step_ms; }

double ScaleLink::Reading() { return core::ReadScaleReading().Weight; }

// Stops everything even when asked to start, so a repeated start leaves one reader and one timer.
void ScaleLink::Run(platform::ui::Dialog& dialog, bool start) {
  // The second test also catches a reader that another ScaleLink started.
  if (reader_ || instruments::ScaleReaderRunning()) instruments::StopScaleReaderThread();
  reader_ = false;
  if (dialog.IsWindow()) dialog.KillTimer(kScaleTimer);
  instruments::CloseScalePort();
  if (!start) return;
  dialog.SetTimer(kScaleTimer, 100);
  instruments::StartScaleReaderThread();
  reader_ = true;
}

// With the default waits and an open port the tare holds the caller for 600 ms, plus the model's
// extra settling and any display text. The banner is called after each prompt change because no
// timer tick repaints it meanwhile.
void ScaleLink::Tare(platform::ui::Dialog& dialog, WeighingRun& run, const std::function<void()>& banner) {
  run.BeginTare();
  Run(dialog, false);
  banner();
  if (instruments::OpenScalePort() == 1) {
    instruments::ScaleCommand(core::CurrentScaleModel, instruments::kScaleZero);
    const bool model_rules = run.Edition().scale_model_tare;
    platform::thread::SleepMs(tare_settle_ms +
                              (model_rules ? instruments::ScaleExtraTareSettleMs(core::CurrentScaleModel) : 0));
    // The fresh read comes after the zero has settled, so that it does not return the weight from
    // before the tare.
    instruments::ScaleCommand(core::CurrentScaleModel, instruments::kScaleReadFresh);
    platform::thread::SleepMs(tare_step_ms);
    instruments::CloseScalePort();
    platform::thread::SleepMs(tare_step_ms);  // the port settles before the reader opens it again
  }
  run.AfterTare();
  banner();
  // The reader is already stopped here, so the text is sent directly instead of through
  // ShowOnScale.
  if (run.Edition().scale_model_tare && instruments::ScaleHasDisplay(core::CurrentScaleModel))
    if (const std::string text = TareDisplayText(run, core::CurrentLanguage); !text.empty())
      SendToDisplay(0.0, text, tare_step_ms);
  core::ScaleThreadMode.store(1, std::memory_order_release);
  Run(dialog, true);
}

platform::gfx::Color ZoneColour(GaugeZone z) {
  namespace gfx = platform::gfx;
  switch (z) {
    case GaugeZone::kBelow:
      return gfx::RGB(180, 180, 180);
    case GaugeZone::kApproach:
      return gfx::RGB(200, 200, 80);
    case GaugeZone::kOnTarget:
      return gfx::RGB(80, 200, 80);
    default:
      return gfx::RGB(200, 80, 80);
  }
}

// The prompts to tare and to weigh share the light grey of a blank banner.
platform::gfx::Color BannerColour(int code) {
  namespace gfx = platform::gfx;
  switch (code) {
    case kTareProgress:
      return gfx::RGB(30, 230, 230);
    case kOverWeighing:
      return gfx::RGB(230, 30, 30);
    case kCompleted:
      return gfx::RGB(30, 230, 30);
    case kLeftOverWeighing:
      return gfx::RGB(230, 230, 30);
    default:
      return gfx::RGB(230, 230, 230);
  }
}

// Returns a pointer into the shared colorant tables, which the caller must not free, or null for
// an id out of range or another kind. Kinds 1 and 2 use effect tables 0 and 1.
const core::AngleSpectra* SwatchSpectra(int kind, int id) {
  if (id < 0 || id >= core::kColorantSlots) return nullptr;
  switch (kind) {
    case 0:
      return &core::ClLevelSpectraW[id][1];
    case 1:
    case 2:
      return &core::EffectTables[kind - 1].LevelSpectraW[id][1];
    case 3:
      return &core::FfLevelSpectraW[id][1];
    default:
      return nullptr;
  }
}

platform::gfx::Font GothicFont(int height, bool bold, int charset) {
  platform::gfx::Font f;
  f.face = "MS Gothic";
  f.height = height;
  f.charset = charset;
  if (bold) f.weight = platform::gfx::FW_BOLD;
  return f;
}

// Asking for the percents also records them in the run, so a change is reported once. When the cup
// has become empty the result is still true, with an all-zero colour.
bool PredictCup(WeighingRun& run, double reading, CupColour& out) {
  double p[kSteps];
  bool changed = false;
  const bool any = run.WeighedPercents(reading, p, &changed);
  if (!changed) return false;  // the same grams predict the same colour
  out = CupColour{};
  if (any) Predict(run, p, out);
  return true;
}

// Works on a copy, so the real grams and the last reading that PredictCup compares with stay as
// they are. `changed` is ignored: the prediction is made on each call.
void PredictWhole(const WeighingRun& run, CupColour& out) {
  WeighingRun whole = run;
  whole.WeighVirtually();
  double p[kSteps];
  bool changed = false;
  out = CupColour{};
  if (whole.WeighedPercents(0.0, p, &changed)) Predict(whole, p, out);
}

}  // namespace gui::weighing
