// Measurement and calibration: MES, MDR, CAL, UZC, STR and CDR.

#include <cstring>
#include <string>

#include "sensorlib/library/correction.h"
#include "sensorlib/library/files.h"
#include "sensorlib/library/handlers.h"
#include "sensorlib/library/link.h"
#include "sensorlib/library/state.h"

namespace sensorlib {
namespace {

// Runs the commands that calibrate the instrument, measure with it and read results back, handing
// data from one command to the next through LibraryState and the stored calibration records. UZC
// stores zero readings and CAL white readings, plus corrected tile spectra for reflectance; MES
// measures, corrects and leaves its spectra in the state, where MDR picks them up without
// measuring again. STR can wipe the stored records and reports whether a full calibration is
// present. A refusal puts a four-character code in the reply and returns kRefused, while a file
// error leaves the reply alone and returns kFileFailure.
int Refused(char* reply, const char* code) {
  char text[5] = {};
  std::memcpy(text, code, 4);
  PutReply(reply, text);
  return kRefused;
}

int FileFailure(int file_result) {
  SetFileErrorNumber(file_result);
  return kFileFailure;
}

// Exactly 200 is still in range. A NaN compares false and passes unnoticed, which is why callers
// also run AllFinite on the same values.
bool OverRange(const float* v) {
  for (int k = 0; k < kBands; ++k)
    if (v[k] > 200) return true;
  return false;
}

// Scales the spectrum in place, so calling it twice on one array would apply the factors twice.
// The valid flag is tested before the loop, so a refusal with ER11 leaves the values unscaled.
int ApplyUserFactors(const SensorConditions& rec, char component, float* values, char* reply) {
  FlaggedSpectrumRecord f;
  const int r = ReadHudRecord(f, component, rec.Area());
  if (r != 0) return FileFailure(r);
  if (f.valid == 0) return Refused(reply, "ER11");
  for (int k = 0; k < kBands; ++k) values[k] *= f.values[k];
  return 0;
}

int CorrectWithSwitch(const SensorConditions& rec, int mes_type, bool transmittance, float (&ratio)[39]) {
  // Starting from 'A' means CorrectMeasurement runs unless the read puts a 'B' here.
  char sw = 'A';
  ReadCorrectionSwitch(sw);
  return sw == 'B' ? CorrectMeasurementAlt(rec, mes_type, transmittance, ratio)
                   : CorrectMeasurement(rec, mes_type, transmittance, ratio);
}

// The measured white-tile record of a set.
int HsdIndex(int set, int mes_type, char mode) {
  // Slots run from 1 to 6. With mes_type 5 and mode '0', sets 0, 1 and 2 go to slots 5, 6 and 3.
  // Slot 6 exists because these records are keyed by area but not by mode, so the second set of
  // mode '0' needs a place of its own.
  if (set == 0) return (mes_type == 5 || mes_type == 7) ? 5 : 1;
  if (set == 1) return mode == '0' ? 6 : 2;
  return (mes_type == 1 || mes_type == 5) ? 3 : 4;
}

// Reading records are keyed by mode as well, so set 1 stays in slot 2 for every mode. With
// mes_type 7 the sets go to slots 5, 2 and 4, the same ones CheckCalibration looks up for UV code
// 143; the two mappings must change together.
int ReadingIndex(int set, int mes_type) {
  if (set == 0) return (mes_type == 5 || mes_type == 7) ? 5 : 1;
  if (set == 1) return 2;
  return (mes_type == 2 || mes_type == 7) ? 4 : 3;
}

// Takes the accumulated readings from the state, so an acquisition has to come first. Both callers
// have already had MesTypeGet succeed on the same conditions, so its result is not tested again.
// Lines written before a failure stay written.
int WriteReadings(const SensorConditions& rec, int lines, bool white) {
  const LibraryState& s = State();
  int mes_type = 0, unused = 0;
  MesTypeGet(rec, unused, mes_type);
  for (int i = 0; i < lines; ++i) {
    CalibrationReadingRecord r;
    r.valid = 1;
    std::memcpy(r.sample, s.acc_sample[i], sizeof r.sample);
    std::memcpy(r.reference, s.acc_reference[i], sizeof r.reference);
    const int w = white ? WriteWhiteCalRecord(r, ReadingIndex(i, mes_type), rec.Mode(), rec.Area())
                        : WriteZeroCalRecord(r, ReadingIndex(i, mes_type), rec.Mode(), rec.Area());
    if (w != 0) return FileFailure(w);
  }
  return 0;
}

// Overwrites the records with default-constructed ones instead of deleting files. It stops at the
// first write error and returns the raw file result for the caller to pass to FileFailure;
// whatever was overwritten up to then stays so. A new slot, step or UV code has to be added to
// these loops too, or its record survives a reset.
int ClearCalibrationData() {
  static constexpr char kAreas[] = {'0', '1', '2'};
  static constexpr char kModes[] = {'0', '1', '3'};
  const CalibrationReadingRecord cleared_reading;
  const FlaggedSpectrumRecord cleared;
  for (int pass = 0; pass < 2; ++pass)
    for (char a : kAreas)
      for (char m : kModes)
        for (int slot = 1; slot <= 5; ++slot) {
          const int r = pass == 0 ? WriteZeroCalRecord(cleared_reading, slot, m, a)
                                  : WriteWhiteCalRecord(cleared_reading, slot, m, a);
          if (r != 0) return r;
        }
  for (char a : kAreas)
    for (int slot = 1; slot <= 6; ++slot)
      if (const int r = WriteHsdRecord(cleared, slot, a); r != 0) return r;
  for (char a : kAreas)
    for (char c : {'0', '1'})
      if (const int r = WriteHudRecord(cleared, c, a); r != 0) return r;
  for (char a : kAreas)
    for (char step : {'0', '1', '2', '3'})
      for (char c : {'0', '1'})
        for (int uv = 140; uv <= 143; ++uv) {
          if (const int r = WriteKisRecord(cleared, c, a, uv, step); r != 0) return r;
          if (const int r = WriteRisRecord(cleared, c, a, uv, step); r != 0) return r;
        }
  return 0;
}

// Returns 0 when everything the current conditions need is present, kNotCalibrated when a record
// is marked invalid, and otherwise kRefused for an unlisted UV code or the result of a failed
// read.
int CheckCalibration() {
  SensorConditions rec;
  GetCurrentConditions(rec);
  CalibrationReadingRecord z, w;
  if (rec.MeasureType() == '1') {
    // For this measure type one zero and one white reading are enough, kept under mode '3' and
    // area '0'. CAL writes no tile spectrum for it, so none is looked for.
    int r = ReadZeroCalRecord(z, 1, '3', '0');
    if (r != 0) return r;
    r = ReadWhiteCalRecord(w, 1, '3', '0');
    if (r != 0) return r;
    return (z.valid && w.valid) ? 0 : kNotCalibrated;
  }
  // Slots of the reading records, in set order. Code 999 has two sets, so the count drops to 2 and
  // the 0 in the last place is never used as a slot.
  int idx[3] = {1, 2, 0};
  int count = 3;
  switch (rec.UvCode()) {
    case 40:
    case 140:
      idx[2] = 3;
      break;
    case 42:
    case 142:
      idx[2] = 4;
      break;
    case 141:
      idx[0] = 5;
      idx[2] = 3;
      break;
    case 143:
      idx[0] = 5;
      idx[2] = 4;
      break;
    case 999:
      count = 2;
      break;
    default:
      return kRefused;
  }
  for (int i = 0; i < count; ++i) {
    int r = ReadZeroCalRecord(z, idx[i], rec.Mode(), rec.Area());
    if (r != 0) return r;
    r = ReadWhiteCalRecord(w, idx[i], rec.Mode(), rec.Area());
    if (r != 0) return r;
    if (!z.valid || !w.valid) return kNotCalibrated;
  }
  // The switch to slot 6 has to wait until the readings are checked: they keep the second set in
  // slot 2 for mode '0' too, and only the tile spectra use 6.
  if (rec.Mode() == '0') idx[1] = 6;
  for (int i = 0; i < count; ++i) {
    FlaggedSpectrumRecord h;
    // Unlike the reading records above, a tile record that cannot be read counts as not
    // calibrated, not as a file error. The coefficient records below are treated the same way.
    if (ReadHsdRecord(h, idx[i], rec.Area()) != 0 || !h.valid) return kNotCalibrated;
  }
  const int uv = rec.UvCode();
  if (uv >= 140 && uv <= 143) {
    UvAdjustmentSettings settings;
    const int r = ReadUvAdjustment(settings);
    if (r != 0) return r;
    // Only one component's coefficients are examined, '0' in mode '0' and '1' in the other modes.
    const char component = rec.Mode() == '0' ? '0' : '1';
    FlaggedSpectrumRecord k, o;
    if (ReadKisRecord(k, component, rec.Area(), uv, settings.step) != 0 || !k.valid) return kNotCalibrated;
    if (ReadRisRecord(o, component, rec.Area(), uv, settings.step) != 0 || !o.valid) return kNotCalibrated;
  }
  return 0;
}

}  // namespace

// Works in stages, each building on the spectra the one before left in the state: acquisition,
// correction, white tile, full spectra, cut spectra, then the UV blend. A refusal midway leaves
// the earlier stages' new values in the state beside older ones from the stages not reached.
int HandleCommandMES(std::string_view, char* reply, int) {
  LibraryState& s = State();
  SensorConditions rec;
  GetCurrentConditions(rec);
  int lines = 0, mes_type = 0;
  if (const int r = MesTypeGet(rec, lines, mes_type); r != 0) return FileFailure(r);
  int r = AcquireRawSeries(rec, rec.AveragingCount(), reply);
  if (r != 0) return r;
  r = CorrectWithSwitch(rec, mes_type, rec.MeasureType() == '1', s.white_ratio);
  if (r == kNotCalibrated) return Refused(reply, "ER07");
  if (r != 0) return FileFailure(r);
  bool over = false;
  // These measurements skip the tile and specular stages, so the corrected first set is already
  // the result.
  if (rec.Mode() == '3' || rec.MeasureType() == '1') {
    if (!AllFinite(s.set_result[0], kBands)) return Refused(reply, "ER11");
    over = OverRange(s.set_result[0]);
  } else {
    r = WhiteTileCorrection(mes_type, rec, s.white_ratio);
    if (r == kNotCalibrated) return Refused(reply, "ER07");
    if (r != 0) return FileFailure(r);
    if ((r = EvaluateSpecular(rec, 1)) != 0) return FileFailure(r);
    // The range is judged before the user factors are applied, so 190 with a factor of 1.1 ends as
    // 209 without a warning from this test. The blended spectra further down are judged after the
    // factors.
    over = OverRange(s.sci) || OverRange(s.sce);
    if (rec.UserCalibration() == '1') {
      if ((r = ApplyUserFactors(rec, '0', s.sci, reply)) != 0) return r;
      if ((r = ApplyUserFactors(rec, '1', s.sce, reply)) != 0) return r;
    }
    if (!AllFinite(s.sci, kBands) || !AllFinite(s.sce, kBands)) return Refused(reply, "ER11");
    // Type 0 has no cut set, so it ends with the full spectra.
    if (mes_type != 0) {
      if ((r = EvaluateSpecular(rec, 2)) != 0) return FileFailure(r);
      over = over || OverRange(s.sci_cut) || OverRange(s.sce_cut);
      if (rec.UserCalibration() == '1') {
        if ((r = ApplyUserFactors(rec, '0', s.sci_cut, reply)) != 0) return r;
        if ((r = ApplyUserFactors(rec, '1', s.sce_cut, reply)) != 0) return r;
      }
      if (!AllFinite(s.sci_cut, kBands) || !AllFinite(s.sce_cut, kBands)) return Refused(reply, "ER11");
      const int uv = rec.UvCode();
      // Codes 40 and 42 stop at the cut spectra. The others go on to blend full and cut with the
      // coefficients stored for the current step.
      if (uv != 40 && uv != 42) {
        UvAdjustmentSettings settings;
        if ((r = ReadUvAdjustment(settings)) != 0) return FileFailure(r);
        auto adjust = [&](char component, const float* full, const float* cut, float* out) {
          FlaggedSpectrumRecord k, o;
          int rr = ReadKisRecord(k, component, rec.Area(), uv, settings.step);
          if (rr != 0) return FileFailure(rr);
          rr = ReadRisRecord(o, component, rec.Area(), uv, settings.step);
          if (rr != 0) return FileFailure(rr);
          if (!k.valid || !o.valid) return Refused(reply, "ER07");
          // Scales the gap between cut and full, then adds an offset: cut 80, full 90, k 0.5 and o
          // 0.25 give 80 + 10 * 0.5 + 0.25 = 85.25. A k of 0 gives the cut value and a k of 1 the
          // full value, each plus the offset.
          for (int i = 0; i < kBands; ++i)
            out[i] = static_cast<float>(cut[i] + (full[i] - cut[i]) * k.values[i] + o.values[i]);
          if (!AllFinite(out, kBands)) return Refused(reply, "ER11");
          over = over || OverRange(out);
          return 0;
        };
        if ((r = adjust('0', s.sci, s.sci_cut, s.sci_adjusted)) != 0) return r;
        // In the other modes s.sce_adjusted keeps whatever it held before.
        if (rec.Mode() == '1' || rec.Mode() == '4')
          if ((r = adjust('1', s.sce, s.sce_cut, s.sce_adjusted)) != 0) return r;
      }
    }
  }
  // An over-range result is a warning only: the spectra stay in the state and MDR can still return
  // them.
  PutReply(reply, over ? "OK06" : "OK00");
  return over ? kWarning : 0;
}

// Checks the selectors against the mirrored conditions, not against the ones MES ran with, and
// formats straight from the state.
int HandleCommandMDR(std::string_view c, char* reply, int) {
  const LibraryState& s = State();
  const SensorConditions& rec = s.mirror;
  const char a = At(c, 4), b = At(c, 5);
  const int uv = rec.UvCode();
  // The first selector picks the component or the transmittance result; the second picks full
  // ('0'), cut ('1', not with code 999) or blended ('2', codes 140 to 143 only).
  const bool a_ok = (a == '0' && rec.MeasureType() == '0') || (a == '1' && rec.Mode() != '0') ||
                    (a == '3' && rec.MeasureType() == '1');
  const bool b_ok = b == '0' || (b == '1' && uv != 999) || (b == '2' && uv >= 140 && uv <= 143);
  if (!a_ok || !b_ok) {
    PutReply(reply, "ER00");
    return kRefused;
  }
  const float* values = a == '3'   ? s.set_result[0]
                        : b == '0' ? (a == '0' ? s.sci : s.sce)
                        : b == '1' ? (a == '0' ? s.sci_cut : s.sce_cut)
                                   : (a == '0' ? s.sci_adjusted : s.sce_adjusted);
  // A value that is not a number is never formatted as one.
  if (!AllFinite(values, kBands)) return Refused(reply, "ER11");
  PutReply(reply, "OK00," + JoinValues(values, kBands, "%6.2f"));
  return 0;
}

int HandleCommandCAL(std::string_view, char* reply, int) {
  LibraryState& s = State();
  SensorConditions rec;
  GetCurrentConditions(rec);
  int lines = 0, mes_type = 0;
  if (const int r = MesTypeGet(rec, lines, mes_type); r != 0) return FileFailure(r);
  int r = AcquireCalibrationSeries(rec, reply, [](int, int line, const double* sample, const double*) {
    // Only the first line has to be bright, and in every channel: 1500 is refused, 1501 passes.
    // The negated comparison makes a NaN fail as well.
    if (line == 0)
      for (int c = 0; c < kChannels; ++c)
        if (!(sample[c] > 1500)) return kRefused;
    return 0;
  });
  if (r != 0) return r;
  // The white readings are stored before the correction runs, so they stay in place even if it
  // then ends in ER07 or ER11.
  if ((r = WriteReadings(rec, lines, true)) != 0) return r;
  if (rec.Mode() != '3' && rec.MeasureType() == '0') {
    // A local ratio keeps this correction from overwriting s.white_ratio.
    float ratio[39];
    r = CorrectWithSwitch(rec, mes_type, false, ratio);
    if (r == kNotCalibrated) return Refused(reply, "ER07");
    if (r != 0) return FileFailure(r);
    // All sets are checked before the first is written, so a bad value in the last one cannot
    // leave the tile records half replaced.
    for (int i = 0; i < lines; ++i)
      if (!AllFinite(s.set_result[i], kBands)) return Refused(reply, "ER11");
    for (int i = 0; i < lines; ++i) {
      FlaggedSpectrumRecord h;
      h.valid = 1;
      std::memcpy(h.values, s.set_result[i], sizeof h.values);
      if (const int w = WriteHsdRecord(h, HsdIndex(i, mes_type, rec.Mode()), rec.Area()); w != 0) return FileFailure(w);
    }
  }
  PutReply(reply, "OK00");
  return 0;
}

int HandleCommandUZC(std::string_view, char* reply, int) {
  LibraryState& s = State();
  SensorConditions rec;
  GetCurrentConditions(rec);
  int lines = 0, mes_type = 0;
  if (const int r = MesTypeGet(rec, lines, mes_type); r != 0) return FileFailure(r);
  static char answer[1500];
  // The buffer is static and still holds the previous answer, so it is cleared before each
  // exchange.
  std::memset(answer, 0, sizeof answer);
  int r = SerialExchange("ZCR\r", answer, sizeof answer);
  if (r == kRefused) return Refused(reply, answer);
  if (r != 0) return r;
  // SerialExchange stores the lines one after another, each with its terminator: a first line of
  // 300 characters puts the second at offset 301.
  const char* second = answer + std::strlen(answer) + 1;
  if (!ParseRawLine(answer, s.zero_levels[0], s.zero_levels[1]) ||
      !ParseRawLine(second, s.zero_levels[2], s.zero_levels[3])) {
    s.error_number = kErrSioGetc;
    return kCommFailure;
  }
  const bool check_levels = rec.MeasureType() != '1' && mes_type != 5 && mes_type != 7;
  bool fired = false;
  r = AcquireCalibrationSeries(rec, reply, [&](int, int line, const double* sample, const double* reference) {
    // The mirror image of the test in CAL: here each channel of the first line must stay below
    // 600.
    if (line == 0)
      for (int c = 0; c < kChannels; ++c)
        if (!(sample[c] < 600)) return kRefused;
    if (check_levels && !fired && !(line == 1 && rec.Mode() == '0')) {
      // Each line is compared with its own block of zero levels, except that the third line of
      // type 2 uses block 3. For type 1 it uses block 2.
      const int block = (line == 2 && mes_type == 2) ? 3 : line;
      // The warning fires when a reference reading falls below 65 percent of its zero level: a
      // level of 1000 sets the limit near 650, so 640 fires and 660 does not. Once set, the flag
      // holds for the rest of the series.
      for (int ch : {6, 13, 20, 27, 34})
        if (0.65 * s.zero_levels[block][ch] > reference[ch]) fired = true;
    }
    return 0;
  });
  if (r != 0) return r;
  // The zero readings are stored even when the level warning fired; OK02 does not undo the
  // calibration.
  if ((r = WriteReadings(rec, lines, false)) != 0) return r;
  PutReply(reply, fired ? "OK02" : "OK00");
  return fired ? kWarning : 0;
}

int HandleCommandSTR(std::string_view command, char* reply, int) {
  char answer[10] = {};
  int r = SerialExchange(std::string(command.substr(0, 3)) + "\r", answer, sizeof answer);
  if (r == kRefused) return Refused(reply, answer);
  if (r != 0) return r;
  // A cut answer holds no reset flag: a status built from it would read as the instrument's.
  if (std::strlen(answer) < 8) {
    State().error_number = kErrSioGetc;
    return kCommFailure;
  }
  // On a reported reset the stored calibration is wiped and the gain table sent back to the
  // instrument. This comes before CheckCalibration, so the status describes the records after the
  // wipe.
  if (answer[7] == '1') {
    if ((r = ClearCalibrationData()) != 0) return FileFailure(r);
    char gain[240];
    if ((r = ReadGainTable(gain)) != 0) return FileFailure(r);
    // Room for a four-character answer and its terminator; a longer line ends the exchange with
    // kErrOverflow.
    char ack[5] = {};
    r = SerialExchange("GAS," + std::string(gain) + "\r", ack, sizeof ack);
    if (r == kRefused) return Refused(reply, ack);
    if (r != 0) return r;
  }
  const int check = CheckCalibration();
  if (check != 0 && check != kNotCalibrated) return FileFailure(check);
  // Keeps the first six characters and puts the library's own calibration flag after them:
  // "OK00,0,1" becomes "OK00,0,0" when a record is missing. That is why kNotCalibrated is not an
  // error above.
  const std::string text = std::string(answer, 6) + "," + (check == 0 ? "1" : "0");
  PutReply(reply, text);
  return text.compare(0, 2, "ER") == 0 ? kRefused : 0;
}

int HandleCommandCDR(std::string_view c, char* reply, int) {
  const char a = At(c, 4), b = At(c, 5);
  // Sized to the end of the last spectrum: 275 + 39 = 314.
  float work[314] = {};
  int r = 0;
  // The table is read first: a missing tile table is reported whatever the selector says.
  if (a == '3') {
    r = ReadTransmittanceTile(work);
  } else {
    r = ReadWhiteTileReference(work, b);
    if (r == kFileBadArgs) {
      PutReply(reply, "ER00");
      return kRefused;
    }
  }
  if (r != 0) return FileFailure(r);
  if (a != '0' && a != '1' && a != '3') {
    PutReply(reply, "ER00");
    return kRefused;
  }
  // Selector '1' reads elements 275 to 313; '0' and '3' both read 236 to 274, from whichever table
  // was loaded above.
  const float* values = work + (a == '1' ? 275 : 236);
  PutReply(reply, "OK00," + JoinValues(values, kBands, "%6.2f"));
  return 0;
}

}  // namespace sensorlib
