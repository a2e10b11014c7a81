#pragma once
// The state of the colour-difference viewers, kept in plain globals that outlive their
// windows: the print layouts read them as the viewer left them. The display mode itself is
// ColourDiffDisplayMode (graph_view_state.h) and the full-repaint flag ColourDiffFullRepaint.
// User-interface thread only.

#include <array>
#include <cstdint>

#include "core/data/records/tolerance_record.h"
#include "core/data/spectra.h"

namespace core {

// Slot 0 the image of the 3D image mode (0 target, 1 trial); slots 1..6 "Number", "Dot",
// "Flame", "Line", "Connect", "Limit". Slot 7 is not used: the full-repaint flag is
// ColourDiffFullRepaint, which the shared painters read.
inline constexpr int kToggleImage = 0, kToggleNumber = 1, kToggleDot = 2, kToggleFlame = 3, kToggleLine = 4,
                     kToggleConnect = 5, kToggleLimit = 6;
extern std::int32_t ColorDiffToggles[8];
extern std::int32_t ColorDiffVariant;     // 0..2, the view variant of the pixel and 3D image modes
extern std::int32_t ColorDiffAutoScale;   // 1: the painter picks the scale step and stores it
extern std::int32_t ColorDiffScaleIndex;  // the step in use; not reset when a viewer opens
extern std::int32_t FirstShownGeometry;   // first of the five geometries the tables show
extern std::int32_t ShownImageIndex;      // the "Image" bar

// The size of the sample images the other windows analyse; the viewer sets 512 x 384.
extern std::int32_t SampleImageWidth, SampleImageHeight;

// Full scales of the difference graphs, single precision; entry 0 is only the lower bound of
// the search.
inline constexpr std::array<float, 12> ColorDiffScaleSteps = {0, 0.1f, 0.25f, 0.5f, 1, 2.5f, 5, 10, 20, 25, 50, 100};
// Full scales of the reflectance graphs, percent.
inline constexpr std::array<double, 23> ReflectanceScaleSteps = {
    0.1, 0.2, 0.3, 0.5, 0.8, 1, 2, 3, 4, 5, 8, 10, 20, 30, 40, 50, 80, 100, 120, 150, 200, 250, 300};

inline constexpr int kDiffImageWidth = 512, kDiffImageHeight = 384;

// One sample image of the comparison, [x][y].
struct ColorDiffImage {
  std::int16_t Rgb[kDiffImageWidth][kDiffImageHeight][3];
  float Grey[kDiffImageWidth][kDiffImageHeight];      // (R + G + B) / 7.65
  float Gradient[kDiffImageWidth][kDiffImageHeight];  // product of the grey steps in y and x
  float Lab[kDiffImageWidth][kDiffImageHeight][3];
  std::int32_t LabHistogram[3][100];
  std::int32_t LabHistogram3D[50][50][50];
  std::int16_t ColourHistogram[20][20][20];
  float ColourRange[6];  // min L*, max L*, min a*, max a*, min b*, max b*
  float Scales[4][7][14];
  float Sparkle[4][8];
};

// The comparison of a target (sample 0) with its trial (sample 1), filled once per opening.
struct ColorDiffDataRecord {
  AngleSpectra TargetSpectra{}, TrialSpectra{};
  double TargetLabCh[10][5]{}, TrialLabCh[10][5]{};  // L*, a*, b*, C*, h (degrees)
  double TargetXYZxy[10][5]{}, TrialXYZxy[10][5]{};
  std::uint32_t TargetDisplayRGB[10][3]{}, TrialDisplayRGB[10][3]{};
  double FormulaDifferences[5][10]{};  // [formula code 0..4][geometry]
  double CustomDifference[10]{};       // by the custom formula (code 6)
  double Audi2000Difference[10]{};     // by the Audi 2000 formula (code 5) over the geometries
  double OdrValues[10]{}, DodValues[10]{};
  double MetamerismLabCh[2][2][5][10][5]{};  // [observer][sample][illuminant][geometry][L*a*b*C*h]
  double FlopValues[2][2]{};                 // [lightness, colour][sample]
  float TargetTexture[10]{}, TrialTexture[10]{};
  std::int32_t TargetImagePresent = 0, TrialImagePresent = 0;
  bool Compared = false;  // false when there was nothing to compare: the painters draw nothing
  double ImageLabMean[2][3]{}, ImageLabMin[2][3]{}, ImageLabMax[2][3]{};
  ColorDiffImage Images[2];  // target, trial
};

// Allocated on first use (about 12 MB) and kept for the process.
ColorDiffDataRecord& ColorDiffData();

// The viewer globals back to their start values (the data record is not cleared).
void ResetColourDiffStateForTests();

// --- The trend viewer's data set: one row per geometry of one set, row = set x geometry count + g.
inline constexpr int kTrendRows = 5000;
struct TrendDataSetRecord {
  float SpectraTable[kTrendRows][35];
  float XYZTable[kTrendRows][3];
  float ChromaticityTable[kTrendRows][2];
  float LabTable[kTrendRows][3];
  float LChTable[kTrendRows][2];
  float UVTable[kTrendRows][2];
  std::int32_t RGBTable[kTrendRows][3];
  float IlluminantTable2[kTrendRows][5][8];
  float IlluminantTable10[kTrendRows][5][8];
  double CamTable[kTrendRows][4][71];
  char NameTable[kTrendRows][64];
  float DeltaETable[4][kTrendRows];
  float ODRTable[kTrendRows];
  float DODTable[kTrendRows];
  std::int32_t FailTable[kTrendRows];
  // Per set, at 15, 45 and 75 degrees.
  float SparkleGrade[kTrendRows][3], SparkleIntensity[kTrendRows][3], SparkleArea[kTrendRows][3];
  float Graininess[kTrendRows];
  float DeltaSparkleGrade[kTrendRows][3], DeltaSparkleIntensity[kTrendRows][3], DeltaSparkleArea[kTrendRows][3];
  float DeltaGraininess[kTrendRows];
  std::int32_t SetCount, GeometryCount, BandCount;
  std::int32_t FirstWavelength, LastWavelength, WavelengthStep;
  std::int32_t StandardSet, CompareSet, CurrentGeometry, ColourSpace;
  std::int32_t PageSize, PageStart, AxisMode;
  std::int32_t GeometryScroll, SetScroll, GeometryScrollCount, SetScrollCount;
  double MaxReflectance, MaxLogReflectance, MinLogReflectance, MaxAbsorbance, MinAbsorbance;
  double MaxLab, MaxTexture, MaxDeltaE, MaxDeltaReflectance, MaxDeltaTexture;
  double AdaptingLuminance;
  // The limits the viewer judges and draws with: the measured-data file's own, else the
  // work's. The work's tolerance copy is never replaced by a file's.
  ToleranceRecord Tolerance;
  std::int32_t SourceRecord[kTrendRows];  // per set, the record or hit it was read from
  std::int32_t SetListTop;                // first row of the second list
  std::int32_t PickCompare;               // 0: a set click sets the standard, 1: the compare set
  std::int32_t ShowAll;                   // "Disp. All"
};

// Allocated, zeroed, on first use.
TrendDataSetRecord& TrendDataSet();

// The trend viewer's list-type views, H "Metamerism Color Image", I "Metamerism Graph", J
// "Metamerism Value", K "Reflectance Value" and O "Color Value": their graph modes and the
// print layouts (ReportType) that print them.
inline constexpr int kTrendListViews = 5;
inline constexpr int kTrendListModes[kTrendListViews] = {9, 11, 12, 13, 19};
inline constexpr int kTrendListReports[kTrendListViews] = {9, 10, 11, 12, 16};
// The entry of a graph mode or of a print layout; -1 for any other.
int TrendListViewOfMode(int mode);
int TrendListViewOfReport(int report_type);
// Per list-type view, the items (columns) it shows at once: the viewer's painter sets its
// entry to the number that fits the picture each time it draws, a print layout sets its own
// to the five of a page; the viewer pages the view by its entry.
extern std::int32_t TrendItemsPerView[kTrendListViews];

// Where the trend viewer takes its sets from, set by its openers: 0 the two sides of the
// appearance measurement, 1 the measured-data file in PickedDataFilePath, 2 the database hits.
inline constexpr int kTrendFromSides = 0, kTrendFromMeasureFile = 1, kTrendFromHits = 2;
extern std::int32_t ColorDiff3Source;

// --- The multi-angle viewer's data set: per database hit the entry's standard against the
// hit step's sample, [record][geometry slot][component]. Built when the viewer opens.
inline constexpr int kMultiAngleRecords = 15000;
struct MultiAngleDataSetRecord {
  float StdSpectraTable[kMultiAngleRecords][10][31];
  float SmpSpectraTable[kMultiAngleRecords][10][31];
  float StdLabTable[kMultiAngleRecords][10][5];  // L*, a*, b*, C*ab, hab (degrees)
  float SmpLabTable[kMultiAngleRecords][10][5];
  float StdXYZTable[kMultiAngleRecords][10][5];  // X, Y, Z, x, y
  float SmpXYZTable[kMultiAngleRecords][10][5];
  std::int32_t StdRGBTable[kMultiAngleRecords][10][3];
  std::int32_t SmpRGBTable[kMultiAngleRecords][10][3];
  float DeltaEabTable[kMultiAngleRecords][10];
  float DeltaECmcTable[kMultiAngleRecords][10];
  float DeltaE94Table[kMultiAngleRecords][10];
  float ODRTable[kMultiAngleRecords][10];
  float DODTable[kMultiAngleRecords][10];
  std::int32_t RecordFailTable[kMultiAngleRecords];  // 0 PASS, 1 FAIL
  char RecordNameTable[kMultiAngleRecords][64];
  std::int32_t RecordHitTable[kMultiAngleRecords];  // the DBHitTable row of each record
  std::int32_t RecordCount;
  std::int32_t GeometryCount;  // slots filled per record
  double MaxDeltaE, MaxLab, MaxReflectance;
};
// Allocated, zeroed, on first use (about 55 MB).
MultiAngleDataSetRecord& MultiAngleDataSet();

// The multi-angle viewer's view state, read by its painters and its record list.
extern std::int32_t ColorDiff2CurrentRecord;     // the record the single-record views show
extern std::int32_t ColorDiff2PageTop;           // first record of the page
extern std::int32_t ColorDiff2PageSize;          // 10, 20, 30, 50 or 100
extern std::int32_t ColorDiff2AngleSwitches[6];  // geometry slots 0..5 shown (1)
extern std::int32_t ColorDiff2LabLevel;          // the L* level 0..100 of the L*a*b* graph
extern std::int32_t ColorDiffChromaScaleIndex;   // the C* mesh's step of the L* C* graphs

}  // namespace core
