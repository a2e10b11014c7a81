#pragma once
// One reading taken directly from the instrument into a slot of the MeasurementBuffer, or one
// calibration step, for the memory-reading windows. The caller opens the family's serial
// port around the call; the MA-98's USB link is opened and closed inside it. Runs on the
// user-interface thread; every wait is bounded.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "instruments/memory_link.h"

namespace instruments {

inline constexpr std::size_t kMeasureMessageSize = 512;

// 0: MeasureOrCalibrate measures into the slot it is given; 1: it runs the calibration step
// it is given. The five-language window keeps its own, the other three windows share one.
std::int32_t& CalibrationModeOf(MemoryFamily family);

// The status answer of the CM-512m3 ("OKnn" / "ERnn") as a message: 1 for "OK00", 0 for
// another "OK", -1 for "ER"; a code without a text leaves `message` as it was. An answer
// that starts with neither gives 0 and no message.
int DecodeMeasureAnswer(std::string_view answer, char (&message)[kMeasureMessageSize]);

// By CurrentInstrumentModel and the family (the five-language and weighing windows read the
// serial models 0, 4, 8, 9, 10, 31, 32; the eight-language and tablet windows the i7 and the
// MA-98 family 15..18). With mode 0 `argument` is the slot (0..6), with 1 the calibration
// step (0 white, 1 black or zero). 1: done, or nothing to do, or the line could not be
// prepared; -1: the instrument reported an error or the exchange failed after it began.
int MeasureOrCalibrate(MemoryFamily family, int argument);

}  // namespace instruments
