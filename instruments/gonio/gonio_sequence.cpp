/*
 * Drives a whole goniometer run on a worker thread, either measuring or only moving through the
 * geometries, and holds the corrections applied to the readings. StartGonioRun checks the
 * preconditions, claims the activity and starts the worker; both sequences then home the unit and,
 * geometry by geometry, position the arms and stages. A measurement goes on to read, convert,
 * correct and store the spectrum, and repeats a geometry when a filter has been changed.
 * MeasureRunState carries the stop request to the worker, SequenceProgress its progress back, and
 * JoinGonioRun must collect the worker before the run counts as idle.
 */
#include "instruments/gonio/gonio_sequence.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <thread>

#include "core/colour/cielab.h"
#include "core/colour/gonio_tables.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/gonio_state.h"
#include "core/data/state/measure_sides.h"
#include "instruments/gonio/appearance_csv.h"
#include "instruments/gonio/gonio_bands.h"
#include "instruments/gonio/gonio_commands.h"
#include "instruments/gonio/gpib_layer.h"
#include "platform/text/text.h"

namespace instruments::gonio {

namespace {

constexpr double kPi = 3.1415926;

std::mutex run_mutex;  // start and join
std::thread run_thread;
// Guards run_error, which the worker writes and LastGonioRunError reads from another thread.
std::mutex error_mutex;
std::string run_error;

void Tick() { core::SequenceProgress.fetch_add(1); }

// The first row with all four angles at 0 ends the list, so rows after it are not run, and a first
// row of zeros gives a run without geometries.
int GeometryCount() {
  const auto& w = core::SettingsBlock.WorkingGeometry;
  for (int r = 0; r < core::kGonioAngleRows; ++r) {
    if (w.IncidenceTheta[r] == 0 && w.IncidencePhi[r] == 0 && w.DetectionTheta[r] == 0 && w.DetectionPhi[r] == 0)
      return r;
  }
  return core::kGonioAngleRows;
}

struct Clock {
  char date[16];
  char time[16];
};

Clock Now() {
  Clock c{};
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  std::strftime(c.date, sizeof c.date, "%m/%d/%y", &tm);
  std::strftime(c.time, sizeof c.time, "%H:%M:%S", &tm);
  return c;
}

void StampRow(int side, int row) {
  const Clock c = Now();
  std::snprintf(core::SideRowTime[side][row], sizeof core::SideRowTime[side][row], "%s %s", c.date, c.time);
}

// Entries 0 and 1 are the illuminant and receiver arms, wrapped so that -30 becomes 330. Entries 2
// and 3, tilt and rotation, keep their sign, which MoveStages and ReadingValue rely on.
void TargetsOf(int r) {
  auto& t = core::GonioMachineState.TargetAngles;
  for (int k = 0; k < 4; ++k) t[k] = core::RuduAngleTable[r][k];
  if (t[0] < 0) t[0] += 360;
  if (t[1] < 0) t[1] += 360;
}

int OptionUnit() { return core::GonioMachineState.OptionUnit; }

double TiltStepAngle() { return OptionUnit() == core::kOptionTilt ? core::AxisStepAngles[2] : core::AxisStepAngles[0]; }

// Steps 5 and 6 of a geometry: the stage moves, counted for re-homing.
void MoveStages(int& tilt_moves, int& rotation_moves) {
  auto& state = core::GonioMachineState;
  if (OptionUnit() == core::kOptionTilt || OptionUnit() == core::kOptionTiltRotate) {
    const double current = state.TiltRotatePosition[0], target = state.TargetAngles[2];
    // The step count comes from the compensated aim, not from the target. With current 10, target
    // 20 and an aim of 19.7, a step angle of 0.5 gives 9.7 / 0.5 = 19.4, so 19 steps forward.
    const double aim = CompensateTiltTarget(current, target);
    if (auto c = StepCommand(1, StepsFor(aim - current, TiltStepAngle()))) {
      SendGonioCommand(*c);
      // The nominal target is recorded, not the aim, because CompensateTiltTarget expects nominal
      // angles on the next move. When the difference is under one step no command is sent and the
      // old position stays, so the remainder counts towards the next move.
      state.TiltRotatePosition[0] = target;
      ++tilt_moves;
    }
  }
  if (OptionUnit() == core::kOptionTiltRotate) {
    const double current = state.TiltRotatePosition[1], target = state.TargetAngles[3];
    const double d = RotationStep(target, current, core::RuduMachineParams.RotationMode);
    if (auto c = StepCommand(2, StepsFor(d, core::AxisStepAngles[1]))) {
      SendGonioCommand(*c);
      state.TiltRotatePosition[1] = target;
      ++rotation_moves;
    }
  }
}

// Homing at the start; `marks` (a measurement's side) records each finished step in rows 0..2.
void StartOfRun(int side, std::int32_t* marks) {
  if (marks) std::snprintf(core::SideDate[side], sizeof core::SideDate[side], "%s", Now().date);
  core::SequencePoint = -2;
  auto& state = core::GonioMachineState;
  state.SampleNdFilter = state.ReferenceNdFilter = state.G1FilterOn = 0;
  Tick();
  ResetFilters();
  if (marks) marks[0] = 1;
  Tick();
  HomeTilt();
  if (marks) marks[1] = 1;
  Tick();
  HomeRotation();
  if (marks) marks[2] = 1;
  Tick();
}

// The reading of one band as reflectance or transmittance through the current filters.
double ReadingValue(double v, int band) {
  const auto& state = core::GonioMachineState;
  double r = v / 10000.0;
  switch (core::MeasureKind) {
    case core::kMeasureReflectanceNormal: {
      r *= kWhiteReference[band];
      const double tilt = state.TargetAngles[2];
      // The reading is raised by the cosine of the tilt: at 60 degrees it is doubled. Capping the
      // angle at 80 degrees keeps the divisor at about 0.17 or more, away from zero.
      if (tilt != 0) r /= std::cos(std::min(std::fabs(tilt), 80.0) * kPi / 180.0);
      break;
    }
    case core::kMeasureReflectanceSpecular:
      // TargetAngles[0] may be a wrapped angle such as 330 for -30. The factor depends only on the
      // cosine and the squared sine, so both give the same result.
      r *= FresnelFactor(kGlassRefractiveIndex[band], std::fabs(state.TargetAngles[0]));
      break;
    case core::kMeasureTransmissionDiffuse:
      r *= kDiffuseReference[band];
      break;
    default:
      break;
  }
  // Sample filters and G1 are divided out, whereas a reference filter multiplies. Position 0 means
  // no filter and leaves the value alone.
  if (state.SampleNdFilter >= 1 && state.SampleNdFilter <= 4) r /= kNdFilterFactors[0][state.SampleNdFilter];
  if (state.G1FilterOn == 1) r /= kNdFilterFactors[2][1];
  if (state.ReferenceNdFilter >= 1 && state.ReferenceNdFilter <= 4) r *= kNdFilterFactors[1][state.ReferenceNdFilter];
  return r;
}

// Sample position 2 gives 12, or 17 with G1 in. A reference filter takes precedence over the
// sample code: position 3 gives 23, or 28 with G1.
int FilterCode() {
  const auto& state = core::GonioMachineState;
  static constexpr int kSample[2][5] = {{1, 11, 12, 13, 14}, {15, 16, 17, 18, 19}};
  const int g1 = state.G1FilterOn == 1 ? 1 : 0;
  int code = kSample[g1][std::clamp(state.SampleNdFilter, 0, 4)];
  if (state.ReferenceNdFilter >= 1 && state.ReferenceNdFilter <= 4) code = (g1 ? 25 : 20) + state.ReferenceNdFilter;
  return code;
}

// Ranging after an over-range status. True when the geometry is to be measured again;
// `exhausted` when a detector stays over its range with every filter in.
bool RangeFilters(bool& exhausted) {
  auto& state = core::GonioMachineState;
  // The highest count over all bands decides, since one filter position serves the whole spectrum.
  const LevelReply level = LevelTest();
  int reference_max = 0, sample_max = 0;
  for (int b = 0; b < kReadingBands; ++b) {
    reference_max = std::max(reference_max, level.reference[b]);
    sample_max = std::max(sample_max, level.sample[b]);
  }
  bool again = false;
  if (reference_max > kOverRangeCount) {
    if (state.ReferenceNdFilter + 1 < 5) {
      ++state.ReferenceNdFilter;
      // Positions count from 0 but the commands from 1, so going from position 0 to 1 sends "B2".
      SendGonioCommand(std::string("B") + std::to_string(state.ReferenceNdFilter + 1));
      again = true;
    } else {
      exhausted = true;  // the last reference filter is in; the code keeps it
    }
  }
  if (sample_max > kOverRangeCount) {
    if (state.SampleNdFilter + 1 < 5) {
      ++state.SampleNdFilter;
      SendGonioCommand(std::string("A") + std::to_string(state.SampleNdFilter + 1));
      // Each repeat puts at least one detector a filter further and none goes back except in the
      // single change to G1 below, so the repeats come to an end.
      again = true;
    } else if (state.G1FilterOn == 0) {
      // At the last sample position G1 is added and the sample filter goes back to position 1,
      // from where it can climb to 4 once more.
      SendGonioCommand("A2");
      state.SampleNdFilter = 1;
      SendGonioCommand("G1N");
      state.G1FilterOn = 1;
      again = true;
    } else {
      exhausted = true;  // A5 with G1: the reading stands, marked over range
    }
  }
  return again;
}

// Sends a command only for a filter that is in, so a geometry measured without filters costs no
// extra exchange.
void RestoreFilters() {
  auto& state = core::GonioMachineState;
  if (state.ReferenceNdFilter != 0) SendGonioCommand("B1"), state.ReferenceNdFilter = 0;
  if (state.SampleNdFilter != 0) SendGonioCommand("A1"), state.SampleNdFilter = 0;
  if (state.G1FilterOn == 1) SendGonioCommand("G1F"), state.G1FilterOn = 0;
}

void RunWorker(bool simulate, GonioActivity activity) {
  (void)activity;  // held until the run returns
  if (simulate) {
    GonioSimulateSequence();
  } else {
    GonioMeasureSequence();
  }
}

}  // namespace

std::string GonioRunRefusalText(GonioRunRefusal refusal) {
  switch (refusal) {
    case GonioRunRefusal::kNone:
      return {};
    case GonioRunRefusal::kBusy:
      return GonioActivity::kBusyText;
    case GonioRunRefusal::kNoGoniometer:
      return "No goniometer answered: no GP-IB board is bound.";
    case GonioRunRefusal::kNoMachineParameters:
      return "The RUDU Machine Parameter file has not been read.";
    case GonioRunRefusal::kNoCalibration:
      return "The calibration of the chosen kind is not available.";
    case GonioRunRefusal::kOffLine:
      return "DIZ Off-Line Mode";
  }
  return {};
}

GonioRunRefusal StartGonioRun(bool simulate) {
  std::lock_guard lock(run_mutex);
  if (core::SettingsBlock.GonioModelSetting == core::kGonioModelOffLine) return GonioRunRefusal::kOffLine;
  // A dry run moves arms only: without a board every command completes at once and the
  // sequence can still be walked through. A measurement without one would store zeros.
  if (!simulate && !GpibBoardPresent()) return GonioRunRefusal::kNoGoniometer;
  if (!core::RuduMachineParamsLoaded) return GonioRunRefusal::kNoMachineParameters;
  // Claimed ahead of the calibration checks because PreparePtbTables rebuilds tables that a
  // running measurement reads.
  auto activity = GonioActivity::TryBegin(simulate ? GonioActivityKind::kSimulation : GonioActivityKind::kMeasurement);
  if (!activity) return GonioRunRefusal::kBusy;
  if (!simulate) {
    const int kind = core::CalibrationKind;
    if (kind == core::kCalibrationScBaso4 && !core::ClbBlockLoaded) return GonioRunRefusal::kNoCalibration;
    if ((kind == core::kCalibrationScPtb || kind == core::kCalibrationMcPtb) && !PreparePtbTables()) {
      return GonioRunRefusal::kNoCalibration;
    }
  }
  // The last worker has finished its sequence but may still be joinable, and assigning to a
  // joinable std::thread would terminate the program.
  if (run_thread.joinable()) run_thread.join();
  {
    std::lock_guard error_lock(error_mutex);
    run_error.clear();
  }
  // Set before the thread starts, or the worker could see a leftover 2 and stop after its first
  // geometry.
  core::MeasureRunState = 1;
  // Every run counts from 0: left at the last run's end, a run that ends before the page's
  // first look would end on the very value the page saw last and never be noticed.
  core::SequenceProgress = 0;
  run_thread = std::thread(RunWorker, simulate, std::move(*activity));
  return GonioRunRefusal::kNone;
}

// Only waits and does not ask for a stop: to end a run early, MeasureRunState must be 2
// beforehand. The worker does not take run_mutex, so holding it during the join cannot deadlock.
void JoinGonioRun() {
  std::lock_guard lock(run_mutex);
  if (run_thread.joinable()) run_thread.join();
  // The word is also the worker's stop request; with no worker left the run is idle. The
  // page's start and stop lamps keep the last press on their own.
  core::MeasureRunState = 0;
}

std::string LastGonioRunError() {
  std::lock_guard lock(error_mutex);
  return run_error;
}

void GonioMeasureSequence() {
  const int side = std::clamp<int>(core::CurrentSide, 0, core::kSideCount - 1);
  const int count = GeometryCount();
  // Only the side being measured is cleared; the other side's data stay.
  std::memset(core::SideSpectra[side], 0, sizeof core::SideSpectra[side]);
  std::memset(core::SideColourValues[side], 0, sizeof core::SideColourValues[side]);
  std::memset(core::SideFilterCode[side], 0, sizeof core::SideFilterCode[side]);
  std::memset(core::SideOverRange[side], 0, sizeof core::SideOverRange[side]);
  StartOfRun(side, core::SideFilterCode[side]);
  // The homing marks in rows 0 to 2 share this array with the filter codes, so they are wiped
  // before the first geometry stores its code.
  std::memset(core::SideFilterCode[side], 0, sizeof core::SideFilterCode[side]);
  int tilt_moves = 0, rotation_moves = 0;
  const auto& params = core::RuduMachineParams;
  auto& state = core::GonioMachineState;
  bool failed = false;
  // The row advances only when a geometry is skipped or done; after a filter change the same row
  // is positioned and measured again.
  for (int r = 0; r < count && !failed;) {
    if (core::GeometryErrorFlags[r] == 1) {
      core::SideFilterCode[side][r] = 99;
      ++r;
      continue;
    }
    // With an interval of 10 the tilt is homed once 11 moves have been counted, and an interval of
    // 0 turns this off. Moves that needed no step are not counted.
    if (tilt_moves > params.TiltHomeInterval && params.TiltHomeInterval > 0) HomeTilt(), tilt_moves = 0;
    if (rotation_moves > params.RotateHomeInterval && params.RotateHomeInterval > 0) HomeRotation(), rotation_moves = 0;
    core::SequencePoint = r;
    core::ActiveGeometry = r;
    core::SelectedGeometry = r;
    TargetsOf(r);
    SendGonioCommand(ArmCommandRounded(1, state.TargetAngles[1]));
    SendGonioCommand(ArmCommandRounded(2, state.TargetAngles[0]));
    MoveStages(tilt_moves, rotation_moves);

    const MeasureReply reading = MeasureOnce();
    if (reading.wait_result != 0) {
      // No answer: nothing of this geometry is stored, and the run ends here.
      std::lock_guard lock(error_mutex);
      run_error = "The goniometer did not answer the measurement.";
      failed = true;
      break;
    }
    double* row = core::SideSpectra[side][r];
    // Must come before RangeFilters, which changes the filter state that ReadingValue uses to
    // scale this reading.
    for (int b = 0; b < kReadingBands; ++b) row[b] = ReadingValue(reading.readings[b], b);
    switch (core::CalibrationKind) {
      case core::kCalibrationScBaso4:
        ApplyBaso4Correction(state.TargetAngles, row, 0);
        break;
      case core::kCalibrationMcBaso4:
        ApplyBaso4Correction(state.TargetAngles, row, 1);
        break;
      case core::kCalibrationScPtb:
      case core::kCalibrationMcPtb: {
        const auto& w = core::SettingsBlock.WorkingGeometry;
        // The PTB correction takes the signed polar and azimuth angles of the geometry, not the
        // wrapped arm angles that ApplyBaso4Correction unwraps itself.
        const double g[4] = {w.IncidenceTheta[r], w.IncidencePhi[r], w.DetectionTheta[r], w.DetectionPhi[r]};
        ApplyPtbCorrection(g, row);
        break;
      }
      default:
        break;
    }
    GonioRowColourValues(side, r);
    StampRow(side, r);

    bool again = false, exhausted = false;
    if (reading.status == 2) again = RangeFilters(exhausted);
    core::SideFilterCode[side][r] = FilterCode();
    core::SideOverRange[side][r] = exhausted ? 1 : 0;
    const int rag = ReadReceiverEncoder();
    state.EncoderAngles[1] = rag / 10.0;
    core::SideReceiveReading[side][r] = rag;
    const int iag = ReadIlluminantEncoder();
    state.EncoderAngles[2] = iag / 10.0;
    core::SideIlluminantReading[side][r] = iag;
    if (core::CsvAutoSave == 1) {
      AccessSequenceCsv(1, side, SequenceCsvPath());
      WriteSequenceEncoderCsv(side, SequenceEncoderCsvPath());
    }
    Tick();
    if (!again) {
      RestoreFilters();
      ++r;
    }
    if (core::MeasureRunState == 2) break;
  }
  if (!failed) {
    if (core::CsvAutoSave == 1) {
      const std::string copy = ExecuteCopyPath(platform::text::FromField(core::CsvSavePath));
      if (!copy.empty()) AccessSequenceCsv(1, side, copy);
    }
    // A run stopped on request gets here too and counts as filled; only an unanswered measurement
    // leaves the mark unset.
    core::SideFilled[side] = 1;
  }
  core::SequencePoint = 0;
  // Set last, so whoever sees the end value finds the results and SideFilled already in place.
  core::SequenceProgress = core::kSequenceEnded;
}

void GonioSimulateSequence() {
  const int count = GeometryCount();
  // A simulation measures nothing, so it leaves both sides' data as they are.
  StartOfRun(std::clamp<int>(core::CurrentSide, 0, core::kSideCount - 1), nullptr);
  int tilt_moves = 0, rotation_moves = 0;
  const auto& params = core::RuduMachineParams;
  auto& state = core::GonioMachineState;
  for (int r = 0; r < count; ++r) {
    // Here homing comes as soon as the count reaches the interval, one move earlier than in a
    // measurement.
    if (tilt_moves >= params.TiltHomeInterval && params.TiltHomeInterval > 0) HomeTilt(), tilt_moves = 0;
    if (rotation_moves >= params.RotateHomeInterval && params.RotateHomeInterval > 0)
      HomeRotation(), rotation_moves = 0;
    core::SequencePoint = r;
    TargetsOf(r);
    SendGonioCommand(ArmCommandTruncated(1, state.TargetAngles[1]));
    SendGonioCommand(ArmCommandTruncated(2, state.TargetAngles[0]));
    MoveStages(tilt_moves, rotation_moves);
    // Hold at the geometry, ending early on a stop request.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(std::max(params.HoldingTime, 0));
    // Polls every 20 ms, so a long holding time does not delay a stop. A holding time of 0 or less
    // passes straight through.
    while (std::chrono::steady_clock::now() < until && core::MeasureRunState != 2) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Tick();
    if (core::MeasureRunState == 2) break;
  }
  state.StatusWords[2] = 2;
  core::SequencePoint = 0;
  core::SequenceProgress = core::kSequenceEnded;
}

// Corrects a tilt target by the difference in stage error between the two ends of the move. The
// table gives the actual angle at -70 to 70 in steps of 10, and dev holds its deviation from
// nominal at -90 to 90. With deviations of 0.2 at 10 and 0.5 at 20, moving from 10 to 20 aims at
// 20 - 0.3 = 19.7. If either angle lies outside -90 up to but not including 90, the target is
// returned unchanged.
double CompensateTiltTarget(double current, double target) {
  double dev[19];
  for (int i = 0; i < 15; ++i) dev[i + 2] = core::RuduMachineParams.TiltCompensation[i] - (10.0 * i - 70);
  // The two nodes beyond each end of the table continue its last slope. The inner one is computed
  // first because the outer one builds on it.
  dev[1] = 2 * dev[2] - dev[3];
  dev[0] = 2 * dev[1] - dev[2];
  dev[17] = 2 * dev[16] - dev[15];
  dev[18] = 2 * dev[17] - dev[16];
  auto deviation = [&](double a) -> std::optional<double> {
    for (int k = 0; k <= 17; ++k) {
      const double lo = 10.0 * k - 90;
      if (lo <= a && a < lo + 10) return dev[k] + (dev[k + 1] - dev[k]) * (a - lo) / 10;
    }
    return std::nullopt;
  };
  const auto da = deviation(current);
  if (!da) return target;
  const auto db = deviation(target);
  if (!db) return target;
  return target - (*db - *da);
}

// Mode 1 always turns forward: from 350 to 10 is 20, from 10 to 350 is 340. Other modes take the
// shorter way, with one exception: a move from below 180 to above 180 that would run backwards
// through 0 goes forward instead, so 10 to 350 is again 340 and not -20.
double RotationStep(double target, double current, int rotation_mode) {
  auto wrap = [](double v) {
    if (v < 0) v += 360;
    if (v > 360) v -= 360;
    return v;
  };
  if (rotation_mode == 1) return wrap(target - current);
  bool backwards = false;
  const double t = wrap(target), c = wrap(current);
  if (c < 180 && t > 180) {
    double e = t - c;
    if (e > 180) e -= 360;
    if (e <= -180) e += 360;
    backwards = e < 0;
  }
  double d = target - current;
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  if (backwards) d += 360;
  return d;
}

// Mean of the reflectances for the two polarisations at an incidence in degrees. At 0 degrees and
// an index of 1.5 both are (0.5 / 2.5) squared, so the result is 0.04. An index of at least 1
// keeps the square root real.
double FresnelFactor(double n, double incidence) {
  const double a = incidence * kPi / 180.0;
  const double ca = std::cos(a), sa = std::sin(a), n2 = n * n;
  const double s = std::sqrt(n2 - sa * sa);
  const double rs = std::pow((ca - s) / (ca + s), 2), rp = std::pow((n2 * ca - s) / (n2 * ca + s), 2);
  return (rs + rp) / 2;
}

void ApplyBaso4Correction(const double target[4], double spectrum[35], int mode) {
  if (core::CalibrationKind == core::kCalibrationNormal) return;
  double i = target[0], r = target[1];
  if (i > 180) i -= 360;
  if (r > 180) r -= 360;
  if (mode == 0) {
    // Weights two calibration spectra by the illuminant angle: row 0 alone at 45 and above, row 1
    // alone at -45 and below, half of each at 0.
    const double w = std::clamp((45 - i) / 90, 0.0, 1.0);
    // A band whose calibration is 0, negative or not finite keeps its reading: divided, it
    // would store an infinite, undefined or negative reflectance.
    for (int b = 0; b < 35; ++b) {
      const double d = core::ClbBlock[0][b] + w * (core::ClbBlock[1][b] - core::ClbBlock[0][b]);
      if (d > 0 && std::isfinite(d)) spectrum[b] /= d;
    }
    return;
  }
  // Mode 1 interpolates between receiver columns at -45, 0 and 45 and illuminant rows every 15
  // degrees from -75 to 75, holding the edge values outside. For a receiver at 330 (-30) and an
  // illuminant at 20, columns 0 and 1 are mixed with weight 1/3, and rows 6 and 7 (15 and 30
  // degrees) also with 1/3.
  int c0 = 0, c1 = 0;
  double cw = 0;
  if (r < -45) {
    c0 = c1 = 0;
  } else if (r < 0) {
    c0 = 0, c1 = 1, cw = (r + 45) / 45;
  } else if (r < 45) {
    c0 = 1, c1 = 2, cw = r / 45;
  } else {
    c0 = c1 = 2;
  }
  int g0 = 0, g1 = 0;
  double gw = 0;
  if (i < -75) {
    g0 = g1 = 0;
  } else if (i >= 75) {
    g0 = g1 = 10;
  } else {
    g0 = std::clamp(static_cast<int>(std::floor((i + 75) / 15)), 0, 9);
    g1 = g0 + 1;
    gw = (i - (-75 + 15.0 * g0)) / 15;
  }
  const auto& m = core::RuduMachineParams.McCorrection;
  for (int b = 0; b < 35; ++b) {
    const double lo = m[g0][c0][b] + (m[g0][c1][b] - m[g0][c0][b]) * cw;
    const double hi = m[g1][c0][b] + (m[g1][c1][b] - m[g1][c0][b]) * cw;
    // These entries are factors to multiply by, unlike the calibration spectra of mode 0, which
    // are divided out.
    spectrum[b] *= lo + (hi - lo) * gw;
  }
}

// Brings the geometry to a non-negative incidence angle with azimuth 0 before the lookup. An
// incidence of -45 at azimuth 0 is the same direction as 45 at 180, so a detection azimuth of 30
// becomes 30 - 180 = -150.
void ApplyPtbCorrection(const double geometry[4], double spectrum[35]) {
  double g[4] = {geometry[0], geometry[1], geometry[2], geometry[3]};
  if (g[0] < 0) {
    g[0] = -g[0];
    g[1] += 180;
    if (g[1] > 180) g[1] -= 360;
  }
  g[3] -= g[1];
  if (g[3] < -180) g[3] += 360;
  g[1] = 0;
  double c[35];
  core::EvaluateStoredGonioSpectrum(g, c, 35);
  // As for the white standard: no infinite, undefined or negative reflectance from a band the
  // stored calibration gives no positive factor.
  for (int b = 0; b < 35; ++b) {
    if (c[b] > 0 && std::isfinite(c[b])) spectrum[b] /= c[b];
  }
}

// Must succeed before ApplyPtbCorrection is used, as it builds the stored tables read there. The
// comparison is written as a negated "greater than 0" so that a NaN factor is refused as well.
bool PreparePtbTables() {
  auto& p = core::RuduMachineParams;
  // A first entry of 0 stands for a correction table not yet filled. The copy goes into the
  // parameter record itself, so a later write of the machine parameters saves it too.
  if (p.PtbCorrection[0][0] == 0.0) std::memcpy(p.PtbCorrection, p.Std4046Spatial.spectra, sizeof p.PtbCorrection);
  const auto& factors = core::CalibrationKind == core::kCalibrationScPtb ? p.PtbTransferFactors : p.PtbCorrection;
  static double reciprocal[40][35];  // user-interface thread only
  for (int r = 0; r < 40; ++r) {
    for (int b = 0; b < 35; ++b) {
      // A factor of 0 has no reciprocal and a negative one would turn the readings negative:
      // such a table is no calibration, and the run is refused rather than store those figures.
      if (!(factors[r][b] > 0) || !std::isfinite(factors[r][b])) return false;
      // Stored inverted because ApplyPtbCorrection divides: a factor of 1.25 is kept as 0.8, and
      // dividing by 0.8 multiplies the reading by 1.25.
      reciprocal[r][b] = 1.0 / factors[r][b];
    }
  }
  return core::BuildStoredCalibrationTables(reciprocal);
}

}  // namespace instruments::gonio
