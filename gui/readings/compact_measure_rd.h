#pragma once
// The compact measurement window of the eight-language edition (dialog 294): it reads the
// readings a BYK instrument keeps in its memory into slot 0, shows the averaged result as
// colour values, a flake picture and (edition 5) a spectral graph, and carries the work-data
// exchange files and the measurement CSV export. Without its face picture it draws its commands
// where they are clicked.

#include <span>
#include <string>

#include "gui/readings/compact_measure_core.h"

namespace gui::readings {

inline constexpr int kCompactRdDialogId = 294;
inline constexpr int kCompactRdLoadLast = 1149;
inline constexpr int kCompactRdLoadNumbered = 1150;
inline constexpr int kCompactRdClear = 1147;
inline constexpr int kCompactRdPrevious = kCompactPreviousNumber;
inline constexpr int kCompactRdLast = kCompactLastNumber;
inline constexpr int kCompactRdNext = kCompactNextNumber;
inline constexpr int kCompactRdModelCombo = kCompactModelCombo;
inline constexpr int kCompactRdPicture = 1324;
inline constexpr int kCompactRdReadingPanel = 1143;
inline constexpr int kCompactRdStatusPanel = 1144;
inline constexpr int kCompactRdFaceAnchor = 2219;
// Commands of the face's areas without a button of their own.
inline constexpr int kCompactRdExportCsv = 1160, kCompactRdMeasuredList = 1161, kCompactRdDeleteMemory = 1162,
                     kCompactRdList = 1163, kCompactRdExportWork = 1164, kCompactRdImportWork = 1165;

std::string CompactRdCaption(int measure_kind);
// The face picture for the edition, model and language; empty when the edition has none.
std::string CompactRdFacePath(int edition, int model, int language);

// The face's click areas, for the tests of what they press.
std::span<const ClickArea> CompactRdClickAreas();

class CZQMeasureDlgRd : public CompactMeasureDialog {
 public:
  explicit CZQMeasureDlgRd(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);

  void LoadLastReading();
  void LoadNumberedReading();
  void OnDataClear();
  void OnInstrumentChanged();
  void ExportDataCsv();
  void LoadFromMeasuredDataList();
  void DeleteInstrumentMemory();
  void ListInstrumentReadings();
  void ExportWorkData();
  void ImportWorkData();

  void DrawInstrumentPicture(platform::gfx::Canvas& dc);
  void DrawStatusPanel(platform::gfx::Canvas& dc);
  void DrawCurrentReading(platform::gfx::Canvas& dc);

 private:
  // For a target: the stored reading named as the work, highest entry first, into slot 0
  // and the result.
  void PickUpWorkReading();
  void ReadIntoSlot0(bool numbered);
  void ClearData();
  void RepaintPanels();
  void ShowReadingNumber() override;
  // The export and import messages, shown only in the languages that carry them.
  void ExchangeMessage(const char* text);
};

}  // namespace gui::readings
