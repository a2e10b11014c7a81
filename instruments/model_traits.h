#pragma once
// What the code does differently by instrument model, one row per model 0..45: the driver
// family and the link it talks over, the geometry layout of the compatible modes, the
// reader thread's handler, and the measurement windows' paths (a slot press, the two memory
// loads, what follows a reading, which buttons they enable). Handlers ask the row, never
// the model number.

#include <cstdint>

#include "instruments/instrument_models.h"

namespace instruments {

enum class ModelFamily : std::uint8_t {
  kNoDriver,       // listed, but nothing drives it
  kXriteSerial,    // MA-68 family over the serial line
  kKonicaSerial,   // CM-512m3, CM-2600d
  kI7,             // GretagMacbeth i7
  kBykMac,         // BYK mac i and BYK-Color through the BYK-mac measuring dialog
  kXriteUsb,       // MA-98 and its modes, MA-91
  kBykThreeAngle,  // BYK three-angle instruments
  kLctfFiles,      // DUVI-Ziza camera: imported from files
  kMeasureVar,     // the BRDF measurement dialog
  kCm3600d,        // through the colour-sensor library
  kDeviceObject,   // TALMERIC family
  kBykXml,         // BYK micro tri-colour (and effect) over the XML library
  kCmM6,           // CM-M6 serial protocol
  kSpectra2,       // BYK Spectra2 companion programs
  kCm36dg,         // CM-36dG through its maker's SDK
};

enum class ModelLink : std::uint8_t {
  kNone,
  kSerial,         // the instrument port of the settings
  kUsb,            // the X-Rite USB link
  kBykUsb,         // the BYK USB library
  kBykXml,         // the BYK XML communication library
  kSensorLibrary,  // libdravik, which owns the port
  kSdk,            // the CM-36dG SDK
  kDeviceObject,
  kCompanion,  // outside programs
  kFiles,      // files the user picks
  kDialog,     // another dialog of the program
};

// How the curves of a compatible mode are laid out: the model's own geometries, the six of
// the BYK mac i, or the five of the MA-68II.
enum class GeometryLayout : std::uint8_t { kOwn, kBykMac, kMa68 };

// The reader thread's handler of a model.
enum class ReaderPass : std::uint8_t {
  kNone,
  kMa68,
  kKonica,
  kI7,
  kMa98Triggered,
  kCm3600d,  // installed by the colour-sensor library when its port opens
};
// When a reader pass acts.
enum class ReaderWake : std::uint8_t { kNever, kPushed, kRequest, kTriggerModeBody };

// What a slot button of the measurement window does.
enum class SlotPress : std::uint8_t {
  kNothing,        // the reading arrives through the reader thread, or not at all
  kSelect,         // only selects the slot; the instrument sends the reading
  kRequest,        // toggles the reader thread's request
  kBykMacDialog,   // the BYK-mac measuring dialog
  kTriggered,      // trigger mode "Body" selects, "Button" measures from the window
  kBykMacMeasure,  // BYK three-angle measurement
  kLctfFile,       // picks a ".spi" file and imports it
  kMeasureVar,     // runs the BRDF measurement dialog
  kCm3600d,        // measures or calibrates through the colour-sensor library ("Button" only)
  kBykXml,
  kCmM6,
  kSpectra2,
  kCm36dg,  // measures or calibrates through the SDK ("Button" only)
};

// "Data Load".
enum class DataLoad : std::uint8_t {
  kNone,
  kSerialDownload,  // the X-Rite serial download through the reader thread
  kBykMacResult,    // the BYK-mac measuring dialog for the result
  kStoredReadings,  // picks one of the instrument's stored readings
};

// "Memory Data Load": a stored reading by number.
enum class MemoryLoad : std::uint8_t {
  kNone,
  kBykMacRecord,  // both numbers: memory and record
  kBykMacResult,  // the BYK-mac measuring dialog for the result
  kMa98Last,      // the last result, with the reader stopped meanwhile
  kStoredNumber,  // the second number
  kSpectra2,      // the companion program
};

// What the measurement window's timer does after a reading has arrived.
enum class AfterReading : std::uint8_t {
  kNothing,
  kNextSlot,       // moves on to the next slot to fill
  kRestartReader,  // stops and restarts the reader (and leaves the download mode)
  kOfferNextStep,  // enables the buttons of the next step
};

// Pictures the instrument delivers beside its curves.
enum class InstrumentImages : std::uint8_t { kNone, kBykMacPictures, kImageStores };

// The texture figures an instrument reports beside its curves: sparkle at 15, 45 and 75 degrees
// with the graininess, or the six texture values of the tri-effect instruments (sparkle at 15
// and 45 degrees only, no graininess).
enum class TextureFigures : std::uint8_t { kNone, kFull, kTriEffect };

// The three-angle instruments the touch presets know (19, 33, 34); the BYK mac i and the
// tri-effect instruments, which have presets of their own, are IsBykMacI and IsTriEffect below.
bool HasThreeAnglePreset(int model);

// The LCTF camera (22, 23): eight fixed geometries per illumination angle, given as
// illumination and detection angles about the normal.
bool IsLctfCamera(int model);

// The instruments whose first two geometries the formula objective leaves unweighted (21, 22).
bool ObjectiveSkipsFirstTwoGeometries(int model);

// The first working-geometry row of the five angles the five-angle spectral tables read: 1
// for the instruments with a geometry before their five (12, 14 to 17, 22, 23, 35, 36), 0 for
// those that start at their first (0, 1, 4, 8 to 10, 13, 18 to 21, 24 to 27); -1 for a
// model without a settled row.
int FiveAngleSpectralFirstRow(int model);

// The SP TYPE an appearance export record stores for the instrument: 1 the X-Rite MA-98 (15),
// 2 the X-Rite MAT12 (37), 0 every other model (as the BYK mac i).
int AppearanceSpType(int model);

// A button's state as a window's instrument controls set it.
enum class Switch : std::uint8_t { kUntouched, kOff, kOn };
enum class SettingButton : std::uint8_t { kUntouched, kOff, kSetting, kVrFile };

struct InstrumentControls {
  Switch closing;      // "OK" and "Return"
  Switch slots;        // slot buttons 1..7
  Switch data_load;    // "Data Load"
  Switch calibration;  // "Calibration"
  SettingButton setting;
};

struct ModelTraits {
  int model;
  ModelFamily family;
  ModelLink link;
  GeometryLayout layout;
  ReaderPass reader;
  ReaderWake wake;
  bool window_reader;  // the measurement window runs the reader thread for it
  bool vexa_reader;    // the Vexa window does
  bool names_port;     // the instrument port is named from the settings' port index
  SlotPress press;
  DataLoad data_load;
  MemoryLoad memory_load;
  AfterReading after_reading;
  InstrumentImages images;
  InstrumentControls controls;       // the measurement window
  InstrumentControls vexa_controls;  // the Vexa window ("Setting" never touched)
  TextureFigures texture;
};

// The row of a model; a model outside 0..45 gets a row with no driver that touches nothing.
const ModelTraits& TraitsOf(int model);

// Whether the model reports texture figures of either kind.
inline bool ReportsTexture(const ModelTraits& traits) { return traits.texture != TextureFigures::kNone; }

// The used rows of the model's geometry set (0 outside the table).
int GeometryRowCount(int model);

// Whether the window drives the model itself in the trigger mode (0 "Body", 1 "Button"), so
// that the reader thread has nothing to read for it.
bool DrivenByWindow(const ModelTraits& traits, int trigger_mode);

// --- Rules of single models that no column above says.

// The model whose serial download a model's "Data Load" runs: the MA-68II and its BYK-mac
// compatible mode download as the MA-68DL; every other model as itself.
int DownloadModel(int model);
// And the model a finished download leaves selected: the MA-68II after the MA-68DL's download.
int ModelAfterDownload(int model);

// --- What the displays of a model's curves and pictures ask by model number.

// The tri-effect instruments (41, 42): six texture values, three views of a difference.
inline bool IsTriEffect(int model) { return TraitsOf(model).texture == TextureFigures::kTriEffect; }

// The models whose geometry list starts with a -15 degree geometry that the five-angle
// displays step over (12, 15, 16, 17).
bool LeadsWithMinus15Geometry(int model);
// Readers of the five standard geometries start at row 1 for those, row 0 for every other model.
inline int FirstStandardGeometry(int model) { return LeadsWithMinus15Geometry(model) ? 1 : 0; }

// The colour-coordinate views take their glyph and chip colours from geometry 1 on for the
// -15 degree instruments and for model 19 too, from geometry 0 for every other model.
int ColourViewFirstGeometry(int model);

// The characteristic chart reads its values one geometry on for the instruments whose list
// starts with a geometry before the standard ones (12, 15, 16, 17, 33, 35, 36, 41): 1 for those,
// 0 for every other model.
int CharacteristicGeometryShift(int model);

// The MA-61NSJP (10): of exactly four readings the one farthest from the others is left out
// of the mean.
bool RejectsFarthestOfFour(int model);

// The models that deliver sparkle values: the BYK mac i (12) and the BYK Micro Tri Effect in
// both layouts (41, 42).
bool DeliversSparkle(int model);

// The Spectra2 companions' data beside the curves: the Guide's bispectral matrix (43), the
// Profiler's reflection and height maps (44).
bool DeliversBispectralMatrix(int model);
bool DeliversSurfaceMaps(int model);

// The measured-data records keep 0 where no instrument was recorded; as 0 is also the
// MA-68II's code, its readings are labelled with no instrument.
inline constexpr int kUnrecordedModel = 0;

// The BYK mac i itself (12), whose texture lists carry the graininess and the 75 degree values.
inline constexpr int kBykMacIModel = 12;
bool IsBykMacI(int model);

// The BYK three-angle instruments (19 to 21), whose stored readings come through the BYK-mac
// library, and with the BYK XML instruments (33, 34, 41, 42) those whose memory is read back.
inline bool IsBykThreeAngle(int model) { return TraitsOf(model).family == ModelFamily::kBykThreeAngle; }
inline bool HasBykReadingMemory(int model) {
  return IsBykThreeAngle(model) || TraitsOf(model).family == ModelFamily::kBykXml;
}
// The three-angle models (19, 20, 21, 33, 34).
bool IsThreeAngleModel(int model);
// The BYK three-angle instrument in its own geometries 15, 45 and 105 degrees (20).
bool IsOwnGeometryThreeAngle(int model);
// The models whose picture the compact measurement dialogs show (fewer than the measurement
// windows know): 0, 1, 4, 8 to 10, 12 to 25, 31 to 34, 41 and 42.
bool PicturedInCompactDialogs(int model);

}  // namespace instruments
