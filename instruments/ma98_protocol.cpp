/*
 * Exchanges text commands and replies with the instrument over the shared XriteLink and stores the
 * reflectance curves it returns. A reading starts either from the program, in Ma98Measure or
 * Ma98ReadLastResult, or from the instrument, which Ma98TriggeredPass polls. These paths fetch
 * through Ma98ReadResults, which needs the link open and fills rows in the order of the model's
 * name list. StoreRows then picks the rows the model keeps and puts them into a slot or the
 * measurement result.
 */
#include "instruments/ma98_protocol.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/data/settings_block.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "instruments/instrument_reply.h"
#include "instruments/protocols.h"
#include "instruments/xrite_usb_link.h"
#include "platform/prompt/prompt.h"

namespace instruments {
namespace {

// The index of a name is the row its curve lands in, and the kRows tables refer to those indexes,
// so the order must stay in step with them. The 45as names must remain the first ten, because
// Ma98ReadResults shortens the list to ten without both lamps.
constexpr const char* kFullList[] = {
    "45as-15",     "45as15",        "45as25",         "45as45",          "45as75",          "45as110", "45as25az90",
    "45as25az-90", "45as60az125.3", "45as60az-125.3", "15as-45",         "15as-15",         "15as15",  "15as45",
    "15as80",      "15as38.3az43",  "15as38.3az-43",  "15as46.9az104.5", "15as46.9az-104.5"};
constexpr const char* kBykList[] = {"45as-15", "45as15", "45as25", "45as45", "45as75", "45as110"};
constexpr const char* kMa68List[] = {"45as15", "45as25", "45as45", "45as75", "45as110"};

constexpr int kRows15[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
// Geometries 6 to 9 take rows 10 to 13, "15as-45" to "15as45"; these rows stay 0 when the list is
// shortened to ten.
constexpr int kRows16[] = {0, 1, 2, 3, 4, 5, 10, 11, 12, 13};
constexpr int kRows17[] = {0, 1, 2, 3, 4, 5};
constexpr int kRows18[] = {0, 1, 2, 3, 4};
constexpr int kRows27[] = {1, 2, 3, 4, 5};

constexpr const char* kReceiveError = "MA98 Measure Recieve Error.";
constexpr int kReplyMs = 5000;
constexpr int kMeasureReplyMs = 20000;

void Show(const char* text) { platform::prompt::MessageBox(text); }

// One row from a "GetResult Refl" reply: tokens 2..32 / 100. A reply without all 31 values
// is no reading.
bool ParseRow(std::string_view reply, double (&row)[31]) {
  reply = reply.substr(0, std::min<std::size_t>(reply.find('\0'), 1000));
  std::vector<std::string_view> tokens;
  std::size_t at = 0;
  while (at < reply.size()) {
    // Without a further space, find gives npos and the minimum turns it into the end of the reply.
    // Repeated spaces give an empty token, which is skipped.
    const std::size_t end = std::min(reply.find(' ', at), reply.size());
    if (end > at) tokens.push_back(reply.substr(at, std::min<std::size_t>(end - at, 31)));
    at = end + 1;
  }
  // 33 tokens are the two leading words and 31 band values.
  if (tokens.size() < 33) return false;
  double values[31];
  for (int b = 0; b < 31; ++b)
    if (!ParseNumber(tokens[b + 2], values[b])) return false;
  for (int b = 0; b < 31; ++b) row[b] = values[b] / 100.0;
  return true;
}

// Stores the model's rows into a slot or the measurement result; the flags with `announce`.
void StoreRows(int model, const Ma98Rows& rows, int slot, bool announce) {
  const int* order = nullptr;
  const int count = Ma98SlotRows(model, &order);
  core::AngleSpectra& target =
      slot == core::kMeasurementResultSlot ? core::MeasurementResult.Spectra : core::MeasurementBuffer.Slots[slot];
  for (int g = 0; g < count; ++g)
    for (int b = 0; b < 31; ++b) target[g][b] = rows[order[g]][b];
  // The curves are written before the release stores, so a thread that sees a flag set through an
  // acquire load also sees the curves. The result slot has no SlotFilled flag and sets DataReady
  // alone.
  if (!announce) return;
  if (slot != core::kMeasurementResultSlot)
    core::MeasurementBuffer.SlotFilled[slot].store(1, std::memory_order_release);
  core::DataReady.store(1, std::memory_order_release);
}

std::int16_t TriggerMode() {
  return std::atomic_ref<std::int16_t>(core::SettingsBlock.MeasureTriggerSetting).load(std::memory_order_relaxed);
}

}  // namespace

int Ma98GeometryNames(int model, const char* const** names) {
  switch (model) {
    case 15:
    case 16:
      *names = kFullList;
      return 19;
    case 17:
      *names = kBykList;
      return 6;
    case 18:
      *names = kMa68List;
      return 5;
    default:
      *names = nullptr;
      return 0;
  }
}

int Ma98SlotRows(int model, const int** rows) {
  switch (model) {
    case 15:
      *rows = kRows15;
      return 10;
    case 16:
      *rows = kRows16;
      return 10;
    case 17:
      *rows = kRows17;
      return 6;
    case 18:
      *rows = kRows18;
      return 5;
    case 27:
      *rows = kRows27;
      return 5;
    default:
      *rows = nullptr;
      return 0;
  }
}

int Ma98ReplyStatus(std::string_view reply) {
  // sscanf needs a terminated string, which a string_view does not promise, hence the copy.
  const std::string text(reply.substr(0, 1000));
  unsigned status = 0;
  // The first word is skipped and the second read as hexadecimal, so "x 1F" gives 31. An empty
  // reply or a lone word converts nothing and gives -1.
  if (std::sscanf(text.c_str(), "%*s %x", &status) != 1) return -1;
  return static_cast<int>(status);
}

int Ma98ReadResults(Ma98Rows& rows, std::stop_token stop) {
  const int model = LiveModel();
  const char* const* names = nullptr;
  int count = Ma98GeometryNames(model, &names);
  if (count == 0) return 0;
  for (auto& row : rows)
    for (double& v : row) v = 0.0;
  std::string reply;
  if (!XriteLink.SendCommand("ParamGet MeasLampSelect") || XriteLink.ReceiveReply(reply, kReplyMs, stop) == 0) {
    if (!stop.stop_requested()) Show(kReceiveError);
    return 0;
  }
  // Without both lamps only the ten 45-degree geometries exist.
  if (count == 19 && reply.substr(0, 1000).find("BOTH") == std::string::npos) count = 10;
  for (int i = 0; i < count; ++i) {
    const std::string command = std::string("GetResult Refl ") + names[i];
    if (!XriteLink.SendCommand(command) || XriteLink.ReceiveReply(reply, kReplyMs, stop) == 0 ||
        !ParseRow(reply, rows[i])) {
      // Rows read before the failure are cleared too, so the caller gets a whole reading or zeros.
      for (auto& row : rows)
        for (double& v : row) v = 0.0;
      if (!stop.stop_requested()) Show(kReceiveError);
      return 0;
    }
  }
  return 1;
}

int Ma98Measure(int slot) {
  if (slot < 0 || slot > core::kMeasurementResultSlot) return -1;
  // The early returns below can leave the link open, so each call starts by closing it.
  XriteLink.Close();
  if (!XriteLink.Open(kMa98ProductId)) {
    Show("MA98 Connection Error.");
    return -1;
  }
  if (!XriteLink.SendCommand("measure")) {
    Show("MA98 Measure Error.");
    return -1;
  }
  std::string reply;
  if (XriteLink.ReceiveReply(reply, kMeasureReplyMs) == 0 || Ma98ReplyStatus(reply) != 0) {
    Show(kReceiveError);
    return -1;
  }
  Ma98Rows rows = {};
  if (Ma98ReadResults(rows) != 1) {
    Show(kReceiveError);
    return -1;
  }
  StoreRows(LiveModel(), rows, slot, true);
  XriteLink.Close();
  return 0;
}

int Ma98ReadLastResult(int slot) {
  // Unlike Ma98Measure, this refuses the measurement result slot.
  if (slot < 0 || slot >= core::kMeasurementSlots) return -1;
  XriteLink.Close();
  if (!XriteLink.Open(kMa98ProductId)) {
    Show("MA98 Connection Error.");
    return -1;
  }
  Ma98Rows rows = {};
  if (Ma98ReadResults(rows) != 1) return -1;
  StoreRows(LiveModel(), rows, slot, false);
  XriteLink.Close();
  return 0;
}

void DeriveMa91Rows(Ma98Rows& rows) {
  // The logarithm has no finite value at 0 or below, so such a reflectance counts as absorbance
  // 10.
  auto absorbance = [](double r) { return r > 0.0 ? -std::log10(r) : 10.0; };
  for (int b = 0; b < 31; ++b) {
    const double a2 = absorbance(rows[2][b]), a3 = absorbance(rows[3][b]), a4 = absorbance(rows[4][b]);
    // Continues the line through rows 2 and 3 backwards by half their spacing. Reflectances 0.1
    // and 0.01 are absorbances 1 and 2, which gives 1 - 0.5 = 0.5, a reflectance of about 0.316.
    rows[1][b] = std::pow(10.0, -(a2 - 10.0 * (a3 - a2) / 20.0));
    rows[5][b] = std::pow(10.0, -(a3 + 30.0 * (a4 - a3) / 65.0));
  }
}

PassResult Ma98TriggeredPass(ReaderContext& c, int model) {
  if (TriggerMode() != 0) return PassResult::kIdle;
  if (!XriteLink.Open(kMa98ProductId)) {
    // One failure after another is reported once.
    if (c.Ma98ConnectionState == 0 || c.Ma98ConnectionState == 1)
      Show(model == 27 ? "MA91 Connection Error." : "MA98 Connection Error.");
    c.Ma98ConnectionState = -1;
    WaitMilliseconds(1000, c.stop);
    return PassResult::kDone;
  }
  // Leaving -1 here lets the next connection failure be reported again.
  c.Ma98ConnectionState = 1;
  if (WaitMilliseconds(1000, c.stop)) {
    std::string reply;
    // The 100 polls bound the pass: after about 10 seconds of pauses plus the reply times, the
    // link is closed and the caller gets control back.
    for (int poll = 0; poll < 100; ++poll) {
      if (!WaitMilliseconds(100, c.stop)) break;
      // A failed exchange counts the same as a nonzero status: no trigger yet, so the next poll
      // asks again.
      if (!XriteLink.SendCommand("measure triggered?") || XriteLink.ReceiveReply(reply, kReplyMs, c.stop) == 0 ||
          Ma98ReplyStatus(reply) != 0)
        continue;
      Ma98Rows& rows = c.ResultBlock;
      if (Ma98ReadResults(rows, c.stop) == 1) {
        if (model == 27) DeriveMa91Rows(rows);
        // The slot is looked up after the curves have arrived, so a slot chosen meanwhile receives
        // them; a number out of range drops the reading.
        const int slot = core::CurrentSlot.load(std::memory_order_acquire);
        if (slot >= 0 && slot <= core::kMeasurementResultSlot) StoreRows(model, rows, slot, true);
      }
      break;
    }
  }
  XriteLink.Close();
  return PassResult::kDone;
}

}  // namespace instruments
