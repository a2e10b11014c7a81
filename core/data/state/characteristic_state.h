#pragma once
// The colours the colorant-characteristics chart shows with their hit boxes, the chart's words
// and the records its detail pop-ups draw from. They outlive the dialog: the openers and the
// next opening read them. User-interface thread.

#include <cstdint>
#include <vector>

#include "core/data/spectra.h"

namespace core {

struct CharacteristicColourSet {
  float lab[10][5] = {};    // L*, a*, b*, C*, h
  float xyzxy[10][5] = {};  // X, Y, Z, x, y
  std::int32_t rgb[10][3] = {};
  float sparkle = 0;     // Sg
  float graininess = 0;  // G
};

struct CharacteristicItem {
  CharacteristicColourSet main;
  char name[64] = {};
  float hit[4] = {};  // left, right, top, bottom in chart pixels; 0 not drawn
};

struct CharacteristicItemTables {
  std::vector<CharacteristicItem> items;
  std::vector<int> source;  // the hit or record each item was built from, -1 none
  int count = 0;
  void Create(int size);  // zeroed
  void Free();
};
extern CharacteristicItemTables CharacteristicTable;
// The figures of the focus colorant at its chart level, per variant.
struct CharactorFocusRecord {
  double lab[2][10][5] = {};
  float xyz[2][10][3] = {};
};
extern CharactorFocusRecord CharactorFocusValues;
// The dialog's words; they outlive it, as the openers and the next opening read them.
struct CharactorModuleState {
  int source_mode = 0;  // 0 primary data, 1 database hits, 2 measured records
  int view_mode = 0;    // 0 2-D chart, 1 ladder, 2 compare list
  int graph_type = 0;
  int ladder_axis = 0;
  double magnification = 1.0;
  int scroll_x = 0, scroll_y = 0, scroll_x_max = 0, scroll_y_max = 0;
  int range_x = 3600, range_y = 1500;
  int outline = 0;
  int name_label = 0;
  int category_on[4] = {};
  int variant_on[2] = {};
  int hue_on[6] = {1, 1, 1, 1, 1, 1};
  int background_dirty = 1;
  int background = 0;
  int focus[2] = {-1, -1};
  int pick[2] = {-1, -1};
  int selected_item = -1;
  int compare_count = 0;
  int compare_category[5] = {-1, -1, -1, -1, -1};
  int compare_number[5] = {-1, -1, -1, -1, -1};
  int compare_slot[5] = {-1, -1, -1, -1, -1};
};
extern CharactorModuleState CharactorState;
// The shared records the detail pop-ups draw from.
struct DetailPopupSlot {
  AngleSpectra spectra_a{}, spectra_b{};
  char name[64] = {};
  float lightness_highlight = 0, chroma_highlight = 0, hue_highlight = 0;
  float lightness_shade = 0, chroma_shade = 0, hue_shade = 0;
  float iv = 0, sv = 0, sg = 0, g = 0;
  int item = -1;  // -1 free
  int category = 0, number = 0;
};

inline constexpr int kDetailPopupSlots = 20;
extern DetailPopupSlot DetailPopupSlots[kDetailPopupSlots];

}  // namespace core
