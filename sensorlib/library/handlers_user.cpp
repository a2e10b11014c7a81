// User calibration, UV setting, UV standard and UV coefficient commands, and UVC.

#include <cstring>
#include <string>

#include "sensorlib/library/correction.h"
#include "sensorlib/library/files.h"
#include "sensorlib/library/handlers.h"
#include "sensorlib/library/state.h"
#include "sensorlib/library/uv_fit.h"

namespace sensorlib {
namespace {

// Stores and returns the user's reference spectra, UV settings and UV coefficients, and derives
// correction data from a measured standard. UCS supplies the reference that USC divides by its
// measurement to get user factors; UPS and PDS supply the settings and target that UVC fits its
// coefficients to. UKR and UKS move one coefficient pair in two steps, with the arguments of the
// first kept in LibraryState for the Continue function. Bad arguments are answered with ER00,
// other file errors with kFileFailure and no reply text.
int Refuse(char* reply, const char* code = "ER00") {
  PutReply(reply, code);
  return kRefused;
}

int FileFailure(int file_result) {
  SetFileErrorNumber(file_result);
  return kFileFailure;
}

int Ok(char* reply) {
  PutReply(reply, "OK00");
  return 0;
}

// Reads fixed positions, as in "UKR,0,1,2,140": single characters at 4, 6 and 8 and three digits
// from 10. A command shorter than 13 characters gets UV code 0. The values fill Continuation in
// its declared member order, so reordering those members would mix them up.
Continuation UkArguments(std::string_view c) {
  return {At(c, 4), At(c, 6), At(c, 8), c.size() >= 13 ? ParseIntegerField(c.data() + 10, 3) : 0};
}

// Leaves its ratio in s.white_ratio, which USC and UVC pass on to WhiteTileCorrection; it
// therefore has to run after the acquisition and before that call.
int CorrectForCalibration(const SensorConditions& rec, int mes_type, char* reply) {
  LibraryState& s = State();
  char sw = 'A';
  ReadCorrectionSwitch(sw);
  const int r = sw == 'B' ? CorrectMeasurementAlt(rec, mes_type, false, s.white_ratio)
                          : CorrectMeasurement(rec, mes_type, false, s.white_ratio);
  if (r == kNotCalibrated) return Refuse(reply, "ER07");
  if (r != 0) return FileFailure(r);
  return 0;
}

}  // namespace

int HandleCommandUCR(std::string_view c, char* reply, int) {
  UserCalibrationRecord r;
  const int read = ReadUserCalRecord(r, At(c, 4), At(c, 5));
  if (read == kFileBadArgs) return Refuse(reply);
  if (read != 0) return FileFailure(read);
  PutReply(reply, "OK00," + JoinValues(r.values, kBands, "%6.2f"));
  return 0;
}

// The list starts at index 7, behind the selectors at 4 and 5. The size is tested first because
// substr throws when the start lies past the end; exactly 7 characters give an empty list, which
// the count then refuses.
int HandleCommandUCS(std::string_view c, char* reply, int) {
  UserCalibrationRecord r;
  // Fewer than 39 values would leave part of the record undefined.
  if (c.size() < 7 || ParseValueList(c.substr(7), r.values, kBands) != kBands) return Refuse(reply);
  const int w = WriteUserCalRecord(r, At(c, 4), At(c, 5));
  if (w == kFileBadArgs) return Refuse(reply);
  if (w != 0) return FileFailure(w);
  return Ok(reply);
}

int HandleCommandUSC(std::string_view, char* reply, int) {
  LibraryState& s = State();
  SensorConditions rec;
  GetCurrentConditions(rec);
  int lines = 0, mes_type = 0;
  if (const int r = MesTypeGet(rec, lines, mes_type); r != 0) return FileFailure(r);
  // Tested before the acquisition, so no measurement is made when user calibration is off.
  if (rec.UserCalibration() != '1') return Refuse(reply);
  int r = AcquireCalibrationSeries(rec, reply);
  if (r != 0) return r;
  if ((r = CorrectForCalibration(rec, mes_type, reply)) != 0) return r;
  // These conditions have no specular components to compare, so the command succeeds without
  // writing factors.
  if (rec.Mode() == '3' || rec.MeasureType() == '1') return Ok(reply);
  r = WhiteTileCorrection(mes_type, rec, s.white_ratio);
  if (r == kNotCalibrated) return Refuse(reply, "ER07");
  if (r != 0) return FileFailure(r);
  if ((r = EvaluateSpecular(rec, 1)) != 0) return FileFailure(r);
  for (char component : {'0', '1'}) {
    UserCalibrationRecord reference;
    if ((r = ReadUserCalRecord(reference, component, rec.Area())) != 0) return FileFailure(r);
    const float* measured = component == '0' ? s.sci : s.sce;
    FlaggedSpectrumRecord f;
    f.valid = 1;
    // With a reference of 90 and a measurement of 80 the factor is 1.125, which later turns a
    // reading of 80 into 90. Dividing by a zero reading gives infinity or NaN, and the check below
    // stops it from being stored.
    for (int k = 0; k < kBands; ++k) f.values[k] = reference.values[k] / measured[k];
    if (!AllFinite(f.values, kBands)) return Refuse(reply, "ER11");
    // Component '0' is written before '1' is worked out, so a failure on '1' leaves the new
    // factors for '0' in place.
    if ((r = WriteHudRecord(f, component, rec.Area())) != 0) return FileFailure(r);
  }
  return Ok(reply);
}

// Takes commands such as "UPS,2,a,b,c,d": the step at index 4 and exactly four values from index
// 6. The identifier and first mode are set to fixed values, not taken from the command.
int HandleCommandUPS(std::string_view c, char* reply, int) {
  const char d = At(c, 4);
  if (d < '0' || d > '3') return Refuse(reply);
  UvAdjustmentSettings s;
  s.identifier = "00000000";
  s.first_mode = '0';
  s.step = d;
  if (c.size() < 6 || ParseValueList(c.substr(6), s.values, 4) != 4) return Refuse(reply);
  const int w = WriteUvAdjustment(s);
  if (w == kFileBadArgs) return Refuse(reply);
  if (w != 0) return FileFailure(w);
  return Ok(reply);
}

int HandleCommandUPR(std::string_view, char* reply, int) {
  UvAdjustmentSettings s;
  const int r = ReadUvAdjustment(s);
  if (r != 0) return FileFailure(r);
  // The chain has to start from a std::string: adding the step character to a bare literal would
  // move a pointer instead of appending.
  PutReply(reply, std::string("OK00,") + s.step + "," + JoinValues(s.values, 4, "%6.2f"));
  return 0;
}

int HandleCommandPDS(std::string_view c, char* reply, int) {
  float values[78];
  if (c.size() < 4 || ParseValueList(c.substr(4), values, kBands) != kBands) return Refuse(reply);
  // The file holds a spectrum per component, 78 values in all. The one list received serves both,
  // and UVC later takes the first half for '0' and the second for '1'.
  std::memcpy(values + kBands, values, kBands * sizeof(float));
  const int w = WriteBamValues(values);
  if (w == kFileBadArgs) return Refuse(reply);
  if (w != 0) return FileFailure(w);
  return Ok(reply);
}

int HandleCommandPDR(std::string_view, char* reply, int) {
  float values[78];
  const int r = ReadBamValues(values);
  if (r != 0) return FileFailure(r);
  // Returns the first 39 values only; PDS writes both halves alike.
  PutReply(reply, "OK00," + JoinValues(values, kBands, "%6.2f"));
  return 0;
}

int HandleCommandUKR(std::string_view c, char* reply, int) {
  const Continuation args = UkArguments(c);
  FlaggedSpectrumRecord r;
  const int read = ReadKisRecord(r, args.component, args.area, args.uv_code, args.step);
  if (read == kFileBadArgs) return Refuse(reply);
  if (read != 0) return FileFailure(read);
  // Saved only after a successful read, so a refused UKR does not change which pair ContinueUKR
  // will return.
  State().ukr_params = args;
  PutReply(reply, "OK00," + JoinValues(r.values, kBands, "%8.4f"));
  return 0;
}

// Returns the offsets belonging to the factors UKR has just sent, found through the saved
// arguments.
int ContinueUKR(std::string_view, char* reply, int) {
  const Continuation& args = State().ukr_params;
  FlaggedSpectrumRecord r;
  const int read = ReadRisRecord(r, args.component, args.area, args.uv_code, args.step);
  if (read == kFileBadArgs) return Refuse(reply);
  if (read != 0) return FileFailure(read);
  PutReply(reply, "OK00," + JoinValues(r.values, kBands, "%8.4f"));
  return 0;
}

int HandleCommandUKS(std::string_view c, char* reply, int) {
  const Continuation args = UkArguments(c);
  FlaggedSpectrumRecord r;
  r.valid = 1;
  // The list starts at 14, after the 13 characters of arguments and a comma.
  if (c.size() < 14 || ParseValueList(c.substr(14), r.values, kBands) != kBands) return Refuse(reply);
  const int w = WriteKisRecord(r, args.component, args.area, args.uv_code, args.step);
  if (w == kFileBadArgs) return Refuse(reply);
  if (w != 0) return FileFailure(w);
  State().uks_params = args;
  // "&" in place of OK00 marks the pair as half done: the factors are stored, the offsets are
  // still to come through ContinueUKS.
  PutReply(reply, "&");
  return 0;
}

// Here the text is the bare list, with no command name or arguments in front. If it is refused,
// the factors written by UKS stay stored and the saved arguments remain usable for another try.
int ContinueUKS(std::string_view c, char* reply, int) {
  const Continuation& args = State().uks_params;
  FlaggedSpectrumRecord r;
  r.valid = 1;
  if (ParseValueList(c, r.values, kBands) != kBands) return Refuse(reply);
  const int w = WriteRisRecord(r, args.component, args.area, args.uv_code, args.step);
  if (w == kFileBadArgs) return Refuse(reply);
  if (w != 0) return FileFailure(w);
  return Ok(reply);
}

int HandleCommandUVC(std::string_view, char* reply, int) {
  LibraryState& s = State();
  SensorConditions rec;
  GetCurrentConditions(rec);
  int lines = 0, mes_type = 0;
  if (const int r = MesTypeGet(rec, lines, mes_type); r != 0) return FileFailure(r);
  const int uv = rec.UvCode();
  if (uv < 140 || uv > 143) return Refuse(reply);
  int r = AcquireCalibrationSeries(rec, reply);
  if (r != 0) return r;
  if ((r = CorrectForCalibration(rec, mes_type, reply)) != 0) return r;
  r = WhiteTileCorrection(mes_type, rec, s.white_ratio);
  if (r == kNotCalibrated) return Refuse(reply, "ER07");
  if (r != 0) return FileFailure(r);
  // The first pass must succeed before the second runs, and r keeps the result of whichever
  // failed. Both are needed because the fit compares full with cut spectra.
  if ((r = EvaluateSpecular(rec, 1)) != 0 || (r = EvaluateSpecular(rec, 2)) != 0) return FileFailure(r);
  // Full and cut are scaled alike, as in MES, so the coefficients are fitted to the same kind of
  // values they will later be applied to.
  if (rec.UserCalibration() == '1') {
    for (char component : {'0', '1'}) {
      FlaggedSpectrumRecord f;
      if ((r = ReadHudRecord(f, component, rec.Area())) != 0) return FileFailure(r);
      if (!f.valid) return Refuse(reply, "ER11");
      float* full = component == '0' ? s.sci : s.sce;
      float* cut = component == '0' ? s.sci_cut : s.sce_cut;
      for (int k = 0; k < kBands; ++k) {
        full[k] *= f.values[k];
        cut[k] *= f.values[k];
      }
    }
  }
  UvAdjustmentSettings settings;
  if ((r = ReadUvAdjustment(settings)) != 0) return FileFailure(r);
  // With a step outside '0' to '3' there is no method to fit, so the command is acknowledged and
  // the coefficients stay unchanged.
  if (settings.step < '0' || settings.step > '3') return Ok(reply);
  // A standard without fluorescence leaves every record as it was, the first component's too.
  if (!ShowsFluorescence(s.sci, s.sci_cut, uv) || !ShowsFluorescence(s.sce, s.sce_cut, uv))
    return Refuse(reply, "ER30");
  UvFitTables tables;
  tables.step = settings.step;
  std::memcpy(tables.values, settings.values, sizeof tables.values);
  // The certified reflectance is fitted without the colour-matching data, the whiteness
  // and tint methods without the certified reflectance: each reads only its own file.
  float bam[78] = {};
  // For the other steps bam stays all zero, and so does the target copied from it below.
  if (settings.step == '0' && (r = ReadBamValues(bam)) != 0) return FileFailure(r);
  if (settings.step != '0' && (r = ReadJisTable(tables.jis)) != 0) return FileFailure(r);
  // Each component is fitted and stored before the next begins, so an ER31 or ER11 on '1' comes
  // after the records for '0' have been replaced.
  for (char component : {'0', '1'}) {
    std::memcpy(tables.target, bam + (component == '0' ? 0 : kBands), sizeof tables.target);
    float k[39], o[39];
    const int fit =
        FitUvComponent(component == '0' ? s.sci : s.sce, component == '0' ? s.sci_cut : s.sce_cut, uv, tables, k, o);
    if (fit == kUvNoFluorescence) return Refuse(reply, "ER30");
    if (fit == kUvNoFit) return Refuse(reply, "ER31");
    if (fit == kUvNotFinite) return Refuse(reply, "ER11");
    FlaggedSpectrumRecord kr, orr;
    kr.valid = orr.valid = 1;
    std::memcpy(kr.values, k, sizeof k);
    std::memcpy(orr.values, o, sizeof o);
    // MES adds these offsets and multiplies by the factors written next. Both go under the same
    // component, area, UV code and step, the key MES and CheckCalibration read them by.
    if ((r = WriteRisRecord(orr, component, rec.Area(), uv, settings.step)) != 0) return FileFailure(r);
    if ((r = WriteKisRecord(kr, component, rec.Area(), uv, settings.step)) != 0) return FileFailure(r);
  }
  return Ok(reply);
}

}  // namespace sensorlib
