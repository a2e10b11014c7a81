// The measurement window's readings taken other than by measuring: stored readings and the
// instrument's memory, the counterpart's copy, the imports and exports, the ASC and LCTF files
// and the measurement file.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/colour/illuminant_file.h"
#include "core/colour/measurement_image_file.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/asc_measurement.h"
#include "core/data/records/lctf_files.h"
#include "core/data/records/measurement_files.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/vendor_readings.h"
#include "core/data/tables/measure_types.h"
#include "core/data/work_tables.h"
#include "database/exchange/delimited_imports.h"
#include "database/exchange/measurement_csv.h"
#include "engine/texture/image_texture_analysis.h"
#include "gui/common/wait_dlg.h"
#include "gui/measurement/byk_image_files.h"
#include "gui/measurement/measure_dialog.h"
#include "gui/measurement/measure_dialog_shared.h"
#include "gui/measurement/measure_value_panels.h"
#include "gui/readings/open.h"
#include "gui/readings/stored_reading_list.h"
#include "instruments/byk_mac.h"
#include "instruments/byk_micro_tri.h"
#include "instruments/cm_m6_protocol.h"
#include "instruments/device_object.h"
#include "instruments/ma98_protocol.h"
#include "instruments/model_traits.h"
#include "instruments/spectra2_companions.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace gui::measurement {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using gfx::RGB;
using platform::text::Format;
using namespace measure_window;

void CZQMeasureDlg::OnDataLoad() {
  const int model = Model();
  using D = ::instruments::DataLoad;
  const D load = Traits(model).data_load;
  if (load == D::kSerialDownload) {
    StopReader();
    if (const int download = ::instruments::DownloadModel(model); download != model) SetModel(download);
    EnableSlotButtons(2);
    core::DataReady = 0;
    core::MeasureRequest = 1;
    StartReader();
  } else if (load == D::kBykMacResult) {
    LoadBykMacReading();
  } else if (load == D::kStoredReadings) {
    LoadPickedStoredReading(model);
  }
  RepaintData();
  EnableSlotButtons(3);
}

void CZQMeasureDlg::LoadPickedStoredReading(int model) {
  const int number = readings::PickStoredReading(::instruments::GeometryRowCount(model), false,
                                                 readings::EmptyMemory::kOpensAnEmptyPicker);
  if (number <= 0) return;
  const int slot = core::CurrentSlot.load();
  // A failed read leaves the slot as it was: an earlier reading there is not this one.
  if (::instruments::MeasureBykXml(slot, number) < 0 || core::MeasurementBuffer.Slots[slot][0][0] == 0.0) {
    MessageBox(readings::kNoMeasuringDataText);
    return;
  }
  CompleteMemoryLoad();
  if (RendersInstrumentImages(model)) {
    RenderMteImages(holders_);
    DrawImagePanel();
    if (core::MeasureConditions.MeasureType == 3) {
      // Analysed as after a slot reading: a copy into the buffer alone would leave the panel
      // showing the statistics of the reading before.
      AnalyseMteStores(holders_);
      DrawAnalysisPanel();
    }
  }
}

void CZQMeasureDlg::ReadLoadNumbers(int& first, int& second) {
  first = memory_load_numbers_[0];
  second = memory_load_numbers_[1];
}

void CZQMeasureDlg::CompleteMemoryLoad() {
  const int slot = core::CurrentSlot.load();
  core::DataReady = 1;
  core::MeasurementBuffer.SlotFilled[slot].store(1, std::memory_order_relaxed);
  core::SlotUse[slot] = 1;
  TakeDriverTexture(Model(), slot);
  UpdateResultAverage();
  if (slot < kSlots - 1) core::CurrentSlot = slot + 1;
  RepaintData();
  EnableSlotButtons(3);
}

// The reading goes into the current slot and counts in the average: written into the result
// itself, the average over the slots that follows would replace it at once.
void CZQMeasureDlg::LoadBykMacReading() {
  if (::instruments::MeasureWithBykMacDialog(core::CurrentSlot.load()) != 0) return;
  CompleteMemoryLoad();
}

