/*
 * Guides an operator through weighing a job's primaries on a connected scale and writes the grams
 * back into the job record. Open prepares the rows and must come first; after that one function at
 * a time is active, and its own button pressed again finishes it. The step is the position: -1 for
 * none, 0 for the container, 1 to rowCount for the rows, rowCount + 1 for the end. Leaving a step
 * books the weight and tares the scale, while Tick turns step and phase into status and gauge
 * values. Redrawing is requested through repaint flags and the flush hook.
 */
#include "instruments/touch_weighing.h"

#include <cstdio>

#include "core/data/scale_link.h"
#include "core/data/settings_block.h"
#include "core/data/state/device_exchange.h"
#include "core/data/state/device_ports.h"
#include "core/data/tables/language_table.h"
#include "core/data/tables/local_text.h"
#include "core/data/work_tables.h"
#include "instruments/device_ports.h"
#include "instruments/instrument_reply.h"
#include "instruments/scale_protocol.h"
#include "platform/prompt/prompt.h"

namespace instruments {

namespace {

using platform::prompt::IDYES;
using platform::prompt::MB_DEFBUTTON2;
using platform::prompt::MB_ICONERROR;
using platform::prompt::MB_ICONQUESTION;
using platform::prompt::MB_OK;
using platform::prompt::MB_YESNO;

constexpr const char* kCompleteTitle = "Tavrin";

// The text in the current language, nullptr under a language the touch edition does not speak.
const char* Pick(const core::LocalText& t) { return t.Spoken().data(); }

constexpr core::LocalText kOtherFunction = {"Before start, you have to stop Other Function.",
                                            "本機能をスタートする前に、他の機能を終了させて下さい。",
                                            "Truoc khi bat dau chuc nang nay, hay cham dut cac chuc nang khac."};
// Shown when final weighing or correction is refused; the third text stays English here.
constexpr core::LocalText kOtherFunctionShort = {"Before start, you have to stop Other Function.",
                                                 "本機能をスタートする前に、他の機能を終了させて下さい。",
                                                 "Before start, you have to stop Other Function."};
constexpr core::LocalText kNoContainer = {"No Measured Container Data.", "容器計量データがありません。",
                                          "Khong co du lieu trong luong cua thung chua."};
// The placeholders must stay in the order weight, name in every language, because Format passes
// its arguments that way.
constexpr core::LocalText kAddTo = {"Do you agree %3.1f add to %s(Y/N)?", "最終の計量値 %3.1fを%s に追加しますか(Y/N)?",
                                    "Ban co dong y them %3.1f vao %s khong(Y/N)?"};
constexpr core::LocalText kApplyContainer = {"Do you agree %3.1f apply to Container(Y/N)?",
                                             "最終の計量値 %3.1fを容器重量に反映しますか(Y/N)?",
                                             "Ap dung %3.1f  cho vung chua?"};
constexpr core::LocalText kSave = {"Do you want to save weight result?", "計量結果を記録しますか？",
                                   "Luu ket qua can?"};
constexpr core::LocalText kAllZero = {"All weighed results are zero, please weigh again",
                                      "計量値がすべて0です。計量してください。",
                                      "Tat ca gia tri can bang 0. Vui long can."};
constexpr core::LocalText kAllZeroSure = {"All weighed results are zero, are you sure?",
                                          "計量値がすべて0です。そのまま計量完了しますか？",
                                          "Tat ca gia tri can bang khong. Can xong?"};

// The container's name; the Vietnamese one is long on the first step's line only.
constexpr core::LocalText kContainer{"Container", "カップ", "Container"};
constexpr core::LocalText kContainerLong{"Container", "カップ", "Thung dung hang"};

// The zero-result messages fall back to English in another language.
const char* PickOrEnglish(const core::LocalText& t) { return t.Current().data(); }

// A pattern without %s simply leaves the name unused. Text beyond 511 bytes is cut off.
std::string Format(const char* pattern, double weight, const std::string& name = {}) {
  char text[512];
  std::snprintf(text, sizeof text, pattern, weight, name.c_str());
  return text;
}

bool AskYes(const std::string& text, const char* caption) {
  return platform::prompt::MessageBox(text, caption, MB_YESNO) == IDYES;
}

}  // namespace

// The session works on the caller's job record, so the record must outlive it.
WeighingSession::WeighingSession(core::TouchWeighingJobRecord& job, Hooks hooks)
    : job_(job), hooks_(std::move(hooks)) {}

// Takes a row index counted from 0, so callers pass step - 1. The end position lands on an entry
// without a primary, or past the table when it is full, and both give an empty name.
std::string WeighingSession::PrimaryName(int row) const {
  if (row < 0 || row >= core::kWeighingPrimaries) return {};
  const int p = state_.rows[row].primary;
  if (p < 0 || !hooks_.primaryName) return {};
  // Additives are named from the flop-control table.
  const int category = job_.category[p] == 4 ? 3 : job_.category[p];
  return hooks_.primaryName(category, job_.colorantIndex[p]);
}

double WeighingSession::Weight() const { return core::CurrentScaleWeight().grams; }

// False for the container, the end position and step -1, so callers can use it as the guard before
// indexing rows with step - 1.
bool WeighingSession::RowHasPrimary(int step) const {
  return step >= 1 && step <= core::kWeighingPrimaries && state_.rows[step - 1].primary >= 0;
}

void WeighingSession::Open() {
  core::ScaleLink.Model = core::CurrentScaleModel;
  state_ = WeighingScreenState{};
  core::ClearScaleLinkReading();
  core::SetWeighingTolerances(job_);
  state_.rows = core::BuildWeighingRows(job_, state_.rowCount);
  state_.jobTotal = job_.batchTotal;
  if (hooks_.predict) {
    if (job_.mode == core::kWeighFirstBatch || job_.mode == core::kWeighCorrectionAdditions) {
      // The first prediction sees the batch as if every target had been added, the second the real
      // grams: with 0 g weighed and a target of 10 g the hook runs once on 10 and once on 0. The
      // saved grams must be back before the second call.
      const auto saved = job_.actual;
      for (int p = 0; p < core::kWeighingPrimaries; ++p) job_.actual[p] += job_.target[p];
      hooks_.predict(true);
      job_.actual = saved;
      hooks_.predict(false);
    } else if (job_.mode == core::kWeighLeftOver) {
      // Unlike the branch above, the targets stay in place as the actual grams, since left over
      // starts from a can that was already mixed.
      job_.actual = job_.target;
      hooks_.predict(true);
    } else if (job_.mode == core::kWeighFinal) {
      hooks_.predict(true);
    }
  }
  if (core::DevicePortOpen) CloseScalePort();
  state_.referenceTotal = state_.jobTotal;
}

// Callers test for their own function first, so any function still active here is a different one.
// It returns true even when the language has no text to show.
bool WeighingSession::Refuse(int function) {
  if (state_.function == kFunctionNone) return false;
  const bool short_text = function == kFunctionFinal || function == kFunctionCorrection;
  if (const char* text = Pick(short_text ? kOtherFunctionShort : kOtherFunction)) platform::prompt::MessageBox(text);
  return true;
}

void WeighingSession::SetReader(bool on) {
  if (on) {
    if (hooks_.timer) hooks_.timer(true);
    StartScaleReaderThread();
    WaitMilliseconds(100);
    return;
  }
  // The thread stops before the port closes, so the reader is not left working on a closed port.
  StopScaleReaderThread();
  if (hooks_.timer) hooks_.timer(false);
  if (core::DevicePortOpen) CloseScalePort();
}

void WeighingSession::StopReader() { SetReader(false); }

void WeighingSession::Flush() {
  if (hooks_.flush) hooks_.flush();
}

// After a start or a refusal the button switches the live reading on or off.
void WeighingSession::Toggle(bool weighing) {
  // The connection check below can block, so the status set by the caller has to be drawn first.
  Flush();
  if (state_.scaleActive == 1) {
    state_.scaleActive = 0;
    core::ScaleLink.Polling = 0;
    SetReader(false);
    repaints_ |= kRepaintGauge;
  } else {
    state_.scaleActive = 1;
    core::ScaleLink.Polling = 1;
    // A failed check takes the start back completely: with the function at none again, the next
    // press is a new start and not a finish.
    if (CheckScaleConnection() == -1) {
      state_.function = kFunctionNone;
      state_.phase = 0;
      state_.scaleActive = 0;
      core::ScaleLink.Polling = 0;
      return;
    }
    // The mode is stored before the thread starts, so the reader finds it set from its first pass.
    core::ScaleThreadMode.store(1, std::memory_order_release);
    SetReader(true);
  }
  // Only WEIGHING tares here. The first step of a new job skips it, because its first measurement
  // is the container itself.
  if (weighing && (core::CurrentHistoryStep > 0 || job_.mode != core::kWeighFirstBatch)) ZeroReset();
}

void WeighingSession::OnWeighing() {
  if (job_.mode == core::kWeighLeftOver || job_.mode == core::kWeighFinal) return;
  if (state_.function == kFunctionWeighing) return Finish();
  if (!Refuse(kFunctionWeighing)) {
    state_.phase = 1;
    if (job_.mode == core::kWeighFirstBatch) {
      // A new batch begins at the container, but a position already reached is kept. The other
      // modes go straight to the first row.
      if (state_.step == -1) state_.step = 0;
      state_.status = 1;
      repaints_ |= kRepaintAll | kRepaintStatus;
    } else {
      state_.step = 1;
      repaints_ |= kRepaintAll;
    }
    state_.function = kFunctionWeighing;
  }
  Toggle(true);
}

void WeighingSession::OnLeftOver() {
  if (job_.mode != core::kWeighLeftOver) return;
  if (state_.function == kFunctionLeftOver) return Finish();
  if (!Refuse(kFunctionLeftOver)) {
    for (int r = 0; r < state_.rowCount; ++r) {
      core::WeighingRow& row = state_.rows[r];
      // A job without a batch total has nothing to share out: dividing by it would put inf or
      // NaN into the targets, the gauge and the weighed grams handed back.
      const double share =
          job_.batchTotal > 0.0 ? job_.target[row.primary] * state_.referenceTotal / job_.batchTotal : 0.0;
      row.T = share;
      // Shares under 0.05 g show as zero in the weighed column, while the target and the grams in
      // the job keep the exact figure: 0.04 g gives W 0 and actual 0.04.
      row.W = share < 0.05 ? 0.0 : share;
      job_.actual[row.primary] = share;
      row.CW = 0.0;
    }
    if (hooks_.predict) hooks_.predict(false);
    state_.phase = 1;
    // Step -1 sends Tick into its whole-can branch, since left over weighs the can as one and has
    // no rows to walk.
    state_.step = -1;
    state_.status = 1;
    state_.function = kFunctionLeftOver;
    repaints_ |= kRepaintAll | kRepaintStatus;
  }
  Toggle(false);
}

void WeighingSession::OnFinalWeighing() {
  if (job_.mode != core::kWeighFinal) return;
  if (state_.function == kFunctionFinal) return Finish();
  if (!Refuse(kFunctionFinal)) {
    int first = 0;
    for (int r = 0; r < state_.rowCount; ++r) {
      core::WeighingRow& row = state_.rows[r];
      // What is still missing, with anything under 0.05 g taken as done: target 40 and weighed 25
      // leave 15, while weighed 39.97 or 41 leaves 0.
      row.CT = row.T - row.W < 0.05 ? 0.0 : row.T - row.W;
      row.CW = 0.0;
      if (first == 0 && row.CT != 0.0) first = r + 1;
    }
    state_.phase = 1;
    // Without a container weight the operator starts at the container. Otherwise the start is the
    // first row still short, or row 1 when none is.
    state_.step = job_.containerWeight > 0.0f ? (first == 0 ? 1 : first) : 0;
    state_.function = kFunctionFinal;
    repaints_ |= kRepaintAll;
  }
  Toggle(false);
}

void WeighingSession::OnCorrection() {
  if (job_.mode == core::kWeighLeftOver) return;
  if (state_.function == kFunctionCorrection) return Finish();
  if (!Refuse(kFunctionCorrection)) {
    if (job_.containerWeight == 0.0f) {
      if (const char* text = Pick(kNoContainer)) platform::prompt::MessageBox(text);
      // Leaves before Toggle, so neither the active function nor the live reading changes.
      return;
    }
    // The most over-weighed row sets the new batch size. Weights of 50, 45 and 20 g at 50, 30 and
    // 20 % give top-ups of 25, 0 and 10 g, so the step becomes 1.
    core::ComputeCorrectionTargets(state_.rows, job_.mode);
    int first = 0;
    for (int r = 0; r < state_.rowCount && first == 0; ++r)
      if (state_.rows[r].CT != 0.0) first = r + 1;
    // Phase 3 lets Tick show the row's name and gauge at once; correction starts without a tare.
    state_.phase = 3;
    state_.step = first == 0 ? 1 : first;
    state_.function = kFunctionCorrection;
    repaints_ |= kRepaintAll;
  }
  Toggle(false);
}

// The weight still on the scale when a function ends: offered to the row or the container.
void WeighingSession::CommitPending(bool complete) {
  // Read once, so the figure in the question is the figure that gets booked even if the scale
  // moves meanwhile. Zero or negative weights ask nothing.
  const double w = Weight();
  const char* caption = complete ? kCompleteTitle : "";
  if (state_.step == 0 && w > 0.0) {
    const char* pattern = Pick(kApplyContainer);
    if (pattern && AskYes(Format(pattern, w), caption)) job_.containerWeight = static_cast<float>(w);
    return;
  }
  if (!RowHasPrimary(state_.step) || w <= 0.0) return;
  const char* pattern = Pick(kAddTo);
  if (!pattern || !AskYes(Format(pattern, w, PrimaryName(state_.step - 1)), caption)) return;
  core::WeighingRow& row = state_.rows[state_.step - 1];
  if (state_.function == kFunctionWeighing) {
    row.W += w;
  } else if (state_.function == kFunctionLeftOver) {
    state_.leftOverWeight += w;
    return;
  } else {
    row.CW += w;
  }
  // On COMPLETE the job's grams are rewritten from the rows afterwards, so only a plain finish
  // adds them here.
  if (!complete) job_.actual[row.primary] += w;
}

void WeighingSession::Finish() {
  // Has to run while step and function still name the row being weighed; both are reset further
  // down.
  if (state_.function != kFunctionLeftOver) CommitPending(false);
  auto& rows = state_.rows;
  switch (state_.function) {
    case kFunctionLeftOver:
      core::ShareLeftOver(rows, state_.leftOverWeight, state_.referenceTotal);
      for (auto& row : rows) row.CT = row.CW = 0.0;
      break;
    case kFunctionFinal:
      // The grams of this pass move into the weighed total and are cleared, so a later pass cannot
      // count them twice.
      for (auto& row : rows) row.W += row.CW, row.CT = row.CW = 0.0;
      break;
    case kFunctionCorrection: {
      double sum = 0.0;
      for (const auto& row : rows) sum += row.CW;
      if (sum != 0.0)
        for (auto& row : rows) row.W += row.CW;
      for (auto& row : rows) row.CT = row.CW = 0.0;
      break;
    }
    default:
      break;
  }
  state_.step = -1;
  state_.status = 5;
  repaints_ |= kRepaintStatus;
  // Draws the completion status now, because stopping the reader and taring both wait.
  Flush();
  state_.function = kFunctionNone;
  SetReader(false);
  // Must be cleared before the tare: ZeroReset then takes its idle path and leaves the reader
  // stopped. With the flag set it would start the reader again.
  state_.scaleActive = 0;
  ZeroReset();
  state_.status = 0;
  repaints_ |= kRepaintAll;
}

// Books the weight on the scale to the step being left, then tares so the next one starts from
// zero. Refused moves return before anything is booked.
void WeighingSession::GoToStep(int k, Move move) {
  if (job_.mode == core::kWeighLeftOver || state_.function == kFunctionNone) return;
  if (move == Move::kPrev && k < 0) return;
  // One past the last row is the end position, and nothing lies beyond it.
  if (k > state_.rowCount + 1) return;
  if (move == Move::kPick && k == state_.step) return;
  // Final weighing keeps a container weight it already has; going back to step 0 would overwrite
  // it.
  if (job_.mode == core::kWeighFinal && k == 0 && job_.containerWeight > 0.0f) return;
  if (state_.step == 0) {
    // The container weight is replaced, whereas a row's grams add up over visits: 9.5 g and later
    // 1 g make 10.5.
    job_.containerWeight = static_cast<float>(Weight());
  } else if (RowHasPrimary(state_.step)) {
    // A negative reading books 0 g, so a lifted can does not reduce the row.
    const double w = core::TakeNonNegativeScaleWeight();
    core::WeighingRow& row = state_.rows[state_.step - 1];
    (state_.function == kFunctionWeighing ? row.W : row.CW) += w;
    job_.actual[row.primary] += w;
  }
  state_.step = k;
  ZeroReset();
  repaints_ |= kRepaintAll;
}

std::string WeighingSession::ContainerName(bool vietnamese_long) const {
  return std::string((vietnamese_long ? kContainerLong : kContainer).Current());
}

// Expects an open port and leaves it closed. Each round zeroes the scale, gives it 200 ms and
// reads afresh. A reading of 0.2 g ends the loop after one round, while a steady 0.3 g runs all
// five; there is no error after the last.
void WeighingSession::TareLoop() {
  const int model = core::ScaleLink.Model.load();
  for (int round = 0; round < 5; ++round) {
    ScaleCommand(model, kScaleZero);
    WaitMilliseconds(200);
    ScaleCommand(model, kScaleReadFresh);
    if (Weight() < 0.3) break;
  }
  if (core::DevicePortOpen) CloseScalePort();
  WaitMilliseconds(200);
}

void WeighingSession::ZeroReset() {
  // Nothing is being read live: the flags are raised just for the tare, then put back, and no
  // reader is started.
  if (state_.scaleActive == 0) {
    state_.phase = 2;
    state_.scaleActive = 1;
    state_.zeroResetActive = 1;
    state_.status = 2;
    repaints_ |= kRepaintStatus | kRepaintGauge;
    Flush();
    OpenScalePort();
    TareLoop();
    state_.scaleActive = 0;
    state_.phase = 0;
    state_.status = 0;
    state_.zeroResetActive = 0;
    // Without a running reader nothing else redraws: the tare's status must not stay shown.
    repaints_ |= kRepaintStatus | kRepaintGauge;
    return;
  }
  state_.phase = 2;
  // The reader must be stopped first, otherwise its requests and the tare commands would share one
  // serial line. The timer stops with it.
  StopScaleReaderThread();
  if (hooks_.timer) hooks_.timer(false);
  state_.zeroResetActive = 1;
  state_.status = 2;
  repaints_ |= kRepaintStatus;
  Flush();
  // The reader left the port open; the tare runs on it.
  if (!core::DevicePortOpen) OpenScalePort();
  TareLoop();
  state_.phase = 0;
  state_.status = 0;
  state_.zeroResetActive = 0;
  // Names what is to be weighed next and returns to phase 3. At the end position the phase stays 0
  // and the status line is empty.
  if (state_.step < 1) {
    state_.itemName = ContainerName(false);
    state_.phase = state_.status = 3;
  } else if (RowHasPrimary(state_.step)) {
    state_.itemName = PrimaryName(state_.step - 1);
    state_.phase = state_.status = 3;
  } else {
    state_.status = 0;
  }
  repaints_ |= kRepaintStatus;
  core::ScaleThreadMode.store(1, std::memory_order_release);
  // Live reading resumes only after the tare, so the first weights shown belong to the new step.
  SetReader(true);
}

// Derives the display from the current state and the last published weight; it neither books grams
// nor moves the step.
void WeighingSession::Tick() {
  if (state_.function != kFunctionNone) {
    switch (state_.phase) {
      case 0:
      case 1:
      case 2:
        // In these phases the status number equals the phase number. The later ones depend on
        // function and step.
        state_.status = state_.phase;
        break;
      default:
        if (state_.function == kFunctionLeftOver) {
          state_.status = 6;
        } else {
          if (state_.step == 0) state_.itemName = ContainerName(true);
          if (state_.step >= 1) state_.itemName = PrimaryName(state_.step - 1);
          state_.status = state_.step == state_.rowCount + 1 ? 0 : state_.phase;
        }
    }
    repaints_ |= kRepaintStatus;
    if (state_.step >= 1) {
      state_.gaugeMode = 2;
      if (state_.step == state_.rowCount + 1 || !RowHasPrimary(state_.step)) {
        // The end position has no row behind it, so the gauge is set to zero instead of reading a
        // primary of -1.
        state_.gaugeTarget = state_.lowerLimit = state_.tolerance = 0.0;
      } else {
        const core::WeighingRow& row = state_.rows[state_.step - 1];
        // WEIGHING aims at the row's full target, the other functions at the part still to add. A
        // target of 40 g gets a lower limit of 36.
        state_.gaugeTarget = state_.function == kFunctionWeighing ? row.T : row.CT;
        state_.lowerLimit = core::GaugeLowerLimit(state_.gaugeTarget);
        state_.tolerance = job_.tolerance[row.primary];
      }
      // The prediction draws its own panels; with nothing weighed it leaves them as they are.
      if (hooks_.predict) hooks_.predict(false);
    } else if (state_.step == 0) {
      state_.gaugeMode = 2;
      state_.gaugeTarget = 100;
      state_.lowerLimit = state_.tolerance = 1000;
    } else {
      state_.gaugeTarget = state_.referenceTotal;
      // Paint left in the can is the scale weight less the container: 70 g with a 20 g container
      // is 50 g, shared 30 and 20 between rows of 60 and 40 %.
      state_.leftOverWeight = Weight() - job_.containerWeight;
      // Sharing runs on a copy so that only the weighed grams are taken over and the rows' other
      // fields stay as they were.
      core::WeighingRows shares = state_.rows;
      core::ShareLeftOver(shares, state_.leftOverWeight, state_.referenceTotal);
      for (int r = 0; r < state_.rowCount; ++r) state_.rows[r].W = shares[r].W;
    }
  }
  if (state_.zeroResetActive == 1 || core::ScaleLink.Polling == 1) repaints_ |= kRepaintGauge;
  if (state_.function == kFunctionLeftOver) repaints_ |= kRepaintTable;
}

// Switches between phase 3 and phase 4, which means over target. With target 100 and tolerance
// 0.1, 100.2 g sets phase 4 and 100 g sets 3 again. Other phases are left alone, so a tare in
// progress keeps its status.
void WeighingSession::GaugeShown(double weight) {
  if (state_.gaugeMode != 2 || state_.step < 1) return;
  if (weight > state_.gaugeTarget + state_.tolerance && state_.phase == 3)
    state_.phase = 4;
  else if (weight <= state_.gaugeTarget + state_.tolerance && state_.phase == 4)
    state_.phase = 3;
}

int WeighingSession::OnComplete() {
  if (job_.mode != core::kWeighLeftOver && hooks_.writeExport) hooks_.writeExport();
  const char* save = Pick(kSave);
  // A language without this text cannot confirm, so the screen stays open. The same holds for any
  // answer but Yes.
  if (!save || platform::prompt::MessageBox(save, kCompleteTitle, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES)
    return kWeighingStays;
  CommitPending(true);
  auto& rows = state_.rows;
  if (state_.function != kFunctionLeftOver) {
    double sum = 0.0;
    const bool corrections = state_.function == kFunctionFinal || state_.function == kFunctionCorrection;
    // Grams of a running final weighing or correction still sit in CW and have to be counted with
    // the rest.
    for (int r = 0; r < state_.rowCount; ++r) sum += rows[r].W + (corrections ? rows[r].CW : 0.0);
    if (sum == 0.0) {
      // Only the additions mode with the allow flag set may finish on zero, and then after a
      // second question. Everything else is sent back to weigh.
      if (job_.allowZeroResult == 0 || job_.mode != core::kWeighCorrectionAdditions) {
        platform::prompt::MessageBox(PickOrEnglish(kAllZero), kCompleteTitle, MB_OK | MB_ICONERROR);
        return kWeighingStays;
      }
      if (platform::prompt::MessageBox(PickOrEnglish(kAllZeroSure), kCompleteTitle, MB_YESNO | MB_DEFBUTTON2) != IDYES)
        return kWeighingStays;
    }
  }
  if (state_.function == kFunctionLeftOver) {
    // Left over hands back the paint found in the can as the new batch total.
    job_.batchTotal = state_.leftOverWeight;
  } else if (state_.function == kFunctionFinal || state_.function == kFunctionCorrection) {
    for (auto& row : rows) row.W += row.CW, row.CT = row.CW = 0.0;
  }
  // Rows are sorted for weighing, so each result goes back through its primary index: 9.5 g in the
  // second row may belong to primary 0.
  for (int r = 0; r < state_.rowCount; ++r) job_.actual[rows[r].primary] = rows[r].W;
  SetReader(false);
  return kWeighingOk;
}

// Clears the grams of every primary, including those booked along the way. The container weight
// and batch total stay as they are.
int WeighingSession::OnTerminate() {
  job_.actual.fill(0.0);
  SetReader(false);
  return kWeighingCancel;
}

void WeighingSession::FillAllTargets() {
  // Filling every weight with its target is a demonstration aid, never a real weighing.
  if (!hooks_.demonstration) return;
  // Keeps a container weight that was already measured, as OnCorrection refuses to start at zero.
  if (!(job_.containerWeight > 0.0f)) job_.containerWeight = 10.0f;
  for (int r = 0; r < state_.rowCount; ++r) {
    state_.rows[r].W = state_.rows[r].T;
    job_.actual[state_.rows[r].primary] = state_.rows[r].T;
  }
  // With all slots in use there is no free entry after the last row, so the step stays where it
  // was.
  if (state_.rowCount < core::kWeighingPrimaries) state_.step = state_.rowCount + 1;
  if (job_.mode == core::kWeighLeftOver) {
    state_.function = kFunctionLeftOver;
    state_.leftOverWeight = job_.batchTotal - 5.0;
  }
  if (hooks_.predict) hooks_.predict(false);
  repaints_ |= kRepaintAll;
}

}  // namespace instruments
