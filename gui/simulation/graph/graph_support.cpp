#include "gui/simulation/graph/graph_support.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/optics/models/slot_models.h"
#include "engine/recipe/job_fields.h"

namespace gui::simulation::graph_support {

core::WorkRecord& Work() { return engine::CurrentJob(); }

core::HistoryRecord* TrialRecord() {
  const int t = core::CurrentHistoryStep;
  return t >= 0 && t < core::kHistorySteps ? &core::HistoryTable[t] : nullptr;
}

core::OutputRecord* CandidateRecord() {
  const int o = core::CurrentOutput;
  return core::CurrentHistoryStep == -1 && o >= 0 && o < core::kOutputCount ? &core::OutputTable[o] : nullptr;
}

const core::GroupedFormula* StoredFormula() {
  if (core::HistoryRecord* h = TrialRecord()) return &h->Formula;
  if (core::OutputRecord* o = CandidateRecord()) return &o->Formula;
  return nullptr;
}

const core::SlotFormula* StoredSlots() {
  if (core::HistoryRecord* h = TrialRecord()) return &h->Slots;
  if (core::OutputRecord* o = CandidateRecord()) return &o->Slots;
  return nullptr;
}

double ReadNumber(const std::string& text) {
  const std::string buffer = text.substr(0, 63);
  const double v = std::atof(buffer.c_str());
  return std::isfinite(v) ? v : 0.0;
}

std::string FormatAmount(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%7.3f", v);
  return text;
}

int Position(double value, int max) {
  if (!std::isfinite(value)) return 0;
  return static_cast<int>(std::clamp(value, 0.0, static_cast<double>(max)));
}

int Share(double value, double divisor, int max) { return divisor == 0.0 ? 0 : Position(value / divisor * 1e4, max); }

ScopedWorkCoatType::ScopedWorkCoatType(int coat_type) : work_(Work()), own_(work_.CoatType) {
  work_.CoatType = coat_type;
}
ScopedWorkCoatType::~ScopedWorkCoatType() { work_.CoatType = own_; }

void CopyBands(const engine::ImageBandValues& from, core::GraphImageBands& to) {
  for (int a = 0; a < core::kGraphImageAngles; ++a)
    for (int b = 0; b < core::kGraphImageBands; ++b) to[a][b] = from[a][b];
}

void SlotReflectance(int coat_type, const core::SlotFormula& f, core::AngleSpectra& out,
                     const core::AngleSpectra& substrate) {
  if (coat_type == 109)
    engine::SimulateSlotsReflectanceThreeCoat(f.Ids, f.Amounts, f.Layers, f.Classes, out, substrate);
  else if (coat_type == 108)
    engine::SimulateSlotsReflectance(f.Ids, f.Amounts, f.Layers, f.Classes, out, substrate);
}

}  // namespace gui::simulation::graph_support
