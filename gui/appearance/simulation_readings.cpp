// The Simulation dialog's readings: a measurement, its colour, flop or image values read from the
// measured-data list into the working layer, and the database hits read in as gamut points.

#include <algorithm>
#include <cstring>
#include <string>

#include "appearance/layer_simulation.h"
#include "core/colour/cielab.h"
#include "core/colour/measurement_image_file.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/appearance_simulation.h"
#include "core/data/state/database_set.h"
#include "core/data/state/hit_load_state.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/vendor_readings.h"
#include "core/data/tables/measure_types.h"
#include "core/data/work_tables.h"
#include "database/store/control_state.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_types.h"
#include "gui/appearance/simulation_dialog.h"
#include "gui/appearance/simulation_dialog_parts.h"
#include "gui/appearance/simulation_painters.h"
#include "gui/database/open.h"
#include "gui/readings/open.h"
#include "platform/bytes/bytes.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace gui::appearance {

namespace ui = platform::ui;
namespace model = ::appearance;
using platform::text::Format;
using namespace sim;

// Brings measured and stored colours into the simulation through two modal lists. The data-file
// command lays the simulated spectra into the shared measurement area, opens the measured-data
// list, and either keeps what was loaded or puts the old area back. The colour, flop and image
// readings borrow that area through one helper, which restores it after the picked record has gone
// to the working layer. The database reading passes the simulated colour on as a sample snapshot
// and turns the selected hits into gamut points. MeasureListLoaded is set to -1 before the list
// opens, so another value afterwards comes from that run.
bool CZQSimulate3::ReadMeasurement() {
  core::MeasureListLoaded = -1;
  return readings::RunMeasureDataList() == ui::IDOK;
}

void CZQSimulate3::OnDataFile() {
  core::AppearanceSimulationState& s = S();
  // The list may replace the whole result area: keep it to put back when nothing is loaded.
  const core::MeasurementResultRecord saved_result = core::MeasurementResult;
  core::AngleSpectra saved_slots[core::kMeasurementSlots];
  std::copy(std::begin(core::MeasurementBuffer.Slots), std::end(core::MeasurementBuffer.Slots), saved_slots);
  float saved_effects[7][10];
  std::copy(&core::SlotEffectValues[0][0], &core::SlotEffectValues[0][0] + 70, &saved_effects[0][0]);
  // Leaving here needs no restore, because the result and slot 0 are overwritten only by the loops
  // below.
  if (!model::HandFinalLayerBack(s, N(), core::kSimBands, 0)) {
    MessageBox("The simulated colour cannot be shown as a measurement.", "", platform::prompt::MB_OK);
    return;
  }
  // The list opens with the simulated colour as the current measurement. The full angle and band
  // ranges are copied, not just the N() angles in use.
  for (int g = 0; g < core::kSimAngles; ++g)
    for (int b = 0; b < core::kSimBands; ++b) {
      core::MeasurementResult.Spectra[g][b] = s.SimSpectra[g][b];
      core::MeasurementBuffer.Slots[0][g][b] = s.SimSpectra[g][b];
    }
  if (ReadMeasurement()) {
    // The flag is raised only after OK, so the cancel path has no flag to put back. With OK but
    // MeasureListLoaded still -1 the record's pictures are not read.
    core::MeasurementBuffer.SlotFilled[0].store(1, std::memory_order_relaxed);
    if (core::MeasureListLoaded != -1) LoadRecordImages(core::MeasureListLoaded);
    OnPaint();
    return;
  }
  core::MeasurementResult = saved_result;
  std::copy(std::begin(saved_slots), std::end(saved_slots), core::MeasurementBuffer.Slots);
  std::copy(&saved_effects[0][0], &saved_effects[0][0] + 70, &core::SlotEffectValues[0][0]);
}

// Goes through the image kinds of the current measure type and fills one picture holder and one
// path slot for each kind that has them. A kind that fails is skipped and the rest still load.
void CZQSimulate3::LoadRecordImages(int record) {
  for (int kind : core::MeasureTypeKinds(core::MeasureConditions.MeasureType)) {
    const std::string path = core::BuildSampleImagePath(core::kImageSourceMeasureList, 0, record, 0, 0, kind);
    if (kind == core::kMeasurementFileView) {
      if (!path.empty()) core::AccessMeasureImageFile(path, 0);
      continue;
    }
    const core::ImageKindPlace place = core::ImageKindPlaceOf(kind);
    // Holders count from 1, so holder 1 is record_images_[0]; a value below 1 means the kind has
    // no holder.
    if (place.holder < 1) continue;
    platform::gfx::Image& image = record_images_[place.holder - 1];
    // The old picture goes before the new path is tested, so a failed load leaves the holder empty
    // instead of showing the previous record's picture.
    image.Destroy();
    // A path the result's 128-character slot cannot hold names no picture of the record.
    if (path.empty() || path.size() >= 128 || !image.Load(platform::fs::HostPath(path))) {
      image.Destroy();
      continue;
    }
    char* slot = core::MeasurementImagePath(place.path_entry);
    if (!slot) continue;
    // The path is at most 127 characters here, so the zero fill leaves a terminator: a path of 127
    // fills bytes 0 to 126 and byte 127 stays 0.
    std::memset(slot, 0, 128);
    std::memcpy(slot, path.data(), path.size());
    if (place.path_entry == 1) core::LastImagePath = path;
  }
}

