#pragma once
// History: the candidate list in its history mode, then the work's ten steps stored as they
// stand, whatever the list answered (it marks the steps in place, and Cancel keeps the marks).
// What the window draws afterwards is its own.

namespace app {

// The list the window shows the history in.
enum class HistoryList {
  kCandidate,      // dialog 133, the painted windows'
  kTablet,         // dialog 376, the tablet window's
  kEightLanguage,  // dialog 244, the eight-language window's
};

// False, with nothing opened or stored, while the data model is not started (the started flag
// of MeasureConditions): the steps in memory are then no work's, and storing them would
// overwrite the work's history file with them.
bool OnHistoryCommand(int work, HistoryList list);

}  // namespace app
