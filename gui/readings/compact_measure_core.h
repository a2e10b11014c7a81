#pragma once
// What the measurement windows that read a hand-held instrument's memory share: a picture
// face with painted buttons and click tables in place of the hidden buttons (PictureFace),
// the averaging of the loaded slots into the measurement result, the spectral graph
// of the slots and the result, and OK / RETURN. Each edition gives its tables and its own
// panels.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/data/spectra.h"
#include "gui/common/picture_face.h"
#include "gui/graphs/flake_painters.h"
#include "gui/readings/control_tables.h"
#include "instruments/memory_link.h"
#include "instruments/model_traits.h"
#include "instruments/reading_average.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/ui/dialog.h"

namespace gui::readings {

// The hidden buttons that step the stored-reading number (CD, LR, CU) and the instrument
// model choice, where an edition has them.
inline constexpr int kCompactPreviousNumber = 1794, kCompactLastNumber = 1795, kCompactNextNumber = 1793;
inline constexpr int kCompactModelCombo = 1326;

namespace compact_controls {

// CD, LR and CU on row `y`, `height` high: CD and CU `step_width` wide, LR 31.
constexpr std::array<platform::ui::ControlTemplate, 3> NumberButtons(int y, int height, int step_width, int x_previous,
                                                                     int x_last, int x_next) {
  namespace ui = platform::ui;
  return {{
      {kCompactPreviousNumber, ui::ControlKind::kButton, "CD", x_previous, y, step_width, height, 0, 0, ui::kHidden},
      {kCompactLastNumber, ui::ControlKind::kButton, "LR", x_last, y, 31, height, 0, 0, ui::kHidden},
      {kCompactNextNumber, ui::ControlKind::kButton, "CU", x_next, y, step_width, height, 0, 0, ui::kHidden},
  }};
}

constexpr platform::ui::ControlTemplate ModelCombo(int x, int y, int width) {
  namespace ui = platform::ui;
  return {kCompactModelCombo, ui::ControlKind::kComboBox, "", x, y, width, 96, ui::CBS_DROPDOWNLIST | ui::WS_VSCROLL, 0,
          ui::kHidden};
}

}  // namespace compact_controls

// The graph scale in percent for a largest value `m` in percent: the first step of 10, 20,
// 30, 40, 50, 80, 100, 120, 150, 200, 250, 300, 350, 400 that holds it, 400 for 0 or beyond.
double GraphScale(double m);

// How an edition draws its spectral graph.
struct SpectrumGraphStyle {
  int logical_width, logical_height;
  double origin_x, origin_y;  // fractions of the frame, from its left and its top
  int grid_x_step, grid_x_lines;
  int grid_width;
  int band_step;  // logical units per band
  int label_y;
  bool five_angle_columns;  // geometries 1..5 (else every measured one but 1 and 3)
};
// The scale of the graph: the largest reflectance of the filled slots, in percent.
double SpectrumGraphScale(const SpectrumGraphStyle& style);
void PaintSpectrumGraph(platform::gfx::Canvas& dc, const platform::gfx::Rect& frame, const SpectrumGraphStyle& style);

// The BYK instrument families the memory windows read: the three-angle ones (19..21) and
// those spoken to in XML (33, 34, 41, 42), whose connection stays open until the window goes.
inline bool BykMacModel(int model) {
  return instruments::TraitsOf(model).family == instruments::ModelFamily::kBykThreeAngle;
}
inline bool BykXmlModel(int model) { return instruments::TraitsOf(model).family == instruments::ModelFamily::kBykXml; }

// A panel's logical space of `width` x `height` on `r`, y upwards from `origin_y` of its
// height (1: its bottom).
void MapPanel(platform::gfx::Canvas& dc, const platform::gfx::Rect& r, int width, int height, double origin_y = 1.0);

// The measurement export of the memory windows: the result spectra with zero texture values
// as "C:\Corvane\ExportData.csv", titled with the work's number. False when the writer could
// not open the file (it says so itself).
inline constexpr const char* kMeasurementCsvPath = "C:\\Corvane\\ExportData.csv";
bool WriteMeasurementExport();

// Without the installed picture the commands are drawn where their click areas lie: each area
// with a caption (and whose guard lets it) as a button, OK green, RETURN red, the rest blue.
platform::gfx::Image DrawnCommandFace(int width, int height, std::string_view title, std::span<const ClickArea> areas);

class CompactMeasureDialog : public platform::ui::Dialog {
 public:
  struct Edition {
    instruments::MemoryFamily family;
    std::int32_t* slot_flags;
    double* deviations;
    int deviation_columns;
    bool calculation_bands;  // the calculation range's band count, else the measurement range's
    bool rejects_farthest;   // for an instrument that asks for it, the farthest of four readings left out of the mean
    bool close_xml_on_end;   // OK and RETURN close the XML instruments' connection first
    bool average_textures;   // the result's texture values become the slots' mean
  };