void CZQMeasureDlg::OnMemoryDataLoad() {
  const int model = Model();
  int first = 0, second = 0;
  ReadLoadNumbers(first, second);
  const int slot = core::CurrentSlot.load();
  auto empty = [&] { return core::MeasurementBuffer.Slots[slot][0][0] == 0.0; };
  using M = ::instruments::MemoryLoad;
  const M load = Traits(model).memory_load;
  if (load == M::kBykMacRecord) {
    if (first <= 0 || second <= 0) return;
    // A failed read leaves the slot as it was: an earlier reading there is not this one.
    if (::instruments::BykMacReadStoredRecord(slot, first - 1, second - 1, 1) < 0 || empty()) {
      MessageBox("No Data.");
      return;
    }
    CompleteMemoryLoad();
  } else if (load == M::kBykMacResult) {
    LoadBykMacReading();
  } else if (load == M::kMa98Last) {
    StopReader();
    if (::instruments::Ma98ReadLastResult(slot) == -1) return;  // the reader stays stopped
    core::DataReady = 1;
    core::MeasurementBuffer.SlotFilled[slot].store(1, std::memory_order_relaxed);
    core::SlotUse[slot] = 1;
    UpdateResultAverage();
    RepaintData();
    EnableSlotButtons(3);
    StartReader();
  } else if (load == M::kStoredNumber) {
    if (second <= 0) {
      MessageBox("Please input load number");
      return;
    }
    // A failed read leaves the slot as it was: an earlier reading there is not this one. The
    // CM-M6 refuses a number beyond its memory with its own message and a result of 0, so
    // there the slot's filled flag also tells whether the read put anything into it.
    const bool cm_m6 = Traits(model).family == ::instruments::ModelFamily::kCmM6;
    auto& filled = core::MeasurementBuffer.SlotFilled[slot];
    const auto was_filled = filled.load(std::memory_order_relaxed);
    if (cm_m6) filled.store(0, std::memory_order_relaxed);
    const int read = cm_m6 ? ::instruments::MeasureCmM6(slot, second) : ::instruments::MeasureBykXml(slot, second);
    if (read < 0 || empty() || (cm_m6 && filled.load(std::memory_order_acquire) == 0)) {
      if (cm_m6) filled.store(was_filled, std::memory_order_relaxed);
      MessageBox("No Data.");
      return;
    }
    CompleteMemoryLoad();
    if (RendersInstrumentImages(model)) {
      RenderMteImages(holders_);
      DrawImagePanel();
    }
  } else if (load == M::kSpectra2 && !vexa_window_) {  // the Vexa window has no Spectra2 load
    DrawStatusMessage(0);
    if (IsGuide(model)) {
      ::instruments::MeasureWithSpectra2Guide("310");
    } else {
      ::instruments::MeasureWithSpectra2Profiler("A");
    }
  }
}

void CZQMeasureDlg::OnCopy() {
  // The counterpart of the sample being measured: a target takes the current trial (or the
  // output shown when the trial is a calculation output), a trial the work's target.
  const int kind = core::MeasurementResult.ViewerArgs[0];
  const core::AngleSpectra* spectra = nullptr;
  const core::ImageStatFields* stats = nullptr;
  const float* texture = nullptr;
  const float* gloss = nullptr;
  if (kind == 0) {
    const int trial = core::CurrentHistoryStep;
    if (trial == -1) {
      if (core::CurrentOutput < 0 || core::CurrentOutput >= core::kOutputCount) return;
      const core::OutputRecord& o = core::OutputTable[core::CurrentOutput];
      spectra = &o.PredictedSpectra, stats = &o.ImageStats, texture = o.TextureValues, gloss = o.ImageValues;
    } else {
      if (trial < 0 || trial >= core::kHistorySteps) return;
      const core::HistoryRecord& h = core::HistoryTable[trial];
      spectra = &h.TrialSpectra, stats = &h.ImageStats, texture = h.TextureValues, gloss = h.ImageValues;
    }
  } else if (kind == 1) {
    if (core::CurrentWork < 0 || core::CurrentWork >= core::kWorkCount) return;
    const core::WorkRecord& w = core::WorkTable[core::CurrentWork];
    spectra = &w.TargetSpectra, stats = &w.ImageStats, texture = w.TextureValues, gloss = w.ImageValues;
  } else {
    return;
  }
  const int geometries = core::SlotGeometryCount(), bands = core::SlotBandCount();
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b) core::MeasurementBuffer.Slots[0][g][b] = (*spectra)[g][b];
  core::MeasurementResultRecord& r = core::MeasurementResult;
  std::memcpy(r.Grids, stats->BandStats, sizeof r.Grids);
  std::memcpy(r.Rows, stats->Rows, sizeof r.Rows);
  std::memcpy(r.Histograms, stats->Histogram, sizeof r.Histograms);
  std::memcpy(r.Ranges, stats->HistogramRanges, sizeof r.Ranges);
  std::copy_n(texture, 10, core::SlotEffectValues[0]);
  std::copy_n(gloss, 6, r.SurfaceValues);
  // The counterpart's pictures: the kind word turns round for the loads, and each holder
  // counts as new whether or not its file was there.
  r.ViewerArgs[0] = kind == 0 ? 1 : 0;
  for (int k : core::MeasureTypeKinds(core::MeasureConditions.MeasureType)) {
    if (k == core::kMeasurementFileView) continue;  // the measurement image file comes only with "Measure File"
    AccessSampleImage(0, k);
    core::SampleImageState[HolderOf(k)] = 2;
  }
  r.ViewerArgs[0] = kind;
  MarkSlot0();
  UpdateResultAverage();
  RepaintData();
}

