#pragma once
// The compact measurement window of the five-language editions and the command-file window
// (dialog 190): it takes the readings a hand-held instrument has stored, averages those of
// one sample into the measurement it hands back, shows that result as a flake picture and
// spectral curves, keeps up to ten stored readings in a list to pick from, and clears the
// instrument's memory.
//
// Caller: put the incoming measurement into MeasurementResult (ExchangeMeasurementData, put,
// copy 0), run DoModal, and on IDOK take the result spectra; RETURN empties them.

#include <span>
#include <string>

#include "gui/readings/compact_measure_core.h"

namespace gui::readings {

inline constexpr int kCompactQtDialogId = 190;
inline constexpr int kCompactQtLoadLast = 1149;
inline constexpr int kCompactQtLoadStored = 1150;
inline constexpr int kCompactQtClear = 1147;
inline constexpr int kCompactQtPanel = 1143;
inline constexpr int kCompactQtGraph = 1144;
inline constexpr int kCompactQtList = 1324;
inline constexpr int kCompactQtLabel = 1145;
inline constexpr int kCompactQtFaceAnchor = 2220;
inline constexpr int kCompactQtModelCombo = kCompactModelCombo;
// The reading number's area (no button of its own): a click steps it up, a right click down.
inline constexpr int kCompactQtStepNumber = 1151;

// Texts of the window by language (0 English .. 4 Spanish; other languages read English).
enum class QtText { kNumber, kLast, kWait, kDetection, kNoData, kCompleted, kAsk, kFailed, kDeleted };
const char* CompactQtText(QtText text, int language);
// The caption for a MeasureKind, empty for other values.
std::string CompactQtCaption(int measure_kind);

// The face's click areas, for the tests of what they press.
std::span<const ClickArea> CompactQtClickAreas();

class CZQMeasureDlgQt : public CompactMeasureDialog {
 public:
  explicit CZQMeasureDlgQt(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  void OnStepNumberArea();
  void OnRButtonUp(unsigned flags, platform::ui::Point pt);
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);

  void LoadLastReading();
  void LoadStoredReadings();
  void DeleteInstrumentMemory();
  void StepReadingNumber(int step);
  void PickReading(platform::ui::Point pt);
  void OnInstrumentChanged();

  void DrawModelName(platform::gfx::Canvas& dc);
  void DrawReadingList(platform::gfx::Canvas& dc);
  void DrawSpectrumGraph(platform::gfx::Canvas& dc);
  void DrawCurrentReading(platform::gfx::Canvas& dc);
  // Mode 0 writes the text over the panel; mode 1 repaints the panel, graph and list.
  void ShowStatusText(const std::string& text, int mode);

 private:
  void RepaintPanels(bool list);
  bool SerialFamily() const;
};

}  // namespace gui::readings