  CompactMeasureDialog(const platform::ui::DialogTemplate& dialog_template, instruments::MemoryFamily family,
                       platform::ui::Window parent);
  ~CompactMeasureDialog() override;

  // The mean of the loaded slots into the result, with each slot's grade.
  void AverageReadings();
  // RETURN: the result and every slot emptied, then IDCANCEL.
  void OnCancel() override;
  // OK: IDOK with the result.
  void OnOK() override;
  // One reading into slot `argument`, or calibration step `argument` (instruments/direct_measure.h).
  int MeasureOrCalibrate(int argument);
  // The number buttons' entries, for the editions that have them.
  static const platform::ui::MessageMap* GetThisMessageMap();
  // A record picked in the measured-data list into slot 0 with the first `flagged_slots`
  // slot flags set, and averaged; false when the list was left without one.
  bool TakeFromMeasuredList(int flagged_slots);

  // The stored-reading number (RdReadingNumber, 0 the last reading) one down, to the last
  // reading, one up to TopReadingNumber; each shows the number again.
  void OnPreviousNumber();
  void OnLastNumber();
  void OnNextNumber();

 protected:
  const Edition& edition() const { return edition_; }
  // The frame's rectangle in client pixels.
  platform::gfx::Rect FrameRect(int id) const;
  void LoadFace(const std::string& path);
  // A face drawn in place of a picture that is not installed.
  void SetDrawnFace(platform::gfx::Image image);
  // The click areas follow the picture, not the template's size in this font: without the
  // picture the window grows (and stays centred) until every area lies inside it. The client
  // rectangle after.
  platform::gfx::Rect GrowToHold(std::span<const ClickArea> areas);
  void DrawFace(platform::gfx::Canvas& dc);
  void RedrawFaceStrip(int x, int y, int width, int height);
  // A drawn face's commands that a painter covered inside `covered` drawn again on top; a
  // loaded picture is left as it is.
  void RedrawDrawnCommands(platform::gfx::Canvas& dc, const platform::gfx::Rect& covered,
                           std::span<const ClickArea> areas) const;
  const platform::gfx::Image& face() const { return face_.image(); }
  // The model names 0..choices-1 into the combo box `id`, the current model chosen.
  void FillModelCombo(int id, int choices);
  // The combo box's choice as the current model, saved in the settings; false without one.
  bool TakeModelChoice(int id);
  // The XML instruments' connection closed, for the others nothing.
  static void CloseXmlConnection();
  // The result's flake picture in frame `id`, laid out by `layout` on the frame's client area.
  void PaintResultFlake(int id, graphs::FlakeImageLayout layout);
  // Frame `id` white, then the current model's picture at its top-left corner, clipped to it.
  void DrawInstrumentPicture(platform::gfx::Canvas& dc, int id);
  virtual int TopReadingNumber() const;
  virtual void ShowReadingNumber() {}

 private:
  Edition edition_;
  PictureFace face_;
  bool drawn_face_ = false;
};

}  // namespace gui::readings
