#pragma once
// The primary-data editor's words and the arguments it hands the windows it opens.
// User-interface thread.

#include <cstdint>

namespace core {

// The editor's words; the check window and the panels read them too.
struct PrimaryEditorWords {
  std::int32_t Kind = 0;            // `PrimaryEditKind`: 0 absorption .. 3 flop control / top coat
  std::int32_t Number = 0;          // `PrimaryEditNumber`: 0..99
  std::int32_t PanelMode = 0;       // `PrimaryPanelMode`: 0 "For Ordinary", 1 "For Solid/3-Coat"
  std::int32_t ImageAngle = 0;      // `PrimaryImageAngle`: 0..2
  std::int32_t ImageToggle = 0;     // `PrimaryImageToggle`: 0 histograms, 1 sparkle diagrams
  std::int32_t ListFirstAngle = 0;  // `PrimaryListFirstAngle`: kept from one opening to the next
};
extern PrimaryEditorWords PrimaryEditor;

// The three words handed to the check window: kind, number (read back) and panel mode.
struct BaseCheckArgsRecord {
  std::int32_t Kind = 0;
  std::int32_t Number = 0;
  std::int32_t PanelMode = 0;
};
extern BaseCheckArgsRecord BaseCheckArgs;

// The colorant the reference-information window opens on.
struct ReferenceArgsRecord {
  int Kind = 0;
  int Number = 0;
};
extern ReferenceArgsRecord ReferenceArgs;

}  // namespace core