void CZQMeasureDlg::OnDataImport() {
  platform::prompt::FileRequest request;
  request.initial_folder = core::DataFolder + "\\csv";
  request.initial_name = "*.csv";
  request.default_extension = "csv";
  request.must_exist = false;
  const auto path = platform::prompt::PickFile(request);
  if (!path) return;
  std::array<double, 10> texture{};
  // A file that cannot be read changes nothing (the import has said why).
  if (database::ImportTargetCsv(core::MeasurementBuffer.Slots[0], texture, *path) != 0) return;
  for (int k = 0; k < 10; ++k) core::SlotEffectValues[0][k] = static_cast<float>(texture[k]);
  MarkSlot0();
  UpdateResultAverage();
  RepaintData();
}

void CZQMeasureDlg::OnDataExport() {
  const core::MeasurementResultRecord& r = core::MeasurementResult;
  const int kind = r.ViewerArgs[0];
  int record = core::CurrentWork, index = core::CurrentHistoryStep;
  if (kind == 3 || kind == 4) {
    record = 1000 * std::clamp(r.ViewerArgs[2], 0, 3) + r.ViewerArgs[4];
    index = r.ViewerArgs[3];
  } else if (kind >= 5 && kind <= 7) {
    record = 9999;
    index = 0;
  }
  std::array<double, 10> texture{};
  for (int k = 0; k < 10; ++k) texture[k] = r.TextureValues[k];
  const std::string name = core::CurrentWork >= 0 && core::CurrentWork < core::kWorkCount
                               ? platform::text::FromField(core::WorkTable[core::CurrentWork].Name)
                               : std::string();
  if (database::ExportMeasurementCsv(r.Spectra, texture, record, kind, index, name)) {
    MessageBox("Color Data Text Out Completed.");
  } else {
    MessageBox("Color Data Text Out Failed.");
  }
}

void CZQMeasureDlg::OnImportAsc() {
  if (core::DeltaEVariant != 15) return;
  platform::prompt::FileRequest request;
  request.initial_folder = core::DataFolder + "\\";
  request.initial_name = "*.asc";
  request.default_extension = "asc";
  request.must_exist = false;
  const auto path = platform::prompt::PickFile(request);
  if (!path) return;
  core::AscMeasurement m;
  if (!core::ReadAscMeasurementFile(*path, m)) {
    MessageBox("Can't Open Target !!");
    return;
  }
  core::MeasurementResultRecord& r = core::MeasurementResult;
  // The clear resets the window's argument words too; a trial, primary-data or database
  // window must go on saving under its own sample, so they are kept.
  std::int32_t args[5];
  std::copy_n(r.ViewerArgs, 5, args);
  core::ClearMeasurementResult();
  memory_load_numbers_[0] = 0;  // the clear empties the first load number with the result
  std::copy_n(args, 5, r.ViewerArgs);
  r.ViewerArgs[1] = core::DeltaEVariant;
  for (int g = 0; g < core::kAscGeometries; ++g) r.Spectra[g] = core::MeasurementBuffer.Slots[0][g] = m.Spectra[g];
  r.TextureValues = m.Effects;
  if (m.SparkleRead) std::copy_n(m.Effects.begin(), 10, core::SlotEffectValues[0]);
  // The result's three 128-character path texts.
  char* paths = &r.Texts[0][0];
  for (int t = 0; t < 3; ++t) std::memcpy(paths + 128 * t, m.Texts[t], core::kAscTextSize);
  bool complete = true;
  for (int g = 0; g < core::kAscGeometries; ++g) complete = complete && m.Spectra[g][0] != 0.0;
  if (complete) core::MeasurementBuffer.SlotFilled[0].store(1, std::memory_order_relaxed);
  RepaintData();
}

