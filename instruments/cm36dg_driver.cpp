/*
 * Drives a spectrophotometer through the CMMISDK library, which is bound on first use and called
 * by function name. A measurement connects, identifies the model, triggers and polls the
 * instrument, reads the curves and publishes them to a slot or the result record; with an
 * operation code set, the same entry runs a calibration step instead. Shared core state carries
 * the exchange: CurrentSlot and DeviceOperationCode come in, and spectra, gloss, finder image and
 * the DataReady flag go out. CmmiSdkApplySetting adds single settings and queries, which open no
 * connection themselves; its kind 111 does that.
 */
#include "instruments/cm36dg_driver.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "core/data/settings_block.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/vendor_readings.h"
#include "instruments/instrument_reply.h"
#include "platform/dynlib/dynlib.h"
#include "platform/prompt/prompt.h"

namespace instruments {
namespace {

// The outer optional tells whether a load was tried, the inner one whether it succeeded. A library
// that failed to load is therefore not looked for again on each call.
std::optional<std::optional<platform::dynlib::Library>>& Bound() {
  static std::optional<std::optional<platform::dynlib::Library>> bound;
  return bound;
}

void* Sdk(const char* name) {
  auto& bound = Bound();
  if (!bound) bound.emplace(platform::dynlib::Library::Open("CMMISDK_x86.dll"));
  return *bound ? (*bound)->Symbol(name) : nullptr;
}

// Each call: the SDK's status, or kCmmiSdkMissing when the SDK (or the call) is absent.
int Set(const char* name, int value) {
  // The cast states the signature by hand and the compiler cannot check it against the library, so
  // it must match the SDK's function exactly.
  auto* f = reinterpret_cast<int (*)(int)>(Sdk(name));
  return f ? f(value) : kCmmiSdkMissing;
}
int Get(const char* name, int& value) {
  auto* f = reinterpret_cast<int (*)(int*)>(Sdk(name));
  return f ? f(&value) : kCmmiSdkMissing;
}
int Call0(const char* name) {
  auto* f = reinterpret_cast<int (*)()>(Sdk(name));
  return f ? f() : kCmmiSdkMissing;
}
int Connect() {
  char port[32];
  // The port setting counts from 0: a setting of 0 gives "COM1", 4 gives "COM5".
  std::snprintf(port, sizeof port, "COM%d", core::SettingsBlock.InstrumentPortSetting + 1);
  auto* f = reinterpret_cast<int (*)(const char*)>(Sdk("CMMISDK_Connect"));
  return f ? f(port) : kCmmiSdkMissing;
}
int Spectrum(const char* name, int kind, double (&values)[39], int& count) {
  auto* f = reinterpret_cast<int (*)(int, double*, int, int*)>(Sdk(name));
  // Zeroed first, so a call that never reaches the SDK does not leave an old count behind.
  count = 0;
  return f ? f(kind, values, 39, &count) : kCmmiSdkMissing;
}
int Image() {
  auto* f = reinterpret_cast<int (*)(unsigned char*, int, int*, int*)>(Sdk("CMMISDK_GetMeasurementImage"));
  return f ? f(core::FinderImage.Pixels, core::kFinderImageBytes, &core::FinderImage.Width, &core::FinderImage.Height)
           : kCmmiSdkMissing;
}

bool Ok(int status) { return status == 0 || status == 1; }

// Prints the SDK error and answers 1.
int Fail(int status, const char* name) {
  // The SDK's own number appears only in this text; callers pass on the 1, which lets them report
  // and return in one statement.
  std::printf("Error:%d %s\n", status, name);
  return 1;
}

int Invalid() {
  std::printf("Invalidate Command.");
  return 1;
}

// A setting call: 0, or 1 after the diagnostic.
int Apply(const char* name, int value, const char* done) {
  const int status = Set(name, value);
  if (!Ok(status)) return Fail(status, name);
  std::printf("%s", done);
  return 0;
}

// A query mapped through `values`: 10 + the index of the SDK's value, 0 when not listed.
template <std::size_t N>
int Query(const char* name, const int (&values)[N]) {
  int value = 0;
  const int status = Get(name, value);
  if (!Ok(status)) return Fail(status, name);
  for (std::size_t i = 0; i < N; ++i) {
    // The offset of 10 keeps a listed value apart from 0 (not listed) and 1 (the call failed).
    // With the UV list 0, 7, 8 and so on, an SDK value of 8 is index 2 and gives 12.
    if (values[i] == value) return static_cast<int>(10 + i);
  }
  return 0;
}

// The first curve feeds geometry 0, the second geometries 1 to 4. The gloss starts at 0 and stays
// there for models whose gloss is not read.
struct Spectra {
  double first[39] = {}, second[39] = {};
  double gloss = 0;
  int count = 0;
};

// The value count must cover 400..700 nm (values 4..34) and fits the 39-value curves.
bool UsableCount(int count) { return count >= 35; }

// The step comes from CurrentSlot: 0 zero, 1 white, 2 gloss, the last for reflectance only. It
// expects an open connection and closes it on every path. The answer is 0 even after a failed
// step; the outcome is in CalibrationDone.
int Calibrate(bool reflectance) {
  const int step = core::CurrentSlot.load();
  const char* calls[3] = {"CMMISDK_PerformZeroCalibration", "CMMISDK_PerformWhiteCalibration",
                          "CMMISDK_PerformGlossCalibration"};
  const char* done[3] = {"Zero Calibration Complete", "White Calibration Complete", "Gloss Calibration Complete"};
  if (step >= 0 && step <= (reflectance ? 2 : 1)) {
    char text[16];
    // The reply decoder takes text, so the numeric status is written out in digits first. The
    // longest 32-bit value needs 12 bytes with its sign and terminator.
    std::snprintf(text, sizeof text, "%d", Call0(calls[step]));
    char message[kReplyMessageSize] = {};
    if (DecodeInstrumentReply(45, text, message, sizeof message) != kReplyError) {
      platform::prompt::MessageBox(done[step], "", platform::prompt::MB_OK | platform::prompt::MB_ICONINFORMATION);
      core::CalibrationDone[step] = 1;
    } else {
      platform::prompt::MessageBox(message, "", platform::prompt::MB_OK | platform::prompt::MB_ICONERROR);
      core::CalibrationDone[step] = 0;
    }
    // The request is withdrawn before the release store on DataReady, so a thread that acquires
    // the flag also sees the cleared request and the CalibrationDone value.
    core::MeasureRequest = 0;
    core::DataReady.store(1, std::memory_order_release);
  }
  Call0("CMMISDK_Disconnect");
  return 0;
}

// Polls until the instrument is done, within the limit.
int AwaitMeasurement() {
  auto* poll = reinterpret_cast<int (*)(int*)>(Sdk("CMMISDK_PollingMeasurement"));
  // A steady clock keeps a change of the system time from stretching or cutting the wait.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Cm36dgPollLimitMs.load());
  for (;;) {
    int busy = 0;
    const int status = poll ? poll(&busy) : kCmmiSdkMissing;
    if (!Ok(status)) return Fail(status, "CMMISDK_PollingMeasurement");
    if (busy == 0) return 0;
    // Tested after the poll, so at least one poll is made, and a measurement found finished is
    // accepted even past the limit.
    if (std::chrono::steady_clock::now() > end) {
      std::printf("Error:polling time out CMMISDK_PollingMeasurement\n");
      return 1;
    }
    // A short pause between the polls keeps the bounded wait from holding a core at full load.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void Publish(int slot, const core::AngleSpectra& rows, int geometries) {
  core::AngleSpectra& out =
      slot == core::kMeasurementResultSlot ? core::MeasurementResult.Spectra : core::MeasurementBuffer.Slots[slot];
  for (int g = 0; g < geometries; ++g) out[g] = rows[g];
  if (slot >= 0 && slot < core::kMeasurementResultSlot) {
    // The rows are copied before this release store and the one on DataReady, so a thread that
    // acquires either flag finds them complete. The result slot gets no filled mark.
    core::MeasurementBuffer.SlotFilled[slot].store(1, std::memory_order_release);
  }
  core::DataReady.store(1, std::memory_order_release);
  core::MeasureRequest = 0;
}

int Measure(int slot, bool reflectance) {
  // Refused before the connection is opened, so nothing has to be undone. The test also applies to
  // a calibration, although that takes its step from CurrentSlot.
  if (slot < 0 || slot > core::kMeasurementResultSlot) return 1;
  if (const int status = Connect(); !Ok(status)) return Fail(status, "CMMISDK_Connect");
  // Calibrate disconnects by itself, so this return does not need the disconnect at the end.
  if (core::DeviceOperationCode.load() != 0) return Calibrate(reflectance);

  // From here every failure disconnects.
  const int result = [&]() -> int {
    unsigned char info[64] = {};
    auto* information = reinterpret_cast<int (*)(unsigned char*, int)>(Sdk("CMMISDK_GetInstrumentInformation"));
    const int status = information ? information(info, sizeof info) : kCmmiSdkMissing;
    if (!Ok(status)) return Fail(status, "CMMISDK_GetInstrumentInformation");
    std::int32_t count = 0;
    // The information block is read by offset: a 32-bit number in the first four bytes, the model
    // name from byte 28 on. Copying the bytes avoids reading them through a pointer of another
    // type.
    std::memcpy(&count, info, sizeof count);
    std::printf("Data Size: %d\n", count);
    // 28 + 36 is the full 64 bytes, so the search stays inside the block even when the name has no
    // terminator.
    const std::string model(reinterpret_cast<const char*>(info + 28),
                            strnlen(reinterpret_cast<const char*>(info + 28), 36));
    const bool dg = model == "CM-36dG" || model == "CM-36dGV";
    if (!dg && model != "CM-36d" && model != "CM-3630A") {
      std::printf("Unsupported model\n");
      return 1;
    }
    int uv = 0, calibration = 0;
    if (const int s = Get("CMMISDK_GetUv", uv); !Ok(s)) return Fail(s, "CMMISDK_GetUv");
    std::printf("UV Type: %d\n", uv);
    if (const int s = Get("CMMISDK_GetCalibrationStatus", calibration); !Ok(s)) {
      return Fail(s, "CMMISDK_GetCalibrationStatus");
    }
    const char* notes[] = {"[Error] Zero Calibration required\n", "[Error] White Calibration required\n",
                           "[Error] Gloss Calibration required\n", "", "[Warning] Calibration recommended\n"};
    // The notes only inform: the measurement goes on even when a calibration is reported as
    // required, and the status of the later calls decides. The range test keeps another status
    // from indexing outside the table.
    if (calibration >= 0 && calibration <= 4) std::printf("%s", notes[calibration]);

    if (const int s = Set("CMMISDK_SetFinderEnable", reflectance ? 1 : 0); !Ok(s)) {
      return Fail(s, "CMMISDK_SetFinderEnable");
    }
    if (const int s = Call0("CMMISDK_PerformMeasurement"); !Ok(s)) return Fail(s, "CMMISDK_PerformMeasurement");
    if (AwaitMeasurement() != 0) return 1;

    core::AngleSpectra rows{};
    if (!reflectance) {
      double values[39] = {};
      int n = 0;
      if (const int s = Spectrum("CMMISDK_ReadLatestDataSpec", 16, values, n); !Ok(s)) {
        return Fail(s, "CMMISDK_ReadLatestData");
      }
      if (!UsableCount(n)) return Fail(n, "CMMISDK_ReadLatestData count");
      // The one transmittance curve fills all five geometries. Band i is value i + 4, so value 4
      // (400 nm) becomes band 0 and value 34 (700 nm) band 30; a value of 85 is stored as 0.85.
      for (int g = 0; g < 5; ++g) {
        for (int i = 0; i < 31; ++i) rows[g][i] = values[i + 4] / 100;
      }
      // The 0 returned below skips the disconnect after the lambda, so a successful measurement
      // has to close the connection here.
      Call0("CMMISDK_Disconnect");
      Publish(slot, rows, 5);
      return 0;
    }
    if (const int s = Call0("CMMISDK_LoadLatestData"); !Ok(s)) return Fail(s, "CMMISDK_LoadLatestData");
    // The status is dropped on purpose of flow: a reading whose picture could not be fetched still
    // goes on.
    Image();
    const int kinds_dg[] = {10, 11}, kinds_d[] = {1, 2}, kinds_a[] = {10};
    const int* kinds = dg ? kinds_dg : model == "CM-36d" ? kinds_d : kinds_a;
    // The table for CM-3630A has a single entry, so a count of 2 would make the loops below read
    // past its end.
    const int kind_count = model == "CM-3630A" ? 1 : 2;
    auto* colour = reinterpret_cast<int (*)(int, int, int, int, double*)>(Sdk("CMMISDK_GetLatestDataColor"));
    double unused[16] = {};
    for (int k = 0; k < kind_count; ++k) {
      // The colour values are not used, but the status counts: a failure ends the measurement
      // before a spectrum is read.
      const int s = colour ? colour(kinds[k], 1, 4, 0, unused) : kCmmiSdkMissing;
      if (!Ok(s)) return Fail(s, "CMMISDK_GetLatestDataColor");
    }
    Spectra spectra;
    for (int k = 0; k < kind_count; ++k) {
      double values[39] = {};
      int n = 0;
      // An error here fails the measurement: the slot is never filled from a partial read.
      if (const int s = Spectrum("CMMISDK_GetLatestDataSpec", kinds[k], values, n); !Ok(s)) {
        return Fail(s, "CMMISDK_GetLatestDataSpec");
      }
      if (!UsableCount(n)) return Fail(n, "CMMISDK_GetLatestDataSpec count");
      // Kinds 1 and 10 go to the first curve, 2 and 11 to the second, so the code below need not
      // know the model's kinds.
      std::memcpy(kinds[k] == 1 || kinds[k] == 10 ? spectra.first : spectra.second, values, sizeof values);
    }
    if (dg) {
      double values[39] = {};
      int n = 0;
      if (const int s = Spectrum("CMMISDK_GetLatestDataSpec", 0, values, n); !Ok(s)) {
        return Fail(s, "CMMISDK_GetLatestDataSpec");
      }
      // Kind 0 is read for its first value alone, so one value is enough here, against 35 for a
      // curve.
      if (n < 1) return Fail(n, "CMMISDK_GetLatestDataSpec count");
      spectra.gloss = values[0];
    }
    Call0("CMMISDK_Disconnect");
    for (int i = 0; i < 31; ++i) {
      rows[0][i] = spectra.first[i + 4] / 100;
      for (int g = 1; g <= 4; ++g) rows[g][i] = spectra.second[i + 4] / 100;
    }
    core::SurfaceResultRecord& surface = core::SurfaceResult;
    // The single gloss figure goes into all three fields, and before Publish raises DataReady, so
    // it is in place when the flag is seen. A model without a gloss reading replaces an older
    // figure with 0.
    surface.gloss20 = surface.gloss60 = surface.gloss85 = static_cast<float>(spectra.gloss);
    Publish(slot, rows, 5);
    return 0;
  }();
  if (result != 0) Call0("CMMISDK_Disconnect");
  return result;
}

}  // namespace

int CmmiSdkMeasureReflectance(int slot) { return Measure(slot, true); }
int CmmiSdkMeasureTransmittance(int slot) { return Measure(slot, false); }

// This also forgets a failed load, so the next SDK call tries to open the library again.
void UnloadCmmiSdk() { Bound().reset(); }

// Settings answer 0, or 1 on failure. Queries answer 10 plus an index or count, 1 on failure, and
// 0 for a value missing from their table. Kinds 0 and 111 can open a connection; the others rely
// on one that is already open.
int CmmiSdkApplySetting(int kind, int value) {
  switch (kind) {
    case 0:
      return core::Cm36dgMeasurementType == 0 ? CmmiSdkMeasureReflectance(value) : CmmiSdkMeasureTransmittance(value);
    case 1:
      if (value == 0) {
        // The calls run in order and the first failure stops them; settings already made are not
        // taken back.
        if (Apply("CMMISDK_SetMeasurementType", 0, "Change Reflectance mode\n") != 0) return 1;
        if (Apply("CMMISDK_SetMeasurementMode", 0, "Change Color and Gross\n") != 0) return 1;
        return Apply("CMMISDK_SetSpecularComponent", 2, "Change SCI and SCE mode\n");
      }
      if (value == 1) {
        if (Apply("CMMISDK_SetMeasurementMode", 1, "Change Color Only mode\n") != 0) return 1;
        if (Apply("CMMISDK_SetSpecularComponent", 0, "Change SCI mode\n") != 0) return 1;
        return Apply("CMMISDK_SetMeasurementType", 1, "Change Transmittance mode\n");
      }
      return Invalid();
    case 2: {
      char done[48];
      std::snprintf(done, sizeof done, "Change Averate Time = %d\n", value);
      return Apply("CMMISDK_SetAutoAverageTimes", value, done);
    }
    case 3: {
      // This table must match the one in kind 55 entry for entry: value 0 sends 2 to the SDK, and
      // a 2 read back is reported as 10.
      static constexpr int kAreas[] = {2, 3, 0, 1, 10, -1};
      static constexpr const char* kTexts[] = {"Change AREA LAV\n", "Change AREA LMAV\n",  "Change AREA MAV\n",
                                               "Change AREA SAV\n", "Change AREA AUTOV\n", "Change AREA NONEV\n"};
      if (value < 0 || value > 5) return Invalid();
      return Apply("CMMISDK_SetMeasurementArea", kAreas[value], kTexts[value]);
    }
    case 4: {
      // These are the first five entries of the list in kind 56, so a value v set here reads back
      // as 10 + v; value 3 sends 15 and reads back as 13. The query also knows four values that
      // cannot be set here.
      static constexpr int kUv[] = {0, 7, 8, 15, 16};
      static constexpr const char* kTexts[] = {"Change UV100\n", "Change UV100 cut 400nm\n", "Change UV100 cut 420nm\n",
                                               "Change UV100 cut 400 Low\n", "Change UV100 cut 420 Low\n"};
      if (value < 0 || value > 4) return Invalid();
      return Apply("CMMISDK_SetUv", kUv[value], kTexts[value]);
    }
    case 5:
      if (value != 0 && value != 1) return 0;
      // The sense is reversed: value 0 enables the finder and 1 disables it. Other values have
      // already returned 0 without a call.
      return Apply("CMMISDK_SetFinderEnable", value == 0 ? 1 : 0, "");
    case 6: {
      auto* f = reinterpret_cast<int (*)(unsigned char*, int, int*, int*)>(Sdk("CMMISDK_GetFinderImage"));
      const int s =
          f ? f(core::FinderImage.Pixels, core::kFinderImageBytes, &core::FinderImage.Width, &core::FinderImage.Height)
            : kCmmiSdkMissing;
      return Ok(s) ? 0 : Fail(s, "CMMISDK_GetFinderImage");
    }
    case 7:
    case 51: {
      static constexpr int kTypes[] = {0, 1};
      return Query("CMMISDK_GetMeasurementType", kTypes);
    }
    case 52: {
      static constexpr int kModes[] = {0, 1};
      return Query("CMMISDK_GetMeasurementMode", kModes);
    }
    case 53: {
      static constexpr int kComponents[] = {0, 1, 2};
      return Query("CMMISDK_GetSpecularComponent", kComponents);
    }
    case 54: {
      int n = 0;
      const int s = Get("CMMISDK_GetAutoAverageTimes", n);
      // Shifted like the other queries, so 3 averages read as 13 and a count of 1 is not mistaken
      // for a failure.
      return Ok(s) ? n + 10 : Fail(s, "CMMISDK_GetAutoAverageTimes");
    }
    case 55: {
      int area = 0;
      const int s = Get("CMMISDK_GetMeasurementArea", area);
      if (!Ok(s)) return Fail(s, "CMMISDK_GetMeasurementArea");
      // Answered ahead of the table, whose results run from 10 to 15, so 99 cannot be confused
      // with an area.
      if (area == -99) return 99;  // the lens is moving
      static constexpr int kAreas[] = {2, 3, 0, 1, 10, -1};
      for (int i = 0; i < 6; ++i) {
        if (kAreas[i] == area) return 10 + i;
      }
      return 0;
    }
    case 56: {
      static constexpr int kUv[] = {0, 7, 8, 15, 16, 9, 11, 10, 12};
      return Query("CMMISDK_GetUv", kUv);
    }
    case 111:
      if (value == 0) {
        // The connection stays open after this return, unlike after a measurement, so settings and
        // queries can follow until value 1 closes it.
        const int s = Connect();
        return Ok(s) ? 0 : Fail(s, "CMMISDK_Connect");
      }
      if (value == 1) {
        const int s = Call0("CMMISDK_Disconnect");
        return Ok(s) ? 0 : Fail(s, "CMMISDK_Disconnect");
      }
      return Invalid();
    default:
      return Invalid();
  }
}

}  // namespace instruments
