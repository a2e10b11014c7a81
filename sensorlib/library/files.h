#pragma once
// The data files of the library's folder: names, number parsing, the condition and mode
// files, the binary calibration records and the text tables. Every routine opens, works and
// closes within the call and returns a file result (0, -2, -7, -8, -9, -11, -12, -13).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "sensorlib/library/conditions.h"

namespace sensorlib {

inline constexpr int kFileOk = 0;
inline constexpr int kFileBadArgs = -9;
inline constexpr int kFileOpen = -11;
inline constexpr int kFileRead = -12;
inline constexpr int kFileWrite = -13;
inline constexpr int kFileMatrixArgs = -2;

// Right-to-left decimal fields: digits, '.' divides what lies right of it, '-' anywhere
// negates, everything else is ignored.
float ParseFloatField(const char* text, int count);
double ParseDoubleField(const char* text, int count);
std::int32_t ParseIntegerField(const char* text, int count);
float RaiseToPower(float x, int n);

// Names.
std::string StemName(std::string_view extension);         // "dll3600s" + extension
std::string ConditionFileName();                          // dll3300s.env for code 12
std::string UnitIdName(std::string_view extension);       // UnitId of the current conditions
std::string WhiteTileIdName(std::string_view extension);  // WhiteTileId of the current conditions
std::string DataPath(const std::string& name);

// Conditions.
void GetCurrentConditions(SensorConditions& record);
void SetCurrentConditions(const SensorConditions& record);
int ReadConditionFile(SensorConditions& record);
int WriteConditionFile(const SensorConditions& record);
int ReadErrorOutputMode(char& mode);
int WriteErrorOutputMode(char mode);
int WriteErrorLog(std::string_view text);
int ReadCorrectionSwitch(char& value);

// Binary records (little-endian at fixed offsets).
struct CalibrationReadingRecord {
  std::int32_t valid = 0;
  double sample[40] = {};
  double reference[40] = {};
};
struct FlaggedSpectrumRecord {
  std::int32_t valid = 0;
  float values[39] = {};
};
struct UserCalibrationRecord {
  float values[39] = {};
};

inline constexpr std::size_t kCalibrationRecordSize = 644;
inline constexpr std::size_t kFlaggedRecordSize = 160;
inline constexpr std::size_t kUserRecordSize = 156;

struct RecordPlace {
  std::string name;  // empty: no such record
  long offset = 0;
};
RecordPlace LocateWhiteCalRecord(int slot, char mode, char area);
RecordPlace LocateZeroCalRecord(int slot, char mode, char area);
RecordPlace LocateUserCalRecord(char mode, char area);
RecordPlace LocateHsdRecord(int slot, char area);
RecordPlace LocateHudRecord(char mode, char area);
int KisRecordNumber(char mode, char area, int uv_code, char step);  // 1..96, 0 none

int WriteWhiteCalRecord(const CalibrationReadingRecord& r, int slot, char mode, char area);
int ReadWhiteCalRecord(CalibrationReadingRecord& r, int slot, char mode, char area);
int WriteZeroCalRecord(const CalibrationReadingRecord& r, int slot, char mode, char area);
int ReadZeroCalRecord(CalibrationReadingRecord& r, int slot, char mode, char area);
int WriteUserCalRecord(const UserCalibrationRecord& r, char mode, char area);
int ReadUserCalRecord(UserCalibrationRecord& r, char mode, char area);
int WriteHsdRecord(const FlaggedSpectrumRecord& r, int slot, char area);
int ReadHsdRecord(FlaggedSpectrumRecord& r, int slot, char area);
int WriteHudRecord(const FlaggedSpectrumRecord& r, char mode, char area);
int ReadHudRecord(FlaggedSpectrumRecord& r, char mode, char area);
int WriteKisRecord(const FlaggedSpectrumRecord& r, char mode, char area, int uv_code, char step);
int ReadKisRecord(FlaggedSpectrumRecord& r, char mode, char area, int uv_code, char step);
int WriteRisRecord(const FlaggedSpectrumRecord& r, char mode, char area, int uv_code, char step);
int ReadRisRecord(FlaggedSpectrumRecord& r, char mode, char area, int uv_code, char step);

// Text tables of the unit (UnitId names).
int ReadGainTable(char (&text)[240]);
int ReadPkTable(float* out, char selector);             // 0..39
int ReadIeBaseBlocks(float* out, char area);            // 0..194
int ReadIeSection(float* out, int section, char area);  // 195..311
int ReadBdtDifference(float* out, char area);           // 0..38
int ReadMdtDifference(float* out, char area);           // 39..77
int ReadPdtDifference(float* out, char area);           // 78..116
int ReadCxBaseBlocks(float* out, char area);            // 78..155
int ReadCxSection(float* out, int section, char area);  // 156..235

struct CorrectionMatrix {
  double coefficient[40][40] = {};
  float extra1 = 0;  // bandwidth coefficient x of a sample-channel matrix
  float extra2 = 0;  // bandwidth coefficient w
};
int ReadCorrectionMatrix(CorrectionMatrix& m, int n, char area);
int ReadReferenceMatrix(CorrectionMatrix& m, int k, char area);

// White-tile and parameter tables.
int ReadWhiteTileBlocks(float* out, char area);     // 0..77
int ReadWhiteTileReference(float* out, char area);  // 236..313
int ReadTransmittanceTile(float* out);              // 236..274
int ReadBamValues(float (&out)[78]);
// The writers refuse (-9, nothing written) a value that is not finite or whose line would not
// read back whole.
int WriteBamValues(const float (&values)[78]);

struct UvAdjustmentSettings {
  std::string identifier;
  char first_mode = '0';
  char step = '0';
  float values[4] = {};  // target tint, tint tolerance, target whiteness, whiteness tolerance
};
int ReadUvAdjustment(UvAdjustmentSettings& s);
int WriteUvAdjustment(const UvAdjustmentSettings& s);
int ReadJisTable(float (&out)[126]);

}  // namespace sensorlib
