/*
 * Takes raw counts from the instrument and turns them into corrected spectra of 39 bands. The
 * acquisition leaves averaged 40-channel counts in the accumulators of the shared library state;
 * one of the two CorrectMeasurement functions reads them together with the zero and white records
 * and writes set_result. WhiteTileCorrection then rescales set_result in place, using the ratio
 * the correction returned, and EvaluateSpecular blends the sets into the SCI and SCE arrays. Each
 * step relies on what the step before left in the state, so the order is fixed and two
 * measurements cannot run at once.
 */
#include "sensorlib/library/correction.h"

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "sensorlib/library/files.h"
#include "sensorlib/library/link.h"
#include "sensorlib/library/state.h"

namespace sensorlib {
namespace {

constexpr std::size_t kRawAnswerSize = 1500;

// The slot in the zero and white calibration files. Types 5 and 7 have their own slot for set 0,
// and types 2 and 7 share slot 4 for set 2.
int RecordIndex(int set, int mes_type) {
  if (set == 0) return (mes_type == 5 || mes_type == 7) ? 5 : 1;
  if (set == 1) return 2;
  return (mes_type == 2 || mes_type == 7) ? 4 : 3;
}

// Agrees with the line count that MesTypeGet gives for the same type: one answer line fills one
// set of the accumulators.
int SetCount(int mes_type) { return mes_type == 3 ? 1 : mes_type == 0 ? 2 : 3; }

bool KnownType(int t) { return t == 0 || t == 1 || t == 2 || t == 3 || t == 5 || t == 7; }

// Modes 1 and 4 share their calibration records.
char RecordMode(char mode) { return (mode == '1' || mode == '4') ? '1' : mode; }

// Picks between the two matrices for the third line: these three codes take table 3 and reference
// matrix 2, the others table 2 and reference matrix 1.
bool CutAt420(int uv) { return uv == 42 || uv == 142 || uv == 143; }

// Each output channel is a weighted sum over all 40 input channels. The input is read again for
// every row, so out must not be the same array as raw.
int Convert(const double (&raw)[40], const CorrectionMatrix& m, double (&out)[40]) {
  for (int r = 0; r < 40; ++r) {
    double sum = 0;
    for (int c = 0; c < 40; ++c) sum += m.coefficient[r][c] * raw[c];
    out[r] = sum;
  }
  return 0;
}

// Per set: the selections of the correction tables.
struct SetChoice {
  int record = 1;
  int section = 1;
  int matrix = 1;
  int block = 0;
  int skip = 0;
};

// For type 7 in mode 0, set 0 takes record and section 5 with matrix 1, set 1 takes record 2,
// section 6, matrix 1 and white block 1, and set 2 takes record 4, section 4, matrix 3 and leaves
// out the first 6 bands.
SetChoice ChoiceFor(int set, int mes_type, char mode) {
  SetChoice c;
  c.record = RecordIndex(set, mes_type);
  c.section = set == 1 ? (mode == '0' ? 6 : 2) : c.record;
  c.matrix = set == 0 ? (mes_type == 3 ? 4 : 1) : set == 1 ? 1 : ((mes_type == 2 || mes_type == 7) ? 3 : 2);
  c.block = set == 1 ? 1 : 0;
  c.skip = set == 2 ? ((mes_type == 1 || mes_type == 5) ? 4 : (mes_type == 2 || mes_type == 7) ? 6 : 0) : 0;
  return c;
}

// The readers write at fixed offsets, which is why the arrays are larger than the part used:
// ReadTransmittanceTile fills 236 to 274 of factor_work, so that array needs 275 entries.
struct Tables {
  float lens[236] = {};  // 78..155 white reference blocks, 156..235 the section's F and F2
  float sample_lambda[40] = {};
  float reference_lambda[40] = {};
  float factor_work[275] = {};
  bool transmittance_table = false;
};

// Reads the base blocks first, which refuses an area outside '0' to '2'. Otherwise an area of '3'
// or '4' would select one of the other wavelength tables below.
int ReadCommonTables(const SensorConditions& rec, Tables& t) {
  int r = ReadCxBaseBlocks(t.lens, rec.Area());
  if (r != 0) return r;
  t.transmittance_table = rec.MeasureType() == '1' && rec.Mode() == '3';
  r = ReadPkTable(t.sample_lambda, t.transmittance_table ? '3' : rec.Area());
  if (r != 0) return r;
  return ReadPkTable(t.reference_lambda, '4');
}

// The factor of a set: the transmittance values, or the set's white reference block.
int SetFactor(const SensorConditions& rec, Tables& t, const SetChoice& c, double (&factor)[39]) {
  if (t.transmittance_table) {
    if (rec.UserCalibration() == '1') {
      UserCalibrationRecord u;
      const int r = ReadUserCalRecord(u, '3', rec.Area());
      if (r != 0) return r;
      for (int k = 0; k < 39; ++k) factor[k] = u.values[k];
    } else {
      const int r = ReadTransmittanceTile(t.factor_work);
      if (r != 0) return r;
      for (int k = 0; k < 39; ++k) factor[k] = t.factor_work[236 + k];
    }
    return 0;
  }
  // Block 0 starts at 78 and block 1 at 117, as ReadCxBaseBlocks stores them.
  for (int k = 0; k < 39; ++k) factor[k] = t.lens[78 + 39 * c.block + k];
  return 0;
}

int ReadCalibrationPair(const SensorConditions& rec, int index, CalibrationReadingRecord& z,
                        CalibrationReadingRecord& w) {
  const char mode = RecordMode(rec.Mode());
  int r = ReadZeroCalRecord(z, index, mode, rec.Area());
  if (r != 0) return r;
  r = ReadWhiteCalRecord(w, index, mode, rec.Area());
  if (r != 0) return r;
  // A record beyond the end of its file reads as zeros, so a calibration that was never stored
  // ends here instead of reaching a division by its zero reference counts.
  return (z.valid == 0 || w.valid == 0) ? kNotCalibrated : 0;
}

// Replaces entries 156 to 235 for the current set and leaves the white blocks at 78 to 155 alone,
// since SetFactor and WhiteRatio still need them. The result is copied out because the next set
// overwrites it.
int ReadSection(Tables& t, int section, char area, double (&f)[40], double (&f2)[40]) {
  const int r = ReadCxSection(t.lens, section, area);
  if (r != 0) return r;
  for (int c = 0; c < 40; ++c) {
    f[c] = t.lens[156 + c];
    f2[c] = t.lens[196 + c];
  }
  return 0;
}

// The ratio of the second set's white signal to the first's, resampled to the 39 bands and
// multiplied by white block 0 over block 1. With reference_side the reference channels' ratio is
// divided out too; the alternative correction passes false because its signals are already sample
// over reference.
void WhiteRatio(const Tables& t, const double (&v0)[40], const double (&v1)[40], const double (&wr0)[40],
                const double (&wr1)[40], bool reference_side, float (&ratio)[39]) {
  double x[40], y[40], xs[39], ys[39];
  for (int c = 0; c < 40; ++c) {
    x[c] = v1[c] / v0[c];
    y[c] = wr1[c] / wr0[c];
  }
  ResampleChannels(x, t.sample_lambda, 0, xs);
  if (reference_side) ResampleChannels(y, t.reference_lambda, 0, ys);
  for (int k = 0; k < 39; ++k) {
    const double base = reference_side ? xs[k] / ys[k] : xs[k];
    ratio[k] = static_cast<float>(base * t.lens[78 + k] / t.lens[117 + k]);
  }
}

}  // namespace

// Measure type 1 decides before the UV code is looked at. On an unknown code the outputs are left
// unset and the function's own name is stored where a file name usually stands.
int MesTypeGet(const SensorConditions& record, int& lines, int& mes_type) {
  if (record.MeasureType() == '1') {
    mes_type = 3;
    lines = 1;
    return 0;
  }
  switch (record.UvCode()) {
    case 999:
      mes_type = 0;
      lines = 2;
      return 0;
    case 40:
    case 140:
      mes_type = 1;
      lines = 3;
      return 0;
    case 42:
    case 142:
      mes_type = 2;
      lines = 3;
      return 0;
    case 141:
      mes_type = 5;
      lines = 3;
      return 0;
    case 143:
      mes_type = 7;
      lines = 3;
      return 0;
    default:
      State().last_file_name = "MesTypeGet";
      return kFileBadArgs;
  }
}

bool ParseRawLine(const char* line, double (&sample)[40], double (&reference)[40]) {
  const std::size_t n = std::strlen(line);
  if (n < 5) return false;
  // Skips the five characters of the "OK00," prefix without comparing them.
  std::size_t at = 5;
  for (int v = 0; v < 80; ++v) {
    const std::size_t start = at;
    bool digits = false;
    while (at < n && line[at] != ',') {
      const char c = line[at];
      if (c >= '0' && c <= '9')
        digits = true;
      else if (c != '.' && c != '-' && c != ' ')
        return false;  // not a count: garbled
      ++at;
    }
    if (!digits) return false;
    double value = ParseDoubleField(line + start, static_cast<int>(at - start));
    // Counts near the top of the range stand for small negative ones: 65534 becomes -1 and 65535
    // becomes 0, while 65500 is kept.
    if (value > 65500) value -= 65535;
    (v < 40 ? sample[v] : reference[v - 40]) = value;
    if (v < 79) {
      if (at >= n) return false;  // short line
      ++at;
    }
  }
  // The line must end right after value 80; a further comma or field makes it fail.
  return at == n;
}

namespace {

// Each repetition sends one MES command, splits the answer into its lines, converts each line's
// counts and adds them to the accumulators, which are averaged at the end. On a refusal reply
// receives a four-character code and a NUL, so it needs at least 5 bytes. An error part way leaves
// partial sums in the accumulators.
int AcquireSeries(const SensorConditions& record, int repetitions, char* reply, const RawLineCheck& check,
                  bool thirds) {
  LibraryState& s = State();
  int lines = 0, mes_type = 0;
  if (MesTypeGet(record, lines, mes_type) != 0) {
    SetFileErrorNumber(kFileBadArgs);
    return kFileFailure;
  }
  if (repetitions < 1) {
    // A record that would divide by zero never measures.
    SetFileErrorNumber(kFileBadArgs);
    return kFileFailure;
  }
  const std::string command = "MES," + std::to_string(mes_type) + "\r";
  char correction = 'A';
  const int sw = ReadCorrectionSwitch(correction);
  // A unit without the switch file is treated as 'A'. Other read errors end the acquisition.
  if (sw == kFileOpen) {
    correction = 'A';
  } else if (sw != 0) {
    SetFileErrorNumber(sw);
    return kFileFailure;
  }
  // The sums start from zero here, so a series never adds to one that was broken off.
  std::memset(s.acc_sample, 0, sizeof s.acc_sample);
  std::memset(s.acc_reference, 0, sizeof s.acc_reference);
  static char answer[kRawAnswerSize];
  for (int rep = 0; rep < repetitions; ++rep) {
    const auto start = std::chrono::steady_clock::now();
    int result = 0;
    for (;;) {
      // Cleared before each exchange: if the answer has fewer lines than expected, the next line
      // is an empty string, which ParseRawLine refuses, rather than text from the last answer.
      std::memset(answer, 0, sizeof answer);
      // "ER28" alone is asked again, every 50 ms, until LineTimeoutMs has passed since the
      // repetition began. Any other refusal leaves the loop at once.
      result = SerialExchange(command, answer, sizeof answer);
      if (result != kRefused || std::strncmp(answer, "ER28", 4) != 0) break;
      // Not ready: asked again after a pause, but never beyond the line bound.
      if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(LineTimeoutMs())) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (result == kRefused) {
      std::memcpy(reply, answer, 4);
      reply[4] = '\0';
      return kRefused;
    }
    if (result != 0) return result;
    const char* line = answer;
    for (int j = 0; j < lines; ++j) {
      double sample[40], reference[40];
      if (!ParseRawLine(line, sample, reference)) {
        s.error_number = kErrSioGetc;
        return kCommFailure;
      }
      // The check sees the raw counts before they are converted or added, so a line it rejects
      // does not enter the sums.
      if (check) {
        const int c = check(rep, j, sample, reference);
        if (c != 0) {
          if (c == kRefused) std::strcpy(reply, "ER11");
          return c;
        }
      }
      // The first line takes matrix 4 for a transmittance measurement and 1 otherwise, the second
      // takes 1, and the third takes 3 or 2 by its UV code. Matrix 4 exists for area '0' only, so
      // other areas fail here with bad arguments.
      const int table = j == 0   ? ((record.Mode() == '3' && record.MeasureType() == '1') ? 4 : 1)
                        : j == 1 ? 1
                                 : (CutAt420(record.UvCode()) ? 3 : 2);
      CorrectionMatrix m;
      int r = ReadCorrectionMatrix(m, table, record.Area());
      if (r != 0) {
        SetFileErrorNumber(r);
        return kFileFailure;
      }
      double converted[40];
      Convert(sample, m, converted);
      for (int c = 0; c < 40; ++c) s.acc_sample[j][c] += converted[c];
      // With 'A' the reference counts are added as they came; with any other switch value they go
      // through the reference matrix first, so the stored averages differ in kind between the two
      // cases.
      if (correction == 'A') {
        for (int c = 0; c < 40; ++c) s.acc_reference[j][c] += reference[c];
      } else {
        const int k = j < 2 ? 0 : (CutAt420(record.UvCode()) ? 2 : 1);
        r = ReadReferenceMatrix(m, k, record.Area());
        if (r != 0) {
          SetFileErrorNumber(r);
          return kFileFailure;
        }
        Convert(reference, m, converted);
        for (int c = 0; c < 40; ++c) s.acc_reference[j][c] += converted[c];
      }
      // The lines of an answer stand one after the other in the buffer, each ended by a NUL.
      line += std::strlen(line) + 1;
    }
  }
  // Scales all three rows; rows that this type did not measure are zero and stay so. The two
  // branches may differ in the last bit, since multiplying by 1.0/3 and dividing by 3 round
  // differently.
  for (int j = 0; j < 3; ++j)
    for (int c = 0; c < 40; ++c) {
      if (thirds) {
        s.acc_sample[j][c] *= 1.0 / 3;
        s.acc_reference[j][c] *= 1.0 / 3;
      } else {
        s.acc_sample[j][c] /= repetitions;
        s.acc_reference[j][c] /= repetitions;
      }
    }
  return 0;
}

}  // namespace

int AcquireRawSeries(const SensorConditions& record, int repetitions, char* reply, const RawLineCheck& check) {
  return AcquireSeries(record, repetitions, reply, check, false);
}

int AcquireCalibrationSeries(const SensorConditions& record, char* reply, const RawLineCheck& check) {
  return AcquireSeries(record, 3, reply, check, true);
}

// Mixes each channel with its two neighbours on either side, by weight x for the nearest and w for
// the next. The weights of every row add up to 1, at the edges too, so a flat spectrum is
// unchanged. With x = 0.1 and w = 0 a lone peak of 100 becomes 80 with 10 on each side.
void BandwidthCorrection(double (&v)[40], double x, double w) {
  // A separate array is needed because each row reads neighbours that must still hold their
  // uncorrected values.
  double out[40];
  for (int k = 2; k <= 37; ++k)
    out[k] = (1 - 2 * x - 2 * w) * v[k] + x * (v[k - 1] + v[k + 1]) + w * (v[k - 2] + v[k + 2]);
  out[0] = (1 - x - w) * v[0] + x * v[1] + w * v[2];
  out[39] = (1 - x - w) * v[39] + x * v[38] + w * v[37];
  out[1] = (1 - 2 * x - w) * v[1] + x * (v[0] + v[2]) + w * v[3];
  out[38] = (1 - 2 * x - w) * v[38] + x * (v[37] + v[39]) + w * v[36];
  std::memcpy(v, out, sizeof out);
}

// Interpolates the 40 channels at 360, 370, ... 740 nm with the cubic through four neighbouring
// channels (Lagrange's formula). Two channels with equal wavelengths among the four would divide
// by zero.
void ResampleChannels(const double (&v)[40], const float (&lambda)[40], int skip, double (&out)[39]) {
  for (int k = 0; k < 39; ++k) {
    const double t = 360.0 + 10.0 * k;
    int n = 39;
    for (int i = 0; i <= 38; ++i)
      if (lambda[i] >= t) {
        n = i;
        break;
      }
    // The four channels are n - 2 to n + 1, so n is held between skip + 2 and 38. With skip = 4
    // the lowest channel used is 4. With skip = 0 and channels at 355 and 365 nm, the 360 nm band
    // finds n = 1, is moved to 2 and uses channels 0 to 3.
    if (n <= skip + 1) n = skip + 2;
    if (n >= 39) n = 38;
    double sum = 0;
    for (int j = n - 2; j <= n + 1; ++j) {
      double term = v[j];
      for (int m = n - 2; m <= n + 1; ++m)
        if (m != j) term *= (t - lambda[m]) / (static_cast<double>(lambda[j]) - lambda[m]);
      sum += term;
    }
    out[k] = sum;
  }
}

// Corrects sample and reference channels separately and divides them after resampling, each on its
// own wavelength table. The accumulators are only read. The white ratio is written only when there
// are at least two sets, so type 3 leaves the caller's array as it was. An error in a later set
// leaves the earlier sets' results already replaced.
int CorrectMeasurement(const SensorConditions& rec, int mes_type, bool transmittance, float (&ratio)[39]) {
  if (!KnownType(mes_type)) return kFileBadArgs;
  LibraryState& s = State();
  Tables t;
  int r = ReadCommonTables(rec, t);
  if (r != 0) return r;
  const int sets = SetCount(mes_type);
  double v[2][40] = {}, wr[2][40] = {};
  for (int i = 0; i < sets; ++i) {
    const SetChoice c = ChoiceFor(i, mes_type, rec.Mode());
    CalibrationReadingRecord z, w;
    r = ReadCalibrationPair(rec, c.record, z, w);
    if (r != 0) return r;
    CorrectionMatrix m;
    r = ReadCorrectionMatrix(m, c.matrix, rec.Area());
    if (r != 0) return r;
    double f[40], f2[40];
    r = ReadSection(t, c.section, rec.Area(), f, f2);
    if (r != 0) return r;
    double a[40], p[40], g[40], b[40];
    for (int k = 0; k < 40; ++k) a[k] = s.acc_sample[i][k];
    if (i < 2) {
      for (int k = 0; k < 40; ++k) {
        // The white sample reading less its zero part, kept for the first two sets because
        // WhiteRatio compares just these.
        v[i][k] = w.sample[k] - (z.sample[k] / z.reference[k]) * w.reference[k];
        wr[i][k] = w.reference[k];
      }
    }
    for (int k = 0; k < 40; ++k) {
      double sum = 0;
      for (int col = 0; col < 40; ++col) sum += m.coefficient[k][col] * f[col];
      // In transmittance the white calibration reading itself is the 100 percent level; otherwise
      // the level is calculated from the section's F through the matrix, with F2 as its reference.
      p[k] = transmittance ? w.sample[k] : sum;
      g[k] = transmittance ? w.reference[k] : f2[k];
    }
    for (int k = 0; k < 40; ++k) {
      // The zero reading is scaled by the reference counts before it is taken off. With sample 50,
      // reference 10, zero 1 at reference 10 and a level of 101 at reference 10, a is 49 / 100 =
      // 0.49 and b is 1, so a factor of 98 gives 49 % of it, 48.02.
      a[k] -= (s.acc_reference[i][k] / z.reference[k]) * z.sample[k];
      p[k] -= (g[k] / z.reference[k]) * z.sample[k];
      a[k] /= p[k];
      b[k] = s.acc_reference[i][k] / g[k];
    }
    BandwidthCorrection(a, m.extra1, m.extra2);
    BandwidthCorrection(b, m.extra1, m.extra2);
    double as[39], bs[39], factor[39];
    ResampleChannels(a, t.sample_lambda, c.skip, as);
    ResampleChannels(b, t.reference_lambda, c.skip, bs);
    r = SetFactor(rec, t, c, factor);
    if (r != 0) return r;
    for (int k = 0; k < 39; ++k) s.set_result[i][k] = static_cast<float>(as[k] / bs[k] * factor[k]);
    // Interpolated values for the bands below the UV cut have no meaning, so they are set to zero
    // after the loop has filled them.
    for (int k = 0; k < c.skip; ++k) s.set_result[i][k] = 0;
  }
  if (sets >= 2) WhiteRatio(t, v[0], v[1], wr[0], wr[1], true, ratio);
  return 0;
}

// Divides sample by reference channel by channel at the start, so there is a single spectrum to
// correct and resample and the reference wavelength table is read but not used. The level is
// calculated through both the sample and the reference matrix. Results, error values and the
// untouched ratio of type 3 are as in CorrectMeasurement.
int CorrectMeasurementAlt(const SensorConditions& rec, int mes_type, bool transmittance, float (&ratio)[39]) {
  if (!KnownType(mes_type)) return kFileBadArgs;
  LibraryState& s = State();
  Tables t;
  int r = ReadCommonTables(rec, t);
  if (r != 0) return r;
  const int sets = SetCount(mes_type);
  double d[2][40] = {}, unused[2][40] = {};
  for (int i = 0; i < sets; ++i) {
    const SetChoice c = ChoiceFor(i, mes_type, rec.Mode());
    CalibrationReadingRecord z, w;
    r = ReadCalibrationPair(rec, c.record, z, w);
    if (r != 0) return r;
    CorrectionMatrix m, mr;
    r = ReadCorrectionMatrix(m, c.matrix, rec.Area());
    if (r != 0) return r;
    const int k_ref = i < 2 ? 0 : (CutAt420(rec.UvCode()) ? 2 : 1);
    r = ReadReferenceMatrix(mr, k_ref, rec.Area());
    if (r != 0) return r;
    double f[40], f2[40];
    r = ReadSection(t, c.section, rec.Area(), f, f2);
    if (r != 0) return r;
    double msf[40], mrf[40], a[40];
    Convert(f, m, msf);
    Convert(f2, mr, mrf);
    for (int k = 0; k < 40; ++k) {
      const double zt = z.sample[k] / z.reference[k];
      const double tm = s.acc_sample[i][k] / s.acc_reference[i][k];
      const double wt = transmittance ? w.sample[k] / w.reference[k] : msf[k] / mrf[k];
      // Places the measured ratio between the zero and the full level: 0.5 measured, 0.1 zero and
      // 0.9 full give 0.4 / 0.8 = 0.5.
      a[k] = (tm - zt) / (wt - zt);
      if (i < 2) d[i][k] = wt - zt;
    }
    BandwidthCorrection(a, m.extra1, m.extra2);
    double as[39], factor[39];
    ResampleChannels(a, t.sample_lambda, c.skip, as);
    r = SetFactor(rec, t, c, factor);
    if (r != 0) return r;
    for (int k = 0; k < 39; ++k) s.set_result[i][k] = static_cast<float>(as[k] * factor[k]);
    for (int k = 0; k < c.skip; ++k) s.set_result[i][k] = 0;
  }
  if (sets >= 2) WhiteRatio(t, d[0], d[1], unused[0], unused[1], false, ratio);
  return 0;
}

// Rescales the set results so that the stored tile readings would come out as the tile's table
// values. It must run after a correction that produced ratio, and just once per measurement,
// because it overwrites its own input. Type 3 has no second set and is refused.
int WhiteTileCorrection(int mes_type, const SensorConditions& rec, const float (&ratio)[39]) {
  LibraryState& s = State();
  const int second = rec.Mode() == '0' ? 6 : 2;
  int indexes[3] = {1, second, 0};
  int count = 2;
  switch (mes_type) {
    case 0:
      break;
    case 1:
      indexes[2] = 3;
      count = 3;
      break;
    case 2:
      indexes[2] = 4;
      count = 3;
      break;
    case 5:
      indexes[0] = 5;
      indexes[2] = 3;
      count = 3;
      break;
    case 7:
      indexes[0] = 5;
      indexes[2] = 4;
      count = 3;
      break;
    default:
      return kFileBadArgs;
  }
  FlaggedSpectrumRecord h[3];
  // The records are checked before set_result is touched, so a missing calibration leaves the
  // results as they were.
  for (int i = 0; i < count; ++i) {
    const int r = ReadHsdRecord(h[i], indexes[i], rec.Area());
    if (r != 0) return r;
    if (h[i].valid == 0) return kNotCalibrated;
  }
  float tile[78] = {};
  const int r = ReadWhiteTileBlocks(tile, rec.Area());
  if (r != 0) return r;
  for (int k = 0; k < 39; ++k) {
    const double h0 = h[0].values[k], h1 = h[1].values[k];
    // g0 brings the stored reading h0 to the tile value, and g1 does the same for set 1 through
    // the part that differs between the sets. Putting h0 and h1 in for set0 and set1 makes the
    // bracket below equal to tile[39 + k] / g0, so the result is exactly the second tile value.
    const double g0 = tile[k] / h0;
    const double g1 = (tile[39 + k] / g0 - h1) / (h0 - ratio[k] * h1);
    const double set0 = s.set_result[0][k], set1 = s.set_result[1][k];
    s.set_result[0][k] = static_cast<float>(set0 * g0);
    s.set_result[1][k] = static_cast<float>((set1 + (set0 - ratio[k] * set1) * g1) * g0);
    if (count == 3) {
      const double h2 = h[2].values[k];
      // A band whose stored reading is zero gets the factor 0 instead of a division by zero.
      const double g2 = h2 == 0 ? 0.0 : tile[k] / h2;
      s.set_result[2][k] = static_cast<float>(s.set_result[2][k] * g2);
    }
  }
  return 0;
}

// Estimates a specular part o for each band, blends two of three model values according to it to
// get SCI, and takes the smoothed estimate off to get SCE. Inputs and outputs are percentages; the
// polynomials work on fractions.
void BlendSpecular(const SpecularTables& t, const float (&set0)[39], const float (&set1)[39], const float (&source)[39],
                   int first, float (&sci)[39], float (&sce)[39]) {
  const int b = first;
  // In float throughout, as the instrument evaluates: in double an estimate that reads 10
  // lies just above it and takes the other branch.
  float o[39] = {}, smooth[39] = {};
  int large = 0;
  for (int k = b; k <= 38; ++k) {
    const float s0 = set0[k] / 100.0f, s1 = set1[k] / 100.0f;
    o[k] = 100.0f * (t.estimate[0][k] * s0 + t.estimate[1][k] * s0 * s0 + t.estimate[2][k] * s1 +
                     t.estimate[3][k] * s1 * s1 + t.estimate[4][k] * s1 * s1 * s1);
    if (o[k] >= 10) ++large;
  }
  for (int k = b; k <= 38; ++k) {
    // Fewer than three bands at 10 or more: the estimate is averaged over nine bands. Beyond the
    // ends the edge band is repeated, so with first = 4 band 4 counts five times in its own mean
    // and no band below 4 is read.
    if (large < 3) {
      float sum = 0;
      for (int j = k - 4; j <= k + 4; ++j) sum += o[j < b ? b : j > 38 ? 38 : j];
      smooth[k] = sum / 9.0f;
    } else {
      smooth[k] = o[k];
    }
  }
  for (int k = b; k <= 38; ++k) {
    const float x = source[k] / 100.0f, y = set1[k] / 100.0f;
    float p[3];
    for (int n = 0; n < 3; ++n) p[n] = t.model[n][0][k] * x + t.model[n][1][k] * x * x + t.model[n][2][k] * y;
    float alpha, beta, second;
    // The two branches meet at upper, where alpha is 1 and the value is p[0] alone. With upper 10
    // and high 50 an estimate of 30 gives equal parts of p[0] and p[2]; with low 0 and upper 10 an
    // estimate of 4 gives 0.4 of p[0] and 0.6 of p[1]. The unsmoothed estimate decides here, not
    // the smoothed one.
    if (o[k] > 10) {
      alpha = (t.high[k] - o[k]) / (t.high[k] - t.upper[k]);
      beta = (o[k] - t.upper[k]) / (t.high[k] - t.upper[k]);
      second = p[2];
    } else {
      alpha = (o[k] - t.low[k]) / (t.upper[k] - t.low[k]);
      beta = (t.upper[k] - o[k]) / (t.upper[k] - t.low[k]);
      second = p[1];
    }
    // Outside the two curves the blend would extrapolate with a negative weight; these limits hold
    // it at one model alone.
    if (alpha >= 1) {
      alpha = 1;
      beta = 0;
    }
    if (beta >= 1) {
      alpha = 0;
      beta = 1;
    }
    float v = 100.0f * (alpha * p[0] + beta * second);
    if (v < 0) v = 0.05f;
    sci[k] = v;
    // The difference is held at zero, so SCE is never negative.
    float e = sci[k] - smooth[k];
    if (e < 0) e = 0;
    sce[k] = e;
  }
}

int EvaluateSpecular(const SensorConditions& rec, int selection) {
  LibraryState& s = State();
  const int uv = rec.UvCode();
  // The first band follows the number of bands the correction set to zero in set 2: 4 for the
  // codes of types 1 and 5, 6 for those of types 2 and 7.
  const int b = selection == 1 ? 0 : ((uv == 40 || uv == 140 || uv == 141) ? 4 : 6);
  const char area = rec.Area();
  SpecularTables t;
  float ie[312] = {};
  int r = ReadIeBaseBlocks(ie, area);
  if (r != 0) return r;
  std::memcpy(t.estimate, ie, sizeof t.estimate);
  for (int n = 1; n <= 3; ++n) {
    r = ReadIeSection(ie, n, area);
    if (r != 0) return r;
    // ReadIeSection stores its 117 values from entry 195 on, behind the five estimate rows, so
    // each section must be copied out before the next one replaces it.
    std::memcpy(t.model[n - 1], ie + 195, sizeof t.model[n - 1]);
  }
  float curves[117] = {};
  if ((r = ReadBdtDifference(curves, area)) != 0 || (r = ReadMdtDifference(curves, area)) != 0 ||
      (r = ReadPdtDifference(curves, area)) != 0)
    return r;
  // The three difference readers fill entries 0, 39 and 78 onward, in the order .bdt, .mdt, .pdt,
  // which is upper, low, high.
  std::memcpy(t.upper, curves, sizeof t.upper);
  std::memcpy(t.low, curves + 39, sizeof t.low);
  std::memcpy(t.high, curves + 78, sizeof t.high);
  float(&sci)[39] = selection == 1 ? s.sci : s.sci_cut;
  float(&sce)[39] = selection == 1 ? s.sce : s.sce_cut;
  BlendSpecular(t, s.set_result[0], s.set_result[1], selection == 1 ? s.set_result[0] : s.set_result[2], b, sci, sce);
  // The blend does not write the bands before the first one, so values of an earlier measurement
  // would remain there.
  if (selection == 2)
    for (int k = 0; k < b; ++k) sci[k] = sce[k] = 0;
  return 0;
}

}  // namespace sensorlib
