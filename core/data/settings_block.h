#pragma once
// The operation-condition record (OCdata.dat), its live copies, the two folder globals and
// the measuring conditions derived from it.
//
// The record is 206,984 bytes in the file. In memory each field of the layout has a named,
// typed member; `Image` keeps the bytes of the file as last read or written, so reserved
// spans and the bytes after a text's terminator go back to the file exactly as they came.
// Text fields are fixed char arrays (zero-terminated in the system code page): use
// platform::text::FromField / CopyToField on them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/data/spectra.h"

namespace core {

inline constexpr std::size_t kSettingsBlockSize = 206984;

// Slots of the geometry arrays; the first 5,000 are used, the list ends at the first
// entry whose four angles are all 0.
inline constexpr std::size_t kGeometrySlots = 10000;
inline constexpr std::size_t kGeometriesUsed = 5000;

// The measuring geometries as four parallel angle arrays in degrees: polar angles from the
// sample normal, signed (negative = on the opposite azimuth side), and their azimuths.
struct WorkingGeometryArrays {
  float IncidenceTheta[kGeometrySlots];  // 0xB2F8
  float IncidencePhi[kGeometrySlots];    // 0x14F38
  float DetectionTheta[kGeometrySlots];  // 0x1EB78
  float DetectionPhi[kGeometrySlots];    // 0x287B8
};

// Use codes of `GeometryKinds`: 0 not measured, else 1 + the flags below.
inline constexpr std::int32_t kGeometryFlagMatching = 1;
inline constexpr std::int32_t kGeometryFlagReflectanceGraph = 2;
inline constexpr std::int32_t kGeometryFlagLabGraph = 4;

struct SettingsRecord {
  std::int16_t InstrumentModelSetting = 0;          // 0x0000
  std::int16_t MeasureTriggerSetting = 0;           // 0x0002
  std::int32_t IlluminantIndexSetting = 0;          // 0x0004
  std::int32_t ObserverSetting = 0;                 // 0x0008
  std::int16_t TestIlluminant1Setting = 0;          // 0x000C
  std::int16_t TestIlluminant2Setting = 0;          // 0x000E
  char MeasureDataSetPath[256] = {};                // 0x0010
  char DataFolderSetting[256] = {};                 // 0x0110
  char PrimaryDataLock[32] = {};                    // 0x0210
  char ConfigurationPassword[32] = {};              // 0x0230, stored form: see settings_passwords.h
  char DisplayProfilePath[256] = {};                // 0x0290
  std::int16_t RenderingIntentSetting = 0;          // 0x0410
  std::int16_t DeltaEVariantSetting = 0;            // 0x0412
  char TermCaptions[5][64] = {};                    // 0x0414
  char ExecutePath[256] = {};                       // 0x0554
  std::int16_t CopyHitTextsSetting = 0;             // 0x0654
  std::int32_t InstrumentPortSetting = 0;           // 0x0754
  char CgOutputPath[256] = {};                      // 0x0758
  std::int16_t CgOutputTypeSetting = 0;             // 0x0858
  std::int32_t WavelengthRange[3] = {};             // 0x0860 start, end, step (nm)
  std::int32_t DataWavelengthRange[3] = {};         // 0x086C start, end, step (nm)
  float GradationFactors[33] = {};                  // 0x0878
  float GradationAngle = 0;                         // 0x08FC
  std::int16_t GonioOptionSetting = 0;              // 0x0900
  std::int16_t MeasureKindSetting = 0;              // 0x0902 goniometer measuring kind 0..3
  std::int16_t GonioModelSetting = 0;               // 0x0904
  std::int32_t MeasureTypeSetting = 0;              // 0x0908
  std::int32_t GeometryCoordinateSetting = 0;       // 0x090C
  std::int16_t LanguageSetting = 0;                 // 0x0910
  std::int16_t PaintSystemSetting = 0;              // 0x0912
  std::int16_t IndicatorSetting = 0;                // 0x0914
  std::int16_t BrdfResourceSetting = 0;             // 0x0916
  std::int16_t CorrectionMixSetting = 0;            // 0x0918
  std::int16_t ScaleConnectedSetting = 0;           // 0x091A
  std::int16_t WeightDecimalsSetting = 0;           // 0x091C
  std::int16_t ScaleModelSetting = 0;               // 0x091E
  std::int16_t WorkScreenChoices[6] = {};           // 0x0920
  float DefaultQuantity = 0;                        // 0x0930
  std::int32_t ScalePortSetting = 0;                // 0x0934
  std::int16_t CharacterSetSetting = 0;             // 0x0938
  std::int16_t MaterialNameSetting = 0;             // 0x093A
  std::int16_t ScaleSerialSetting[6] = {};          // 0x093C
  std::int16_t RgbWorkingSpaceSetting = 0;          // 0x0948
  char UploadCustomerId[32] = {};                   // 0x094A
  char UploadPassword[32] = {};                     // 0x096A, stored form: see settings_passwords.h
  char UploadGroupId[16] = {};                      // 0x098A
  std::int16_t InstrumentIpAddress[4] = {};         // 0x099A
  std::int16_t SurfaceAnalyzerSetting = 0;          // 0x09A2
  std::int32_t SurfaceAnalyzerPortSetting = 0;      // 0x09A4
  char UploadCustomerName[32] = {};                 // 0x09A8
  std::int16_t InstrumentLinkSetting = 0;           // 0x09C8
  std::int16_t SolidTransparencySetting = 0;        // 0x09CA
  std::int16_t PvcSetting = 0;                      // 0x09CC
  std::uint8_t DialogOptionBytes[71] = {};          // 0x09CE
  std::uint8_t AuthorityFlags[10] = {};             // 0x0A15
  char LayerToolPath[128] = {};                     // 0x0A1F
  std::uint8_t WorkScreenBytes[5] = {};             // 0x0CEF
  float SecondDefaultQuantity = 0;                  // 0x0CF4
  std::int32_t WorkCountTotal = 0;                  // 0x0CF8
  std::int32_t WorkCountYear = 0;                   // 0x0CFC
  std::int32_t WorkCountMonth = 0;                  // 0x0D00
  std::int32_t WorkCountDate = 0;                   // 0x0D04
  std::int32_t GeometryKinds[kGeometrySlots] = {};  // 0x0D08
  AngleSpectra GradationReferenceSpectra = {};      // 0xA948
  WorkingGeometryArrays WorkingGeometry = {};       // 0xB2F8
  char PrimaryDataFolderSetting[256] = {};          // 0x32410
  std::int32_t CommunicationFolderMode = 0;         // 0x32510
  char ExportFolder[256] = {};                      // 0x32514
  char MeasureDataFilePath[256] = {};               // 0x32614
  char PrivateDatabaseFolder[260] = {};             // 0x32714
  double StoredViewState[10] = {};                  // 0x32818
  std::int32_t StoredGraphPosition[7] = {};         // 0x32868, 32-bit words as stored

