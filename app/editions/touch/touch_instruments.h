#pragma once
// The touch edition's own rules by instrument model: which screen takes a reading, what the
// screens say and show for an instrument and what they leave out. One row per model the
// edition names; every other model gets the empty row (no screen, "INVALID", nothing shown).

#include <cstdint>
#include <string_view>

#include "app/editions/touch/touch_page.h"

namespace app::touch {

// Where the touch screens take a reading.
enum class TouchMeasuring : std::uint8_t {
  kNone,           // nowhere: the step goes on without one
  kSensorMemory,   // the edition's sensor-memory screen
  kMeasureDialog,  // the measurement dialog
};

// How the sensor-memory screen reaches the sensor's memory.
enum class SensorMemory : std::uint8_t {
  kSerial,        // its own serial routines (a model without them reads nothing)
  kBykMacDialog,  // the BYK mac i: its measurement dialog, stored records through its library
  kBykMac,        // the BYK-mac library of the three-angle instruments
  kBykXml,        // the XML library of the micro TRI family
};

struct TouchInstrument {
  int model = -1;
  TouchMeasuring measuring = TouchMeasuring::kNone;
  Text3 caption{};             // the work cards' instrument line; empty for "INVALID"
  std::string_view picture{};  // the sensor-memory screen's picture; empty for the drawn face
  SensorMemory memory = SensorMemory::kSerial;
  // "ALL MEASURED DATA DELETE" says the sensor does not support it.
  bool delete_refused = false;
  // The sensor-memory screen's mean of four readings leaves out the one farthest off.
  bool rejects_farthest_of_four = false;
  // The target's stored texture values are the standard; otherwise the compared step's stand in.
  bool stored_target_texture = false;
  // The history's database display of the target opens.
  bool database_display = false;
  // The search screen's target reading opens the sensor-memory screen for this model as well.
  bool search_reads_memory = false;
  // The geometries (bit g for geometry g) the job page's mean colour difference leaves out.
  std::uint8_t left_out_geometries = 0;

  constexpr bool LeavesOut(int geometry) const {
    return geometry >= 0 && geometry < 8 && (left_out_geometries >> geometry & 1) != 0;
  }
};

const TouchInstrument& TouchInstrumentOf(int model);

// The library instruments are never reached over the serial port.
constexpr bool UsesSensorPort(const TouchInstrument& row) {
  return row.memory == SensorMemory::kSerial || row.memory == SensorMemory::kBykMacDialog;
}

// Where the search screen reads the target: as the other screens, and the sensor-memory
// screen for the models listed for that screen alone.
TouchMeasuring SearchScreenReading(int model);

// The work cards' instrument line in the current language.
std::string_view InstrumentCaption(int model);

}  // namespace app::touch
