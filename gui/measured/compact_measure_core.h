#pragma once
// What the measurement windows that read a hand-held instrument's memory share: a face
// picture with painted buttons, click regions in client pixels in place of the hidden
// buttons, the averaging of the loaded slots into the measurement result, the spectral graph
// of the slots and the result, and OK / RETURN. Each edition gives its tables and its own
// panels.

#include <cstdint>
#include <span>
#include <string>

#include "core/data/spectra.h"
#include "instruments/memory_link.h"
#include "instruments/reading_average.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/ui/dialog.h"

namespace gui {

// A rectangle of client pixels, bounds included.
struct ClickRegion {
  int left, top, right, bottom;
  bool Contains(platform::ui::Point p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
};
// The number (from 1) of the first region holding the point, 0 when none does.
int HitRegion(std::span<const ClickRegion> regions, platform::ui::Point p);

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

// The measurement export of the memory windows: the result spectra with zero texture values
// as "C:\Corvane\ExportData.csv", titled with the work's number. False when the writer could
// not open the file (it says so itself).
inline constexpr const char* kMeasurementCsvPath = "C:\\Corvane\\ExportData.csv";
bool WriteMeasurementExport();

class CompactMeasureDialog : public platform::ui::Dialog {
 public:
  struct Edition {
    instruments::MemoryFamily family;
    std::int32_t* slot_flags;
    double* deviations;
    int deviation_columns;
    bool calculation_bands;   // the calculation range's band count, else the measurement range's
    bool reject_for_model_10;  // the farthest of four readings left out of the mean
  };

  CompactMeasureDialog(const platform::ui::DialogTemplate& dialog_template, const Edition& edition,
                       platform::ui::Window parent);

  // The mean of the loaded slots into the result, with each slot's grade.
  void AverageReadings();
  // RETURN: the result and every slot emptied, then IDCANCEL.
  void OnCancel() override;
  void OnOK() override;
  // One reading into slot `argument`, or calibration step `argument` (instruments/direct_measure.h).
  int MeasureOrCalibrate(int argument);

 protected:
  const Edition& edition() const { return edition_; }
  // The frame's rectangle in client pixels.
  platform::gfx::Rect FrameRect(int id) const;
  void LoadFace(const std::string& path);
  void DrawFace(platform::gfx::Canvas& dc);
  void RedrawFaceStrip(int x, int y, int width, int height);
  const platform::gfx::Image& face() const { return face_; }

 private:
  Edition edition_;
  platform::gfx::Image face_;
};

}  // namespace gui
