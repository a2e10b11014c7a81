#pragma once
// The settings of the database scatter views that outlive the windows: point size, the
// three view offsets and magnification choices, and the selected entry. Written and read on
// the user-interface thread by the two scatter views and their commands.

#include <cstdint>

namespace core {

extern std::int32_t ScatterPointSize;                                // 0..200
extern std::int32_t ScatterOffsetX, ScatterOffsetY, ScatterOffsetZ;  // graph units
extern std::int32_t ScatterZoomX, ScatterZoomY, ScatterZoomZ;        // 0..9: visible width choice
extern std::int32_t ScatterSelectedEntry;                            // -1: none
// The source item the difference view frames as its opener's choice (the chosen candidate);
// -1 none.
extern std::int32_t ScatterMarkedEntry;
extern std::int32_t ScatterAngleIndex;  // plotted geometry; the geometry count: all of them
extern std::int32_t ScatterGraphType;   // 0..9
extern std::int32_t ScatterScaleLabels, ScatterShowTarget, ScatterInRangeOnly, ScatterOutline;
extern std::int32_t ScatterBackground;  // 0 black, 1 grey, 2 white
// Where the palette and scatter views take their items: 1 database hits, 2 the measured-data
// list, 3 the measure-and-formulation file, 4 history, 5 outputs. Written by their openers.
extern std::int32_t PaletteMode;

void ResetScatterViewStateForTests();

}  // namespace core