namespace {

// Runs a reading with the caller's measurement area kept whole around it, so that the list's
// Load leaves nothing of the picked record behind in the measurement window.
template <typename Take>
bool ReadPickedRecord(Take take) {
  // Slot 0 and its effect and texture rows are saved, not the whole slot arrays as in OnDataFile.
  // A new caller that lets the list change other slots would have to save those too.
  const core::MeasurementResultRecord saved_result = core::MeasurementResult;
  core::AngleSpectra saved_slot0 = core::MeasurementBuffer.Slots[0];
  core::TextureValues saved_texture = core::SlotTextureValues[0];
  float saved_effects[10];
  std::copy(std::begin(core::SlotEffectValues[0]), std::end(core::SlotEffectValues[0]), saved_effects);
  core::MeasureListLoaded = -1;
  const bool picked = readings::RunMeasureDataList() == ui::IDOK;
  // The callback must run before the restore, because the picked record is in MeasurementResult
  // only until then. The reference it gets shows the old measurement again afterwards, so it must
  // copy what it needs.
  if (picked) take(core::MeasurementResult);
  core::MeasurementResult = saved_result;
  core::MeasurementBuffer.Slots[0] = saved_slot0;
  core::SlotTextureValues[0] = saved_texture;
  std::copy(std::begin(saved_effects), std::end(saved_effects), core::SlotEffectValues[0]);
  return picked;
}

}  // namespace

void CZQSimulate3::OnColorReading() {
  // The row is taken before the list opens, so the reading goes to the layer shown when the
  // command was given.
  const int layer = DisplayRow();
  const bool picked = ReadPickedRecord([&](const core::MeasurementResultRecord& r) {
    // The band count is held to 0..31 before use: 40 becomes 31 and -1 becomes 0.
    model::ApplyColourReading(S(), layer, r.Spectra, N(), std::clamp(core::MeasureConditions.BandCount, 0, 31));
  });
  // A cancelled list ends here, with no history entry and no repaint.
  if (!picked) return;
  ShowColourValues(layer, 0);
  UpdateData(false);
  RecordHistory();
  OnPaint();
}

void CZQSimulate3::OnFlopReading() {
  const int layer = DisplayRow();
  const bool picked = ReadPickedRecord(
      [&](const core::MeasurementResultRecord& r) { model::ApplyFlopReading(S(), layer, r.Spectra, N()); });
  if (!picked) return;
  ShowColourValues(layer, 0);
  UpdateData(false);
  RecordHistory();
  OnPaint();
}

void CZQSimulate3::OnImageReading() {
  const int layer = DisplayRow();
  const bool picked = ReadPickedRecord(
      [&](const core::MeasurementResultRecord& r) { model::ApplyImageReading(S(), layer, r.TextureValues); });
  if (!picked) return;
  for (int i = 0; i < 3; ++i) {
    SetBar(GetDlgItem<ui::ScrollBar>(kSaBars[i]), 0, 5050, 100, 0);
    SetBar(GetDlgItem<ui::ScrollBar>(kSiBars[i]), 0, 5050, 100, 0);
  }
  SetBar(GetDlgItem<ui::ScrollBar>(kGBar), 0, 2020, 20, 0);
  ShowEffectValues(layer);
  UpdateData(false);
  RecordHistory();
  OnPaint();
}

