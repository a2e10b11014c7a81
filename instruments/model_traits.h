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

// --- Model sets the windows name, each a constant list.

// The BYK three-angle instruments that measure colour only, without texture figures or images:
// the BYK-3Angle (19 to 21) and the BYK Micro Tricolor (33, 34).
bool IsThreeAngleColourOnly(int model);

// The geometry the colorant strips start at: 1 for the models with one further -15 degree
// geometry ahead of the five standard ones (12, 15, 16, 17), so that their strips show the five
// standard geometries too; 0 for every other model.
int ColorantStripFirstGeometry(int model);

// The BYK mac i in its own geometry layout (12), the one model whose enlarged texture graph adds
// the 75 degree class and the graininess.
bool ShowsTexture75Class(int model);

}  // namespace instruments
