#pragma once
// The colour palette's item tables and display state: the items built from the palette's source,
// their sort keys and sources, the mixing grid's colorant lists and the module state kept between
// openings. The painters and handlers read them directly. User-interface thread.

#include <cstdint>
#include <vector>

namespace core {

inline constexpr int kPaletteCapacity = 30000;
struct PaletteColourSet {
  float lab[10][5] = {};  // L*, a*, b*, C*, h
  float xyz[10][5] = {};  // X, Y, Z, x, y
  std::int32_t rgb[10][3] = {};
  float texture = 0;  // the graininess G
};

struct PaletteItem {
  PaletteColourSet set[2];
  char name[64] = {};
  float hit[4] = {};  // x1, x2, y1, y2 in client pixels of the drawing area
  float munsell_v = 0, munsell_h = 0, pccs_s = 0, pccs_l = 0;
  std::int16_t tone = -1;  // PCCS tone code 0..11, 12 neutral, -1 none
};

struct PaletteSortKey {
  float lightness = 0, chroma = 0;
  std::int16_t by_lightness = -1, by_chroma = -1;
};

struct PaletteItemTables {
  std::vector<PaletteItem> items;
  std::vector<PaletteSortKey> keys;
  std::vector<std::int16_t> source;
  int count = 0;
  void Allocate();  // 30,000 zeroed entries each
  void Free();
};
extern PaletteItemTables PaletteTables;
inline constexpr int kPaletteListRoom = 200;
struct PaletteColorantList {
  int count = 0;
  int kind[kPaletteListRoom] = {};  // columns: 1 absorption, 2 flop-control; rows: 1 metallic, 2 pearl
  int index[kPaletteListRoom] = {};
};

// The palette's display state; the painters read it directly.
struct PaletteModuleState {
  int mode = 0;          // 0 primary colorants, 1 database hits, 2 measured-data list, 3 measure-and-formulation file
  int display_type = 0;  // "Type A".."Type E"; kept between openings
  int outline = 0;       // "Out Line"; kept between openings
  int size_index = 0;    // grid size 0..4 (mode 0) or magnification 0..10
  int coat_index = 0;    // 0 "2 Coat", 1 "Solid", 2 "3 Coat", 3 "Candy"
  int angle_index = 0;   // geometry of the maps
  int column_offset = 0;
  int row_offset = 0;
  PaletteColorantList columns, rows;
  int target_item = -1;    // the item the maps drew as the search target
  int detail_source = -1;  // source index of the entry whose detail pop-up opened last
};
extern PaletteModuleState PaletteState;

}  // namespace core