  // The file bytes as last read or written; reserved spans live only here.
  std::uint8_t Image[kSettingsBlockSize] = {};
};

// The one in-memory block (all zero before the first read). Written only on the
// user-interface thread (start-up and dialogs); the calculation and instrument threads read it.
extern SettingsRecord SettingsBlock;

// Unpacks every named field from `bytes` (the whole block) and keeps the bytes as Image.
void UnpackSettings(std::span<const std::uint8_t> bytes, SettingsRecord& block);
// Packs every named field over a copy of Image: the result is the file image.
void PackSettings(const SettingsRecord& block, std::span<std::uint8_t> bytes);

// Live copies: the system reads these instead of the fields. 32-bit, holding the
// sign-extended 16-bit field; written back as the low 16 bits. Filled by the reads of
// AccessSettingsFile and changed by the dialogs, on the user-interface thread.
extern std::int32_t CurrentInstrumentModel;
extern std::int32_t CurrentScaleModel;
extern std::int32_t CurrentCharacterSet;
extern std::int32_t CurrentSurfaceAnalyzer;
extern std::int32_t CurrentWeightDecimals;
extern std::int32_t CurrentLanguage;
extern std::int32_t CurrentIndicator;
extern std::int32_t CurrentCorrectionMix;
extern std::int32_t CurrentScaleConnected;
// Set from and stored into `PaintSystemSetting` by the start-up windows, never by
// AccessSettingsFile.
extern std::int16_t CurrentPaintSystem;
// Taken from the block at start-up and when the configuration is committed.
extern std::int32_t DeltaEVariant;               // `DeltaEVariantSetting`: installation variant 0..20
extern std::int32_t CurrentGeometryCoordinates;  // `GeometryCoordinateSetting`

// The data folder in use, and the primary-data folder (`PrimaryDataFolderSetting`, or the
// data folder when that is empty). Set once at start-up.
extern std::string DataFolder;
extern std::string PrimaryDataFolder;

// Words derived from the settings; written by UpdateMeasureGeometry and at start-up.
struct MeasureConditionsRecord {
  // 1 once the data model is loaded (the start-up loads, or the standard window's
  // initialisation); the commands that need the work's data do nothing while it is not 1.
  std::int32_t Started = 0;
  std::int32_t MeasureType = 0;            // image variation 0..8, copy of `MeasureTypeSetting`
  std::int32_t InstrumentBandCount = 31;   // bands of `WavelengthRange`
  std::int32_t InstrumentBandCount2 = 31;  // goniometric: a copy, or the last imported goniometric file's
  std::int32_t BandCount = 31;             // bands of `DataWavelengthRange`, at most 31
  std::int32_t MeasuredGeometryCount = 0;  // of the first ten geometries, those measured
  std::int32_t GeometryCount = 0;          // those used in colour matching: every calculation's count
  std::int32_t ReflectanceGraphCount = 0;  // those shown in the reflectance graph
  std::int32_t LabGraphCount = 0;          // those shown in the L*a*b* graph
  float AspecularAngles[10] = {};          // of each matching geometry in order, the rest 0
  double DensityReference = 6.0;           // reflectances are divided by it before log10
  double FlopFactorReference = 150.0;      // the same for flop-control factors
};

extern MeasureConditionsRecord MeasureConditions;  // user-interface thread; workers read it

// The gate of the commands that need the work's data.
inline bool MeasureConditionsStarted() { return MeasureConditions.Started == 1; }

// MeasureConditions.MeasureType as `type` while it lives, put back after: the record calls that
// store or read a work's first image angle only.
class ScopedMeasureType {
 public:
  explicit ScopedMeasureType(std::int32_t type) : kept_(MeasureConditions.MeasureType) {
    MeasureConditions.MeasureType = type;
  }
  ~ScopedMeasureType() { MeasureConditions.MeasureType = kept_; }
  ScopedMeasureType(const ScopedMeasureType&) = delete;
  ScopedMeasureType& operator=(const ScopedMeasureType&) = delete;

 private:
  std::int32_t kept_;
};

// The image angles that a `MeasureType` carries (angle 1 for 1..8, 2 for 3..8, 3 for 6 and 8).
bool MeasureTypeHasImageAngle(std::int32_t measure_type, int angle);

// The bands of a wavelength range (start, end, step in nm) that the system can hold: a
// positive step, 1 to 81 bands (the rows keep the first 31) and, for a start at or below
// 400 nm, the 400 nm band among the first three; 0 for any other range. Computed without
// overflow for any values.
int WavelengthRangeBands(const std::int32_t (&range)[3]);

// Puts an invalid `WavelengthRange` or `DataWavelengthRange` back to 400, 700, 10 (as the
// settings do for a step of 0), with a line in the user operation log for a range that was
// not simply empty. Run whenever the settings are read.
void RepairWavelengthRanges(SettingsRecord& block);

}  // namespace core
