#pragma once
// The compact measurement window of the tablet edition (dialog 377): visible buttons to read
// a BYK instrument's newest stored reading, to list its stored readings in the main panel
// (a click on a row takes that reading) and to delete them all. The reading read last is the
// result; nothing is averaged.

#include <string>

#include "gui/readings/compact_measure_core.h"

namespace gui::readings {

inline constexpr int kCompactByk3DialogId = 377;
inline constexpr int kCompactByk3LastReading = 1149;
inline constexpr int kCompactByk3DeleteAll = 1147;
inline constexpr int kCompactByk3ListReadings = 1796;
inline constexpr int kCompactByk3Previous = kCompactPreviousNumber;
inline constexpr int kCompactByk3Last = kCompactLastNumber;
inline constexpr int kCompactByk3Next = kCompactNextNumber;
inline constexpr int kCompactByk3ModelCombo = kCompactModelCombo;
inline constexpr int kCompactByk3Face = 1324;
inline constexpr int kCompactByk3Panel = 1143;

// The list row (0 the top, entry 0) that a click at `y` picks, -1 for none: rows of 30
// pixels from y = 75 counted towards zero, inside 5 < x < 560, within `count` entries.
int Byk3ListRow(platform::ui::Point pt, int count);

class CZQMeasureDialogByk3 : public CompactMeasureDialog {
 public:
  explicit CZQMeasureDialogByk3(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void OnDrawItem(int id, platform::ui::DrawItemStruct& item);
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window wnd, int ctl_color);
  void PickReading(unsigned flags, platform::ui::Point pt);

  void LoadLastReading();
  void DeleteInstrumentMemory();
  void ListInstrumentReadings();
  void OnInstrumentChanged();
  void ExportDataCsv();
  void LoadFromMeasuredDataList();

  void DrawReadingList(platform::gfx::Canvas& dc);
  void DrawCurrentReading(platform::gfx::Canvas& dc);
  void ShowProgress(int mode);

  bool list_mode() const { return list_mode_; }
  const std::string& shown_reading_name() const { return shown_name_; }

 private:
  void PickUpWorkReading();
  // Stored reading `number` (0 the newest) into slot 0, and slot 0 into the result.
  // False when the routine could not read it (it has said so): the result is left as it was.
  bool ReadIntoResult(int number);
  void Title(platform::gfx::Canvas& dc, int y);
  void ShowReadingNumber() override;

  bool list_mode_ = false;
  int list_count_ = 0;
  std::string shown_name_;
  bool brushes_ = false;
  platform::gfx::Color face_colour_ = 0, background_colour_ = 0;
};

}  // namespace gui::readings
