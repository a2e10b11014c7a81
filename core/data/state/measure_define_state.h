#pragma once
// The "Measure Define" editor's working copy of the geometry definition, in both coordinate
// systems, with its usage codes and wavelength ranges. Shared by the editor, its CSV file,
// its plots and lists on the user-interface thread while the editor is open; nothing else
// touches it.

#include <cstdint>

namespace core {

inline constexpr int kEditorRows = 5000;

struct MeasureDefineEditorState {
  float NormTable[4][kEditorRows];  // Theta-in, Phai-in, Theta-out, Phai-out
  float RuduTable[4][kEditorRows];  // ILMNT, RCV, TILT, ROT
  std::int32_t Usage[kEditorRows];
  std::int32_t ConversionStatus[kEditorRows];
  std::int32_t Ranges[6];              // measuring start, end, interval; colour-matching start, end, interval
  std::int32_t InputCoordinateSystem;  // 0 NORMAL, 1 RUDU
};
extern MeasureDefineEditorState MeasureDefineEditor;

// The editor's geometry plot, kept from one opening to the next: 0 every row ("Disp All") or
// 1 the current one ("Each"); and the coordinate system it draws (0 NORMAL, 1 RUDU). The
// light path it draws is GeometryOpticalMode (core/data/measure_geometry.h), which the
// conversion's limits follow.
extern std::int32_t GeometryPlotShowMode;
extern std::int32_t GeometryPlotCoordinates;

}  // namespace core