void CZQSimulate3::OnDatabaseReading() {
  core::AppearanceSimulationState& s = S();
  const int n = N();
  const int bands = FittedBands();
  ::database::ClearSampleSnapshot();
  // The snapshot is already cleared when this fails, so a refused colour leaves no earlier sample
  // in it. The fit and the sparkle set below both use row 0, whichever layer is on display.
  if (!model::FitLayerSpectra(s, 0, n)) {
    MessageBox("The simulated colour is not a valid colour at every angle.", "", platform::prompt::MB_OK);
    return;
  }
  ::database::SampleSnapshotRecord& snapshot = ::database::SampleSnapshot;
  for (int g = 0; g < n; ++g)
    for (int b = 0; b < bands; ++b) snapshot.firstSpectra[g][b] = snapshot.secondSpectra[g][b] = s.SimSpectra[g][b];
  const core::TextureValues effects = model::SparkleSet(s, 0);
  std::copy(effects.begin(), effects.end(), snapshot.texture);
  // The snapshot takes the same effects twice, the second set starting at index 10, just as both
  // of its spectra get the same curves.
  std::copy(effects.begin(), effects.end(), snapshot.texture + 10);
  ::database::DBSearchCriteria.DBControlSource = 2;
  ::database::DBSearchCriteria.DBControlSlot = 0;
  // A hit confirmed in the lists is this window's to read below, never loaded into the work.
  // The other editions' main windows do not set the words before their database command, so
  // they get them back as they were.
  const std::int16_t hit_target[2] = {core::HitLoadTarget[0], core::HitLoadTarget[1]};
  core::HitLoadTarget[0] = 2;
  core::HitLoadTarget[1] = 0;
  const int answer = database::RunDatabaseControl();
  // The words go back before the answer is tested, so a cancelled search restores them as well.
  core::HitLoadTarget[0] = hit_target[0];
  core::HitLoadTarget[1] = hit_target[1];
  if (answer != ui::IDOK) return;
  // Cleared only after OK: cancelling the database window keeps the points already shown.
  s.SimDbPointCount = 0;
  // Each hit is read from its own set, reading folders by their own code; the selector the
  // rest of the program uses comes back afterwards.
  core::KeptDatabaseSet keep_set;
  const ::database::DBHitTableRecord& hits = ::database::DBHitTable;
  // Taken once from the current work, so all points are converted under the same illuminant and
  // observer.
  const int illuminant = core::WorkTable[core::CurrentWork].Illuminant;
  const int observer = core::WorkTable[core::CurrentWork].Observer;
  for (int i = 0; i < std::clamp(hits.count, 0, ::database::kHitCapacity); ++i) {
    if (hits.selected[i] == 0) continue;
    // Tested after the selection, so the message appears only when one more selected hit is
    // waiting. Exactly kSimDbPointsMax selected hits give no message.
    if (s.SimDbPointCount >= core::kSimDbPointsMax) {
      MessageBox(Format("Gamut Display max number is %d", core::kSimDbPointsMax), "", platform::prompt::MB_OK);
      break;
    }
    core::DBSetSelector = hits.set_code[i];
    // A record that does not read adds no point, so no earlier record is shown under its name.
    if (::database::AccessDatabaseRecord(::database::kDbRead, ::database::kPartAll, hits.entry[i], hits.step[i]) < 0)
      continue;
    core::SimDbPoint& point = s.SimDbPoints[s.SimDbPointCount];
    platform::bytes::ByteReader step(core::DBStepRecordBuffer);
    for (int g = 0; g < n; ++g) {
      // Bands past the fitted count stay zero in the curve. The stored spectra keep a stride of 31
      // per angle whatever that count is: angle 2, band 3 is value 65, 260 bytes into the block.
      double curve[31] = {};
      for (int b = 0; b < bands; ++b)
        curve[b] = step.F32(::database::layout::kStepTrialSpectra + 4u * static_cast<std::size_t>(g * 31 + b));
      core::ColourTriple xyz, lab, lch;
      core::SpectrumToXYZ(curve, xyz, illuminant, observer);
      core::XYZToLab(xyz, lab, illuminant, observer);
      core::LabToLCh(lab, lch);
      const float values[5] = {static_cast<float>(lab[0]), static_cast<float>(lab[1]), static_cast<float>(lab[2]),
                               static_cast<float>(lch[1]), static_cast<float>(lch[2])};
      std::copy(std::begin(values), std::end(values), point.Lab[g]);
    }
    platform::bytes::ByteReader comment(core::DBCommentRecordBuffer);
    for (int k = 0; k < 10; ++k)
      point.Effects[k] = comment.F32(::database::layout::kCommentTargetTexture + 4u * static_cast<std::size_t>(k));
    platform::bytes::ByteReader header(core::DBHeaderRecordBuffer);
    static constexpr int kTextOrder[5] = {2, 0, 1, 3, 4};  // the texts at 96, 0, 64, 160 and 192
    for (int t = 0; t < 5; ++t) {
      const int f = kTextOrder[t];
      const std::string text =
          header.Text(::database::layout::kHeaderTextOffset[f], ::database::layout::kHeaderTextWidth[f]);
      platform::text::CopyToField(text.substr(0, platform::text::FitOnBoundary(text, 31)), point.Texts[t]);
    }
    // Counted only once the point is filled, so a record that failed to read leaves its place to
    // the next hit.
    ++s.SimDbPointCount;
  }
  if (s.SimDbPointCount != 0) {
    DrawLabDiagram();
    DrawSparkleMap(GetDlgItem(kSparkleMap), s, DisplayRow());
  }
}

}  // namespace gui::appearance
