#pragma once
// The standard main window (COrbanthDlg) and the operations that its buttons and timers run:
// the communication folder, the database search, the search and correction, the weighing, the
// Re-Input and the simulation and small dialog launchers. The operations reach the window only
// through StandardWindowAccess, which the window implements and tests fake; the window calls
// the entry points below from its handlers. User-interface thread only.

#include <string>
#include <string_view>

namespace app {

class BusyGate;
class CalcController;
class WorkContext;

// Controls of dialog 102 that the operations reach.
namespace std_ids {
inline constexpr int kTotalColourBase = 1003;  // "Total Color Material", base or only layer
inline constexpr int kTotalColourTop = 1040;   // "Total Color Material", top layer
inline constexpr int kPreviousTrial = 1022;    // "<"
inline constexpr int kNextTrial = 1023;        // ">"
}  // namespace std_ids

// How a wait for the calculation worker ended.
enum class WorkerWait {
  kEnded,     // the worker has returned (its status says how)
  kTimedOut,  // still running at the time-out; the poll timer collects it later
  kFailed,    // the wait itself failed
};

// The communication folders of the delivered installation (drive-letter paths).
inline constexpr std::string_view kCommunicationInputFolder = "C:\\Corvane\\Communication\\Input";
inline constexpr std::string_view kCommunicationOutputFolder = "C:\\Corvane\\Communication\\Output";

class StandardWindowAccess {
 public:
  virtual ~StandardWindowAccess() = default;

  // The window's core: its work state, its one calculation controller and its busy gate.
  virtual WorkContext& Work() = 0;
  virtual CalcController& Calc() = 0;
  virtual BusyGate& Gate() = 0;

  // The whole window (COrbanthDlg::OnPaint, called directly).
  virtual void Repaint() = 0;
  // The five result panels of the current work (formula list, colour values, spectral graph,
  // difference graph, difference table).
  virtual void RedrawPanels() = 0;
  // The formula panel alone; while core::WorkProgressKind is not 0 it names that work.
  virtual void DrawFormulaList() = 0;

  // COrbanthDlg::ReloadCurrentWork: the current work from its files (WorkContext), the shown
  // trial and candidate, the geometry switches and the sample images of panels 0 to 2.
  virtual void ReloadCurrentWork() = 0;
  // COrbanthDlg::LoadSampleImages: 0 the target, 1 the shown candidate or trial, 2 the
  // target's third-kind image.
  virtual void LoadSampleImages(int panel) = 0;
  // Destroys every image slot of the window and clears its loaded flag.
  virtual void DropSampleImages() = 0;

  // The window's edit fields and statics from the work (its data exchange to the controls).
  virtual void RefreshFields() = 0;
  virtual std::string ControlText(int id) = 0;
  virtual void SetControlText(int id, std::string_view text) = 0;
  virtual void EnableControl(int id, bool enabled) = 0;
  // COrbanthDlg::UpdateNavigationButtons.
  virtual void UpdateNavigationButtons() = 0;
  // The handler of the next-trial button ">" (1023): moves core::CurrentHistoryStep to the next
  // step and prepares it.
  virtual void NextTrial() = 0;

  // True once the start-up loader has finished (the window's StartupDone).
  virtual bool StartupLoaded() const = 0;

  // The communication folders (kCommunicationInputFolder / kCommunicationOutputFolder in the
  // delivered window).
  virtual std::string CommunicationInputFolder() const = 0;
  virtual std::string CommunicationOutputFolder() const = 0;
  // True when the settings switch the communication folder on (CommunicationFolderEnabled).
  virtual bool CommunicationFolderEnabled() const = 0;

  // Waits for the calculation worker on this thread without processing messages; the window
  // normally answers WaitForCalcWorker(timeout_ms).
  virtual WorkerWait WaitForWorker(int timeout_ms) = 0;

  // "Simulation 3": moves the window to an empty rectangle at (0, 0), and back to where it was.
  virtual void ShrinkAway() = 0;
  virtual void RestoreFromShrink() = 0;
};

// The process's calculation worker, waited for up to `timeout_ms` (the window's WaitForWorker).
WorkerWait WaitForCalcWorker(int timeout_ms);

// Timer 2 (400 ms): when the communication folder is enabled and its input folder holds a
// request, handles one request (ProcessCommunicationFolder).
void RunCommunicationFolderTick(StandardWindowAccess& window);
// Handles the first complete "*.csv" request of the input folder, if any, to its end.
void ProcessCommunicationFolder(StandardWindowAccess& window);
// The current work becomes a copy of the default target, with its candidates, history and
// sample images removed from memory and from its files ("Data Delete" and every request).
void ClearCurrentWork(StandardWindowAccess& window);

// "Search" (1033): the database formulas closest to the target become the work's candidates.
// The number of candidates made; -1 when nothing was searched or a hit could not be read.
int SearchFromMainWindow(StandardWindowAccess& window);
// "S.A.C." (1041): the ten closest database formulas handed to the search-and-correction
// worker. True when the worker was launched.
bool SearchAndCorrectionFromMainWindow(StandardWindowAccess& window);

// "Scale L" (1009, layer 0) and "Scale U" (1042, layer 1): weighs the shown trial's layer.
void WeighFromMainWindow(StandardWindowAccess& window, int layer);

// "Re-Input" (1028).
void ReInputFromMainWindow(StandardWindowAccess& window);

// "Simulation 1" (1029), "Simulation 2" (1030), "Simulation 3" (1038), "Set Mode" (1031),
// "Candidate" (1157), "DB" (1032).
void Simulation1FromMainWindow(StandardWindowAccess& window);
void Simulation2FromMainWindow(StandardWindowAccess& window);
void Simulation3FromMainWindow(StandardWindowAccess& window);
void SetModeFromMainWindow(StandardWindowAccess& window);
void CandidateFromMainWindow(StandardWindowAccess& window);
void DatabaseFromMainWindow(StandardWindowAccess& window);

}  // namespace app