void CZQMeasureDlg::LoadLctfSpiFile(const std::string& path) {
  const std::string base = core::LctfBaseName(path);
  const int angles = core::LctfAngleFileCount(core::MeasureConditions.MeasureType);
  std::memset(core::MeasurementImageTable, 0, sizeof core::MeasurementImageTable);
  constexpr int kColumns = 720, kRows = core::kMeasureImageColumns, kStrips = 8, kStripWidth = 90;
  constexpr int kHolders[3] = {0, 3, 4};  // image holders 1, 4 and 5
  std::vector<double> curves(static_cast<std::size_t>(kRows) * 31);
  std::vector<core::ColourTriple> lab(kRows);
  // Each angle's picture is painted from its cube, so the three holders start empty at its
  // size, also those of angles this type does not read.
  for (int a = 0; a < 3; ++a) {
    holders_[kHolders[a]].Destroy();
    holders_[kHolders[a]] = gfx::Image::Create(kColumns, kRows);
    holders_[kHolders[a]].Fill(RGB(0, 0, 0));
  }
  for (int a = 0; a < angles; ++a) {
    double strips[kStrips][31] = {};
    gfx::Image& picture = holders_[kHolders[a]];
    CWaitDlg wait("LCTF Import", *this);
    const auto take = [&](int x, const core::LctfRecord& values) {
      if (x < kColumns) {
        for (int y = 0; y < kRows; ++y) {
          double* s = &curves[static_cast<std::size_t>(y) * 31];
          for (int b = 0; b < core::kLctfKeptBands; ++b) s[b + 2] = values[y + 20][b];
          // 410 and 400 nm by linear extrapolation from 420 and 430 nm.
          s[1] = s[2] - (s[3] - s[2]);
          s[0] = s[1] - (s[2] - s[1]);
          for (int b = 0; b < 31; ++b) strips[x / kStripWidth][b] += s[b];
        }
        core::SpectraToLab(curves.data(), 31, 31, kRows, lab.data(), core::kIlluminantCurrent, core::kObserverCurrent);
        for (int y = 0; y < kRows; ++y) {
          for (int c = 0; c < 3; ++c) core::MeasurementImageTable[a][x][y][c] = static_cast<float>(lab[y][c]);
          int rgb[3] = {0, 0, 0};
          core::SpectrumToDisplayRGBEx(&curves[static_cast<std::size_t>(y) * 31], rgb, core::kIlluminantCurrent,
                                       core::kObserverCurrent);
          picture.SetPixel(x, y, RGB(rgb[0], rgb[1], rgb[2]));
        }
      }
      // The import streams: the window keeps painting, and closing the wait window stops it.
      if (x % 16 != 0) return true;
      return wait.SetProgress(Format("Angle %d", a + 1), x * 100 / core::kLctfRecords) != 0;
    };
    const core::LctfReadResult result = core::ReadLctfAngleFile(core::LctfAngleFilePath(base, a), take);
    wait.Close();
    switch (result) {
      case core::LctfReadResult::kDone:
        break;
      case core::LctfReadResult::kCannotOpen:
        MessageBox("Can not oepn Operation Information file.");
        return;
      case core::LctfReadResult::kSeekFailed:
        MessageBox("操作条件データファイルが異常です。");
        return;
      case core::LctfReadResult::kReadFailed:
        MessageBox("操作条件データファイルを読み込めません。");
        return;
      case core::LctfReadResult::kCancelled:
        return;  // what earlier angles brought stays, as after a failure
    }
    // Eight strips of 90 columns, each averaged over its 90 x 520 pixels, are the angle's
    // geometries; an AngleSpectra holds the first angle's only.
    if (a == 0) {
      for (int l = 0; l < kStrips; ++l)
        for (int b = 0; b < 31; ++b)
          core::MeasurementResult.Spectra[l][b] = core::MeasurementBuffer.Slots[0][l][b] =
              strips[l][b] / (kStripWidth * kRows);
      core::MeasurementBuffer.SlotFilled[0].store(1, std::memory_order_relaxed);
    }
    AnalyseSampleImage(a);
    core::SampleImageState[kHolders[a]] = 2;
  }
  DrawImagePanel();
  DrawAnalysisPanel();
  RepaintData();
}

void CZQMeasureDlg::OnMeasureFile() {
  // A record of the measured-data store in place of a reading, with the pictures stored beside it.
  core::MeasureListLoaded = -1;
  if (readings::RunMeasureDataList() != ui::IDOK) return;
  MarkSlot0();
  UpdateResultAverage();
  const int record = core::MeasureListLoaded;
  if (record != -1) {
    std::fill(std::begin(core::SampleImageState), std::end(core::SampleImageState), 0);
    const int type = core::MeasureConditions.MeasureType;
    bool first = true;
    for (int kind : core::MeasureTypeKinds(type)) {
      const std::string path = core::BuildSampleImagePath(core::kImageSourceMeasureList, 0, record, 0, 0, kind);
      if (kind == 7) {
        if (!path.empty()) core::AccessMeasureImageFile(path, 0);
        continue;
      }
      gfx::Image& holder = holders_[HolderOf(kind)];
      holder.Destroy();
      // A path the result's 128-character slot cannot hold names no picture of the record.
      const bool loaded = !path.empty() && path.size() < 128 && holder.Load(platform::fs::HostPath(path));
      if (loaded) {
        core::SampleImageState[HolderOf(kind)] = 2;
        CopyPath(path, PathSlotOf(kind));
        if (first) core::LastImagePath = path;
      } else {
        holder.Destroy();
      }
      first = false;
    }
  }
  OnPaint();
}

}  // namespace gui::measurement
